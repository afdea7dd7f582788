#include "base/OpenTypeTables.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "tests/base/SfntBuilder.h"

namespace {

using sfnt::TWriter;

std::vector<int32_t> Range(int32_t first, int32_t last) {
  std::vector<int32_t> codes;
  for (int32_t code = first; code <= last; ++code) codes.push_back(code);
  return codes;
}

std::vector<uint8_t> PairPosFormat1(uint16_t first, uint16_t second, int16_t value) {
  TWriter pairSet;
  pairSet.U16(1).U16(second).I16(value);
  TWriter coverage;
  coverage.U16(1).U16(1).U16(first);
  TWriter w;
  w.U16(1).U16(12 + 6).U16(4).U16(0).U16(1).U16(12);
  return w.Append(pairSet.bytes).Append(coverage.bytes).bytes;
}

// Glyph 3 before glyphs of class 1 (4 and 5) moves by -30.
std::vector<uint8_t> PairPosFormat2() {
  TWriter w;
  w.U16(2).U16(24).U16(4).U16(0).U16(30).U16(38).U16(2).U16(2);
  w.I16(0).I16(0).I16(0).I16(-30);
  w.U16(1).U16(1).U16(3);                 // coverage
  w.U16(1).U16(3).U16(1).U16(1);          // class definitions of first glyphs
  w.U16(2).U16(1).U16(4).U16(5).U16(1);   // class definitions of second glyphs
  return w.bytes;
}

std::vector<uint8_t> Lookup(uint16_t type, const std::vector<std::vector<uint8_t>>& subtables) {
  TWriter w;
  w.U16(type).U16(0).U16(static_cast<uint32_t>(subtables.size()));
  size_t offset = 6 + 2 * subtables.size();
  for (const auto& subtable : subtables) {
    w.U16(static_cast<uint32_t>(offset));
    offset += subtable.size();
  }
  for (const auto& subtable : subtables) w.Append(subtable);
  return w.bytes;
}

std::vector<uint8_t> Extension(const std::vector<uint8_t>& subtable) {
  TWriter w;
  w.U16(1).U16(2).U32(8);
  return w.Append(subtable).bytes;
}

// A "kern" feature with two lookups: pair positioning of format 1 (the second subtable's value for
// the same pair is not taken), and format 2 behind an extension.
std::vector<uint8_t> Gpos() {
  const std::vector<uint8_t> lookup0 = Lookup(2, {PairPosFormat1(1, 2, -50), PairPosFormat1(1, 2, -99)});
  const std::vector<uint8_t> lookup1 = Lookup(9, {Extension(PairPosFormat2())});
  TWriter w;
  w.U16(1).U16(0).U16(0).U16(10).U16(26);
  w.U16(1).Tag("kern").U16(8);            // feature list
  w.U16(0).U16(2).U16(0).U16(1);          // the feature's lookups
  w.U16(2).U16(6).U16(static_cast<uint32_t>(6 + lookup0.size()));
  return w.Append(lookup0).Append(lookup1).bytes;
}

std::vector<uint8_t> Kern(const std::vector<std::tuple<uint16_t, uint16_t, int16_t>>& pairs, uint16_t coverage = 1) {
  TWriter w;
  w.U16(0).U16(1).U16(0).U16(static_cast<uint32_t>(14 + 6 * pairs.size())).U16(coverage);
  w.U16(static_cast<uint32_t>(pairs.size())).U16(0).U16(0).U16(0);
  for (const auto& [left, right, value] : pairs) w.U16(left).U16(right).I16(value);
  return w.bytes;
}

}  // namespace

