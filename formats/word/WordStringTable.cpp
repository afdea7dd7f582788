/*
 * Walks a Word string table from front to back: the constructor reads the header once to settle
 * the character width and the extra data size, and each Next call then moves the shared offset
 * past one string.
 */
#include "formats/word/WordStringTable.h"

#include <algorithm>
#include <string_view>

#include "platform/ByteOrder.h"
#include "platform/CodePage.h"

TWordStringTable::TWordStringTable(std::span<const uint8_t> table, TWordVersion version, int codePage)
    : m_table(table), m_codePage(codePage) {
  size_t header = 2;  // Word 6: the table's byte count
  if (version == TWordVersion::Word97) {
    m_wide = table.size() >= 2 && platform::ReadU16LE(table.data()) == 0xFFFF;
    header = m_wide ? 6 : 4;
    // The extra size is the header's last word, at offset 4 in the wide form and at 2 in the
    // other.
    if (table.size() >= header) m_extra = platform::ReadU16LE(table.data() + header - 2);
  }
  // A table shorter than its header holds no string.
  m_offset = std::min(header, table.size());
}

bool TWordStringTable::Next(std::u16string& text) {
  text.clear();
  if (m_wide) {
    if (Remaining() < 2) return false;
    const size_t count = platform::ReadU16LE(m_table.data() + m_offset);
    m_offset += 2;
    if (Remaining() / 2 < count) return false;
    for (size_t i = 0; i < count; ++i) text.push_back(static_cast<char16_t>(platform::ReadU16LE(m_table.data() + m_offset + 2 * i)));
    m_offset += 2 * count;
  } else {
    if (Remaining() < 1) return false;
    const size_t count = m_table[m_offset++];
    if (Remaining() < count) return false;
    text = platform::DecodeCodePage(std::string_view(reinterpret_cast<const char*>(m_table.data() + m_offset), count), m_codePage);
    m_offset += count;
  }
  // Clamped so that the offset stops at the table's end and Remaining() cannot wrap below zero.
  m_offset += std::min(m_extra, Remaining());
  return true;
}
