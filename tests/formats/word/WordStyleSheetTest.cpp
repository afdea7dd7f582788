/*
 * Checks how the style sheet of a Word file becomes styles of a document. StyleSheet lays out the
 * bytes for a list of entries, in the form of the Word version asked for; the fixture sets version
 * and fonts in the context and hands the bytes to the reader. Paragraph styles are then found in
 * the document, character styles in a separate list of the load. Bases name a style by its place
 * in the file, which differs from its place in either list.
 */
#include "formats/word/WordStyleSheet.h"

#include <gtest/gtest.h>

#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/Document.h"
#include "tests/formats/word/WordModifierBytes.h"

namespace {

constexpr uint32_t kUser = 0xFFE;
// The base takes the upper 12 bits of a 16-bit word, so 4095 is the largest value that fits and
// stands for no base.
constexpr uint32_t kNone = 4095;

// The tests fill this by position, so the order of the fields must stay. Kind 1 is a paragraph
// style, kind 2 a character style.
struct TStyleEntry {
  uint32_t builtInId = kUser;
  uint32_t kind = 1;
  uint32_t base = kNone;
  uint32_t next = 0;
  std::u16string name;
  TWordBytes paragraph;  // modifiers after the style index
  TWordBytes character;
  // An empty entry is written as a zero length alone. It gives no style but still takes a number,
  // so the later ones keep theirs.
  bool empty = false;
};

// Parts of a record start at even offsets. The length in front of a part does not count the filler
// byte.
void Pad(TWordBytes& bytes) {
  if (bytes.Size() % 2 != 0) bytes.U8(0);
}

// A style sheet with a fixed style part of 10 bytes and default font index 1.
TWordBytes StyleSheet(TWordVersion version, const std::vector<TStyleEntry>& entries) {
  TWordBytes sheet;
  // The first word is the size of the header after it: 2 + 2 + 8 + 2 + 4 = 18 bytes.
  sheet.U16(18).U16(static_cast<uint32_t>(entries.size())).U16(10).Zeros(8).U16(1).Zeros(4);
  for (const TStyleEntry& entry : entries) {
    if (entry.empty) {
      sheet.U16(0);
      continue;
    }
    TWordBytes record;
    // Three words and four zero bytes make the fixed part of 10 bytes that the header announces.
    // Kind and base share a word: kind 2 on base 1 is 0x12, kind 1 without a base 0xFFF1.
    record.U16(entry.builtInId).U16(entry.kind | entry.base << 4).U16(2 | entry.next << 4).Zeros(4);
    if (version == TWordVersion::Word97) {
      record.U16(static_cast<uint32_t>(entry.name.size())).Utf16(entry.name).U16(0);
    } else {
      record.U8(static_cast<uint32_t>(entry.name.size()));
      // One byte is written for each character, so Word 6 names must stay below U+0100.
      for (char16_t c : entry.name) record.U8(c);
      record.U8(0);
    }
    Pad(record);
    if (entry.kind == 1) {
      // The length includes the two bytes of the style index: a modifier of 3 bytes gives 5, and
      // one filler byte follows uncounted. Character modifiers below have no index, so their
      // length is the plain size.
      record.U16(static_cast<uint32_t>(entry.paragraph.Size() + 2)).U16(0).Append(entry.paragraph);
      Pad(record);
    }
    record.U16(static_cast<uint32_t>(entry.character.Size())).Append(entry.character);
    Pad(record);
    sheet.U16(static_cast<uint32_t>(record.Size())).Append(record);
  }
  return sheet;
}

class WordStyleSheet : public ::testing::Test {
 protected:
  void Read(TWordVersion version, const std::vector<TStyleEntry>& entries) {
    fixture.context->Version = version;
    // The sheet's default font index 1 picks the second entry, which is why styles without a font
    // of their own expect font 9.
    fixture.context->Fonts = {{7, 0}, {9, 0}};
    ReadWordStyleSheet(*fixture.context, std::vector<uint8_t>(StyleSheet(version, entries).bytes));
  }
  const TStyle& Named(std::u16string_view name) const {
    const TStyleList& styles = fixture.doc->Styles();
    const int index = styles.IndexOfName(name);
    EXPECT_GE(index, 0) << std::string(name.begin(), name.end());
    // A missing name has already failed the check above; falling back to the first style avoids a
    // negative index while the test goes on.
    return styles[std::max(index, 0)];
  }
  TWordFormatFixture fixture;
};

TEST_F(WordStyleSheet, NamesBasesAndFormatsOfParagraphStyles) {
  // The operand removes no tabs and adds one at 1440.
  const TWordBytes tabs = TWordBytes().SprmVar(0xC60D, TWordBytes().U8(0).U8(1).U16(1440).U8(0));
  Read(TWordVersion::Word97,
       {
           {0, 1, kNone, 0, u"Normal", TWordBytes().Sprm8(0x2431, 1), TWordBytes().Sprm16(0x4A43, 24)},
           {kUser, 1, 0, 0, u"Heading,H1", TWordBytes(), TWordBytes().Sprm8(0x0835, 1)},
           {1, 1, 0, 0, u"Kopf 1", TWordBytes().Sprm8(0x2403, 1), TWordBytes().Sprm8(0x0835, 0x81)},
           {kUser, 1, kNone, 0, u"", TWordBytes(), TWordBytes(), true},
           {kUser, 1, kNone, 0, u",Comma", TWordBytes(), TWordBytes()},
           {kUser, 1, 7, 0, u"Indented", TWordBytes(), TWordBytes()},
           {65, 2, kNone, 0, u"Default Paragraph Font", TWordBytes(), TWordBytes()},
           {kUser, 1, 0, 0, u"Tabbed", tabs, TWordBytes()},
       });
  const TStyleList& styles = fixture.doc->Styles();
  // Of the eight entries the empty one gives no style and the character style goes elsewhere,
  // which leaves six.
  ASSERT_EQ(styles.Count(), 6);
  EXPECT_EQ(styles[0].Name, u"Normal");
  EXPECT_EQ(styles[0].CharProps[cpSize], 24);
  EXPECT_EQ(styles[0].CharProps[cpFont], 9);  // the default font index
  EXPECT_EQ(GetParProp(styles[0].ParFormat, ppWidowControl), 1);

  const TStyle& heading = Named(u"Heading");
  EXPECT_EQ(heading.BuiltInId, -1);
  EXPECT_EQ(heading.BaseIndex, 0);
  EXPECT_EQ(heading.CharProps[cpBold], 1);

  // The file calls this style "Kopf 1"; its built-in id 1 decides the name, whatever language the
  // file uses.
  const TStyle& builtIn = Named(u"Heading 1");
  EXPECT_EQ(builtIn.BuiltInId, 1);
  EXPECT_EQ(builtIn.CharProps[cpBold], 1);  // the opposite of Normal's
  EXPECT_EQ(GetParProp(builtIn.ParFormat, ppAlignment), 1);

  const TStyle& comma = Named(u",Comma");
  EXPECT_EQ(comma.CharProps[cpSize], 20);  // no base and no size: 10 pt
  EXPECT_EQ(comma.CharProps[cpFont], 9);

  // A style based on one later in the sheet starts from that style's tabs.
  const int32_t tabTable = GetParProp(Named(u"Tabbed").ParFormat, ppTabTable);
  ASSERT_GT(tabTable, 0);
  EXPECT_EQ(UnpackTabStop(TabManager().Table(tabTable)[0]).position, 1440);
  EXPECT_EQ(GetParProp(Named(u"Indented").ParFormat, ppTabTable), tabTable);

  // Character styles go to the load's own list.
  ASSERT_EQ(fixture.load->SourceStyles->Count(), 1);
  EXPECT_EQ((*fixture.load->SourceStyles)[0].BuiltInId, 65);
  // The file number is the place in the sheet, counting the empty entry, although the style is
  // first in its list.
  EXPECT_EQ((*fixture.load->SourceStyles)[0].FileNumber, 6);
  EXPECT_FALSE(fixture.load->StylesAreFull);
}

// Base 1 is the place in the file, where Normal comes first; in the list of character styles Big
// is at 0. Big Bold has only a bold modifier and must take the size 48 from Big.
TEST_F(WordStyleSheet, CharacterStylesResolveAlongTheirBase) {
  Read(TWordVersion::Word97, {
                                 {0, 1, kNone, 0, u"Normal", TWordBytes(), TWordBytes()},
                                 {kUser, 2, kNone, 0, u"Big", TWordBytes(), TWordBytes().Sprm16(0x4A43, 48)},
                                 {kUser, 2, 1, 0, u"Big Bold", TWordBytes(), TWordBytes().Sprm8(0x0835, 1)},
                             });
  const TStyleList& characters = *fixture.load->SourceStyles;
  ASSERT_EQ(characters.Count(), 2);
  EXPECT_EQ(characters[1].Name, u"Big Bold");
  EXPECT_EQ(characters[1].CharProps[cpBold], 1);
  EXPECT_EQ(characters[1].CharProps[cpSize], 48);
}

TEST_F(WordStyleSheet, Word6NamesAreEightBitAndModifiersOneByte) {
  Read(TWordVersion::Word6, {
                                {0, 1, kNone, 0, u"Normal", TWordBytes().U8(5).U8(2), TWordBytes().U8(99).U16(28)},
                                {kUser, 1, 0, 0, u"\u00DCberschrift,U", TWordBytes(), TWordBytes().U8(86).U8(1)},
                            });
  EXPECT_EQ(GetParProp(fixture.doc->Styles()[0].ParFormat, ppAlignment), 2);
  EXPECT_EQ(fixture.doc->Styles()[0].CharProps[cpSize], 28);
  EXPECT_EQ(Named(u"\u00DCberschrift").CharProps[cpItalic], 1);
}

TEST_F(WordStyleSheet, NoStyleSheetLeavesTheProgramsNormalStyle) {
  // The styles are cleared first, so the one found afterwards must come from the reader.
  fixture.doc->Styles().Clear();
  ReadWordStyleSheet(*fixture.context, {});
  ASSERT_EQ(fixture.doc->Styles().Count(), 1);
  EXPECT_EQ(fixture.doc->Styles()[0].Name, u"Normal");
}

TEST_F(WordStyleSheet, CutSheetsKeepTheStylesTheyHold) {
  const TWordBytes whole = StyleSheet(TWordVersion::Word97, {{0, 1, kNone, 0, u"Normal", TWordBytes(), TWordBytes()},
                                                             {kUser, 1, 0, 0, u"Second", TWordBytes(), TWordBytes()}});
  // Every length from 0 to one byte short of the whole is tried, so the cut falls once inside each
  // field. Each round has its own fixture, lest styles of the round before hide a loss.
  for (size_t cut = 0; cut < whole.Size(); ++cut) {
    TWordFormatFixture cutFixture;
    const std::vector<uint8_t> part(whole.bytes.begin(), whole.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    ReadWordStyleSheet(*cutFixture.context, part);
    EXPECT_GE(cutFixture.doc->Styles().Count(), 1) << cut;
  }
}

// The search starts at the second character, so a leading comma stays part of the name and the
// result is not empty.
TEST(WordStyleName, CutsBeforeTheFirstCommaAfterTheFirstCharacter) {
  EXPECT_EQ(WordStyleName(u"Heading,H1"), u"Heading");
  EXPECT_EQ(WordStyleName(u",Comma"), u",Comma");
  EXPECT_EQ(WordStyleName(u",Comma,More"), u",Comma");
  EXPECT_EQ(WordStyleName(u"Plain"), u"Plain");
}

}  // namespace
