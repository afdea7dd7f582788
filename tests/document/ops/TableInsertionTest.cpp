#include "document/ops/TableInsertion.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/Folders.h"
#include "document/model/DefaultTableFormat.h"
#include "document/model/PostActions.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/FormatRowsOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TableOperations.h"
#include "document/ops/TableRowFormats.h"
#include "document/ops/UndoHistory.h"
#include "platform/UserPrompt.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

struct TTableDoc {
  TTableDoc() { InstallTableOperationMethods(); }
  TDoc& doc() { return *shown.doc; }
  // Performs the kind; undo, redo and undo again must give back the same documents.
  std::string PerformUndoRedo(TOperationKind kind, const TOperationArgs& args = {}) {
    const size_t steps = doc().History().Count();
    PerformCheckingUndoRedo(doc(), kind, args, 2);
    EXPECT_EQ(doc().History().Count(), steps + 1);
    return ParTexts(doc());
  }
  TShownDocument shown;
};

void Caret(TDoc& doc, int32_t par, int32_t character) {
  doc.Selection().Clear();
  SetTextPos(doc.caret, par, character);
}

}  // namespace

TEST(TableInsertion, InsertTableSplitsAtTheCaretAndNeverEndsTheStory) {
  TTableDoc t;
  TTableBuilder(t.doc()).Text(u"hello");
  Caret(t.doc(), 0, 2);
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::InsertTable, TInsertTableArgs{.rows = 2, .columns = 2}),
            "he$ | | # | | # llo$");
  // A fresh row: preferred width 5000, paddings 108 0 108 0, single borders of width 10.
  const TRowFormat& f = RowProps(t.doc(), 1)->format;
  EXPECT_EQ(f.preferredWidth, 5000);
  EXPECT_EQ(f.paddings, (std::array<int32_t, 4>{108, 0, 108, 0}));
  EXPECT_EQ(f.cellCount, 2);
  EXPECT_EQ(f.cells[1].borders[3].border, (TBorder{10, kBorderStyleSingle, kColorAuto, 0}));
  EXPECT_EQ(f.cells[0].rightBoundary, kUnsetProp);

  // At the end of the story's last paragraph an empty paragraph stays after the table.
  TTableDoc end;
  TTableBuilder(end.doc()).Text(u"ab");
  Caret(end.doc(), 0, 2);
  EXPECT_EQ(end.PerformUndoRedo(TOperationKind::InsertTable, TInsertTableArgs{.rows = 1, .columns = 1}), "ab$ | # $");
}

TEST(TableInsertion, InsertTableBelowATableKeepsTheTwoApart) {
  for (const TTableSplit split : {TTableSplit::AtPoint, TTableSplit::NoSplit}) {
    TDoc doc;
    TTableBuilder(doc).Grid("a").Text(u"z");
    Caret(doc, 2, 0);
    InsertTable(doc, 1, 1, split);
    EXPECT_EQ(ParTexts(doc), split == TTableSplit::AtPoint ? "a| # $ | # z$" : "a| # | # z$");
  }
}

namespace {

// Reads "Default Table.rtf" as a table of `rows` rows whose heights are 100, 200, ...
class TFakeDefaultTable : public TDocumentFiles {
 public:
  explicit TFakeDefaultTable(int32_t rows) : m_rows(rows) {
    m_path = GetProgramFolder(TProgramFolderKind::User) / "Default Table.rtf";
    std::ofstream(m_path) << "{\\rtf1}";
    m_previous = SetDocumentFiles(this);
  }
  ~TFakeDefaultTable() override {
    SetDocumentFiles(m_previous);
    std::filesystem::remove(m_path);
  }
  TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options) override {
    loadedPath = options.fileName;
    std::vector<TRowFormat> formats;
    std::string grid;
    for (int32_t r = 0; r < m_rows; ++r) {
      formats.push_back(MakeRowFormat(2));
      formats.back().height = 100 * (r + 1);
      formats.back().paddings = {50, 1, 50, 1};
      grid += (r > 0 ? ";" : "") + std::string("x|y");
    }
    TTableBuilder(doc).Text(u"intro").Grid(grid, 1000, formats).Text(u"end");
    return {};
  }
  std::filesystem::path loadedPath;

 private:
  int32_t m_rows;
  std::filesystem::path m_path;
  TDocumentFiles* m_previous;
};

