/*
 * Checks property modifiers from the byte level up to the formats they produce. The first tests
 * measure single modifiers, walk a list of them and convert the packed border forms. The two
 * fixtures then apply whole lists through a format context, which supplies the Word version,
 * fonts, styles and data stream, and read back slots of the character or paragraph properties.
 * Tabs and border sets are kept as numbers of shared tables, so those tests look the number up
 * before comparing. The context outlives each Apply call, so what a test changes in it affects its
 * later calls.
 */
#include "formats/word/WordPropertyModifiers.h"

#include <gtest/gtest.h>

#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "formats/word/WordPropertyLookup.h"
#include "tests/formats/word/WordModifierBytes.h"

namespace {

// The bytes begin with the opcode, two bytes for Word 97 and one for Word 6, and the expected
// length includes it. No length means that the bytes end before the modifier does.
struct TLengthCase {
  const char* name;
  TWordVersion version;
  TWordBytes bytes;
  std::optional<size_t> length;
};

TEST(WordModifierLength, CountsOpcodeLengthAndOperandOfEveryForm) {
  // A tab length byte of 255 does not give the size, so it follows from the counts: one deletion
  // takes 4 bytes and two additions take 3 each, giving 3 + 1 + 4 + 1 + 6 = 15. The 16-bit length
  // of a table definition is one more than the bytes after it, so length 6 gives 2 + 2 + 5 = 9.
  // Length 0 must not go below the 4 bytes already read.
  const TLengthCase cases[] = {
      {"97 one byte", TWordVersion::Word97, TWordBytes().Sprm8(0x0835, 1), 3},
      {"97 two bytes", TWordVersion::Word97, TWordBytes().Sprm16(0x4A43, 24), 4},
      {"97 four bytes", TWordVersion::Word97, TWordBytes().Sprm32(0x6870, 0xFF), 6},
      {"97 three bytes", TWordVersion::Word97, TWordBytes().U16(0xE601).Bytes({1, 2, 3}), 5},
      {"97 cell insertion", TWordVersion::Word97, TWordBytes().U16(0x7621).Bytes({1, 2, 3, 4}), 6},
      {"97 length byte", TWordVersion::Word97, TWordBytes().U16(0xC64E).U8(8).Zeros(8), 11},
      {"97 tabs with 255", TWordVersion::Word97, TWordBytes().U16(0xC615).U8(255).U8(1).Zeros(4).U8(2).Zeros(6), 3 + 1 + 4 + 1 + 6},
      {"97 table definition", TWordVersion::Word97, TWordBytes().U16(0xD608).U16(6).Zeros(5), 9},
      {"97 table definition of length 0", TWordVersion::Word97, TWordBytes().U16(0xD608).U16(0), 4},
      {"97 cut operand", TWordVersion::Word97, TWordBytes().U16(0x6870).U16(0), std::nullopt},
      {"97 cut length byte", TWordVersion::Word97, TWordBytes().U16(0xC64E), std::nullopt},
      {"97 cut tab rule", TWordVersion::Word97, TWordBytes().U16(0xC615).U8(255).U8(3).Zeros(2), std::nullopt},
      {"97 lone byte", TWordVersion::Word97, TWordBytes().U8(0x35), std::nullopt},
      {"6 no operand", TWordVersion::Word6, TWordBytes().U8(65).U8(1), 2},
      {"6 zero size", TWordVersion::Word6, TWordBytes().U8(0), 1},
      {"6 two bytes", TWordVersion::Word6, TWordBytes().U8(99).U16(24), 3},
      {"6 twelve bytes", TWordVersion::Word6, TWordBytes().U8(187).Zeros(12), 13},
      {"6 length byte", TWordVersion::Word6, TWordBytes().U8(12).U8(3).Zeros(3), 5},
      {"6 tabs with 255", TWordVersion::Word6, TWordBytes().U8(23).U8(255).U8(0).U8(1).Zeros(3), 2 + 1 + 1 + 3},
      {"6 table definition", TWordVersion::Word6, TWordBytes().U8(190).U16(3).Zeros(2), 5},
      {"6 cut", TWordVersion::Word6, TWordBytes().U8(20).U16(0), std::nullopt},
  };
  for (const TLengthCase& c : cases) {
    // An exactly sized copy, so that a read past the end is caught.
    const std::vector<uint8_t> exact(c.bytes.bytes);
    EXPECT_EQ(WordModifierLength(c.version, exact), c.length) << c.name;
  }
}

TEST(WordModifierLength, WalkStopsAtTheFirstModifierThatRunsPastTheList) {
  // The first two modifiers take 3 and 4 bytes. The third needs four operand bytes but has one, so
  // the callback must not see it, while the two before it still count.
  const TWordBytes list = TWordBytes().Sprm8(0x0835, 1).Sprm16(0x4A43, 24).U16(0x6870).U8(1);
  std::vector<uint16_t> seen;
  ForEachWordModifier(TWordVersion::Word97, std::vector<uint8_t>(list.bytes),
                      [&seen](const TWordModifier& m) { seen.push_back(m.opcode); });
  EXPECT_EQ(seen, (std::vector<uint16_t>{0x0835, 0x4A43}));
}

// The border is converted while the case table is built; the loop only compares. Expected values
// are width, style, colour and spacing, with width and spacing in twentieths of a point.
struct TBorderCase {
  const char* name;
  TBorder border;
  TBorder expected;
};

TEST(WordBorders, ConvertEachFormToWidthStyleColourAndSpacing) {
  // The first three bytes are red, green and blue, giving 0x332211. Width 12 is in eighths of a
  // point, so 12 * 20 / 8 = 30. Style 30 falls back to 1, and of 0x23 only the 3 counts as
  // spacing, 3 * 20 = 60.
  const uint8_t longBorder[8] = {0x11, 0x22, 0x33, 0x00, 12, 30, 0x23, 0};
  // A colour alone does not make a border: with width and style 0 the result is no border, and the
  // colour is dropped for the automatic one.
  const uint8_t longNone[8] = {0x11, 0x22, 0x33, 0x00, 0, 0, 0, 0};
  // The Word 6 form packs everything into 16 bits. In the red case the low three bits give width 2
  // * 15 = 30, the bits from 3 style 1, those from 6 colour 6, and those from 11 a space of 2
  // points, 2 * 20 = 40. Width codes 6 and 7 stand for line styles instead and give width 15 with
  // styles 6 and 22.
  const TBorderCase cases[] = {
      {"6 width code 6", Word6Border(0x0016), {15, 6, kColorAuto, 0}},
      {"6 width code 7", Word6Border(0x0007), {15, 22, kColorAuto, 0}},
      {"6 width 2, style 1, red, 2 pt", Word6Border(0x0002 | 1 << 3 | 6 << 6 | 2 << 11), {30, 1, 0x0000FF, 40}},
      {"6 none", Word6Border(0), {0, kBorderStyleNone, kColorAuto, 0}},
      {"6 all set", Word6Border(0xFFFF), {0, kBorderStyleNone, kColorAuto, 0}},
      {"97 short width byte 4", Word97ShortBorder(0x00010104), {10, 1, 0x000000, 0}},
      {"97 short style above 27", Word97ShortBorder(0x03001E08), {20, 1, kColorAuto, 60}},
      {"97 short none", Word97ShortBorder(0), {0, kBorderStyleNone, kColorAuto, 0}},
      {"97 long", Word97LongBorder(std::span<const uint8_t, 8>(longBorder)), {30, 1, 0x332211, 60}},
      {"97 long without width and style", Word97LongBorder(std::span<const uint8_t, 8>(longNone)), {0, kBorderStyleNone, kColorAuto, 0}},
  };
  for (const TBorderCase& c : cases) EXPECT_EQ(c.border, c.expected) << c.name;
}

class WordCharModifiers : public ::testing::Test {
 protected:
  TWordChp Apply(TWordVersion version, const TWordBytes& modifiers) {
    // ApplyWordChpx has no version parameter and reads it from the context, so it must be set
    // before the call or the opcodes are split wrongly.
    fixture.context->Version = version;
    TWordChp chp;
    ApplyWordChpx(*fixture.context, std::vector<uint8_t>(modifiers.bytes), chp);
    return chp;
  }
  TWordFormatFixture fixture;
};

TEST_F(WordCharModifiers, KeepOnlyValuesTheModelCanShow) {
  struct TCase {
    const char* name;
    TWordVersion version;
    TWordBytes modifiers;
    // Indexes both the shared character slots (cp) and the Word-only ones (wc), which lie in the
    // same array.
    int slot;
    int32_t expected;
  };
  // Values out of range leave the slot unset, so a lower layer can still supply it. Others are
  // converted: 0xFFF8 is -8 half points and gives -4 points, and language 9 has no sublanguage, so
  // 1 << 10 is added, giving 1024 + 9 = 1033. Underline 5 becomes a single line.
  const TCase cases[] = {
      {"size 1 ignored", TWordVersion::Word97, TWordBytes().Sprm16(0x4A43, 1), cpSize, kUnsetProp},
      {"size 3000 ignored", TWordVersion::Word97, TWordBytes().Sprm16(0x4A43, 3000), cpSize, kUnsetProp},
      {"size 24", TWordVersion::Word97, TWordBytes().Sprm16(0x4A43, 24), cpSize, 24},
      {"underline 5 single", TWordVersion::Word97, TWordBytes().Sprm8(0x2A3E, 5), cpUnderline, 1},
      {"underline 3 kept", TWordVersion::Word97, TWordBytes().Sprm8(0x2A3E, 3), cpUnderline, 3},
      {"colour number 6 red", TWordVersion::Word97, TWordBytes().Sprm8(0x2A42, 6), cpColor, 0x0000FF},
      {"colour number 17 automatic", TWordVersion::Word97, TWordBytes().Sprm8(0x2A42, 17), cpColor, static_cast<int32_t>(kColorAuto)},
      {"highlight 7 yellow", TWordVersion::Word97, TWordBytes().Sprm8(0x2A0C, 7), cpHighlight, 0x00FFFF},
      {"highlight 20 none", TWordVersion::Word97, TWordBytes().Sprm8(0x2A0C, 20), cpHighlight, static_cast<int32_t>(kColorAuto)},
      {"scale 700 ignored", TWordVersion::Word97, TWordBytes().Sprm16(0x4852, 700), cpScale, kUnsetProp},
      {"kerning 1 ignored", TWordVersion::Word97, TWordBytes().Sprm16(0x484B, 1), cpKerning, kUnsetProp},
      {"vertical offset in points", TWordVersion::Word97, TWordBytes().Sprm16(0x4845, 0xFFF8), cpVerticalOffset, -4},
      {"language 9 with its sublanguage", TWordVersion::Word97, TWordBytes().Sprm16(0x486D, 9), cpLanguage, 1033},
      {"Word 6 bold", TWordVersion::Word6, TWordBytes().U8(85).U8(1), cpBold, 1},
      {"Word 6 size", TWordVersion::Word6, TWordBytes().U8(99).U16(32), cpSize, 32},
      {"Word 6 deleted text", TWordVersion::Word6, TWordBytes().U8(65).U8(1), wcDeleted, 1},
      {"picture position marks special", TWordVersion::Word97, TWordBytes().Sprm32(0x6A03, 0x1234), wcPicture, 0x1234},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Apply(c.version, c.modifiers)[static_cast<size_t>(c.slot)], c.expected) << c.name;
  }
  // The picture modifier fills two slots, and a case in the table above can check just one.
  EXPECT_EQ(Apply(TWordVersion::Word97, TWordBytes().Sprm32(0x6A03, 0x1234))[wcSpecial], 1);
}

