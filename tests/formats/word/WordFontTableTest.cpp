/*
 * Builds font tables in the Word 97 and Word 6 layouts and checks which font and character set the
 * reader gives for an entry. Font97 and Font6 make one record each. The tests put a count or a
 * size in front and pass the bytes to ReadWordFonts, which fills the fonts of the fixture's
 * context. The expected names rely on the DejaVu and Liberation fonts being installed.
 */
#include "formats/word/WordFontTable.h"

#include <gtest/gtest.h>

#include "base/FontManager.h"
#include "tests/formats/word/WordModifierBytes.h"

namespace {

TWordBytes Font97(int32_t charset, std::u16string_view name, std::u16string_view alternate) {
  TWordBytes chars;
  chars.Utf16(name).U16(0);
  // The alternate name's place is counted in characters, not bytes, and includes the zero that
  // ends the first name. " Corvanta Missing Face " has 23 characters, so its alternate is at 24. A
  // 0 means that there is none.
  const size_t alternateAt = alternate.empty() ? 0 : name.size() + 1;
  if (!alternate.empty()) chars.Utf16(alternate).U16(0);
  TWordBytes record;
  // The length leaves out its own byte: 39 fixed bytes and the names with their ending zeros.
  record.U8(static_cast<uint32_t>(39 + chars.Size())).U8(0x26).U16(400).U8(static_cast<uint32_t>(charset));
  record.U8(static_cast<uint32_t>(alternateAt)).Zeros(34).Append(chars);
  return record;
}

TWordBytes Font6(int32_t charset, std::string_view name) {
  TWordBytes record;
  // Names are 8-bit here and just 5 fixed bytes follow the length, so "Symbol" gives 5 + 6 + 1 =
  // 12.
  record.U8(static_cast<uint32_t>(5 + name.size() + 1)).U8(0x26).U16(400).U8(static_cast<uint32_t>(charset)).U8(0);
  for (char c : name) record.U8(static_cast<uint8_t>(c));
  return record.U8(0);
}

TEST(WordFontTable, ReadsFontsInFileOrderWithTheirCharacterSets) {
  TWordFormatFixture fixture;
  const TWordBytes table = TWordBytes()
                               .U32(4)
                               .Append(Font97(0, u"DejaVu Sans", u""))
                               .Append(Font97(204, u" Corvanta Missing Face ", u"DejaVu Serif"))
                               .Append(Font97(77, u"Liberation Sans", u"Corvanta Other Missing"))
                               .Append(Font97(0, u"", u""));
  ReadWordFonts(*fixture.context, std::vector<uint8_t>(table.bytes));
  const auto& fonts = fixture.context->Fonts;
  ASSERT_EQ(fonts.size(), 4u);
  EXPECT_EQ(TFontManager::FontOfHandle(fonts[0].record)->Name, u"DejaVu Sans");
  // A face the system lacks is read under its installed alternate name.
  EXPECT_EQ(TFontManager::FontOfHandle(fonts[1].record)->Name, u"DejaVu Serif");
  EXPECT_EQ(fonts[1].charset, 204);
  // An installed face keeps its name; character set 77 is the ANSI set.
  EXPECT_EQ(TFontManager::FontOfHandle(fonts[2].record)->Name, u"Liberation Sans");
  EXPECT_EQ(fonts[2].charset, 0);
  // A font without a name keeps its place.
  EXPECT_EQ(static_cast<int32_t>(fonts[3].record), DefaultCharProps()[cpFont]);
}

TEST(WordFontTable, Word6TableAndCutTablesKeepWhatTheyHold) {
  TWordFormatFixture fixture(TWordVersion::Word6);
  const TWordBytes records = TWordBytes().Append(Font6(0, "DejaVu Sans Mono")).Append(Font6(2, "Symbol"));
  // A Word 6 table starts with its size in bytes, which includes these two, and not with a count
  // of fonts: 23 + 13 + 2 = 38.
  const TWordBytes table = TWordBytes().U16(static_cast<uint32_t>(records.Size() + 2)).Append(records);
  ReadWordFonts(*fixture.context, std::vector<uint8_t>(table.bytes));
  ASSERT_EQ(fixture.context->Fonts.size(), 2u);
  EXPECT_EQ(TFontManager::FontOfHandle(fixture.context->Fonts[0].record)->Name, u"DejaVu Sans Mono");
  EXPECT_EQ(fixture.context->Fonts[1].charset, 2);

  // The count claims 200 fonts but two records follow, so the reader must stop at the end of the
  // bytes. The loop tries each shorter length, from an empty table to one that lacks its last
  // byte.
  const TWordBytes table97 = TWordBytes().U32(200).Append(Font97(0, u"DejaVu Sans", u"")).Append(Font97(0, u"DejaVu Serif", u""));
  for (size_t cut = 0; cut < table97.Size(); ++cut) {
    TWordFormatFixture cutFixture;
    const std::vector<uint8_t> part(table97.bytes.begin(), table97.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    ReadWordFonts(*cutFixture.context, part);
    EXPECT_LE(cutFixture.context->Fonts.size(), 2u);
  }
}

}  // namespace
