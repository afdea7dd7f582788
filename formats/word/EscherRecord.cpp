/*
 * Builds a record tree in memory and writes it depth first. Lengths are worked out from the
 * finished tree while saving, so data and children may be added in any order before SaveTo.
 */
#include "formats/word/EscherRecord.h"

#include <cassert>
#include <limits>

namespace {

constexpr int32_t kHeaderSize = 8;
constexpr uint16_t kPropertyTableVersion = 3;

}  // namespace

TEscherRecord::TEscherRecord(uint16_t versionInstance, uint16_t type)
    : m_versionInstance(versionInstance), m_type(type) {}

TEscherRecord& TEscherRecord::AddChild(uint16_t versionInstance, uint16_t type) {
  m_children.push_back(std::make_unique<TEscherRecord>(versionInstance, type));
  // The reference survives later additions, as the vector holds pointers and not the records
  // themselves.
  return *m_children.back();
}

void TEscherRecord::AddProperty(uint16_t id, uint32_t value) {
  m_data.AppendWord(id);
  m_data.AppendInt(static_cast<int32_t>(value));
  // The instance is the property count: a record begun as 0x0003 becomes 0x0013 after one property
  // and 0x0023 after two.
  const uint16_t count = static_cast<uint16_t>((m_versionInstance >> 4) + 1);
  m_versionInstance = static_cast<uint16_t>(count << 4 | kPropertyTableVersion);
}

uint64_t TEscherRecord::TotalSize() const {
  uint64_t size = kHeaderSize + static_cast<uint64_t>(m_data.Length());
  for (const auto& child : m_children) size += child->TotalSize();
  return size;
}

void TEscherRecord::SaveTo(TMemory& out) const {
  // The stated length leaves out the record's own header but includes those of its children.
  const uint64_t length = TotalSize() - kHeaderSize;
  assert(length <= std::numeric_limits<uint32_t>::max() && "a drawing record holds at most 4 GB");
  out.AppendWord(m_versionInstance);
  out.AppendWord(m_type);
  out.AppendInt(static_cast<int32_t>(length));
  out.AppendMemory(m_data);
  for (const auto& child : m_children) child->SaveTo(out);
}