TEST(OpenTypeTables, CharacterCoverage) {
  std::vector<int32_t> codes;
  // A symbol font mapped into the private-use area answers with the codes it is typed with.
  EXPECT_TRUE(GetFontCharacters(sfnt::Cmap({{0xF020, 0xF0FF}, {0xFFFF, 0xFFFF}}, 3, 0), codes));
  EXPECT_EQ(codes, Range(0x20, 0xFF));

  // Without a Windows Unicode subtable: 32..255 less 128..159.
  std::vector<int32_t> fallback = Range(32, 127);
  for (int32_t code : Range(160, 255)) fallback.push_back(code);
  EXPECT_FALSE(GetFontCharacters({}, codes));
  EXPECT_EQ(codes, fallback);
  EXPECT_FALSE(GetFontCharacters(sfnt::Cmap({{0x41, 0x5A}, {0xFFFF, 0xFFFF}}, 1, 0), codes));
  EXPECT_EQ(codes, fallback);

  // Overlapping segments count once; controls and C1 controls are left out; the last segment is
  // never read.
  EXPECT_TRUE(GetFontCharacters(sfnt::Cmap({{0, 0x22}, {0x21, 0x23}, {0x7E, 0xA0}, {0x400, 0x401}}), codes));
  std::vector<int32_t> expected = {0x20, 0x21, 0x22, 0x23, 0x7E, 0x7F, 0xA0};
  EXPECT_EQ(codes, expected);

  // A segment count beyond the table is refused as a whole.
  std::vector<uint8_t> hostile = sfnt::Cmap({{0x41, 0x5A}, {0xFFFF, 0xFFFF}});
  hostile[12 + 6] = 0xFF;
  EXPECT_FALSE(GetFontCharacters(hostile, codes));
  EXPECT_EQ(codes, fallback);
}

TEST(OpenTypeTables, KerningFromKernAndGpos) {
  const std::vector<TGlyphKerning> kern = ParseKernTable(Kern({{7, 9, -40}, {3, 4, 25}, {5, 6, 0}}));
  EXPECT_EQ(kern, (std::vector<TGlyphKerning>{{3, 4, 25}, {7, 9, -40}}));
  EXPECT_TRUE(ParseKernTable(Kern({{3, 4, 25}}, 0x3)).empty());  // minimum values are no kerning
  EXPECT_TRUE(ParseKernTable(Kern({{3, 4, 25}}, 0x5)).empty());  // cross-stream

  const std::vector<uint8_t> gpos = Gpos();
  const std::vector<uint16_t> glyphs = {5, 4, 3, 2, 1};
  EXPECT_EQ(ParseGposKerning(gpos, glyphs, 100),
            (std::vector<TGlyphKerning>{{1, 2, -50}, {3, 4, -30}, {3, 5, -30}}));
  // Only pairs of the given glyphs, and no more pairs than asked for.
  EXPECT_EQ(ParseGposKerning(gpos, std::vector<uint16_t>{1, 2, 3, 4}, 100),
            (std::vector<TGlyphKerning>{{1, 2, -50}, {3, 4, -30}}));
  EXPECT_EQ(ParseGposKerning(gpos, glyphs, 2).size(), 2u);
}