std::vector<int32_t> RowHeights(const TDoc& doc, int32_t par) {
  std::vector<int32_t> out;
  for (const TTableRow* row : TableRowsOf(doc, par)) out.push_back(row->format.height);
  return out;
}

}  // namespace

TEST(TableInsertion, NewTablesFollowTheDefaultTableRows) {
  const struct {
    int32_t defaultRows;
    std::vector<int32_t> heights;
  } cases[] = {{3, {100, 200, 200, 200, 300}}, {4, {100, 200, 300, 300, 400}}, {1, {100, 100, 100, 100, 100}}};
  for (const auto& c : cases) {
    TFakeDefaultTable files(c.defaultRows);
    TDoc doc;
    TTableBuilder(doc).Text(u"");
    InsertTable(doc, 5, 3);
    EXPECT_EQ(RowHeights(doc, 0), c.heights) << c.defaultRows;
    EXPECT_EQ(files.loadedPath.filename(), "Default Table.rtf");
    EXPECT_EQ(RowProps(doc, 0)->format.paddings, (std::array<int32_t, 4>{50, 1, 50, 1}));
    EXPECT_EQ(RowProps(doc, 0)->format.cells[2].rightBoundary, kUnsetProp);
  }
  // Without the file the defaults are read as none.
  EXPECT_TRUE(LoadDefaultTableFormat(TWithCellFormats::No).rows.empty());
}

TEST(TableInsertion, TabMovesThroughCellsAndAppendsARowAtTheEnd) {
  TTableDoc t;
  std::vector<TRowFormat> formats(2, MakeRowFormat(2));
  formats[1].cells[0].merged = formats[1].cells[0].mergeStart = 1;
  formats[1].cells[1].shading = 0x00112233;
  TTableBuilder(t.doc()).Grid("a|b;c|d", 1000, formats).Text(u"z");
  // 0 a| 1 b| 2 # 3 c| 4 d| 5 # 6 z; Tab in the last cell appends a row like the caret's cell.
  Caret(t.doc(), 4, 0);
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::NextCell), "a| b| # c| d| # | | # z$");
  const TRowFormat& added = RowProps(t.doc(), 6)->format;
  EXPECT_EQ(added.cells[0].merged, 0);
  EXPECT_EQ(added.cells[0].mergeStart, 0);
  EXPECT_EQ(added.cells[1].shading, 0x00112233u);
  // Tab from a: the content of b is selected.
  Caret(t.doc(), 0, 0);
  PerformOperation(t.doc(), TOperationKind::NextCell);
  EXPECT_EQ(t.doc().caret.paragraph, 1);
  // Shift+Tab in the table's first cell does nothing.
  Caret(t.doc(), 0, 1);
  EXPECT_FALSE(PreviousCell(t.doc(), 0));
  EXPECT_TRUE(PreviousCell(t.doc(), 3));
  EXPECT_EQ(t.doc().Selection().GetRange(0).start.paragraph, 1);
}

TEST(TableInsertion, TabThroughMergedCellsFollowsTheRowItCameFrom) {
  TDoc doc;
  std::vector<TRowFormat> formats(3, MakeRowFormat(2));
  formats[0].cells[0].merged = formats[0].cells[0].mergeStart = 1;
  formats[1].cells[0].merged = 1;
  TTableBuilder(doc).Grid("m|b;|d;e|f", 1000, formats).Text(u"z");
  // 0 m| 1 b| 2 # 3 | 4 d| 5 # 6 e| 7 f| 8 # 9 z
  Caret(doc, 1, 0);
  EXPECT_TRUE(NextCell(doc, 1));
  EXPECT_EQ(doc.caret.paragraph, 0);  // the continuation cell resolves to its merge start
  EXPECT_TRUE(NextCell(doc, 0));
  EXPECT_EQ(doc.caret.paragraph, 4);  // on to d, the row Tab came from
  EXPECT_TRUE(NextCell(doc, 0));
  EXPECT_EQ(doc.caret.paragraph, 1);  // without the memory: the merge start's own row
}

