/*
 * Feeds hand-built modifier bytes to the table modifier code and checks the row properties that
 * result. Each test builds its bytes, and Apply walks them and applies them one at a time to a
 * TWordRowProps, which keeps its state between calls. A definition therefore usually goes in
 * first, so that later modifiers have cells and boundaries to change. Expected boundaries are
 * compared through a helper that cuts the row's array to the cells in use.
 */
#include "formats/word/WordTableModifiers.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/word/WordPropertyModifiers.h"
#include "tests/formats/word/WordModifierBytes.h"

namespace {

// Applies a list of Word 97 modifiers, each from an exactly sized copy of its bytes.
void Apply(TWordRowProps& row, const TWordBytes& modifiers, TWordVersion version = TWordVersion::Word97) {
  ForEachWordModifier(version, std::vector<uint8_t>(modifiers.bytes), [&](const TWordModifier& m) {
    // The copy ends where the operand ends, so a read beyond it cannot quietly pick up bytes of
    // the next modifier.
    const std::vector<uint8_t> operand(m.operand.begin(), m.operand.end());
    ApplyWordTableModifier(version, m.opcode, operand, row);
  });
}

// A Word 97 table definition: boundaries, then descriptors of the given flags.
TWordBytes Definition(std::vector<int32_t> boundaries, std::vector<uint16_t> flags) {
  TWordBytes operand;
  // A row of n cells has n + 1 boundaries: four boundaries give a count of 3.
  operand.U8(static_cast<uint32_t>(boundaries.size() - 1));
  // Negative boundaries go out as 16-bit two's complement, -108 as 0xFF94.
  for (int32_t b : boundaries) operand.U16(static_cast<uint32_t>(b));
  // Each descriptor takes 20 bytes: the flags, an unused word and four borders, of which only the
  // first, the top one, is set.
  for (uint16_t f : flags) operand.U16(f).U16(0).U32(0x00010108).U32(0).U32(0).U32(0);
  // The stated length is one more than the bytes after it: two cells make 1 + 6 + 40 = 47 operand
  // bytes, stated as 48.
  return TWordBytes().U16(0xD608).U16(static_cast<uint32_t>(operand.Size() + 1)).Append(operand);
}

std::vector<int32_t> Boundaries(const TWordRowProps& row) {
  return std::vector<int32_t>(row.boundaries.begin(), row.boundaries.begin() + row.cellCount + 1);
}

TEST(WordTableModifiers, DefinitionReadsBoundariesMergesAlignmentAndBorders) {
  TWordRowProps row;
  // Bit 0x0020 marks a vertical merge and 0x0040 its restart. The third cell combines 0x4000, the
  // hidden mark, with alignment 2 in the bits from 7 up.
  Apply(row, Definition({-108, 1000, 2000, 3000}, {0x0060, 0x0020, 0x4000 | 2 << 7}));
  EXPECT_EQ(row.cellCount, 3);
  EXPECT_EQ(Boundaries(row), (std::vector<int32_t>{-108, 1000, 2000, 3000}));
  EXPECT_EQ(row.cells[0].mergeRestart, 1);
  EXPECT_EQ(row.cells[0].verticalMerge, 1);
  EXPECT_EQ(row.cells[1].mergeRestart, 0);
  EXPECT_EQ(row.cells[1].verticalMerge, 1);
  EXPECT_EQ(row.cells[2].verticalMerge, 0);
  EXPECT_EQ(row.cells[2].verticalAlignment, 2);
  EXPECT_EQ(row.cells[2].hideMark, 1);
  // 0x00010108 holds width 8 in eighths of a point, which is 1 point or 20 twips, then style 1 and
  // colour index 1, black.
  EXPECT_EQ(row.cells[0].borders[wsTop], (TBorder{20, 1, 0x000000, 0}));
  EXPECT_EQ(row.cells[0].borders[wsLeft].style, kBorderStyleNone);
}

TEST(WordTableModifiers, DescriptorThatRunsPastTheModifierEndsTheLoop) {
  TWordRowProps row;
  TWordBytes definition = Definition({0, 100, 200}, {0x0020, 0x0020});
  definition.bytes.resize(definition.Size() - 1);  // the second descriptor loses its last byte
  // The length must shrink with the bytes, or the modifier itself would overrun the list. 50 bytes
  // remain, so 50 - 4 + 1 = 47 is stated, and the high length byte stays 0.
  definition.bytes[2] = static_cast<uint8_t>(definition.Size() - 4 + 1);
  Apply(row, definition);
  EXPECT_EQ(row.cellCount, 2);
  EXPECT_EQ(row.cells[0].verticalMerge, 1);
  EXPECT_EQ(row.cells[1].verticalMerge, kUnsetProp);
}

TEST(WordTableModifiers, CellsBeyondTheSixtyThirdAreLeftOut) {
  std::vector<int32_t> boundaries;
  // 256 boundaries make 255 cells, the most the count byte can state.
  for (int i = 0; i <= 255; ++i) boundaries.push_back(i * 10);
  TWordRowProps row;
  Apply(row, Definition(boundaries, std::vector<uint16_t>(255, 0x0020)));
  EXPECT_EQ(row.cellCount, kWordRowCells);
  EXPECT_EQ(row.boundaries[kWordRowCells], 630);
  EXPECT_EQ(row.cells[kWordRowCells - 1].verticalMerge, 1);

  // Cell indexes up to 255 in the other modifiers.
  Apply(row, TWordBytes()
                 .SprmVar(0xD62B, TWordBytes().U8(200).U8(1))
                 .SprmVar(0xD62C, TWordBytes().U8(60).U8(255).U8(1))
                 .SprmVar(0xD632, TWordBytes().U8(0).U8(255).U8(15).U8(3).U16(50))
                 .U16(0x7621).U8(255).U8(255).U16(100)
                 .U16(0x7623).U8(250).U8(255).U16(100));
  // Starts of 200, 250 and 255 lie beyond the row and change nothing; the ranges up to 255 that
  // start inside it are cut off at cell 62.
  EXPECT_EQ(row.cellCount, kWordRowCells);
  EXPECT_EQ(row.cells[62].verticalAlignment, 1);
  EXPECT_EQ(row.cells[62].margins[0], 50);
}

TEST(WordTableModifiers, InsertDeleteAndWidthsMoveTheBoundaries) {
  struct TCase {
    const char* name;
    std::vector<int32_t> start;
    TWordBytes modifiers;
    std::vector<int32_t> expected;
  };
  // Ranges name a first cell and the cell after the last, so 0 and 3 mean cells 0 to 2. Inserting
  // takes a position and a count instead: two cells of 1440 at 1 add 2440 and 3880 after 1000, and
  // the old 2000 and 3000 move by 2880 to 4880 and 5880.
  const TCase cases[] = {
      {"insert two of 1440 at 1", {0, 1000, 2000, 3000}, TWordBytes().U16(0x7621).U8(1).U8(2).U16(1440),
       {0, 1000, 2440, 3880, 4880, 5880}},
      {"insert at the end", {0, 1000}, TWordBytes().U16(0x7621).U8(1).U8(1).U16(500), {0, 1000, 1500}},
      {"delete cell 1", {0, 100, 300, 600}, TWordBytes().Sprm16(0x5622, 1 | 2 << 8), {0, 100, 400}},
      {"delete past the row", {0, 100, 300, 600}, TWordBytes().Sprm16(0x5622, 2 | 9 << 8), {0, 100, 300}},
      {"widths of cells 0-2 to 500", {0, 100, 300, 600}, TWordBytes().U16(0x7623).U8(0).U8(3).U16(500), {0, 500, 1000, 1500}},
      {"width of cell 1 moves the later ones", {0, 100, 300, 600}, TWordBytes().U16(0x7623).U8(1).U8(2).U16(50),
       {0, 100, 150, 450}},
      {"left edge 500", {0, 1000, 2000}, TWordBytes().Sprm16(0x9601, 500), {500, 1500, 2500}},
  };
  for (const TCase& c : cases) {
    TWordRowProps row;
    Apply(row, Definition(c.start, std::vector<uint16_t>(c.start.size() - 1, 0)));
    Apply(row, c.modifiers);
    EXPECT_EQ(Boundaries(row), c.expected) << c.name;
  }
}

TEST(WordTableModifiers, LeftEdgeCountsTheGapAndANewGapMovesTheEdge) {
  TWordRowProps row;
  Apply(row, TWordBytes().Sprm16(0x9602, 108));
  Apply(row, Definition({-108, 1000, 2000}, {0, 0}));
  // The gap of 108 is taken off the stated edge: 0 - 108 = -108, where the row already starts.
  Apply(row, TWordBytes().Sprm16(0x9601, 0));
  EXPECT_EQ(Boundaries(row), (std::vector<int32_t>{-108, 1000, 2000}));
  // Only the first boundary follows the gap, from -108 to 0; the others stay.
  Apply(row, TWordBytes().Sprm16(0x9602, 0));
  EXPECT_EQ(Boundaries(row), (std::vector<int32_t>{0, 1000, 2000}));
}

TEST(WordTableModifiers, VerticalAlignmentMergeShadingAndMargins) {
  TWordRowProps row;
  Apply(row, Definition({0, 1, 2, 3, 4}, {0, 0, 0, 0}));
  Apply(row, TWordBytes()
                 .SprmVar(0xD62C, TWordBytes().U8(1).U8(3).U8(1))
                 .SprmVar(0xD62B, TWordBytes().U8(3).U8(3))
                 .SprmVar(0xD62B, TWordBytes().U8(2).U8(7))
                 .SprmVar(0xD612, TWordBytes().U32(0xFF).U32(0x00FF00).U16(1).U32(0xFF).U32(0x00FF00).U16(0))
                 .SprmVar(0xD634, TWordBytes().U8(0).U8(1).U8(2 | 8).U8(3).U16(108))
                 .SprmVar(0xD660, TWordBytes().U32(kColorAuto).U32(0x123456).U16(0))
                 .U16(0xF614).U8(2).U16(2500));
  EXPECT_EQ(row.cells[0].verticalAlignment, 0);
  EXPECT_EQ(row.cells[1].verticalAlignment, 1);
  EXPECT_EQ(row.cells[2].verticalAlignment, 1);
  EXPECT_EQ(row.cells[3].verticalAlignment, 0);
  // Value 3 sets both the merge and its restart.
  EXPECT_EQ(row.cells[3].mergeRestart, 1);
  EXPECT_EQ(row.cells[3].verticalMerge, 1);
  EXPECT_EQ(row.cells[2].verticalMerge, 0);  // value 7 changes nothing
  // Pattern 1 shows the first colour of an entry, pattern 0 the second, so the two equal colour
  // pairs give different shadings.
  EXPECT_EQ(row.cells[0].shading, 0xFF);
  EXPECT_EQ(row.cells[1].shading, 0x00FF00);
  // Side bits 2 and 8 fill entries 0 and 2; sides not named stay unset.
  EXPECT_EQ(row.defaultMargins, (std::array<int32_t, 4>{108, kUnsetProp, 108, kUnsetProp}));
  EXPECT_EQ(row.shading, 0x123456);
  EXPECT_EQ(row.widthPercent, 2500);
}

TEST(WordTableModifiers, Word6RowsUseOneByteOpcodesAndBorderWords) {
  TWordRowProps row;
  TWordBytes definition = TWordBytes().U8(2).U16(0).U16(1440).U16(2880);
  // Descriptors here are 10 bytes: flags, then top, left, bottom and right border words.
  definition.U16(0).U16(0x0016).U16(0).U16(0).U16(0);
  definition.U16(0).U16(0).U16(0).U16(0).U16(0x000A);
  TWordBytes modifiers = TWordBytes().U8(190).U16(static_cast<uint32_t>(definition.Size() + 1)).Append(definition);
  // The sixth word of the row borders is the inside vertical one. 0xFEA2 is -350 as a signed
  // height. The shading operand has one word per cell, with the pattern from bit 10, the
  // background colour from bit 5 and the foreground colour below.
  modifiers.U8(187).Zeros(10).U16(0x0001).U8(189).U16(0xFEA2).U8(191).U8(4).U16(1 << 10 | 6).U16(2 << 5);
  Apply(row, modifiers, TWordVersion::Word6);
  EXPECT_EQ(Boundaries(row), (std::vector<int32_t>{0, 1440, 2880}));
  // 0x0016 has 6 in its low three bits, which stands for a dotted line of 15 twips. 0x000A has
  // width 2 and style 1, hence 2 * 15 = 30 for the other cell.
  EXPECT_EQ(row.cells[0].borders[wsTop], (TBorder{15, 6, kColorAuto, 0}));
  EXPECT_EQ(row.cells[1].borders[wsRight], (TBorder{30, 1, kColorAuto, 0}));
  EXPECT_EQ(row.borders[wtInsideV].width, 15);
  EXPECT_EQ(row.height, -350);
  EXPECT_EQ(row.cells[0].shading, 0x0000FF);
  EXPECT_EQ(row.cells[1].shading, 0xFF0000);
}

}  // namespace
