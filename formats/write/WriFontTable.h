#pragma once
// The font table of a Write file: the fonts' names and, from the ending of each name, the code
// page of the text written in it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TWriFont {
  std::u16string name;
  int codePage = 1252;
};

// The fonts of the table starting at firstPage, which may continue up to (not including)
// endPage; throws EWriDamaged when an entry lies outside its page or the pages run out.
std::vector<TWriFont> ReadWriFontTable(std::span<const uint8_t> file, uint32_t firstPage, uint32_t endPage);

// 1250, 1251, 1253, 1254 or 1257 for a name ending, without regard to case, in " CE", " Cyr",
// " Greek", " Tur" or " Baltic"; else 1252.
int WriFontCodePage(std::string_view name);