TEST(TableInsertion, ColumnLimitRefusesBeforeAnyChange) {
  const struct {
    int32_t selectedCells;
    bool refused;
    int32_t cellsAfter;
  } cases[] = {{2, true, 62}, {1, false, 63}};
  for (const auto& c : cases) {
    platform::TScriptedPrompts prompts;
    TTableDoc t;
    std::string row;
    for (int k = 0; k < 62; ++k) row += k == 0 ? "c" : "|c";
    TTableBuilder(t.doc()).Grid(row, 100).Text(u"z");
    t.doc().Selection().SetRange(0, 0, c.selectedCells - 1, 2);
    const std::string before = DumpDocument(t.doc());
    const bool done = PerformOperation(t.doc(), TOperationKind::InsertColumnsLeft);
    EXPECT_EQ(done, !c.refused);
    EXPECT_EQ(RowProps(t.doc(), 0)->format.cellCount, c.cellsAfter);
    EXPECT_EQ(prompts.Asked().size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(prompts.Asked()[0].text, kMsgTooManyColumns);
      EXPECT_EQ(DumpDocument(t.doc()), before);
    }
  }
  // A refused Insert Cells changes nothing either.
  platform::TScriptedPrompts prompts;
  TTableDoc t;
  std::string row;
  for (int k = 0; k < 62; ++k) row += k == 0 ? "c" : "|c";
  TTableBuilder(t.doc()).Grid(row + ";a|b", 100).Text(u"z");
  t.doc().Selection().SetRange(0, 0, 1, 2);
  const std::string before = DumpDocument(t.doc());
  EXPECT_FALSE(PerformOperation(t.doc(), TOperationKind::InsertCells, TInsertCellsArgs{.shiftDown = 0}));
  EXPECT_EQ(DumpDocument(t.doc()), before);
  EXPECT_EQ(prompts.Asked().size(), 1u);
}

TEST(TableInsertion, ColumnsGoBesideTheSelectedCells) {
  TTableDoc t;
  TTableBuilder(t.doc()).Grid("a|b;c|d").Text(u"z");
  // Text inside one cell counts as the caret in it.
  t.doc().Selection().SetRange(0, 0, 0, 1);
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::InsertColumnsRight), "a| | b| # c| | d| # z$");
  const TRowFormat& f = RowProps(t.doc(), 0)->format;
  EXPECT_EQ(f.cellCount, 3);
  EXPECT_EQ(f.cells[1].rightBoundary, 2000);
  EXPECT_EQ(f.cells[2].rightBoundary, 3000);
}

TEST(TableInsertion, InsertCellsDownMovesTheSelectedCellsDownTheirColumns) {
  struct TCase {
    const char* grid;
    int32_t par0, char0, par1, char1;  // the selection; a caret when equal
    const char* texts;
  };
  const TCase cases[] = {
      // The caret's cell and the cells below it move down one row into a new last row.
      {"a|b;c|d;e|f", 3, 0, 3, 0, "a| b| # | d| # c| f| # e| | # z$"},
      // Two rows selected: two passes move each cell down two rows.
      {"a;b;c", 0, 0, 2, 2, "| # | # a| # b| # c| # z$"},
      // Two cells of a row: the second chain runs right of the first.
      {"a|b;c|d", 0, 0, 1, 2, "| | # a| b| # c| d| # z$"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.grid);
    TTableDoc t;
    TTableBuilder(t.doc()).Grid(c.grid).Text(u"z");
    if (c.par0 == c.par1 && c.char0 == c.char1) Caret(t.doc(), c.par0, c.char0);
    else t.doc().Selection().SetRange(c.par0, c.char0, c.par1, c.char1);
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::InsertCells, TInsertCellsArgs{.shiftDown = 1}), c.texts);
  }
  // The emptied cells are selected; a cell continuing a merge takes no part in a chain.
  TTableDoc t;
  std::vector<TRowFormat> formats(3, MakeRowFormat(2));
  formats[0].cells[1].mergeStart = formats[0].cells[1].merged = 1;
  formats[1].cells[1].merged = 1;
  TTableBuilder(t.doc()).Grid("a|b;c|;e|f", 1000, formats).Text(u"z");
  t.doc().Selection().SetRange(0, 0, 1, 2);
  ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::InsertCells, TInsertCellsArgs{.shiftDown = 1}));
  EXPECT_EQ(ParTexts(t.doc()), "| | # a| | # c| b| # e| f| # z$");
  ASSERT_EQ(t.doc().Selection().GetCount(), 2);
  EXPECT_EQ(t.doc().Selection().GetRange(0).start.paragraph, 0);
  EXPECT_EQ(t.doc().Selection().GetRange(1).start.paragraph, 1);
}

