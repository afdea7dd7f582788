// The Borders page of Table Properties without its widgets: the preview's layout and summaries,
// borders set and removed with the facing sides of the cells around, clicks, presses and the
// border clipboard.

#include "dialogs/TableBordersModel.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/Colors.h"
#include "dialogs/TablePropsModel.h"

namespace {

// Drives TTablePropsModel and the TTableBordersModel inside it on small tables built in memory,
// with no dialog or document. A test builds rows with GridWithoutBorders, wraps them in a model
// with a selection from Cells, calls SummariseBorders and then works on model.Borders(). That
// object holds the chosen width and colour and the edge under the pointer, while the rows change
// through model.ApplyBorders, which takes the edges to remove, the edges to set and a flag that is
// true for a paste. The border clipboard outlives the models, so the test that uses it empties it
// first and last.
TBorder Single(int32_t width, uint32_t color = kColorAuto) { return {width, kBorderStyleSingle, color, 0}; }

// The sides hold an explicit empty border, the value a removed border must return to before
// Changed() is false again. The rows are copies of one row, so a test can alter one without
// touching the others.
std::vector<TRowFormat> GridWithoutBorders(int rows, int columns) {
  TRowFormat row;
  row.cellCount = columns;
  row.shading = kColorAuto;
  for (int c = 0; c < columns; ++c) {
    row.cells[static_cast<size_t>(c)].rightBoundary = 1000 * (c + 1);
    for (TCellBorder& side : row.cells[static_cast<size_t>(c)].borders) side.border = {0, kBorderStyleNone, kColorAuto, 0};
  }
  return std::vector<TRowFormat>(static_cast<size_t>(rows), row);
}

const TBorder& Side(const std::vector<TRowFormat>& rows, int r, int c, int side) {
  return rows[static_cast<size_t>(r)].cells[static_cast<size_t>(c)].borders[static_cast<size_t>(side)].border;
}

// Derives the row list by comparing with the last row added, so the cells must be grouped by row:
// {1,1}, {1,2} gives the single row 1, but a row returned to later would be listed twice.
TTablePropsSelection Cells(std::vector<TCellRef> cells) {
  TTablePropsSelection selection;
  selection.hasSelection = true;
  selection.cells = cells;
  for (const TCellRef cell : cells)
    if (selection.rows.empty() || selection.rows.back() != cell.row) selection.rows.push_back(cell.row);
  return selection;
}

TEST(TableBordersModel, OutsideBordersOfTwoCellsReachTheCellsAroundAndRemovingClearsThem) {
  // Cells (1,1) and (1,2) of a 3 x 4 table.
  TTablePropsModel model(GridWithoutBorders(3, 4), 9000, Cells({{1, 1}, {1, 2}}));
  model.SummariseBorders();
  EXPECT_EQ(model.Borders().Layout(), TPreviewLayout::TwoColumns) << "two cells side by side";
  // SummariseBorders comes first because it also sets the chosen width when it finds a border.
  model.Borders().ChooseWidth(30);
  // A line between two cells is stored on both of them. Setting the outside of this pair therefore
  // also writes the facing sides of (0,1), (0,2), (2,1), (2,2), (1,0) and (1,3), while (0,0)
  // touches the pair only at a corner.
  model.ApplyBorders(kInsideTableEdges, kOutsideTableEdges, false);
  const std::vector<TRowFormat>& rows = model.Rows();
  EXPECT_EQ(Side(rows, 1, 1, bsLeft), Single(30));
  EXPECT_EQ(Side(rows, 1, 0, bsRight), Single(30)) << "the cell on the left";
  EXPECT_EQ(Side(rows, 0, 1, bsBottom), Single(30)) << "the cell above";
  EXPECT_EQ(Side(rows, 2, 2, bsTop), Single(30)) << "the cell below";
  EXPECT_EQ(Side(rows, 1, 3, bsLeft), Single(30)) << "the cell on the right";
  EXPECT_EQ(Side(rows, 1, 1, bsRight).style, kBorderStyleNone) << "the inside line stays off";
  EXPECT_EQ(Side(rows, 0, 0, bsBottom).style, kBorderStyleNone) << "cells not facing stay";
  EXPECT_EQ(model.Borders().Summaries()[teTop], Single(30));
  EXPECT_EQ(model.Borders().Summaries()[teInsideV].style, kBorderStyleNone);

  model.ApplyBorders(kAllTableEdges, 0, false);
  for (const auto& [r, c, side] : {std::tuple{1, 0, bsRight}, {0, 1, bsBottom}, {2, 2, bsTop}, {1, 3, bsLeft}})
    EXPECT_EQ(Side(model.Rows(), r, c, side).style, kBorderStyleNone) << r << "," << c;
  // Changed() compares with the rows the model was given and does not remember that something was
  // set, so removing has to restore the empty border exactly.
  EXPECT_FALSE(model.Changed());
}

TEST(TableBordersModel, TheLayoutFollowsHowTheCellsTouch) {
  struct TCase {
    const char* what;
    std::vector<TCellRef> cells;
    TPreviewLayout layout;
  };
  const TCase cases[] = {
      {"one cell", {{1, 1}}, TPreviewLayout::OneCell},
      {"two side by side", {{0, 0}, {0, 1}}, TPreviewLayout::TwoColumns},
      {"two above each other", {{0, 0}, {1, 0}}, TPreviewLayout::TwoRows},
      {"a block", {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, TPreviewLayout::TwoByTwo},
      {"apart", {{0, 0}, {2, 2}}, TPreviewLayout::OneCell},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TTablePropsModel model(GridWithoutBorders(3, 3), 9000, Cells(c.cells));
    model.SummariseBorders();
    EXPECT_EQ(model.Borders().Layout(), c.layout);
    // Inside edges need two chosen cells that share a line, so cells that lie apart are previewed
    // like a single cell.
    EXPECT_EQ(model.Borders().HasInsideEdges(), c.layout != TPreviewLayout::OneCell);
  }
}

TEST(TableBordersModel, NeighboursFollowVerticalMerges) {
  // Column 0 merged over rows 0 and 1; beside it two cells.
  std::vector<TRowFormat> rows = GridWithoutBorders(3, 2);
  rows[0].cells[0].mergeStart = rows[0].cells[0].merged = 1;
  rows[1].cells[0].merged = 1;
  // The results are indexes into the list passed in, not cell coordinates: 0 is (0,0), 1 is (0,1),
  // 2 is (1,1) and 3 is (2,0). The continuation (1,0) is not in the list, and its sides count as
  // those of entry 0.
  const std::vector<TCellNeighbors> found = FindNeighbours(rows, {{0, 0}, {0, 1}, {1, 1}, {2, 0}});
  EXPECT_EQ(found[0].cells[bsRight], (std::vector<int32_t>{1, 2})) << "the merged cell spans both rows";
  EXPECT_EQ(found[0].cells[bsBottom], (std::vector<int32_t>{3})) << "below its last row";
  EXPECT_EQ(found[3].cells[bsTop], (std::vector<int32_t>{0}));
  EXPECT_EQ(found[2].cells[bsLeft], (std::vector<int32_t>{0})) << "beside the merged cell's second row";
}

TEST(TableBordersModel, SummariesTakeTheStrongerFacingBorderAndMixes) {
  std::vector<TRowFormat> rows = GridWithoutBorders(2, 2);
  rows[0].cells[1].borders[bsLeft].border = Single(60, 0x0000FF);  // faces cell (0,0)'s right side
  rows[1].cells[0].borders[bsRight].border = Single(10);
  TTablePropsModel model(rows, 9000, Cells({{0, 0}}));
  // The selected cell's own right side is empty, but the neighbour has 60 twips on the same line,
  // and the stronger of the two is reported.
  model.SummariseBorders();
  EXPECT_EQ(model.Borders().Summaries()[teRight], Single(60, 0x0000FF));
  EXPECT_EQ(model.Borders().ChosenWidth(), 60) << "the first real border gives the width";
  EXPECT_EQ(model.Borders().ChosenColor(), 0x0000FFu);

  model.SetBorderScopeWholeTable(true);
  // The summary is taken again for the wider scope. The inside vertical line now has two parts
  // that differ, and a mix is reported through the style alone.
  model.SummariseBorders();
  EXPECT_EQ(model.Borders().Summaries()[teInsideV].style, kUnsetProp) << "60 twips above, 10 below";
  EXPECT_EQ(model.Borders().Summaries()[teLeft].style, kBorderStyleNone);
}

TEST(TableBordersModel, ClicksToggleAndALongPressPicksUp) {
  TTablePropsModel model(GridWithoutBorders(1, 1), 9000, Cells({{0, 0}}));
  model.SummariseBorders();
  TTableBordersModel& borders = model.Borders();
  EXPECT_EQ(borders.ChosenWidth(), 10) << "half a point without borders";
  // The points are opposite corners of the drawn table, so x = 25 is its left line and y = 60 lies
  // between top and bottom. HitTest keeps the edge it finds as HotEdge, and the clicks below act
  // on that edge without another hit test.
  borders.PlaceTable({25, 25}, {151, 120});
  EXPECT_FALSE(borders.HasHitRect(teInsideH)) << "no inside lines in a single cell";
  ASSERT_TRUE(borders.HitTest(platform::TPoint{25, 60}));
  ASSERT_EQ(borders.HotEdge(), teLeft);

  // Press keeps the time the button went down and Click compares it with the release. Click only
  // answers which edges to remove or set; the rows stay as they are until ApplyBorders gets that
  // answer.
  const auto click = [&](uint32_t down, uint32_t up) {
    borders.Press(down);
    const TTableBordersModel::TEdgeChange change = borders.Click(up);
    model.ApplyBorders(change.remove, change.apply, false);
  };
  click(1000, 1100);
  EXPECT_EQ(Side(model.Rows(), 0, 0, bsLeft), Single(10));
  click(2000, 2100);
  EXPECT_EQ(Side(model.Rows(), 0, 0, bsLeft).style, kBorderStyleNone) << "the chosen border again removes it";
  click(3000, 3100);
  EXPECT_EQ(Side(model.Rows(), 0, 0, bsLeft), Single(10)) << "and again sets it";

  // Width and colour are first moved away from what the edge has, so that picking them up can be
  // seen. The press that follows lasts 1001 ticks, just over the limit.
  borders.ChooseWidth(120);
  borders.ChooseColor(0x00FF00);
  click(5000, 6001);
  EXPECT_EQ(borders.ChosenWidth(), 10) << "held over a second: width and colour picked up";
  EXPECT_EQ(borders.ChosenColor(), kColorAuto);
  EXPECT_EQ(Side(model.Rows(), 0, 0, bsLeft), Single(10)) << "and the edge left alone";
  // Unsigned subtraction across the wrap gives 0x100 - 0xFFFFFF00 = 0x200, or 512 ticks, which is
  // still a short click. It finds the chosen border already on the edge and removes it, hence the
  // hint.
  click(0xFFFFFF00u, 0x100u);  // the tick count wrapped
  EXPECT_EQ(borders.Hint(), "No border");
}

TEST(TableBordersModel, PasteBorderWaitsForCopyBorder) {
  // A border left here by an earlier test would enable Paste Border too soon.
  TableBorderClipboard() = TTableBorderClipboard();
  std::vector<TRowFormat> rows = GridWithoutBorders(1, 1);
  rows[0].cells[0].borders[bsTop].border = Single(45, 0xFF0000);
  TTablePropsModel model(rows, 9000, Cells({{0, 0}}));
  model.SummariseBorders();
  TTableBordersModel& borders = model.Borders();
  borders.PlaceTable({25, 25}, {151, 120});
  borders.HitTest(platform::TPoint{80, 25});
  ASSERT_EQ(borders.HotEdge(), teTop);
  EXPECT_FALSE(borders.MenuState().pasteBorder);
  EXPECT_FALSE(borders.MenuState().pasteAll);
  // At 20 twips to the point, 45 twips are 2.25 points, shown as a fraction.
  EXPECT_EQ(borders.Hint(), "Width: 2 1/4 pt\nColor: " + GetColorName(0xFF0000));
  borders.CopyBorder();
  borders.HitTest(platform::TPoint{80, 120});
  ASSERT_EQ(borders.HotEdge(), teBottom);
  EXPECT_TRUE(borders.MenuState().pasteBorder);
  // Nothing is removed, and the flag marks a paste. HotEdge has moved to the bottom since the
  // copy, so the top border lands there.
  model.ApplyBorders(0, borders.PasteBorderEdges(), true);
  EXPECT_EQ(Side(model.Rows(), 0, 0, bsBottom), Single(45, 0xFF0000));

  borders.CopyAllBorders();
  EXPECT_FALSE(borders.MenuState().pasteBorder) << "after a full copy only Paste All";
  EXPECT_TRUE(borders.MenuState().pasteAll);
  TableBorderClipboard() = TTableBorderClipboard();
}

}  // namespace
