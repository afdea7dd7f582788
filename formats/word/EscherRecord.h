#pragma once
// TEscherRecord: an Office Drawing record tree built in memory and written in one pass. A
// container's length is the sum of its children's sizes, an atom's the bytes of its data (its
// properties followed by their complex data).

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Memory.h"

class TEscherRecord {
 public:
  // A record with empty data and no children; version in the low 4 bits, instance above.
  TEscherRecord(uint16_t versionInstance, uint16_t type);
  TEscherRecord(const TEscherRecord&) = delete;
  TEscherRecord& operator=(const TEscherRecord&) = delete;

  uint16_t VersionInstance() const { return m_versionInstance; }
  uint16_t Type() const { return m_type; }
  TMemory& Data() { return m_data; }
  const std::vector<std::unique_ptr<TEscherRecord>>& Children() const { return m_children; }

  // A new record appended as the last child.
  TEscherRecord& AddChild(uint16_t versionInstance, uint16_t type);
  // Appends a 6-byte property (16-bit id, 32-bit value); the instance counts the properties
  // and the version becomes 3, that of a property table.
  void AddProperty(uint16_t id, uint32_t value);
  // 8 header bytes, the data and the total sizes of all children.
  uint64_t TotalSize() const;
  // Appends the header (length = total size - 8), the data and each child in order.
  void SaveTo(TMemory& out) const;

 private:
  uint16_t m_versionInstance;
  uint16_t m_type;
  TMemory m_data;
  std::vector<std::unique_ptr<TEscherRecord>> m_children;
};