TEST_F(WordCharModifiers, FontIndexBeyondTheTableGivesTheDefaultFont) {
  // The operand is an index into this list, not a font number: index 1 gives font 9 with charset
  // 204. Index 2 is one past the end and gives the default font with charset 0.
  fixture.context->Fonts = {{7, 0}, {9, 204}};
  TWordChp chp = Apply(TWordVersion::Word97, TWordBytes().Sprm16(0x4A4F, 1));
  EXPECT_EQ(chp[cpFont], 9);
  EXPECT_EQ(chp[wcCharset], 204);
  chp = Apply(TWordVersion::Word97, TWordBytes().Sprm16(0x4A4F, 2));
  EXPECT_EQ(chp[cpFont], DefaultCharProps()[cpFont]);
  EXPECT_EQ(chp[wcCharset], 0);
}

// A toggle operand of 0 or 1 is a plain value, 0x80 means the style's value and 0x81 its opposite.
// Plain 0 therefore turns bold off even on a bold style.
TEST_F(WordCharModifiers, ToggleOppositeResolvesAgainstTheParagraphStyle) {
  TWordFormatContext& context = *fixture.context;
  struct TCase {
    const char* name;
    int32_t styleBold;
    uint32_t runBold;
    int32_t expected;
  };
  const TCase cases[] = {
      {"0x81 on a bold style", 1, 0x81, 0},
      {"0x81 on a plain style", 0, 0x81, 1},
      {"0x80 takes the style's", 1, 0x80, 1},
      {"0 on a bold style", 1, 0, 0},
  };
  for (const TCase& c : cases) {
    // The context is shared by all cases, so the style is reset first; it must be in place before
    // the run is applied and merged.
    context.ParStyleChars = AllUnsetCharProps();
    context.ParStyleChars[cpBold] = c.styleBold;
    const TWordChp run = Apply(TWordVersion::Word97, TWordBytes().Sprm8(0x0835, c.runBold));
    TWordChp state;
    MergeWordCharacters(context, run, {}, state);
    EXPECT_EQ(state[cpBold], c.expected) << c.name;
    // Neither the style nor the run sets a size, so the default 20 has to come through the merge.
    EXPECT_EQ(state[cpSize], 20) << c.name;
  }
}

