#pragma once
// The string tables of a Word file (bookmark names, information texts): in Word 97-2003 files
// that begin with 0xFFFF, 16-bit counts and UTF-16 characters; otherwise a count byte and 8-bit
// characters. Word 97-2003 tables give the size of extra data after each string in their header.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/word/WordDefaults.h"

class TWordStringTable {
 public:
  // 8-bit strings are decoded in the code page.
  TWordStringTable(std::span<const uint8_t> table, TWordVersion version, int codePage);

  // The next string; false at the table's end or where a string breaks off.
  bool Next(std::u16string& text);

 private:
  size_t Remaining() const { return m_table.size() - m_offset; }

  std::span<const uint8_t> m_table;
  int m_codePage;
  size_t m_offset = 0;  // never past the table's end
  bool m_wide = false;
  size_t m_extra = 0;
};
