// The rules of Table Properties without its widgets: table width in units and percent, cell and
// column widths, rows and columns as the pages see them, header rows, merged cells and shading.

#include "dialogs/TablePropsModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A row of cells of the given widths from the left edge, single half-point borders, no shading.
TRowFormat RowOf(std::vector<int32_t> widths, int32_t left = 0) {
  TRowFormat row;
  row.leftEdge = left;
  row.shading = kColorAuto;
  row.paddings = {108, 0, 108, 0};
  row.cellCount = static_cast<int32_t>(widths.size());
  // Boundaries are positions, not widths, and add up from the left edge: widths 1 and 2 from 100
  // give 101 and 103.
  int32_t right = left;
  for (size_t c = 0; c < widths.size(); ++c) {
    right += widths[c];
    TCellFormat& cell = row.cells[c];
    cell.rightBoundary = right;
    cell.shading = kColorAuto;
    // Unset paddings make a cell take those of its row, which is what the "same as table" state
    // reads as on.
    cell.paddings = {kUnsetProp, kUnsetProp, kUnsetProp, kUnsetProp};
    for (TCellBorder& side : cell.borders) side.border = {10, kBorderStyleSingle, kColorAuto, 0};
  }
  return row;
}

// Equal copies of one row. A test that needs rows to differ changes them before it builds the
// model, which keeps rows of its own.
std::vector<TRowFormat> Grid(int rows, std::vector<int32_t> widths) { return std::vector<TRowFormat>(rows, RowOf(widths)); }

// The row rules read rows and the cell rules read cells, so both name the caret's place. Tests of
// rows alone leave cells empty.
TTablePropsSelection CaretIn(int32_t row, int32_t cell) {
  TTablePropsSelection selection;
  selection.rows = {row};
  selection.cells = {{row, cell}};
  return selection;
}

// Cells store only their right boundary, so the left one has to be looked up; for the first cell
// it is the row's left edge, which need not be 0.
int32_t WidthOf(const TRowFormat& row, int32_t cell) { return CellRight(row, cell) - CellLeftEdge(row, cell); }

TEST(TablePropsModel, CellWidthInPercentSharesTheRowAndLeavesOthersAtLeast180) {
  struct TCase {
    int32_t tenths;
    int32_t first;
    int32_t second;
  };
  // A row of two cells as wide as the table (6000 twips).
  for (const TCase c : {TCase{500, 3000, 3000}, TCase{1000, 5820, 180}, TCase{250, 1500, 4500}}) {
    SCOPED_TRACE(c.tenths);
    TTablePropsModel model({RowOf({2000, 4000})}, 9000, CaretIn(0, 0));
    // The percentage is of the row's 6000 twips, not of the 9000 available. A quarter gives 1500
    // and leaves 4500; the full 100 percent would leave the second cell nothing, so 180 is kept
    // back and the first gets 5820.
    model.SetCellWidth(true, c.tenths);
    const TRowFormat& row = model.Rows()[0];
    EXPECT_EQ(WidthOf(row, 0), c.first);
    EXPECT_EQ(WidthOf(row, 1), c.second);
    EXPECT_EQ(CellRight(row, 1), 6000) << "the row keeps its width";
    EXPECT_EQ(row.cells[0].relativeWidth, 1);
    EXPECT_TRUE(model.CellWidth().percent);
  }
}

TEST(TablePropsModel, CellWidthInUnitsMovesTheCellsAfterIt) {
  TTablePropsModel model(Grid(2, {1000, 1000, 1000}), 9000, CaretIn(1, 1));
  // In units the chosen cell grows by 500 twips and the cell after it shifts by the same amount,
  // taking the row's end from 3000 to 3500. In percent the row's width is fixed instead.
  model.SetCellWidth(false, 1500);
  EXPECT_EQ(CellRight(model.Rows()[1], 1), 2500);
  EXPECT_EQ(CellRight(model.Rows()[1], 2), 3500) << "the row grows";
  EXPECT_EQ(CellRight(model.Rows()[0], 2), 3000) << "other rows stay";
  EXPECT_FALSE(model.ColumnWidth().differ) << "column 2 of row 2 is a column of its own now";
}