TEST_F(WordCharModifiers, OppositeOfACharacterStyleAndOfTheRunCancel) {
  auto style = std::make_unique<TStyle>(*fixture.load->SourceStyles);
  // The modifier 0x4A30 names a style by its number in the file, so this must match the operand 12
  // below.
  style->FileNumber = 12;
  style->CharProps.fill(kUnsetProp);
  style->CharProps[cpBold] = kWordToggleOpposite;
  fixture.load->SourceStyles->AddStyle(std::move(style));
  // The character style comes first and sets bold to the opposite mark; the run's 0x81 then
  // reverses it again. Two reversals leave bold unset, so the paragraph style alone decides.
  const TWordChp chp = Apply(TWordVersion::Word97, TWordBytes().Sprm16(0x4A30, 12).Sprm8(0x0835, 0x81));
  EXPECT_EQ(chp[cpBold], kUnsetProp);
  EXPECT_EQ(chp[cpCharStyle], 12);
}

class WordParModifiers : public ::testing::Test {
 protected:
  // Starts from an empty pap at each call, so a test that needs earlier properties has to call the
  // modifier functions itself.
  TWordPap Apply(const TWordBytes& modifiers, TWordVersion version = TWordVersion::Word97) {
    fixture.context->Version = version;
    TWordPap pap;
    ApplyWordParModifiers(*fixture.context, std::vector<uint8_t>(modifiers.bytes), pap, TWordParMode::Paragraph);
    return pap;
  }
  TWordFormatFixture fixture;
};

