#include "document/ops/CellOperations.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TableInsertion.h"
#include "document/ops/TableOperations.h"
#include "document/ops/UndoHistory.h"
#include "platform/UserPrompt.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

// Row heights as a laid-out table of one piece would measure them.
class TRowHeightLayout : public TFakeLayout {
 public:
  using TFakeLayout::TFakeLayout;
  std::vector<TTableRowHeight> GetTableRowHeights(TDoc&, const std::vector<TTableRow*>& rows) override {
    std::vector<TTableRowHeight> out;
    if (heights.empty()) return out;
    for (size_t k = 0; k < rows.size(); ++k) out.push_back(heights.at(k));
    return out;
  }
  std::vector<TTableRowHeight> heights;
};

struct TCellDoc {
  TCellDoc() { InstallTableOperationMethods(); }
  TDoc& doc() { return *shown.doc; }
  std::string PerformUndoRedo(TOperationKind kind, const TOperationArgs& args = {}) {
    PerformCheckingUndoRedo(doc(), kind, args, 2);
    return ParTexts(doc());
  }
  void Select(int32_t sp, int32_t sc, int32_t ep, int32_t ec) { doc().Selection().SetRange(sp, sc, ep, ec); }
  std::vector<int32_t> Boundaries(int32_t par) {
    std::vector<int32_t> out;
    const TRowFormat& f = RowProps(doc(), par)->format;
    for (int32_t c = 0; c < f.cellCount; ++c) out.push_back(f.cells[static_cast<size_t>(c)].rightBoundary);
    return out;
  }
  TCallLog log;
  TRowHeightLayout layout{log};
  TFakeWindowFactory factory{log};
  struct {
    std::unique_ptr<TDoc> doc;
  } shown{CreateDocument(&layout)};
};

}  // namespace

TEST(CellOperations, DeletingCells) {
  {
    // The only cell of its column (nothing below) is emptied and stays.
    TCellDoc t;
    TTableBuilder(t.doc()).Grid("a|b/c;d|e", 1000, {MakeRowFormat(2), MakeRowFormat(1)}).Text(u"z");
    t.Select(1, 0, 2, 2);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 0}), "a| | # d| e| # z$");
  }
  {
    // The cells below move up; the lowest place is left empty.
    TCellDoc t;
    TTableBuilder(t.doc()).Grid("a|b;c|d;e|f").Text(u"z");
    t.Select(1, 0, 1, 2);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 0}), "a| d| # c| f| # e| | # z$");
  }
  {
    // The cells of two whole rows with shift left: the rows go.
    TCellDoc t;
    TTableBuilder(t.doc()).Grid("a|b;c|d;e|f").Text(u"z");
    t.Select(0, 0, 4, 2);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 1}), "e| f| # z$");
  }
  {
    // Shift left: the cells right of the deleted one move left by its width.
    TCellDoc t;
    TTableBuilder(t.doc()).Grid("a|b|c").Text(u"z");
    t.Select(1, 0, 1, 2);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 1}), "a| c| # z$");
    EXPECT_EQ(t.Boundaries(0), (std::vector<int32_t>{1000, 2000}));
  }
  {
    TCellDoc t;
    TTableBuilder(t.doc()).Text(u"x").Grid("a|b;c|d").Text(u"z");
    t.Select(1, 0, 1, 1);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 2}), "x$ c| d| # z$");
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 3}), "x$ z$");
  }
}

TEST(CellOperations, MergeTestCodes) {
  const struct {
    std::vector<std::array<int32_t, 4>> ranges;
    bool possible;
    TWhyDisabled why;
  } cases[] = {
      {{{0, 0, 0, 1}}, false, TWhyDisabled::NotMultipleCells},
      {{{2, 0, 2, 1}, {5, 0, 5, 1}}, false, TWhyDisabled::OnlyRowEnds},
      {{{0, 0, 1, 2}, {3, 0, 3, 2}}, false, TWhyDisabled::CannotMerge},  // an L shape
      {{{0, 0, 1, 2}, {3, 0, 4, 2}}, true, TWhyDisabled::None},
  };
  for (const auto& c : cases) {
    TCellDoc t;
    TTableBuilder(t.doc()).Grid("a|b;c|d").Text(u"z");
    TCompoundFragment& sel = t.doc().Selection();
    sel.SetCount(0);
    for (const auto& r : c.ranges) {
      TTextRange range;
      SetTextRange(range, r[0], r[1], r[2], r[3]);
      sel.InsertRange(sel.GetCount(), range);
    }
    const TMergeTest test = CanMergeCells(t.doc());
    EXPECT_EQ(test.possible, c.possible);
    EXPECT_EQ(static_cast<int>(test.why), static_cast<int>(c.why));
  }
}

