#pragma once
// Writes a compound file (structured storage) in one piece: storages and streams are collected
// first, then laid out as stream sectors, mini stream, mini sector table, directory, sector
// table and its extension.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class TCompoundFileWriter {
 public:
  // 512-byte sectors (version 3) or 4096-byte sectors (version 4).
  explicit TCompoundFileWriter(uint32_t sectorSize = 512);

  static constexpr uint32_t kRoot = 0;
  // A storage inside a storage; the result names it as a parent for later entries. Names hold
  // at most 31 characters.
  uint32_t AddStorage(uint32_t parent, std::u16string name);
  void AddStream(uint32_t parent, std::u16string name, std::vector<uint8_t> bytes);

  // The whole file.
  std::vector<uint8_t> Bytes() const;

 private:
  struct TNode {
    std::u16string name;
    uint8_t type = 0;
    uint32_t parent = 0;
    std::vector<uint8_t> bytes;
  };

  uint32_t m_sectorSize;
  std::vector<TNode> m_nodes;
};

}  // namespace platform
