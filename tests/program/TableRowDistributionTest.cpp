// Table > Distribute Rows Evenly in the program's main window: the rows get one height from what
// the page layout measured of them, and undo gives the old heights back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/Command.h"
#include "commands/EditCommands.h"
#include "commands/TableCommands.h"
#include "document/model/Document.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "tests/program/ShownDocumentFixture.h"

namespace {

using testsupport::Rtf;

// Three rows of automatic height; the first is three lines high. Paragraphs: row n's cells are
// 3n and 3n + 1, its row end 3n + 2.
const std::string kTable = Rtf(
    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl one\\line two\\line three\\cell b\\cell\\row"
    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl c\\cell d\\cell\\row"
    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl e\\cell f\\cell\\row\\pard after\\par");

std::vector<int32_t> RowHeights(const TDoc& doc) {
  std::vector<int32_t> heights;
  for (const TTableRow* row : TableRowsOf(doc, 0)) heights.push_back(row->format.height);
  return heights;
}

class TableRowDistributionTest : public testsupport::TShownDocumentFixture {};

TEST_F(TableRowDistributionTest, RowsTakeOneHeightThatHoldsTheTallestContent) {
  TDoc& doc = OpenRtf("rows.rtf", kTable);
  ASSERT_EQ(RowHeights(doc), (std::vector<int32_t>{0, 0, 0}));
  const std::optional<int32_t> oneLineRow = doc.Layout().CellBoxHeight(doc, 3);
  ASSERT_TRUE(oneLineRow.has_value()) << "the table is laid out";
  doc.Layout().SetCaretPos(doc, TextPosAt(0, 0), 0);

  ASSERT_TRUE(CommandManager().IsEnabled(kCommandDistributeRows));
  ExecuteCommand(kCommandDistributeRows);
  const std::vector<int32_t> heights = RowHeights(doc);
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_EQ(heights[1], heights[0]);
  EXPECT_EQ(heights[2], heights[0]);
  // The three-line row keeps its content: the height is above twice a one-line row.
  EXPECT_GT(heights[0], 2 * *oneLineRow);
  doc.Layout().PaginateToPar(doc, doc.ParCount() - 1);
  EXPECT_EQ(doc.Layout().CellBoxHeight(doc, 3), heights[0]) << "the rows are laid out at the new height";

  ExecuteCommand(kCmdUndo);
  EXPECT_EQ(RowHeights(doc), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(TableRowDistributionTest, SelectedRowsAloneTakeTheirOwnHeight) {
  TDoc& doc = OpenRtf("selected-rows.rtf", kTable);
  const std::optional<int32_t> oneLineRow = doc.Layout().CellBoxHeight(doc, 3);
  ASSERT_TRUE(oneLineRow.has_value());
  doc.Selection().SetRange(3, 0, 7, 1);
  doc.Layout().SelectionChanged(doc);

  ASSERT_TRUE(CommandManager().IsEnabled(kCommandDistributeRows));
  ExecuteCommand(kCommandDistributeRows);
  const std::vector<int32_t> heights = RowHeights(doc);
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_EQ(heights[0], 0) << "the unselected row keeps its automatic height";
  EXPECT_GT(heights[1], 0);
  EXPECT_EQ(heights[2], heights[1]);
  EXPECT_LT(heights[1], 2 * *oneLineRow) << "one-line rows stay one line high";
}

}  // namespace
