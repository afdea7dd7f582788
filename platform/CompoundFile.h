#pragma once
// Compound files (structured storage), read-only: the container of Word binary documents. The
// whole file is held in memory; every sector chain is checked for loops and bounds before it is
// followed, so a damaged or hostile file is refused instead of read out of bounds.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class TCompoundEntryType : uint8_t { Empty = 0, Storage = 1, Stream = 2, Root = 5 };

struct TCompoundEntry {
  std::u16string name;
  TCompoundEntryType type = TCompoundEntryType::Empty;
  uint64_t size = 0;
  uint32_t startSector = 0;
  uint32_t left = 0;
  uint32_t right = 0;
  uint32_t child = 0;
};

enum class TCompoundStatus {
  Ok,
  NotCompound,  // no signature: some other kind of file
  Damaged,      // the signature is there, the header, sector table or directory is not sound
  ReadError,
  NotFound,     // no such stream
  ShortRead,    // the stream's chain breaks off before its stated size
};

// True when the bytes start with the compound-file signature.
bool HasCompoundSignature(const uint8_t* data, size_t size);

class TCompoundFile {
 public:
  // Reads the file's header, sector tables and directory; nullptr with the status when it
  // cannot be read as a compound file.
  static std::unique_ptr<TCompoundFile> Open(const std::filesystem::path& path, TCompoundStatus& status);
  static std::unique_ptr<TCompoundFile> FromBytes(std::vector<uint8_t> bytes, TCompoundStatus& status);

  uint32_t SectorSize() const { return m_sectorSize; }
  const std::vector<TCompoundEntry>& Entries() const { return m_entries; }
  // The entries directly inside a storage (the root is entry 0), in the directory's order.
  std::vector<uint32_t> Children(uint32_t storage) const;
  // The entry of a path of names below the root ("ObjectPool", "_123", "\1Ole"), compared
  // without regard to case; nullopt when there is none.
  std::optional<uint32_t> Find(const std::vector<std::u16string_view>& path) const;
  // The whole stream of an entry, or of a stream directly in the root by name. ShortRead when its
  // sector chain breaks off before the stream's size, with the bytes up to the break.
  [[nodiscard]] TCompoundStatus ReadStream(uint32_t entry, std::vector<uint8_t>& out) const;
  [[nodiscard]] TCompoundStatus ReadStream(std::u16string_view name, std::vector<uint8_t>& out) const;

 private:
  TCompoundFile() = default;
  TCompoundStatus Load();
  TCompoundStatus ReadFat();
  TCompoundStatus ReadDirectory();
  // The mini stream and its table, read when a small stream is first asked for.
  void LoadMiniStream() const;
  // Up to limit sectors of a chain through a table, checked for loops and for sectors past the
  // end; what lies beyond the sectors a stream needs is not looked at.
  TCompoundStatus FollowChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t sectorCount,
                              uint64_t limit, std::vector<uint32_t>& chain) const;
  const uint8_t* Sector(uint32_t index) const;
  uint64_t SectorCount() const;
  // Concatenates the sectors of a chain, cut to size.
  static void CopySectors(const uint8_t* sectors, uint32_t sectorSize, const std::vector<uint32_t>& chain, uint64_t size,
                          std::vector<uint8_t>& out);

  std::vector<uint8_t> m_bytes;
  uint32_t m_sectorSize = 512;
  uint32_t m_miniSectorSize = 64;
  uint32_t m_miniStreamCutoff = 4096;
  std::vector<uint32_t> m_fat;
  mutable bool m_miniLoaded = false;
  mutable std::vector<uint32_t> m_miniFat;
  mutable std::vector<uint8_t> m_miniStream;
  std::vector<TCompoundEntry> m_entries;
  std::vector<std::vector<uint32_t>> m_children;  // per entry, its children in tree order
};

}  // namespace platform