TEST(CellOperations, MergingCells) {
  {
    // Two cells of one row: after the repair an ordinary cell.
    TCellDoc t;
    TTableBuilder(t.doc()).Grid("a|b|c").Text(u"z");
    t.Select(0, 0, 1, 2);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::MergeCells), "a$ b| c| # z$");
    const TRowFormat& f = RowProps(t.doc(), 0)->format;
    EXPECT_EQ(f.cellCount, 2);
    EXPECT_EQ(f.cells[0].rightBoundary, 2000);
    EXPECT_EQ(f.cells[0].merged, 0);
    EXPECT_EQ(f.cells[0].mergeStart, 0);
  }
  {
    // A 2 x 2 block: the upper cell holds everything, the lower is a continuation with one
    // empty paragraph.
    TCellDoc t;
    TTableBuilder(t.doc()).Grid("a|b|x;c|d|y").Text(u"z");
    t.Select(0, 0, 5, 2);
    t.doc().Selection().SetCount(2);
    TTextRange second;
    SetTextRange(second, 4, 0, 5, 2);
    t.doc().Selection().GetRange(1) = second;
    SetTextRange(t.doc().Selection().GetRange(0), 0, 0, 1, 2);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::MergeCells), "a$ b$ c$ d| x| # | y| # z$");
    EXPECT_TRUE(IsMergedContinuationCell(t.doc(), 6));
    EXPECT_EQ(GetMergeStartPar(t.doc(), 6), 0);
  }
}

TEST(CellOperations, SplittingCells) {
  testsupport::TScopedOptions split(SplitCellsSettings());
  {
    TCellDoc t;
    TTableBuilder(t.doc()).Grid("a/b/c/d/e|x").Text(u"z");
    *split = {2, 1};
    t.Select(0, 0, 0, 1);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::SplitCells), "a$ b$ c| d$ e| x| # z$");
    EXPECT_EQ(t.Boundaries(0), (std::vector<int32_t>{500, 1000, 2000}));
  }
  {
    TCellDoc t;
    TTableBuilder(t.doc()).Grid("a|x").Text(u"z");
    *split = {3, 1};
    t.Select(0, 0, 0, 1);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::SplitCells), "a| | | x| # z$");
    EXPECT_EQ(t.Boundaries(0), (std::vector<int32_t>{334, 667, 1000, 2000}));
  }
  {
    // A split that would pass 63 cells is refused before any change; settings are clamped.
    platform::TScriptedPrompts prompts;
    TCellDoc t;
    std::string row = "c";
    for (int k = 1; k < 60; ++k) row += "|c";
    TTableBuilder(t.doc()).Grid(row, 100).Text(u"z");
    const std::string before = DumpDocument(t.doc());
    *split = {5, 0};
    t.Select(0, 0, 0, 1);
    EXPECT_FALSE(PerformOperation(t.doc(), TOperationKind::SplitCells));
    EXPECT_EQ(DumpDocument(t.doc()), before);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, kMsgTooManyColumns);
    EXPECT_EQ(split->rows, 1);
  }
  EXPECT_EQ(SplitShare(0, 5, 2), 3);
  EXPECT_EQ(SplitShare(1, 5, 2), 2);
  EXPECT_EQ(SplitShare(2, 1, 3), 1);
}