TEST_F(WordParModifiers, SetTheParagraphFormat) {
  struct TCase {
    const char* name;
    TWordVersion version;
    TWordBytes modifiers;
    int attribute;
    int32_t expected;
  };
  // The operand 0xFE98 is signed: 65176 - 65536 = -360. Automatic spacing is stored as -20, and
  // clearing it gives 0 only where the automatic value was set, so an explicit 120 stays. Word 6
  // levels count from 1, so 3 becomes 2, and numbers outside the levels become 0. Line spacing has
  // its value in the low word and its mode in the high word, so 1 << 16 sets mode 1.
  const TCase cases[] = {
      {"first-line indent alone gives left indent 0", TWordVersion::Word97, TWordBytes().Sprm16(0x8411, 0xFE98), ppLeftIndent, 0},
      {"first-line indent kept", TWordVersion::Word97, TWordBytes().Sprm16(0x8411, 0xFE98), ppFirstIndent, -360},
      {"left indent given", TWordVersion::Word97, TWordBytes().Sprm16(0x8411, 0xFE98).Sprm16(0x840F, 720), ppLeftIndent, 720},
      {"automatic space after", TWordVersion::Word97, TWordBytes().Sprm8(0x245C, 1), ppSpaceAfter, -20},
      {"automatic space after cleared", TWordVersion::Word97, TWordBytes().Sprm8(0x245C, 1).Sprm8(0x245C, 0), ppSpaceAfter, 0},
      {"space after given stays", TWordVersion::Word97, TWordBytes().Sprm16(0xA414, 120).Sprm8(0x245C, 0), ppSpaceAfter, 120},
      {"alignment 5 left", TWordVersion::Word97, TWordBytes().Sprm8(0x2403, 5), ppAlignment, 0},
      {"alignment 2", TWordVersion::Word97, TWordBytes().Sprm8(0x2461, 2), ppAlignment, 2},
      {"keep with next opposite", TWordVersion::Word97, TWordBytes().Sprm8(0x2406, 0x81), ppKeepWithNext, 127},
      {"line spacing mode", TWordVersion::Word97, TWordBytes().Sprm32(0x6412, 360 | 1 << 16), ppLineSpacingMode, 1},
      {"Word 6 list level 3 is level 2", TWordVersion::Word6, TWordBytes().U8(13).U8(3), ppListLevel, 2},
      {"Word 6 list level 10 is level 0", TWordVersion::Word6, TWordBytes().U8(13).U8(10), ppListLevel, 0},
      {"Word 97 list level 9 is level 0", TWordVersion::Word97, TWordBytes().Sprm8(0x260A, 9), ppListLevel, 0},
      {"Word 6 right indent", TWordVersion::Word6, TWordBytes().U8(16).U16(144), ppRightIndent, 144},
      {"Word 97 shading of automatic foreground, clear", TWordVersion::Word97,
       TWordBytes().SprmVar(0xC64D, TWordBytes().U32(kColorAuto).U32(0x00CCDDEE).U16(0)), ppShading, 0x00CCDDEE},
      {"Word 6 shading background 7", TWordVersion::Word6, TWordBytes().U8(47).U16(7 << 5), ppShading, 0x00FFFF},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(GetParProp(Apply(c.modifiers, c.version).format, c.attribute), c.expected) << c.name;
  }
}