TEST(OpenTypeTables, TruncatedTablesAreReadSafely) {
  // Each prefix of a table is either refused or read to what lies wholly inside it.
  const std::vector<uint16_t> glyphs = {1, 2, 3, 4, 5};
  std::vector<int32_t> codes;
  std::vector<int32_t> fallback = Range(32, 127);
  for (int32_t code : Range(160, 255)) fallback.push_back(code);

  const std::vector<uint8_t> head = sfnt::Head(2048, 3);
  for (size_t size = 0; size <= head.size(); ++size) {
    const auto parsed = ParseHeadTable(std::span(head.data(), size));
    ASSERT_EQ(parsed.has_value(), size >= 46) << "head of " << size;
    if (parsed) {
      EXPECT_EQ(parsed->unitsPerEm, 2048);
      EXPECT_EQ(parsed->macStyle, 3);
    }
  }

  TWriter hheaWriter;
  hheaWriter.U32(0x00010000).I16(800).I16(-200).I16(90).U16(1200);
  while (hheaWriter.Size() < 36) hheaWriter.U16(0);
  const std::vector<uint8_t> hhea = hheaWriter.bytes;
  for (size_t size = 0; size <= hhea.size(); ++size) {
    const auto parsed = ParseHheaTable(std::span(hhea.data(), size));
    ASSERT_EQ(parsed.has_value(), size == hhea.size()) << "hhea of " << size;
    if (parsed) {
      EXPECT_EQ(parsed->ascender, 800);
      EXPECT_EQ(parsed->descender, -200);
      EXPECT_EQ(parsed->lineGap, 90);
      EXPECT_EQ(parsed->advanceWidthMax, 1200);
    }
  }

  TWriter os2Writer;
  os2Writer.U16(4).I16(550).U16(700);
  while (os2Writer.Size() < 74) os2Writer.U16(0);
  os2Writer.U16(900).U16(250);
  const std::vector<uint8_t> os2 = os2Writer.bytes;
  for (size_t size = 0; size <= os2.size(); ++size) {
    const auto parsed = ParseOs2Table(std::span(os2.data(), size));
    ASSERT_EQ(parsed.has_value(), size == os2.size()) << "OS/2 of " << size;
    if (parsed) {
      EXPECT_EQ(parsed->avgCharWidth, 550);
      EXPECT_EQ(parsed->weightClass, 700);
      EXPECT_EQ(parsed->winAscent, 900);
      EXPECT_EQ(parsed->winDescent, 250);
    }
  }

  // A name is taken only when its record and all its bytes are there.
  const std::vector<uint8_t> name = sfnt::Name({{3, 1, 1, sfnt::Utf16Be(u"Family")}});
  for (size_t size = 0; size <= name.size(); ++size) {
    const std::vector<std::u16string> expected =
        size == name.size() ? std::vector<std::u16string>{u"Family"} : std::vector<std::u16string>{};
    EXPECT_EQ(ParseFamilyNames(std::span(name.data(), size)), expected) << "name of " << size;
  }

  // Coverage needs the segments' end and start codes (up to byte 36); short of them the font
  // counts as covering the fallback range.
  const std::vector<uint8_t> cmap = sfnt::Cmap({{0x20, 0x7E}, {0xFFFF, 0xFFFF}});
  for (size_t size = 0; size <= cmap.size(); ++size) {
    const bool complete = size >= 36;
    EXPECT_EQ(GetFontCharacters(std::span(cmap.data(), size), codes), complete) << "cmap of " << size;
    EXPECT_EQ(codes, complete ? Range(0x20, 0x7E) : fallback) << "cmap of " << size;
  }

  // The pairs whose 6 bytes are all there, after the 4-byte table and 14-byte subtable headers.
  const std::vector<TGlyphKerning> kernPairs = {{1, 2, 3}, {4, 5, 6}};
  const std::vector<uint8_t> kern = Kern({{1, 2, 3}, {4, 5, 6}});
  for (size_t size = 0; size <= kern.size(); ++size) {
    const size_t whole = size < 18 ? 0 : (size - 18) / 6;
    const std::vector<TGlyphKerning> expected(kernPairs.begin(), kernPairs.begin() + static_cast<ptrdiff_t>(whole));
    EXPECT_EQ(ParseKernTable(std::span(kern.data(), size)), expected) << "kern of " << size;
  }

  // GPOS gives the pair of lookup 0's first subtable once that subtable is whole (the header,
  // feature list and lookup list take 32 bytes, the lookup's own header 10); the class pairs
  // need the table's last byte.
  const std::vector<uint8_t> gpos = Gpos();
  ASSERT_EQ(ParseGposKerning(gpos, glyphs, 100), (std::vector<TGlyphKerning>{{1, 2, -50}, {3, 4, -30}, {3, 5, -30}}));
  const size_t firstSubtableEnd = 32 + 10 + PairPosFormat1(1, 2, -50).size();
  for (size_t size = 0; size < gpos.size(); ++size) {
    const std::vector<TGlyphKerning> expected =
        size < firstSubtableEnd ? std::vector<TGlyphKerning>{} : std::vector<TGlyphKerning>{{1, 2, -50}};
    EXPECT_EQ(ParseGposKerning(std::span(gpos.data(), size), glyphs, 100), expected) << "GPOS of " << size;
  }

  // Any parser given any prefix of a foreign table stays inside it (the sanitizer watches).
  for (const auto& table : {gpos, kern, cmap, head, name, hhea, os2}) {
    for (size_t size = 0; size <= table.size(); ++size) {
      const std::span<const uint8_t> prefix(table.data(), size);
      (void)ParseGposKerning(prefix, glyphs, 100);
      (void)ParseKernTable(prefix);
      (void)GetFontCharacters(prefix, codes);
      (void)ParseHeadTable(prefix);
      (void)ParseHheaTable(prefix);
      (void)ParseOs2Table(prefix);
      (void)ParseFamilyNames(prefix);
    }
  }
  EXPECT_FALSE(ParseHeadTable(sfnt::Head(0, 0)));  // no units per em: no usable head
}

