/*
 * Checks the queries that read row heights, cell heights and vertical merges back from a table's
 * cell boxes. Build fills the document from a grid string and paginates it, because the queries
 * report nothing for a table that has no layout yet. They take paragraph numbers, and each row
 * adds a row-end paragraph after its cells, which the expected numbers include.
 */
#include "document/layout/TableBoxQueries.h"

#include <gtest/gtest.h>

#include <climits>

#include "document/layout/PageLayout.h"
#include "document/model/Document.h"
#include "document/model/TableStructure.h"
#include "tests/support/TableBuilder.h"

namespace {

class TableBoxQueriesTest : public testing::Test {
 protected:
  // Two cells 2000 wide; the second is a merge start or continues the merge above.
  TRowFormat Row(bool mergeStart, bool continuation) {
    TRowFormat f = MakeRowFormat(2, 2000);
    // Both kinds of part count as merged and mergeStart separates them; with both arguments false
    // the cell is a plain one.
    f.cells[1].merged = mergeStart || continuation ? 1 : 0;
    f.cells[1].mergeStart = mergeStart ? 1 : 0;
    return f;
  }
  // In the grid string "|" separates cells, ";" rows and "/" the paragraphs inside a cell; formats
  // are given one per row.
  void Build(std::string_view grid, const std::vector<TRowFormat>& formats = {}) {
    TTableBuilder(doc).Grid(grid, 2000, formats).Text(u"after");
    layout.Paginate(doc, 0, INT_MAX);
  }

  // The layout is declared before the document that receives its address, so it is built first and
  // destroyed last.
  TPageLayout layout;
  TDoc doc{&layout};
};

TEST_F(TableBoxQueriesTest, RowHeightsFollowTheTallestCellOfEachRow) {
  // Paragraphs: a 0-2, b 3, row end 4; c 5, d 6, row end 7.
  Build("a/a/a|b;c|d");
  const std::vector<TTableRow*> rows = TableRowsOf(doc, 0);
  const std::vector<TTableRowHeight> heights = MeasureTableRowHeights(doc, rows);
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_EQ(heights[0].pieces, 1);
  EXPECT_EQ(heights[1].pieces, 1);
  // The tallest cell of row 0 has three one-line paragraphs against one in row 1, and
  // contentHeight leaves the paddings out, so the ratio is exactly 3.
  EXPECT_EQ(heights[0].contentHeight, 3 * heights[1].contentHeight);
  EXPECT_GT(heights[0].height, heights[0].contentHeight);
  EXPECT_EQ(heights[0].height - heights[0].contentHeight, heights[1].height - heights[1].contentHeight)
      << "both rows carry the same paddings";
  EXPECT_EQ(GetCellBoxHeight(doc, 5), heights[1].height);
  EXPECT_EQ(GetCellBoxHeight(doc, 4), std::nullopt) << "a row end has no cell height";
}

TEST_F(TableBoxQueriesTest, AVerticalMergeIsReadFromItsCellBoxes) {
  // Paragraphs: a 0, b 1, row end 2; c 3, d 4 (continues b), row end 5; e 6, f 7, row end 8.
  Build("a|b;c|d;e|f", {Row(true, false), Row(false, true), Row(false, false)});
  const std::optional<TCellBoxMerge> start = GetCellBoxMerge(doc, 1);
  ASSERT_TRUE(start.has_value());
  EXPECT_FALSE(start->continuation);
  EXPECT_EQ(start->mergeStartPar, 1);
  // Rows count from 0, so a merge over the first two rows ends in row 1.
  EXPECT_EQ(start->lastRowNumber, 1);
  const std::optional<TCellBoxMerge> lower = GetCellBoxMerge(doc, 4);
  ASSERT_TRUE(lower.has_value());
  EXPECT_TRUE(lower->continuation);
  EXPECT_EQ(lower->mergeStartPar, 1);
  EXPECT_EQ(lower->lastRowNumber, 1);
  const std::optional<TCellBoxMerge> plain = GetCellBoxMerge(doc, 6);
  ASSERT_TRUE(plain.has_value());
  EXPECT_FALSE(plain->continuation);
  // An unmerged cell reads as a merge of one row: it starts at its own paragraph and ends in its
  // own row.
  EXPECT_EQ(plain->mergeStartPar, 6);
  EXPECT_EQ(plain->lastRowNumber, 2);

  // The merged cell spans two rows and speaks for neither.
  const std::vector<TTableRowHeight> heights = MeasureTableRowHeights(doc, TableRowsOf(doc, 0));
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_EQ(heights[0].height, GetCellBoxHeight(doc, 0));
  EXPECT_EQ(heights[1].height, GetCellBoxHeight(doc, 3));
  EXPECT_GT(GetCellBoxHeight(doc, 1).value_or(0), heights[0].height);
}

TEST_F(TableBoxQueriesTest, NothingIsReadOfATableNotLaidOut) {
  TTableBuilder(doc).Grid("a|b;c|d").Text(u"after");
  EXPECT_EQ(GetCellBoxMerge(doc, 0), std::nullopt);
  EXPECT_EQ(GetCellBoxHeight(doc, 0), std::nullopt);
  EXPECT_TRUE(MeasureTableRowHeights(doc, TableRowsOf(doc, 0)).empty());
  // This check has to come last, since it lays the table out and the queries above would then find
  // boxes.
  EXPECT_FALSE(layout.GetTableRowHeights(doc, TableRowsOf(doc, 0)).empty()) << "the layout paginates to the table first";
}

}  // namespace
