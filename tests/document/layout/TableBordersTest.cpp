/*
 * Checks how ResolveTableBorders settles one width for each edge that neighbouring cells share.
 * The fixture builds rows of default borders, a test then changes single cell borders, resolves,
 * and reads two results: the resolved width agreed for an edge and the effective width of one
 * cell's own border. Rows keep their result between calls, so a border changed after the first
 * call shows up only once a row is marked stale or the table width differs.
 */
#include "document/layout/TableBorders.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/layout/BoxGeometry.h"
#include "document/model/TableRow.h"
#include "tests/support/TableBuilder.h"

namespace {

class TableBordersTest : public testing::Test {
 protected:
  // rowCount rows of two cells 1000 wide, single borders 10 twips.
  void MakeRows(int rowCount) {
    for (int r = 0; r < rowCount; ++r) {
      owned.push_back(std::make_unique<TTableRow>());
      owned.back()->format = MakeRowFormat(2);
      // The raw pointer stays valid while both vectors grow, because owned holds each row on the
      // heap.
      rows.push_back(owned.back().get());
    }
  }
  TCellFormat& Cell(int row, int cell) { return rows[static_cast<size_t>(row)]->format.cells[static_cast<size_t>(cell)]; }
  TCellBorder& Border(int row, int cell, int side) {
    return rows[static_cast<size_t>(row)]->format.cells[static_cast<size_t>(cell)].borders[static_cast<size_t>(side)];
  }

  std::vector<std::unique_ptr<TTableRow>> owned;
  std::vector<TTableRow*> rows;
};

}  // namespace

TEST_F(TableBordersTest, SharedEdgesTakeTheWiderBorder) {
  MakeRows(2);
  Border(0, 0, bsRight).border.width = 10;
  Border(0, 1, bsLeft).border.width = 30;
  Border(0, 0, bsBottom).border.width = 40;
  Border(1, 1, bsTop).border.width = 20;
  Border(1, 0, bsBottom).border.style = 255;
  Border(1, 1, bsBottom).border.style = 0;  // style 0 keeps its width on top and bottom edges
  ResolveTableBorders(5000, rows);

  EXPECT_EQ(ResolvedBorderWidth(Cell(0, 0), bsRight), 30);
  EXPECT_EQ(ResolvedBorderWidth(Cell(0, 1), bsLeft), 30);
  EXPECT_EQ(EffectiveBorderWidth(Border(0, 0, bsRight)), 10) << "each cell keeps its own for its insets";
  EXPECT_EQ(EffectiveBorderWidth(Border(0, 1, bsLeft)), 30);
  // The grid line counts over the whole table, the lower row too.
  EXPECT_EQ(ResolvedBorderWidth(Cell(1, 0), bsRight), 30);
  // A horizontal edge gets one width for the whole row: the 40 under cell (0,0) beats the 20 above
  // (1,1) and holds for both columns.
  for (int cell = 0; cell < 2; ++cell) {
    EXPECT_EQ(ResolvedBorderWidth(Cell(0, cell), bsBottom), 40);
    EXPECT_EQ(ResolvedBorderWidth(Cell(1, cell), bsTop), 40);
    EXPECT_EQ(ResolvedBorderWidth(Cell(0, cell), bsTop), 10);
    EXPECT_EQ(ResolvedBorderWidth(Cell(1, cell), bsBottom), 10);
  }
}

TEST_F(TableBordersTest, AVerticalMergeDrawsItsBottomUnderItsLastPart) {
  MakeRows(3);
  // All three parts are marked merged; mergeStart on row 0 alone tells the first part from its
  // continuations.
  for (int r = 0; r < 3; ++r) rows[static_cast<size_t>(r)]->format.cells[0].merged = 1;
  rows[0]->format.cells[0].mergeStart = 1;
  Border(0, 0, bsBottom).border.width = 50;
  Border(1, 0, bsLeft).border.width = 90;  // a lower part's sides are no grid line of their own
  ResolveTableBorders(5000, rows);
  EXPECT_EQ(EffectiveBorderWidth(Border(1, 0, bsTop)), 0);
  EXPECT_EQ(EffectiveBorderWidth(Border(1, 0, bsBottom)), 0);
  EXPECT_EQ(EffectiveBorderWidth(Border(2, 0, bsTop)), 0);
  // The 50 was set on row 0, but the merged cell ends in row 2, so it appears there and the edges
  // between the parts drop to 0.
  EXPECT_EQ(EffectiveBorderWidth(Border(2, 0, bsBottom)), 50);
  EXPECT_EQ(ResolvedBorderWidth(Cell(2, 1), bsBottom), 50);
  EXPECT_EQ(ResolvedBorderWidth(Cell(1, 0), bsLeft), 10);
}

TEST_F(TableBordersTest, ResolvesAgainOnlyAfterAChange) {
  MakeRows(2);
  ResolveTableBorders(5000, rows);
  EXPECT_FALSE(rows[0]->layoutStale);
  // MakeRows does not link the rows, so these links come from the resolver.
  EXPECT_EQ(rows[0]->nextRow, rows[1]);
  EXPECT_EQ(rows[1]->previousRow, rows[0]);
  Border(0, 1, bsLeft).border.width = 60;
  ResolveTableBorders(5000, rows);
  EXPECT_EQ(ResolvedBorderWidth(Cell(0, 0), bsRight), 10) << "nothing marked changed";
  // The changed border sits in row 0 and the mark in row 1: one stale row is enough to resolve the
  // shared line again.
  rows[1]->layoutStale = true;
  ResolveTableBorders(5000, rows);
  EXPECT_EQ(ResolvedBorderWidth(Cell(0, 0), bsRight), 60);
  Border(0, 1, bsLeft).border.width = 10;
  ResolveTableBorders(6000, rows);
  EXPECT_EQ(ResolvedBorderWidth(Cell(0, 0), bsRight), 10) << "a new width resolves again";
}
