// Font files come from the system's and the user's font folders and from documents: any bytes must
// be read as a font file and as each table the program parses, without a read out of bounds.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/OpenTypeTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::span<const uint8_t> bytes(data, size);

  // As a file: the fonts, their directories and the tables they point to.
  TMemoryFontSource source(bytes);
  const std::vector<uint32_t> offsets = ReadFontOffsets(source);
  for (size_t i = 0; i < offsets.size() && i < 4; ++i) {
    const auto tables = ReadTableDirectory(source, offsets[i]);
    if (!tables) continue;
    std::vector<uint8_t> table;
    for (const TFontTableRecord& record : *tables) {
      if (!ReadFontTable(source, record, table)) continue;
      if (record.tag == FontTableTag("name")) (void)ParseFamilyNames(table);
      if (record.tag == FontTableTag("head")) (void)ParseHeadTable(table);
    }
  }

  // As each table.
  static const std::vector<uint16_t> glyphs = [] {
    std::vector<uint16_t> all;
    for (uint16_t glyph = 0; glyph < 512; ++glyph) all.push_back(glyph);
    return all;
  }();
  std::vector<int32_t> codes;
  (void)GetFontCharacters(bytes, codes);
  if (codes.size() > 0x10000) __builtin_trap();
  (void)ParseKernTable(bytes);
  if (ParseGposKerning(bytes, glyphs, 1000).size() > 1000) __builtin_trap();
  (void)ParseHheaTable(bytes);
  (void)ParseOs2Table(bytes);
  (void)ParseFamilyNames(bytes);
  return 0;
}