TEST(CellOperations, DistributingRowsAndColumns) {
  {
    TCellDoc t;
    std::vector<TRowFormat> formats(2, MakeRowFormat(2));
    formats[1].height = -200;
    TTableBuilder(t.doc()).Grid("a|b;c|d", 1000, formats).Text(u"z");
    t.layout.heights = {{300, 250, 1}, {500, 400, 1}};
    t.PerformUndoRedo(TOperationKind::DistributeRowsEvenly);
    EXPECT_EQ(RowProps(t.doc(), 0)->format.height, 400);
    EXPECT_EQ(RowProps(t.doc(), 3)->format.height, -400);
  }
  {
    TCellDoc t;
    std::vector<TRowFormat> formats = {MakeRowFormat(3)};
    formats[0].cells[0].rightBoundary = 100;
    formats[0].cells[1].rightBoundary = 900;
    formats[0].cells[2].rightBoundary = 1000;
    TTableBuilder(t.doc()).Grid("a|b|c", 1000, formats).Text(u"z");
    t.PerformUndoRedo(TOperationKind::DistributeColumnsEvenly);
    EXPECT_EQ(t.Boundaries(0), (std::vector<int32_t>{333, 667, 1000}));
  }
  {
    // Columns that do not line up cannot be distributed.
    TCellDoc t;
    TTableBuilder(t.doc()).Grid("a|b;c|d|e").Text(u"z");
    t.doc().Selection().SetCount(2);
    SetTextRange(t.doc().Selection().GetRange(0), 0, 0, 1, 2);
    SetTextRange(t.doc().Selection().GetRange(1), 3, 0, 5, 2);
    EXPECT_EQ(CanDistributeColumns(t.doc()), TWhyDisabled::None);
    TTableBuilder(t.doc()).Grid("a|b;c|d|e").Text(u"z");
    t.doc().Selection().SetCount(2);
    SetTextRange(t.doc().Selection().GetRange(0), 0, 0, 0, 2);
    SetTextRange(t.doc().Selection().GetRange(1), 3, 0, 3, 2);
    EXPECT_EQ(CanDistributeColumns(t.doc()), TWhyDisabled::NotDistributable);
  }
}

TEST(CellOperations, SplittingACellIntoRows) {
  TCellDoc t;
  TTableBuilder(t.doc()).Grid("a/b/c|x").Text(u"z");
  testsupport::TScopedOptions split(SplitCellsSettings(), {1, 3});
  t.Select(0, 0, 0, 1);
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::SplitCells), "a| x| # b| | # c| | # z$");
  EXPECT_TRUE(IsMergedContinuationCell(t.doc(), 4));
  EXPECT_EQ(GetMergeStartPar(t.doc(), 7), 1);
  // Two by two.
  TCellDoc u;
  TTableBuilder(u.doc()).Grid("a/b|x").Text(u"z");
  *split = {2, 2};
  u.Select(0, 0, 0, 1);
  EXPECT_EQ(u.PerformUndoRedo(TOperationKind::SplitCells), "a| | x| # b| | | # z$");
}

TEST(CellOperations, SplittingACellThatAlreadySpansRows) {
  // The first column's cell is merged down over every row of the grid.
  struct Case {
    std::string grid;
    TSplitCellsSettings split;
    std::string texts;
    std::vector<std::pair<int32_t, int32_t>> mergeStarts;  // paragraph, the start of its merge
  } cases[] = {
      // As many rows as parts: each row below takes its share.
      {"a/b/c|x;|y", {1, 2}, "a$ b| x| # c| y| # z$", {{4, 4}}},
      // Fewer rows than parts: a new row goes in, its other cell continues the one above.
      {"a/b/c|x;|y", {1, 3}, "a| x| # b| | # c| y| # z$", {{3, 3}, {4, 1}, {6, 6}}},
      // More rows than parts: the rows are shared out, each part keeps a merge.
      {"a/b|w;|x;|y;|v", {1, 2}, "a| w| # | x| # b| y| # | v| # z$", {{3, 0}, {6, 6}, {9, 6}}},
      // Columns only: the rows below are split the same way and keep continuing the merge.
      {"a/b/c|x;|y", {2, 1}, "a$ b| c| x| # | | y| # z$", {{5, 0}, {6, 2}}},
  };
  testsupport::TScopedOptions split(SplitCellsSettings());
  for (const Case& c : cases) {
    TCellDoc t;
    const auto rowCount = static_cast<int32_t>(std::count(c.grid.begin(), c.grid.end(), ';')) + 1;
    std::vector<TRowFormat> formats(static_cast<size_t>(rowCount), MakeRowFormat(2));
    formats[0].cells[0].merged = formats[0].cells[0].mergeStart = 1;
    for (int32_t r = 1; r < rowCount; ++r) formats[static_cast<size_t>(r)].cells[0].merged = 1;
    TTableBuilder(t.doc()).Grid(c.grid, 1000, formats).Text(u"z");
    *split = c.split;
    t.Select(0, 0, 0, 1);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::SplitCells), c.texts) << c.grid;
    for (const auto& [par, start] : c.mergeStarts) EXPECT_EQ(GetMergeStartPar(t.doc(), par), start) << c.texts << " " << par;
  }
}
