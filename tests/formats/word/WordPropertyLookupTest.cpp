/*
 * Checks how a text position in a Word file leads to character or paragraph properties, using
 * 512-byte pages built in memory. A bin table maps position ranges to page numbers, the fixture's
 * reader hands out the pages, and the lookup picks the run on the page and applies its modifier
 * list. The page builders lay data out as a file does, with positions from the front, lists from
 * the back and the run count in byte 511. The last tests skip the pages and merge a looked-up run
 * with defaults, style and piece modifiers.
 */
#include "formats/word/WordPropertyLookup.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/formats/word/WordModifierBytes.h"

namespace {

// A character page: runs from the given positions (one more than runs), each with its list
// (empty for a run without properties).
TWordPage CharacterPage(const std::vector<uint32_t>& positions, const std::vector<TWordBytes>& lists) {
  // Zeroing matters: a run with an empty list is skipped below, and its offset byte stays 0, which
  // marks a run without properties. The caller must pass one more position than lists, since the
  // offset bytes start right after runs + 1 positions.
  TWordPage page{};
  const size_t runs = lists.size();
  for (size_t i = 0; i < positions.size(); ++i) {
    for (size_t b = 0; b < 4; ++b) page[i * 4 + b] = static_cast<uint8_t>(positions[i] >> (8 * b));
  }
  size_t listAt = 510;
  for (size_t i = 0; i < runs; ++i) {
    if (lists[i].Size() == 0) continue;
    // Lists grow downwards from byte 510 and start at even bytes, because the offset byte stores
    // half the address. A 3-byte list starts at (510 - 3 - 1) = 506, stored as 253; a 4-byte list
    // after it starts at 501 rounded down to 500, stored as 250.
    listAt = (listAt - lists[i].Size() - 1) & ~size_t{1};
    page[listAt] = static_cast<uint8_t>(lists[i].Size());
    std::copy(lists[i].bytes.begin(), lists[i].bytes.end(), page.begin() + static_cast<std::ptrdiff_t>(listAt + 1));
    page[4 * (runs + 1) + i] = static_cast<uint8_t>(listAt / 2);
  }
  page[511] = static_cast<uint8_t>(runs);
  return page;
}

// A Word 97 paragraph page with one run per list; each list is the style index and modifiers.
TWordPage ParagraphPage(const std::vector<uint32_t>& positions, const std::vector<TWordBytes>& lists) {
  TWordPage page{};
  const size_t runs = lists.size();
  for (size_t i = 0; i < positions.size(); ++i) {
    for (size_t b = 0; b < 4; ++b) page[i * 4 + b] = static_cast<uint8_t>(positions[i] >> (8 * b));
  }
  size_t listAt = 510;
  for (size_t i = 0; i < runs; ++i) {
    // The count byte 0 form: the next byte counts 16-bit words.
    const size_t words = (lists[i].Size() + 1) / 2;
    // Two bytes go to the zero and the word count, the rest to whole words. A 10-byte list has 5
    // words and starts at 510 - 2 - 10 = 498, so its data fills bytes 500 to 509. A list of odd
    // length keeps a zero byte as padding.
    listAt = (listAt - 2 - 2 * words) & ~size_t{1};
    page[listAt] = 0;
    page[listAt + 1] = static_cast<uint8_t>(words);
    std::copy(lists[i].bytes.begin(), lists[i].bytes.end(), page.begin() + static_cast<std::ptrdiff_t>(listAt + 2));
    // Paragraph runs have 13-byte entries after the positions, against one byte in a character
    // page; only the first byte, the halved list offset, is filled here.
    page[4 * (runs + 1) + i * 13] = static_cast<uint8_t>(listAt / 2);
  }
  page[511] = static_cast<uint8_t>(runs);
  return page;
}

// All positions come first, then the page numbers, so n pages need n + 1 positions for the reader
// to find where the numbers begin.
TWordBytes BinTable(const std::vector<uint32_t>& positions, const std::vector<uint32_t>& pages) {
  TWordBytes table;
  for (uint32_t p : positions) table.U32(p);
  for (uint32_t p : pages) table.U32(p);
  return table;
}

class WordPropertyLookup : public ::testing::Test {
 protected:
  // The reader captures the fixture, so a table that holds it must not outlive the test. Failed
  // reads count too, and an unknown page number returns false with the page untouched.
  TWordBinTable::TPageReader Reader() {
    return [this](uint32_t number, TWordPage& page) {
      ++reads;
      const auto found = pages.find(number);
      if (found == pages.end()) return false;
      page = found->second;
      return true;
    };
  }
  TWordFormatFixture fixture;
  std::map<uint32_t, TWordPage> pages;
  int reads = 0;
};

// The return value tells whether the list changed, not whether the run has properties: moving to
// the empty run at 1030 returns true and clears bold.
TEST_F(WordPropertyLookup, FindsTheRunAndChangesOnlyWithAnotherList) {
  pages[5] = CharacterPage({1024, 1030, 1040, 1050}, {TWordBytes().Sprm8(0x0835, 1), TWordBytes(), TWordBytes().Sprm16(0x4A43, 40)});
  const TWordBytes bte = BinTable({1024, 1050}, {5});
  TWordBinTable table(TWordVersion::Word97, TWordPropertyKind::Character, bte.bytes, true, Reader());
  TWordChp chp;
  ASSERT_TRUE(LookupWordCharacters(*fixture.context, table, 1024, chp));
  EXPECT_EQ(chp[cpBold], 1);
  EXPECT_FALSE(LookupWordCharacters(*fixture.context, table, 1029, chp));  // the same run
  ASSERT_TRUE(LookupWordCharacters(*fixture.context, table, 1030, chp));
  EXPECT_EQ(chp[cpBold], kUnsetProp);
  ASSERT_TRUE(LookupWordCharacters(*fixture.context, table, 1045, chp));
  EXPECT_EQ(chp[cpSize], 40);
  // All three runs lie on page 5, so the table has to keep the page it read last instead of asking
  // for it at each lookup.
  EXPECT_EQ(reads, 1);
  // A complex file keeps the properties of a position the table does not hold.
  EXPECT_FALSE(LookupWordCharacters(*fixture.context, table, 4000, chp));
  EXPECT_EQ(chp[cpSize], 40);
}

TEST_F(WordPropertyLookup, FileWithoutPieceTableWalksOnToTheNextPage) {
  pages[5] = CharacterPage({1024, 1030}, {TWordBytes().Sprm8(0x0835, 1)});
  pages[6] = CharacterPage({1030, 1100}, {TWordBytes().Sprm8(0x0836, 1)});
  // The bin table names page 5 alone and ends at 1030. With the fourth argument false, position
  // 1050 is still found, on page 5 + 1 = 6.
  const TWordBytes bte = BinTable({1024, 1030}, {5});
  TWordBinTable table(TWordVersion::Word97, TWordPropertyKind::Character, bte.bytes, false, Reader());
  TWordChp chp;
  ASSERT_TRUE(LookupWordCharacters(*fixture.context, table, 1024, chp));
  ASSERT_TRUE(LookupWordCharacters(*fixture.context, table, 1050, chp));
  EXPECT_EQ(chp[cpItalic], 1);
  // Bold from page 5 must be gone, as a new run replaces the former properties and does not add to
  // them.
  EXPECT_EQ(chp[cpBold], kUnsetProp);
}

TEST_F(WordPropertyLookup, ParagraphRunTakesItsStyleAndItsWholeList) {
  // The last modifier ends exactly at the list's end.
  pages[2] = ParagraphPage({0, 20}, {TWordBytes().U16(0).Sprm16(0xA413, 60).Sprm16(0xA414, 100)});
  const TWordBytes bte = BinTable({0, 20}, {2});
  TWordBinTable table(TWordVersion::Word97, TWordPropertyKind::Paragraph, bte.bytes, true, Reader());
  TWordPap pap;
  ASSERT_TRUE(LookupWordParagraph(*fixture.context, table, 3, pap));
  EXPECT_EQ(GetParProp(pap.format, ppSpaceBefore), 60);
  EXPECT_EQ(GetParProp(pap.format, ppSpaceAfter), 100);
  EXPECT_EQ(GetParProp(pap.format, ppStyle), 0);
}

// Page 1 has an impossible run count and page 3 is not in the map, so both report no change. Page
// 2 has a valid run whose offset 255 means byte 510; the count there is 0, so the run is found
// with an empty list and bold stays unset.
TEST_F(WordPropertyLookup, DamagedPagesAndTablesFindNothing) {
  TWordPage crowded{};
  crowded[511] = 255;  // more runs than a page holds
  pages[1] = crowded;
  TWordPage pointsOut = CharacterPage({0, 10}, {TWordBytes().Sprm8(0x0835, 1)});
  pointsOut[8] = 255;  // the list's offset lies at the page's last byte
  pages[2] = pointsOut;
  TWordChp chp;
  for (uint32_t page : {1u, 2u, 3u}) {
    const TWordBytes bte = BinTable({0, 10}, {page});
    TWordBinTable table(TWordVersion::Word97, TWordPropertyKind::Character, bte.bytes, true, Reader());
    const bool changed = LookupWordCharacters(*fixture.context, table, 5, chp);
    EXPECT_EQ(changed, page == 2) << page;
    if (changed) {
      EXPECT_EQ(chp[cpBold], kUnsetProp);
    }
  }
  // Three bytes cannot hold even one position, so the table has no page to look in.
  const std::vector<uint8_t> shortTable = {1, 2, 3};
  TWordBinTable empty(TWordVersion::Word97, TWordPropertyKind::Character, shortTable, false, Reader());
  EXPECT_FALSE(LookupWordCharacters(*fixture.context, empty, 5, chp));
}

// Each checked value has one source: alignment the run, space before the piece, line spacing the
// defaults. The row data must be carried over as well.
TEST_F(WordPropertyLookup, ParagraphMergeLaysTheRunOverTheDefaultsAndAppliesThePiece) {
  TWordPap lookedUp;
  SetParProp(lookedUp.format, ppAlignment, 2);
  lookedUp.row.cellCount = 2;
  TWordPap merged;
  const TWordBytes piece = TWordBytes().Sprm16(0xA413, 240);
  MergeWordParagraph(*fixture.context, lookedUp, std::vector<uint8_t>(piece.bytes), merged);
  EXPECT_EQ(GetParProp(merged.format, ppAlignment), 2);
  EXPECT_EQ(GetParProp(merged.format, ppSpaceBefore), 240);
  EXPECT_EQ(GetParProp(merged.format, ppLineSpacing), GetParProp(DefaultParFormat(), ppLineSpacing));
  EXPECT_EQ(merged.row.cellCount, 2);
}

TEST_F(WordPropertyLookup, CharacterMergeLaysStyleRunAndPieceOverTheDefaults) {
  TWordFormatContext& context = *fixture.context;
  context.Language = 1031;
  context.ParStyleChars = AllUnsetCharProps();
  context.ParStyleChars[cpItalic] = 1;
  context.ParStyleChars[cpSize] = 28;
  TWordChp run = UnsetWordChp();
  run[cpSize] = 32;
  run[wcDeleted] = 1;
  // The piece comes last. Its italic operand 0x81 asks for the opposite of the style's 1 and gives
  // 0, while bold 1 is taken as it is.
  const TWordBytes piece = TWordBytes().Sprm8(0x0836, 0x81).Sprm8(0x0835, 1);
  TWordChp state;
  MergeWordCharacters(context, run, std::vector<uint8_t>(piece.bytes), state);
  EXPECT_EQ(state[cpSize], 32);
  EXPECT_EQ(state[cpItalic], 0);  // the piece turns the style's italic round
  EXPECT_EQ(state[cpBold], 1);
  EXPECT_EQ(state[cpLanguage], 1031);
  EXPECT_EQ(state[wcDeleted], 1);
  // Nothing sets these two, and they come out as -1 and 0, not as the unset mark.
  EXPECT_EQ(state[wcPicture], -1);
  EXPECT_EQ(state[wcSpecial], 0);
}

TEST_F(WordPropertyLookup, EastAsianHintTakesAnEastAsianFont) {
  TWordFormatContext& context = *fixture.context;
  // Each entry pairs a font number with its charset. The run asks for font 11 with charset 0, so
  // the hint moves it to font 12, the entry with charset 128, and the charset slot follows.
  context.Fonts = {{11, 0}, {12, 128}};
  TWordChp run = UnsetWordChp();
  run[cpFont] = 11;
  run[wcEastAsianHint] = 1;
  TWordChp state;
  MergeWordCharacters(context, run, {}, state);
  EXPECT_EQ(state[cpFont], 12);
  EXPECT_EQ(state[wcCharset], 128);
}

}  // namespace
