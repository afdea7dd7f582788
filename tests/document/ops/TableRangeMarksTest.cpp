// Range objects around table edits that delete whole paragraphs (rows, cells, row ends): the
// marks at the start of the paragraph after the deleted ones stay there, through undo and redo.

#include <gtest/gtest.h>

#include <string>

#include "document/model/FieldCodes.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TableConversion.h"
#include "document/ops/TableOperations.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/RangeMarks.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

struct TMarkedTable {
  // x$ a| b| # c| d| # e| f| # z$ with field D around "d", bookmark E around "e" and bookmark Z
  // around "z".
  TMarkedTable() {
    InstallTableOperationMethods();
    TTableBuilder(doc()).Text(u"x").Grid("a|b;c|d;e|f").Text(u"z");
    marks.Enclose('D', CreateField(kFieldTypePage), 5, 5, 1);
    marks.Enclose('E', CreateBookmark(u"E"), 7, 7, 1);
    marks.Enclose('Z', CreateBookmark(u"Z"), 10, 10, 1);
  }
  TDoc& doc() { return *shown.doc; }

  TShownDocument shown;
  TRangeMarks marks{doc()};
};

}  // namespace

TEST(TableRangeMarks, MarksStartingTheParagraphAfterDeletedOnesStay) {
  const std::string original = "x$ a| b| # c| <DdD>| # <EeE>| f| # <ZzZ>$";
  const struct {
    const char* what;
    TOperationKind kind;
    TOperationArgs args;
    int32_t caretPar;
    std::string after;
  } cases[] = {
      {"rows", TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 2}, 4, "x$ a| b| # <EeE>| f| # <ZzZ>$"},
      {"cell shifting up", TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 0}, 4,
       "x$ a| b| # <EeE>| <DdD>| # | f| # <ZzZ>$"},
      {"cell shifting left", TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 1}, 4,
       "x$ a| b| # <DdD>| # <EeE>| f| # <ZzZ>$"},
      {"table to text", TOperationKind::TableToText, {}, 1, "x$ a,b$ c,<DdD>$ <EeE>,f$ <ZzZ>$"},
  };
  testsupport::TScopedOptions settings(TableToTextSettings());
  settings->separator = u',';
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMarkedTable t;
    ASSERT_EQ(t.marks.Texts(), original);
    SetTextPos(t.doc().caret, c.caretPar, 0);
    const std::string before = DumpDocument(t.doc());
    PerformCheckingUndoRedo(t.doc(), c.kind, c.args, 2);
    EXPECT_EQ(t.marks.Texts(), c.after);
    t.doc().History().Undo();
    EXPECT_EQ(DumpDocument(t.doc()), before);
    EXPECT_EQ(t.marks.Texts(), original);
  }
}

TEST(TableRangeMarks, ObjectsReachingOutOfDeletedParagraphsKeepBothMarks) {
  TMarkedTable t;
  // W over the whole second row, its end starting the third; V from cell "c" into "e".
  t.marks.Enclose('W', CreateBookmark(u"W"), 4, 7, 0);
  t.marks.Enclose('V', CreateBookmark(u"V"), 4, 7, 1);
  const std::string original = "x$ a| b| # <V<Wc| <DdD>| # W><EeV>E>| f| # <ZzZ>$";
  ASSERT_EQ(t.marks.Texts(), original);
  SetTextPos(t.doc().caret, 4, 0);
  const std::string before = DumpDocument(t.doc());
  PerformCheckingUndoRedo(t.doc(), TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 2}, 2);
  EXPECT_EQ(t.marks.Texts(), "x$ a| b| # <V<EeV>E>| f| # <ZzZ>$");
  t.doc().History().Undo();
  EXPECT_EQ(DumpDocument(t.doc()), before);
  EXPECT_EQ(t.marks.Texts(), original);
}

TEST(TableRangeMarks, CellShiftingUpLeavesTheEndOfAnObjectStartingAbove) {
  TMarkedTable t;
  // W from cell "c" to the start of cell "e", which moves up into the place of "d".
  t.marks.Enclose('W', CreateBookmark(u"W"), 4, 7, 0);
  const std::string original = "x$ a| b| # <Wc| <DdD>| # W><EeE>| f| # <ZzZ>$";
  ASSERT_EQ(t.marks.Texts(), original);
  SetTextPos(t.doc().caret, 4, 0);
  const std::string before = DumpDocument(t.doc());
  PerformCheckingUndoRedo(t.doc(), TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 0}, 2);
  EXPECT_EQ(t.marks.Texts(), "x$ a| b| # <EeE>| <W<DdD>| # W>| f| # <ZzZ>$");
  t.doc().History().Undo();
  EXPECT_EQ(DumpDocument(t.doc()), before);
  EXPECT_EQ(t.marks.Texts(), original);
}

TEST(TableRangeMarks, CellShiftingUpLeavesAMidCellEndOfAnObjectStartingAbove) {
  InstallTableOperationMethods();
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"x").Grid("a|b;c|d;ef|g").Text(u"z");
  TRangeMarks marks(doc);
  // W from cell "c" into the middle of cell "ef", which moves up into the place of "d".
  marks.Enclose('W', CreateBookmark(u"W"), 4, 7, 1);
  const std::string original = "x$ a| b| # <Wc| d| # eW>f| g| # z$";
  ASSERT_EQ(marks.Texts(), original);
  SetTextPos(doc.caret, 4, 0);
  const std::string before = DumpDocument(doc);
  PerformCheckingUndoRedo(doc, TOperationKind::DeleteCells, TDeleteCellsArgs{.mode = 0}, 2);
  EXPECT_EQ(marks.Texts(), "x$ a| b| # ef| <Wd| # W>| g| # z$");
  doc.History().Undo();
  EXPECT_EQ(DumpDocument(doc), before);
  EXPECT_EQ(marks.Texts(), original);
}