TEST_F(WordParModifiers, TabsAddWithLeaderAndAlignmentLimitsAndDelete) {
  // Additions: 720 right with leader 5, 1440 as a list tab, 2160 decimal with dots.
  const TWordBytes add = TWordBytes().U8(0).U8(3).U16(720).U16(1440).U16(2160).U8(2 | 5 << 3).U8(6).U8(3 | 1 << 3);
  // After the deletion and addition counts come all positions, then one byte for each tab:
  // alignment in the low three bits, leader in the next three. So 2 | 5 << 3 is a right tab with
  // leader 5, and the list tab, with 6, is left out, which makes two stops of three.
  const TWordPap pap = Apply(TWordBytes().SprmVar(0xC60D, add));
  const TTabTable& tabs = TabManager().Table(GetParProp(pap.format, ppTabTable));
  ASSERT_EQ(tabs.Count(), 2);
  EXPECT_EQ(UnpackTabStop(tabs[0]).position, 720);
  EXPECT_EQ(UnpackTabStop(tabs[0]).alignment, TTabAlign::Right);
  EXPECT_EQ(UnpackTabStop(tabs[0]).leader, TTabLeader::Underline);
  EXPECT_EQ(UnpackTabStop(tabs[1]).position, 2160);
  EXPECT_EQ(UnpackTabStop(tabs[1]).leader, TTabLeader::Dots);

  // Deleting with tolerance 10 around 725 takes the stop at 720 of the paragraph's own table.
  TWordPap withTabs = pap;
  // Style 0 gets a format without tabs, so the deletion below works on the paragraph's own stops
  // alone.
  SetParProp(withTabs.format, ppStyle, 0);
  fixture.doc->Styles()[0].ParFormat = AllUnsetParFormat();
  // One deletion at 725 with tolerance 10, then zero additions. It covers 715 to 735, which takes
  // in 720 but not 2160.
  const TWordBytes remove = TWordBytes().U8(1).U16(725).U16(10).U8(0);
  // The helper Apply would start without tabs, so the modifier is applied here to the pap that
  // already has them.
  ForEachWordModifier(TWordVersion::Word97, std::vector<uint8_t>(TWordBytes().SprmVar(0xC615, remove).bytes),
                      [&](const TWordModifier& m) { ApplyWordParModifier(*fixture.context, m, withTabs, TWordParMode::Paragraph); });
  const TTabTable& left = TabManager().Table(GetParProp(withTabs.format, ppTabTable));
  ASSERT_EQ(left.Count(), 1);
  EXPECT_EQ(UnpackTabStop(left[0]).position, 2160);
}

TEST_F(WordParModifiers, BordersBecomeAnInternedBorderSet) {
  // The operand 0x00060108 holds, from the low byte up, width 8 (8 * 20 / 8 = 20), style 1, colour
  // 6 (red) and spacing 0. The two opcodes set the top and the bottom; sides without a modifier
  // come out as no border.
  const TWordPap pap = Apply(TWordBytes().Sprm32(0x6424, 0x00060108).Sprm32(0x6426, 0x00010104));
  const TBorderSet& set = GetBorderSet(GetParProp(pap.format, ppBorderSet));
  EXPECT_EQ(set.borders[bsTop], (TBorder{20, 1, 0x0000FF, 0}));
  EXPECT_EQ(set.borders[bsBottom].width, 10);
  EXPECT_EQ(set.borders[bsLeft].style, kBorderStyleNone);
  // Without a border modifier the property must stay unset; an empty border set here would hide
  // the borders of the style.
  EXPECT_TRUE(IsParPropUnset(Apply(TWordBytes().Sprm8(0x2403, 1)).format, ppBorderSet));
}