TEST(TableInsertion, SelectedRowsGetAsManyNewRows) {
  TTableDoc t;
  TTableBuilder(t.doc()).Grid("a;b;c").Text(u"z");
  t.doc().Selection().SetRange(0, 0, 3, 2);
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::InsertRowsBelow), "a| # b| # | # | # c| # z$");
  Caret(t.doc(), 0, 0);
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::InsertRowsAbove), "| # a| # b| # | # | # c| # z$");
}

TEST(TableInsertion, EqualRowFormatsRecordNothing) {
  TTableDoc t;
  TTableBuilder(t.doc()).Grid("a|b").Text(u"z");
  TFormatRowsInfo info;
  info.Rows = {RowProps(t.doc(), 0)};
  info.NewRows = {RowProps(t.doc(), 0)->format};
  info.NewRows[0].cells[0].rightBoundary = 1002;  // snaps back to the grid's 1000
  EXPECT_FALSE(PerformOperation(t.doc(), TOperationKind::FormatRows, TFormatRowsArgs{.info = &info}));
  EXPECT_EQ(t.doc().History().Count(), 0);
  info.NewRows[0].height = -400;
  info.Alignment = 2;
  t.doc().Selection().SetRange(0, 0, 1, 2);
  t.PerformUndoRedo(TOperationKind::FormatRows, TFormatRowsArgs{.info = &info});
  EXPECT_EQ(RowProps(t.doc(), 0)->format.height, -400);
  EXPECT_EQ(GetParProp(t.doc().Par(1).Format(), ppAlignment), 2);
  EXPECT_EQ(GetParProp(t.doc().Par(3).Format(), ppAlignment), 0);
}

TEST(TableInsertion, RepairPassMendsMergesHeightsAndHeaderRows) {
  TDoc doc;
  std::vector<TRowFormat> formats(4, MakeRowFormat(2));
  formats[0].cells[0].merged = formats[0].cells[0].mergeStart = 1;
  formats[0].cells[1].merged = formats[0].cells[1].mergeStart = 1;
  formats[1].cells[0].merged = formats[1].cells[1].merged = 1;  // only continuation cells: goes
  formats[2].headerRow = 1;                                      // the row above is no header row
  formats[3].cells[0].merged = 1;                                // nothing merged above: a start
  TTableBuilder(doc).Grid("a|b;|;c|d;|e", 1000, formats).Text(u"z");
  EXPECT_TRUE(FixUpTable(doc, 0));
  EXPECT_EQ(ParTexts(doc), "a| b| # c| d| # | e| # z$");
  const std::vector<TTableRow*> rows = TableRowsOf(doc, 0);
  ASSERT_EQ(rows.size(), 3u);
  // The merge starts lost their continuations: ordinary cells again.
  EXPECT_EQ(rows[0]->format.cells[0].merged, 0);
  EXPECT_EQ(rows[1]->format.headerRow, 0);
  // A lone continuation becomes a start, which then has nothing below it.
  EXPECT_EQ(rows[2]->format.cells[0].merged, 0);
  // A row of only merged cells with automatic height gets 360 twips; a merge start takes the
  // bottom border of its last continuation.
  TDoc merged;
  std::vector<TRowFormat> three(3, MakeRowFormat(2));
  three[0].cells[0].merged = three[0].cells[0].mergeStart = 1;
  three[1].cells[0].merged = 1;
  three[1].cells[0].borders[3].border.width = 30;
  three[1].cells[1].merged = three[1].cells[1].mergeStart = 1;
  three[2].cells[1].merged = 1;
  TTableBuilder(merged).Grid("a|x;|s;y|", 1000, three).Text(u"z");
  EXPECT_FALSE(FixUpTable(merged, 0));
  const std::vector<TTableRow*> m = TableRowsOf(merged, 0);
  EXPECT_EQ(m[0]->format.height, 0);
  EXPECT_EQ(m[1]->format.height, 360);
  EXPECT_EQ(m[0]->format.cells[0].borders[3].border.width, 30);
  EXPECT_EQ(m[1]->format.cells[1].mergeStart, 1);
}