TEST(OpenTypeTables, FilesDirectoriesAndNames) {
  const std::vector<uint8_t> name = sfnt::Name({
      {3, 1, 1, sfnt::Utf16Be(u" Family \u00C9 ")},
      {1, 0, 1, {'F', 'a', 'm', 'i', 'l', 'y', ' ', 0xC9}},  // the 8-bit copy of the same name
      {3, 0, 1, sfnt::Utf16Be(u"Symbols")},
      {3, 1, 2, sfnt::Utf16Be(u"Bold")},  // a style name
      {3, 1, 1, {}},
  });
  EXPECT_EQ(ParseFamilyNames(name), (std::vector<std::u16string>{u"Family \u00C9", u"Symbols"}));

  const std::vector<uint8_t> file = sfnt::Font({{"head", sfnt::Head(1000, 2)}, {"name", name}});
  TMemoryFontSource source(file);
  ASSERT_EQ(ReadFontOffsets(source), std::vector<uint32_t>{0});
  const auto tables = ReadTableDirectory(source, 0);
  ASSERT_TRUE(tables);
  const TFontTableRecord* head = FindFontTable(*tables, FontTableTag("head"));
  ASSERT_NE(head, nullptr);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFontTable(source, *head, bytes));
  EXPECT_EQ(ParseHeadTable(bytes)->unitsPerEm, 1000);
  EXPECT_EQ(ParseHeadTable(bytes)->macStyle, 2);
  EXPECT_EQ(FindFontTable(*tables, FontTableTag("kern")), nullptr);

  // A table directory that runs past the file, and a table that does, are refused.
  std::vector<uint8_t> truncated(file.begin(), file.begin() + 20);
  TMemoryFontSource shortSource(truncated);
  EXPECT_FALSE(ReadTableDirectory(shortSource, 0));
  TFontTableRecord beyond = *head;
  beyond.length = 0xFFFFFFF0;
  EXPECT_FALSE(ReadFontTable(source, beyond, bytes));

  // A collection names its fonts by offset; a huge font count in a short file gives none.
  TWriter collection;
  collection.Tag("ttcf").U32(0x00010000).U32(2).U32(20).U32(20).Append(file);
  TMemoryFontSource collectionSource(collection.bytes);
  EXPECT_EQ(ReadFontOffsets(collectionSource), (std::vector<uint32_t>{20, 20}));
  EXPECT_TRUE(ReadTableDirectory(collectionSource, 20));
  TWriter hostile;
  hostile.Tag("ttcf").U32(0x00010000).U32(0xFFFFFFFF);
  TMemoryFontSource hostileSource(hostile.bytes);
  EXPECT_TRUE(ReadFontOffsets(hostileSource).empty());

  TFileFontSource real("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(real.IsOpen());
  const auto realTables = ReadTableDirectory(real, 0);
  ASSERT_TRUE(realTables);
  const TFontTableRecord* realName = FindFontTable(*realTables, FontTableTag("name"));
  ASSERT_NE(realName, nullptr);
  ASSERT_TRUE(ReadFontTable(real, *realName, bytes));
  EXPECT_EQ(ParseFamilyNames(bytes), std::vector<std::u16string>{u"DejaVu Sans"});
  EXPECT_FALSE(TFileFontSource("/nonexistent.ttf").IsOpen());
}