TEST_F(WordParModifiers, BorderModifierChangesOnlyItsSideOfTheStylesBorders) {
  TBorderSet box;
  InitBorderSet(box);
  for (TBorder& border : box.borders) border = TBorder{15, 1, 0, 20};
  TWordPap pap;
  // The property holds the number of the shared set. The modifier has to start from this set,
  // change the top and store the result as another set; starting from an empty one would lose the
  // other three sides.
  SetParProp(pap.format, ppBorderSet, InternBorderSet(box));
  ApplyWordParModifiers(*fixture.context, std::vector<uint8_t>(TWordBytes().Sprm32(0x6424, 0x00060108).bytes), pap,
                        TWordParMode::Paragraph);
  const TBorderSet& set = GetBorderSet(GetParProp(pap.format, ppBorderSet));
  EXPECT_EQ(set.borders[bsTop].width, 20);
  EXPECT_EQ(set.borders[bsLeft], (TBorder{15, 1, 0, 20}));
  EXPECT_EQ(set.borders[bsBottom], (TBorder{15, 1, 0, 20}));
}

TEST_F(WordParModifiers, InTableIsIgnoredWhereTheDocumentTakesNoTables) {
  EXPECT_EQ(GetParProp(Apply(TWordBytes().Sprm8(0x2416, 1)).format, ppInTable), 1);
  // Applying the modifier also marks the context. This is checked before the refusal is switched
  // on, because the mark would still be there from the first call.
  EXPECT_TRUE(fixture.context->HasTables);
  fixture.context->RefusesTables = true;
  EXPECT_TRUE(IsParPropUnset(Apply(TWordBytes().Sprm8(0x2416, 1)).format, ppInTable));
}

TEST_F(WordParModifiers, ModifiersInTheDataStreamApplyAndNeverLoop) {
  // A 16-bit size of 9 comes first, then a 3-byte alignment modifier and a 6-byte one that points
  // back to position 0, the start of this same block. Following that pointer again and again would
  // not end.
  const TWordBytes kept = TWordBytes().U16(9).Sprm8(0x2403, 1).Sprm32(0x6645, 0);
  fixture.context->ReadData = [&kept](uint32_t position, std::span<uint8_t> out) {
    // The position is tested first, so the unsigned subtraction cannot wrap, and the size is
    // compared with what is left rather than added to the position, which could overflow.
    if (position > kept.Size() || out.size() > kept.Size() - position) return false;
    std::copy_n(kept.bytes.begin() + position, out.size(), out.begin());
    return true;
  };
  EXPECT_EQ(GetParProp(Apply(TWordBytes().Sprm32(0x6645, 0)).format, ppAlignment), 1);
  // A size past the stream reads nothing.
  EXPECT_TRUE(IsParPropUnset(Apply(TWordBytes().Sprm32(0x6646, 3)).format, ppAlignment));
}

TEST_F(WordParModifiers, PapxTakesItsStyleAndItsFormat) {
  TStyleList& styles = fixture.doc->Styles();
  auto heading = std::make_unique<TStyle>(styles);
  // A papx opens with a 16-bit style index, which is matched against this number and not against
  // the place in the style list.
  heading->FileNumber = 1;
  heading->ParFormat = AllUnsetParFormat();
  SetParProp(heading->ParFormat, ppSpaceBefore, 240);
  styles.AddStyle(std::move(heading));
  TWordPap pap;
  ApplyWordPapx(*fixture.context, std::vector<uint8_t>(TWordBytes().U16(1).Sprm8(0x2403, 2).bytes), pap, TWordParMode::Paragraph);
  // The stored style is the place in the document's list, here the last one, and no longer the
  // file's index 1. Space before comes from the style and alignment from the modifier after the
  // index.
  EXPECT_EQ(GetParProp(pap.format, ppStyle), styles.Count() - 1);
  EXPECT_EQ(GetParProp(pap.format, ppSpaceBefore), 240);
  EXPECT_EQ(GetParProp(pap.format, ppAlignment), 2);
  // An index no style has is style 0.
  ApplyWordPapx(*fixture.context, std::vector<uint8_t>(TWordBytes().U16(77).bytes), pap, TWordParMode::Paragraph);
  // The same pap is used again, so the heading set by the first call must be replaced here and not
  // kept.
  EXPECT_EQ(GetParProp(pap.format, ppStyle), 0);
}

}  // namespace