TEST(TableInsertion, JoinedTablesAlignUnderTheRowAbove) {
  for (const auto& [width, aligned] : {std::pair{9500, true}, std::pair{10000, false}}) {
    TDoc doc;
    std::vector<TRowFormat> formats = {MakeRowFormat(2, width / 2, 0)};
    for (int r = 0; r < 3; ++r) formats.push_back(MakeRowFormat(3, 3000, 500));
    TTableBuilder(doc).Grid("a|b;c|d|e;f|g|h;i|j|k", 1000, formats).Text(u"z");
    EXPECT_EQ(AlignJoinedTable(doc, 3), aligned) << width;
    const TRowFormat& f = RowProps(doc, 3)->format;
    EXPECT_EQ(f.leftEdge, aligned ? 0 : 500);
    EXPECT_EQ(f.cells[2].rightBoundary, aligned ? width : 9500);
  }
}

TEST(TableInsertion, ColumnsAtTheMarkerShrinkSelectedColumnsAbove179Twips) {
  const struct {
    int32_t cellWidth;
    bool selectColumn;
    std::vector<int32_t> boundaries;
  } cases[] = {
      {1000, true, {500, 1000, 2000}},  // shrink: the column gives half its width
      {300, true, {300, 600, 900}},     // 300 x 1 / 2 is not above 179: a column as wide as the first
      {1000, false, {1000, 2000, 3000}},
  };
  for (const auto& c : cases) {
    TTableDoc t;
    TTableBuilder(t.doc()).Grid("a|b;c|d", c.cellWidth).Text(u"z");
    if (c.selectColumn) {
      t.doc().Selection().SetCount(2);
      SetTextRange(t.doc().Selection().GetRange(0), 0, 0, 0, 2);
      SetTextRange(t.doc().Selection().GetRange(1), 3, 0, 3, 2);
    }
    TTableInsertMarker& marker = t.doc().TableEditState().marker;
    marker = {};
    marker.mode = TMarkerMode::Column;
    marker.tablePar = 0;
    marker.x = 0;
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::InsertAtMarker), "| a| b| # | c| d| # z$");
    const TRowFormat& f = RowProps(t.doc(), 0)->format;
    std::vector<int32_t> boundaries;
    for (int32_t k = 0; k < f.cellCount; ++k) boundaries.push_back(f.cells[static_cast<size_t>(k)].rightBoundary);
    EXPECT_EQ(boundaries, c.boundaries) << c.cellWidth << " " << c.selectColumn;
  }
}

TEST(TableInsertion, SplitTableAndRowEnds) {
  TTableDoc t;
  std::vector<TRowFormat> formats(3, MakeRowFormat(2));
  formats[0].cells[1].merged = formats[0].cells[1].mergeStart = 1;
  formats[1].cells[1].merged = 1;
  formats[2].cells[1].merged = 1;
  TTableBuilder(t.doc()).Grid("a|b;c|;e|", 1000, formats).Text(u"z");
  // Splitting at the middle row: its continuation cell tops a merge of its own.
  Caret(t.doc(), 3, 0);
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::SplitTable), "a| b| # $ c| | # e| | # z$");
  EXPECT_FALSE(IsTablePar(t.doc(), 3));
  EXPECT_EQ(RowProps(t.doc(), 4)->format.cells[1].mergeStart, 1);
  EXPECT_EQ(TableRange(t.doc(), 0).end.paragraph, 2);
  // A caret on a row end moves on before typing.
  Caret(t.doc(), 2, 0);
  EXPECT_FALSE(SkipRowEnd(t.doc()));
  EXPECT_EQ(t.doc().caret.paragraph, 3);
}

TEST(TableInsertion, ColumnLimitAtTheMarker) {
  platform::TScriptedPrompts prompts;
  TDoc doc;
  std::string row = "c";
  for (int k = 1; k < 63; ++k) row += "|c";
  TTableBuilder(doc).Grid("a;" + row, 100).Text(u"z");
  doc.TableEditState().marker.tablePar = 0;
  EXPECT_FALSE(CheckTableColumnLimit(doc));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, kMsgTooManyColumns);
  TDoc small;
  TTableBuilder(small).Grid("a|b").Text(u"z");
  EXPECT_TRUE(CheckTableColumnLimit(small));
}
