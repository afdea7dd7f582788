#include "formats/word/WordPieceTable.h"

#include <gtest/gtest.h>

#include "tests/formats/word/WordDocBuilder.h"

namespace {

using namespace wordtest;

TBytes PieceTable(const std::vector<uint32_t>& cps, const std::vector<std::pair<uint32_t, uint16_t>>& pieces, uint32_t sizeBonus = 0) {
  TBytes clx = {2};
  Add32(clx, static_cast<uint32_t>(4 * cps.size() + 8 * pieces.size()) + sizeBonus);
  for (uint32_t cp : cps) Add32(clx, cp);
  for (const auto& [fc, prm] : pieces) {
    Add16(clx, 0);
    Add32(clx, fc);
    Add16(clx, prm);
  }
  return clx;
}

TEST(WordPieceTable, PiecesTellWidthPositionAndModifiers) {
  // A modifier record first, then two pieces: 16-bit text, and 8-bit text at half its position.
  TBytes clx = {1, 3, 0, 0x35, 0x08, 0x01};
  const TBytes table = PieceTable({0, 10, 15}, {{0x800, 0}, {0x40001000, 1}});
  clx.insert(clx.end(), table.begin(), table.end());
  const TWordPieceTable parsed = ParseWordPieceTable(clx, TWordVersion::Word97);
  ASSERT_EQ(parsed.pieces.size(), 2u);
  EXPECT_FALSE(parsed.pieces[0].eightBit);
  EXPECT_EQ(parsed.pieces[0].fc, 0x800u);
  EXPECT_TRUE(parsed.pieces[1].eightBit);
  EXPECT_EQ(parsed.pieces[1].fc, 0x800u);
  EXPECT_EQ(parsed.pieces[1].cpStart, 10u);
  EXPECT_EQ(PieceModifiers(parsed, 1, TWordVersion::Word97), (std::vector<uint8_t>{0x35, 0x08, 0x01}));
  // Word 6 pieces are always 8-bit, whatever their position.
  EXPECT_TRUE(ParseWordPieceTable(PieceTable({0, 4}, {{0x600, 0}}), TWordVersion::Word6).pieces[0].eightBit);
}

TEST(WordPieceTable, SingleModifiersBecomeWholeModifiers) {
  const TWordPieceTable none;
  struct Case {
    uint16_t prm;
    TWordVersion version;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {0, TWordVersion::Word97, {}},
      // Index 0x55 with operand 0x81: bold, the opposite of the style's.
      {static_cast<uint16_t>(0x55 << 1 | 0x8100), TWordVersion::Word97, {0x35, 0x08, 0x81}},
      {static_cast<uint16_t>(0x18 << 1 | 0x0100), TWordVersion::Word97, {0x16, 0x24, 0x01}},
      // An index without a modifier of its own.
      {static_cast<uint16_t>(0x01 << 1 | 0x0100), TWordVersion::Word97, {}},
      // Word 6 keeps the one-byte opcode.
      {static_cast<uint16_t>(85 << 1 | 0x0100), TWordVersion::Word6, {85, 1}},
      // A record index beyond the records.
      {7, TWordVersion::Word97, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PieceModifiers(none, c.prm, c.version), c.expected) << c.prm;
}

TEST(WordPieceTable, DamagedTablesKeepWhatWasWhole) {
  struct Case {
    const char* name;
    TBytes clx;
    size_t pieces;
  };
  TBytes cut = PieceTable({0, 5, 9}, {{0x600, 0}, {0x700, 0}});
  cut.resize(cut.size() - 3);
  const Case cases[] = {
      {"descriptor past the end", cut, 1},
      {"size beyond the table", PieceTable({0, 5}, {{0x600, 0}}, 1200), 0},
      {"record past the end", {1, 0xFF, 0xFF, 0}, 0},
      {"unknown record", {7, 2, 0, 0, 0}, 0},
      {"empty", {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseWordPieceTable(c.clx, TWordVersion::Word97).pieces.size(), c.pieces) << c.name;
}

}  // namespace
