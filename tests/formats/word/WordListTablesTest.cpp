/*
 * Checks how the list definitions and list overrides of a Word file become a document's automatic
 * lists, and how a paragraph's list number turns into a list with its level's indents and tabs.
 * Small builders lay out both tables as bytes, the fixture hands them to ReadWordLists, and the
 * tests look at the document's lists, the load context or a paragraph's properties. The tables
 * have to be read before a reference is applied, since the reference counts into the overrides.
 * The Word 6 test takes another path: there a paragraph modifier carries the whole numbering
 * record and makes the list itself.
 */
#include "formats/word/WordListTables.h"

#include <gtest/gtest.h>

#include "base/TabTable.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "tests/formats/word/WordModifierBytes.h"

namespace {

// A character from 0 to 8 in the text stands for the number of that level: character 2 between
// parentheses shows level 2's number in parentheses.
struct TLevel {
  uint32_t start = 1;
  uint32_t format = 0;
  std::u16string text;
  TWordBytes paragraph;
  TWordBytes character;
};

// A 28-byte header, then the paragraph modifiers, the character modifiers and the counted text.
// The header gives the two sizes the other way round, character before paragraph, so changing only
// one of the two orders would split the modifiers at the wrong place.
TWordBytes Level(const TLevel& level) {
  TWordBytes bytes;
  // The two fixed ones are the alignment and the follower, which the bullet test expects back as 1
  // and as a space.
  bytes.U32(level.start).U8(level.format).U8(1).Zeros(9).U8(1).U32(0).U32(0);
  bytes.U8(static_cast<uint32_t>(level.character.Size())).U8(static_cast<uint32_t>(level.paragraph.Size())).U8(0).U8(0);
  bytes.Append(level.paragraph).Append(level.character);
  return bytes.U16(static_cast<uint32_t>(level.text.size())).Utf16(level.text);
}

struct TListDefinition {
  uint32_t id;
  std::vector<TLevel> levels;  // one for a single-level list, else nine
};

// The 28-byte records of all lists come first and their levels follow in the same order. The
// single-level flag in a record tells whether one or nine levels belong to it.
TWordBytes Definitions(const std::vector<TListDefinition>& lists) {
  TWordBytes bytes;
  bytes.U16(static_cast<uint32_t>(lists.size()));
  for (const TListDefinition& list : lists) bytes.U32(list.id).U32(0).Zeros(18).U8(list.levels.size() == 1 ? 1 : 0).U8(0);
  for (const TListDefinition& list : lists) {
    for (const TLevel& level : list.levels) bytes.Append(Level(level));
  }
  return bytes;
}

// The count isn't derived from the bytes, so it has to agree with the records put into
// levelOverrides.
struct TOverride {
  uint32_t listId;
  TWordBytes levelOverrides;  // the level-override records and levels that follow them
  uint32_t count = 0;
};

// Records of 16 bytes, then for each override four bytes of ones and its level overrides. An
// override without any still has those four bytes, which keeps the next one's data in place.
TWordBytes Overrides(const std::vector<TOverride>& overrides) {
  TWordBytes bytes;
  bytes.U32(static_cast<uint32_t>(overrides.size()));
  for (const TOverride& o : overrides) bytes.U32(o.listId).U32(0).U32(0).U8(o.count).Zeros(3);
  for (const TOverride& o : overrides) bytes.U32(0xFFFFFFFF).Append(o.levelOverrides);
  return bytes;
}

class WordListTables : public ::testing::Test {
 protected:
  void Read(const TWordBytes& definitions, const TWordBytes& overrides) {
    ReadWordLists(*fixture.context, std::vector<uint8_t>(definitions.bytes), std::vector<uint8_t>(overrides.bytes));
  }
  const std::vector<std::unique_ptr<TAutoList>>& Lists() const { return fixture.doc->AutoLists(); }
  TWordFormatFixture fixture;
};

TEST_F(WordListTables, BulletKeepsTheSymbolFontsCodeAndLevelsTheirFormats) {
  // The level's font modifier holds 1, an index into this table, so the second entry's 9 is the
  // font expected below.
  fixture.context->Fonts = {{7, 0}, {9, 2}};
  // 0xFE98 is -360 as a signed 16-bit number: a first line hanging within the indent of 720.
  TLevel bullet{1, 23, u"\uF0B7", TWordBytes().Sprm16(0x840F, 720).Sprm16(0x8411, 0xFE98), TWordBytes().Sprm16(0x4A4F, 1)};
  Read(Definitions({{42, {bullet}}}), Overrides({{42, {}}}));
  ASSERT_EQ(Lists().size(), 1u);
  const TAutoList& list = *Lists()[0];
  EXPECT_TRUE(list.IsSingleLevel());
  EXPECT_EQ(list.fileNumber, 42);
  EXPECT_EQ(list.overrideNumbers, std::vector<int32_t>{0});
  const TListLevel& level = list.levels[0];
  // The private-use 0xF000 is taken off and the symbol font's own code stays: 0xF0B7 becomes
  // 0x00B7.
  EXPECT_EQ(level.numberText, u"\u00B7");
  EXPECT_EQ(level.numberFormat, 23);
  EXPECT_EQ(level.alignment, 1);
  EXPECT_EQ(level.follower, TListFollower::Space);
  EXPECT_EQ(level.charProps[cpFont], 9);
  EXPECT_EQ(GetParProp(level.parFormat, ppLeftIndent), 720);
  EXPECT_EQ(GetParProp(level.parFormat, ppFirstIndent), -360);
  EXPECT_TRUE(IsParPropUnset(level.parFormat, ppTabTable));
  EXPECT_TRUE(fixture.load->ListsMerged);
}

TEST_F(WordListTables, OverridesShareTheirListUnlessTheyStartAnew) {
  std::vector<TLevel> nine(9, TLevel{1, 0, std::u16string(1, u'\0') + u".", TWordBytes(), TWordBytes()});
  TWordBytes restart;
  // An 8-byte record: the start number, then a byte with the level in its low bits and 0x10 for a
  // start of its own.
  restart.U32(5).U8(0x10 | 1).Zeros(3);
  TWordBytes reformat;
  // 0x20 says that a whole level follows. As 0x10 is missing, the override gets no list of its
  // own, though the level inside gives a start of 3.
  reformat.U32(0).U8(0x20 | 2).Zeros(3).Append(Level({3, 4, std::u16string(u"(") + char16_t(2) + u")", TWordBytes(), TWordBytes()}));
  Read(Definitions({{7, nine}}), Overrides({{7, {}}, {7, {}}, {7, restart, 1}, {99, {}}, {7, reformat, 1}}));
  // Overrides without a start of their own share one list, even one that only formats a level;
  // the override with a start gets a copy, and one of an unknown list is left out.
  ASSERT_EQ(Lists().size(), 2u);
  // The last number is 4 and not 3, because the left-out override of list 99 still takes up a
  // place in the count.
  EXPECT_EQ(Lists()[0]->overrideNumbers, (std::vector<int32_t>{0, 1, 4}));
  EXPECT_EQ(Lists()[1]->overrideNumbers, std::vector<int32_t>{2});
  EXPECT_EQ(Lists()[1]->levels[1].startNumber, 5);
  EXPECT_EQ(Lists()[0]->levels[1].startNumber, 1);
}

TEST_F(WordListTables, FormattingOverrideWithStartReplacesTheLevel) {
  std::vector<TLevel> nine(9, TLevel{1, 0, std::u16string(1, u'\0') + u".", TWordBytes(), TWordBytes()});
  TWordBytes reformat;
  // With both bits set the start comes from the level that follows: 3 is expected, not the 0 in
  // front.
  reformat.U32(0).U8(0x30 | 2).Zeros(3).Append(Level({3, 4, std::u16string(u"(") + char16_t(2) + u")", TWordBytes(), TWordBytes()}));
  Read(Definitions({{7, nine}}), Overrides({{7, reformat, 1}}));
  ASSERT_EQ(Lists().size(), 1u);
  const TListLevel& level = Lists()[0]->levels[2];
  EXPECT_EQ(level.startNumber, 3);
  EXPECT_EQ(level.numberFormat, 4);
  EXPECT_EQ(level.numberText, std::u16string(u"(") + char16_t(2) + u")");
  EXPECT_EQ(Lists()[0]->levels[1].numberFormat, 0);
}

TEST_F(WordListTables, ReferenceGivesTheParagraphItsListAndLevelFormat) {
  TLevel level{1, 0, std::u16string(1, u'\0'), TWordBytes().Sprm16(0x840F, 360).SprmVar(0xC60D, TWordBytes().U8(0).U8(1).U16(360).U8(0)),
               TWordBytes()};
  Read(Definitions({{5, {level}}}), Overrides({{5, {}}}));
  TWordPap pap;
  SetParProp(pap.format, ppTabTable, TabManager().InternTable([] {
               TTabTable own;
               own.AddTabStop(720, TTabAlign::Right, TTabLeader::None);
               return own;
             }()));
  // Paragraphs count overrides from 1, so this is override 0 of the table. The level's tab at 360
  // joins the paragraph's own at 720 instead of replacing it.
  ApplyWordListReference(*fixture.context, 1, pap);
  EXPECT_EQ(GetParProp(pap.format, ppList), static_cast<int32_t>(Lists()[0]->Handle()));
  EXPECT_EQ(GetParProp(pap.format, ppLeftIndent), 360);
  const TTabTable& tabs = TabManager().Table(GetParProp(pap.format, ppTabTable));
  ASSERT_EQ(tabs.Count(), 2);
  EXPECT_EQ(UnpackTabStop(tabs[0]).position, 360);
  EXPECT_EQ(UnpackTabStop(tabs[1]).position, 720);

  TWordPap none;
  // Number 2 is past the only override. The property stays unset, which is not the same as
  // switched off.
  ApplyWordListReference(*fixture.context, 2, none);
  EXPECT_TRUE(IsParPropUnset(none.format, ppList));

  // Override 0 switches off the list a paragraph has from its style.
  TWordPap off;
  SetParProp(off.format, ppList, static_cast<int32_t>(Lists()[0]->Handle()));
  ApplyWordListReference(*fixture.context, 0, off);
  EXPECT_EQ(GetParProp(off.format, ppList), static_cast<int32_t>(kNoHandle));
}

TEST_F(WordListTables, PictureBulletIsMarkedForTheDocumentsList) {
  TLevel picture{1, 23, u"\uF0B7", TWordBytes(), TWordBytes().Sprm16(0x4888, 1).Sprm32(0x6887, 2)};
  Read(Definitions({{8, {picture}}}), Overrides({{8, {}}}));
  ASSERT_EQ(fixture.load->PictureBulletLevels.size(), 1u);
  EXPECT_EQ(fixture.load->PictureBulletLevels[0].list, Lists()[0]->Handle());
  EXPECT_EQ(fixture.load->PictureBulletLevels[0].pictureIndex, 2);
}

TEST_F(WordListTables, CutTablesReadWhatTheyHold) {
  std::vector<TLevel> nine(9, TLevel{1, 0, u"\u0000.", TWordBytes().Sprm16(0x840F, 360), TWordBytes().Sprm8(0x0835, 1)});
  const TWordBytes definitions = Definitions({{7, nine}, {8, {nine[0]}}});
  TWordBytes restart;
  restart.U32(5).U8(0x30).Zeros(3).Append(Level(nine[0]));
  const TWordBytes overrides = Overrides({{7, {}}, {8, restart, 1}});
  // A fresh fixture each round keeps the lists of one cut out of the next. These rounds assert
  // nothing: they pass when the reader returns, wherever the table ends.
  for (size_t cut = 0; cut <= definitions.Size(); cut += 3) {
    TWordFormatFixture cutFixture;
    const std::vector<uint8_t> part(definitions.bytes.begin(), definitions.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    ReadWordLists(*cutFixture.context, part, std::vector<uint8_t>(overrides.bytes));
  }
  for (size_t cut = 0; cut <= overrides.Size(); ++cut) {
    TWordFormatFixture cutFixture;
    const std::vector<uint8_t> part(overrides.bytes.begin(), overrides.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    ReadWordLists(*cutFixture.context, std::vector<uint8_t>(definitions.bytes), part);
    // Only the whole table has a fixed outcome, one list for each of the two overrides.
    if (cut == overrides.Size()) {
      EXPECT_EQ(cutFixture.doc->AutoLists().size(), 2u);
    }
  }
}

TEST(WordAutoNumber, Word6RecordMakesAListOfItsOwn) {
  TWordFormatFixture fixture(TWordVersion::Word6);
  fixture.context->Fonts = {{7, 0}};
  TWordBytes record;
  // Bold takes two bits, 0x10 to say that it is set and 0x08 in the next byte for its value.
  // Italic has neither, so it is expected unset rather than 0.
  record.U8(1).U8(1).U8(1).U8(0x10 | 1).U8(0x08).U8(6 << 3).U16(0).U16(24).U16(3).Zeros(8).U8('(').U8(0);
  // Word 6 opcodes are single bytes. The indents ahead of the record are expected in the list's
  // level.
  TWordBytes modifiers = TWordBytes().U8(17).U16(720).U8(19).U16(0xFE98).U8(12).U8(static_cast<uint32_t>(record.Size()));
  modifiers.Append(record);
  TWordPap pap;
  ApplyWordParModifiers(*fixture.context, std::vector<uint8_t>(modifiers.bytes), pap, TWordParMode::Paragraph);
  ASSERT_EQ(fixture.doc->AutoLists().size(), 1u);
  const TAutoList& list = *fixture.doc->AutoLists()[0];
  EXPECT_EQ(GetParProp(pap.format, ppList), static_cast<int32_t>(list.Handle()));
  EXPECT_TRUE(list.IsSingleLevel());
  const TListLevel& level = list.levels[0];
  EXPECT_EQ(level.numberText, std::u16string(u"(") + char16_t(0) + u".");
  EXPECT_EQ(level.numberFormat, 1);
  EXPECT_EQ(level.alignment, 1);
  EXPECT_EQ(level.startNumber, 3);
  EXPECT_EQ(level.charProps[cpBold], 1);
  EXPECT_EQ(level.charProps[cpItalic], kUnsetProp);
  EXPECT_EQ(level.charProps[cpColor], 0x0000FF);
  EXPECT_EQ(level.charProps[cpSize], 24);
  EXPECT_EQ(level.charProps[cpFont], 7);
  EXPECT_EQ(GetParProp(level.parFormat, ppLeftIndent), 720);
  EXPECT_EQ(GetParProp(level.parFormat, ppFirstIndent), -360);

  // A list level of 12 before the record skips it.
  TWordFormatFixture skipped(TWordVersion::Word6);
  TWordBytes withSkip = TWordBytes().U8(13).U8(12).U8(12).U8(static_cast<uint32_t>(record.Size()));
  withSkip.Append(record);
  TWordPap skippedPap;
  ApplyWordParModifiers(*skipped.context, std::vector<uint8_t>(withSkip.bytes), skippedPap, TWordParMode::Paragraph);
  EXPECT_TRUE(skipped.doc->AutoLists().empty());
}

}  // namespace