TEST(TablePropsModel, TableWidthScalesEveryEdgeHalvesToEven) {
  struct TCase {
    const char* what;
    std::vector<int32_t> widths;
    int32_t left;
    int32_t newWidth;
    std::vector<int32_t> rights;
  };
  const TCase cases[] = {
      {"five thirds from the left edge", {1, 2}, 100, 5, {102, 105}},
      {"three fifths", {1, 2, 2}, 0, 3, {1, 2, 3}},
      {"halves round to the even neighbour", {1, 1, 1, 1}, 0, 2, {0, 1, 2, 2}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TRowFormat row = RowOf(c.widths, c.left);
    // Starts as a percent width, so that the change to a width in units shows as 0 afterwards.
    row.preferredWidth = 2500;
    TTablePropsModel model({row}, 9000, CaretIn(0, 0));
    // Boundaries are scaled, not widths, so rounding errors do not add up along the row. In the
    // first case the offsets 1 and 3 become 5/3 and 5, rounded to 2 and 5, which from 100 gives
    // 102 and 105. In the last case 0.5 goes to 0 and 1.5 to 2.
    model.SetTableWidthTwips(c.newWidth);
    for (size_t k = 0; k < c.rights.size(); ++k) EXPECT_EQ(CellRight(model.Rows()[0], static_cast<int32_t>(k)), c.rights[k]);
    EXPECT_EQ(model.Rows()[0].leftEdge, c.left);
    EXPECT_EQ(model.Rows()[0].preferredWidth, 0) << "a width in units";
  }
}

TEST(TablePropsModel, TableWidthInPercentFollowsTheAvailableWidth) {
  TTablePropsModel model(Grid(2, {1500, 1500}), 6000, CaretIn(0, 0));
  EXPECT_EQ(model.TableWidthTenths(), 500);
  // The preferred width holds five units for a tenth of a percent. The present share, 3000 of 6000
  // twips or 500 tenths, is stored as 2500, and 1000 tenths below become 5000.
  model.SetTableWidthInPercent(true);
  EXPECT_EQ(model.Rows()[0].preferredWidth, 2500);
  model.SetTableWidthTenths(1000);
  EXPECT_EQ(CellRight(model.Rows()[1], 1), 6000);
  EXPECT_EQ(model.Rows()[1].preferredWidth, 5000);

  // No available width, or a table without width: percent is not offered and widths are kept.
  TTablePropsModel blind(Grid(1, {1500}), 0, CaretIn(0, 0));
  EXPECT_FALSE(blind.PercentOffered());
  // Neither call may have an effect here, since a percentage of an available width of 0 has no
  // meaning.
  blind.SetTableWidthInPercent(true);
  blind.SetTableWidthTenths(500);
  EXPECT_EQ(blind.Rows()[0].preferredWidth, 0);
  EXPECT_EQ(CellRight(blind.Rows()[0], 0), 1500);
  // A table of width 0 gives no factor to scale by, as the division would be by zero, so the
  // request is dropped.
  TTablePropsModel empty({RowOf({0})}, 9000, CaretIn(0, 0));
  empty.SetTableWidthTwips(3000);
  EXPECT_FALSE(empty.Changed());
}

TEST(TablePropsModel, RowsAndColumnsAreLabelledAndNavigationWraps) {
  TTablePropsModel model(Grid(3, {1000, 1000, 1000}), 9000, CaretIn(0, 0));
  EXPECT_EQ(model.ColumnLabel(), "Column 1");
  EXPECT_EQ(model.RowLabel(), "Row 1");
  // Going back from the first column wraps to the last, and the caret's single cell gives way to
  // one cell from each row.
  model.PreviousColumn();
  EXPECT_EQ(model.ColumnLabel(), "Column 3");
  EXPECT_EQ(model.Selection().cells.size(), 3u) << "every cell of the column";
  model.NextColumn();
  EXPECT_EQ(model.ColumnLabel(), "Column 1") << "Next on the last column selects the first";
  // The column just selected covers all three rows. Previous counts from the first of them and so
  // wraps to row 3.
  model.PreviousRow();
  EXPECT_EQ(model.RowLabel(), "Row 3");
  model.NextRow();
  EXPECT_EQ(model.RowLabel(), "Row 1");

  TTablePropsSelection several;
  // Rows with a gap between them are only counted, while a run of rows is named by its first and
  // last.
  several.rows = {0, 2};
  EXPECT_EQ(TTablePropsModel(Grid(3, {1000}), 9000, several).RowLabel(), "2 rows");
  several.rows = {1, 2};
  EXPECT_EQ(TTablePropsModel(Grid(3, {1000}), 9000, several).RowLabel(), "Rows 2-3");
}

TEST(TablePropsModel, HeaderRowNeedsTheRowsAboveToRepeat) {
  std::vector<TRowFormat> rows = Grid(3, {1000});
  EXPECT_FALSE(TTablePropsModel(rows, 9000, CaretIn(1, 0)).HeaderRowEnabled());
  EXPECT_TRUE(TTablePropsModel(rows, 9000, CaretIn(0, 0)).HeaderRowEnabled());
  // Header rows form an unbroken run from the top, so the second row can repeat only once the
  // first one does.
  rows[0].headerRow = 1;
  TTablePropsModel model(rows, 9000, CaretIn(1, 0));
  EXPECT_TRUE(model.HeaderRowEnabled());
  model.SetHeaderRow(TCheck::On);
  EXPECT_EQ(model.Rows()[1].headerRow, 1);

  TTablePropsSelection apart;
  // Row 0 would qualify by itself, but the gap at row 1 would break the run.
  apart.rows = {0, 2};
  EXPECT_FALSE(TTablePropsModel(rows, 9000, apart).HeaderRowEnabled()) << "rows not contiguous";
}

TEST(TablePropsModel, RowChecksGrayOnlyWhenRowsDifferedAndGrayRestores) {
  std::vector<TRowFormat> rows = Grid(2, {1000});
  // The rows differ in two ways: one has a height, and the other is kept together. AllowBreak is
  // the opposite of keepTogether, so both checks start gray.
  rows[0].height = -400;
  rows[1].keepTogether = 1;
  TTablePropsSelection both;
  both.rows = {0, 1};
  TTablePropsModel model(rows, 9000, both);
  EXPECT_EQ(model.HeightSpecified(), TCheck::Grayed);
  EXPECT_TRUE(model.HeightGrayAllowed());
  EXPECT_EQ(model.AllowBreak(), TCheck::Grayed);
  // With true as the last argument the height is stored as a negative number. It goes only to the
  // row that had no height.
  model.SetHeightSpecified(TCheck::On, 300, true);
  EXPECT_EQ(model.Rows()[0].height, -400) << "a row with a height keeps it";
  EXPECT_EQ(model.Rows()[1].height, -300);
  model.SetAllowBreak(TCheck::On);
  EXPECT_EQ(model.Rows()[1].keepTogether, 0);
  // Gray is a way back to the start, so the model must keep the first values of each row: -400 for
  // the one, and the keepTogether mark for the other.
  model.SetHeightSpecified(TCheck::Grayed, 0, false);
  model.SetAllowBreak(TCheck::Grayed);
  EXPECT_FALSE(model.Changed()) << "gray gives back what the rows had";
  EXPECT_FALSE(TTablePropsModel(Grid(2, {1000}), 9000, both).HeightGrayAllowed());
}

TEST(TablePropsModel, MergeContinuationsFollowTheirFirstCell) {
  std::vector<TRowFormat> rows = Grid(3, {1000, 1000});
  // mergeStart marks the first cell of a merge, and merged marks that cell and its continuations.
  // Here the merge covers rows 0 and 1 of the first column.
  rows[0].cells[0].mergeStart = rows[0].cells[0].merged = 1;
  rows[1].cells[0].merged = 1;
  TTablePropsModel model(rows, 9000, CaretIn(0, 0));
  model.SetCellAlignment(2);
  model.SetShading(0x00FF00);
  // The selection names only the first cell, yet alignment, shading and width must reach the
  // continuation too, or the merged cell's parts would disagree.
  model.SetCellWidth(false, 1400);
  EXPECT_EQ(model.Rows()[1].cells[0].verticalAlignment, 2);
  EXPECT_EQ(model.Rows()[1].cells[0].shading, 0x00FF00u);
  EXPECT_EQ(CellRight(model.Rows()[1], 0), 1400);
  EXPECT_EQ(model.Rows()[2].cells[0].verticalAlignment, 0) << "the merge ends at row 2";

  // Shown without the continuation: the whole table's alignment is the common one of the others.
  TTablePropsModel whole(rows, 9000, CaretIn(0, 1));
  // Of the six cells, (1,0) is a continuation. The second argument says whether continuations are
  // included, which gives 5 or 6.
  EXPECT_EQ(whole.ScopeCells(true, false).size(), 5u);
  EXPECT_EQ(whole.ScopeCells(true, true).size(), 6u);
}

TEST(TablePropsModel, ShadingTakesOverTheRowsShadingAndScopesFollowTheSelection) {
  std::vector<TRowFormat> rows = Grid(2, {1000, 1000});
  // Only the row carries this colour; its cells are automatic and so show it.
  rows[0].shading = 0x0000FF;
  TTablePropsModel model(rows, 9000, CaretIn(0, 1));
  EXPECT_EQ(model.FirstScopeItem(), "current cell");
  EXPECT_EQ(model.Shading(), 0x0000FFu) << "the row's shading shows";
  // The row's colour moves into its cells and the row becomes automatic, then the chosen cell gets
  // the new colour. Clearing the row alone would take the colour from cell 0, which was not
  // chosen.
  model.SetShading(0x00FF00);
  EXPECT_EQ(model.Rows()[0].shading, kColorAuto);
  EXPECT_EQ(model.Rows()[0].cells[0].shading, 0x0000FFu) << "the other cell keeps its look";
  EXPECT_EQ(model.Rows()[0].cells[1].shading, 0x00FF00u);
  model.SetShadingScopeWholeTable(true);
  // The first row now has two colours and the second is automatic, so there is no common value to
  // show.
  EXPECT_EQ(model.Shading(), static_cast<uint32_t>(kUnsetProp)) << "the cells differ";

  // A row is named but no cell, so there is no cell scope to offer and its text is empty.
  TTablePropsSelection onRowEnd;
  onRowEnd.rows = {1};
  EXPECT_EQ(TTablePropsModel(rows, 9000, onRowEnd).FirstScopeItem(), "") << "only the whole table";
}

TEST(TablePropsModel, CellMarginsSameAsTableOrTheirOwn) {
  TTablePropsModel model(Grid(1, {1000, 1000}), 9000, CaretIn(0, 0));
  EXPECT_EQ(model.SameAsTable(), TCheck::On);
  // Turning it off copies the row's margins into the cell as starting values, so nothing moves
  // until one of them is changed.
  model.SetSameAsTable(false);
  EXPECT_EQ(model.SameAsTable(), TCheck::Off);
  EXPECT_EQ(model.CellMargins(), (std::array<int32_t, 4>{108, 0, 108, 0}));
  model.SetCellMargin(1, 50);
  model.SetShadingScopeWholeTable(true);
  TTablePropsSelection both;
  both.rows = {0};
  both.cells = {{0, 0}, {0, 1}};
  both.hasSelection = true;
  // The first cell now has margins of its own while the second still takes the row's, so the pair
  // is mixed. The scope text follows the new selection, although the shading scope was set to the
  // whole table.
  model.SetSelection(both);
  EXPECT_EQ(model.SameAsTable(), TCheck::Grayed);
  EXPECT_EQ(model.FirstScopeItem(), "selected cells");
}

}  // namespace
