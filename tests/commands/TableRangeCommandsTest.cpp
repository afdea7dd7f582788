// The table, picture and section commands through the command manager: (document, selection,
// id) gives enabled or the reason, the checked state, and what the command changes; a cancelled
// dialog changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/Folders.h"
#include "base/ProgramOptions.h"
#include "commands/DefaultTableEditing.h"
#include "commands/DisabledReasons.h"
#include "commands/FileCommandHooks.h"
#include "commands/PictureCommands.h"
#include "commands/SectionCommands.h"
#include "commands/TableCommandHooks.h"
#include "commands/TableCommands.h"
#include "document/layout/PageMarks.h"
#include "document/model/DefaultTableFormat.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocGraphic.h"
#include "document/model/Line.h"
#include "document/model/LayoutBox.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/ShapePlacement.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/UserPrompt.h"
#include "tests/commands/CommandFixture.h"
#include "tests/commands/FakeObjectDialogs.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"

namespace {

// Runs table, picture, section, Format Brush and formatting commands through the command manager
// and checks whether they are enabled, their check state, the resulting text and the undo history.
// The hooks stand in for the surrounding program: a test sets the highlighted section or the
// document that a request for a new one returns, and reads back which document was activated. The
// fixture puts these hooks in place in SetUp and restores the earlier ones in TearDown. Tests
// build a document, set selection and caret, queue the dialog or prompt answers and only then
// execute a command.
class TRangeHooks : public TNullTableCommandHooks {
 public:
  TSection* HighlightedSection(TDoc&) const override { return highlighted; }
  TDoc* NewDocument() override { return made; }
  void ActivateDocument(TDoc& doc) override { activated = &doc; }
  TSection* highlighted = nullptr;
  TDoc* made = nullptr;
  TDoc* activated = nullptr;
};

class TableRangeCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallTableCommands();
    hooks.active = &doc();
    previousHooks = SetTableCommandHooks(&rangeHooks);
  }
  void TearDown() override {
    // The hooks are a member of this fixture, so the earlier ones must be back before the fixture
    // is destroyed, or the program would keep a dangling pointer.
    SetTableCommandHooks(previousHooks);
    CommandTest::TearDown();
  }
  TDoc& doc() { return *shown.doc; }
  // The list must hold at least one range. The first replaces the old selection, the rest are
  // added behind it in order, and the caret goes to the end of the last, so a single empty range
  // acts as a plain caret.
  void Select(const std::vector<TTextRange>& ranges) {
    const TTextRange& first = ranges.front();
    doc().Selection().SetRange(first.start.paragraph, first.start.character, first.end.paragraph, first.end.character);
    for (size_t k = 1; k < ranges.size(); ++k) doc().Selection().InsertRange(static_cast<int32_t>(k), ranges[k]);
    doc().caret = ranges.back().end;
  }
  // "on", or the reason code as a number.
  std::string Enabled(int32_t id) {
    if (CommandManager().IsEnabled(id)) return "on";
    // The reason belongs to the IsEnabled call just made, so it is read before anything else is
    // asked. It comes as text and is matched against the known reasons to get a code; if none
    // fits, "?" makes the comparison fail visibly.
    const std::string reason = CommandManager().GetDisabledReason();
    for (uint8_t code = 0; code < kDisabledReasonCount; ++code)
      if (DisabledReasonText(code) == reason) return std::to_string(code);
    return "?";
  }

  TShownDocument shown;
  TRangeHooks rangeHooks;
  TFakeObjectDialogs dialogs;
  TTableCommandHooks* previousHooks = nullptr;
  testsupport::TScopedOptions<TGeneralOptions> options{GeneralOptions()};
};

// Paragraphs of "r1|r1;r2|r2;r3|r3" + "z": 0 1 cells, 2 row end, 3 4, 5, 6 7, 8, 9 "z".
constexpr const char* kThreeRows = "a|b;c|d;e|f";

TEST_F(TableRangeCommandsTest, TableCommandsAsAUserMeetsThem) {
  struct TCase {
    const char* what;
    std::function<void(TDoc&)> build;
    std::vector<TTextRange> selection;  // one empty range: a caret
    int32_t id;
    std::string enabled;                // "on" or the reason code
    std::vector<std::string> answers;   // dialog records, each answered with OK
    std::string texts;                  // the paragraphs afterwards; empty: unchanged
  };
  // The builder keeps only the pointer to the grid text and runs later, so the text has to outlive
  // it; string literals do.
  const auto grid = [](const char* g) { return [g](TDoc& d) { TTableBuilder(d).Grid(g).Text(u"z"); }; };
  const auto text = [](TDoc& d) { TTableBuilder(d).Text(u"a\tb").Text(u"c\td").Text(u"z"); };
  // In the expected texts "$" ends an ordinary paragraph, "|" a cell and "#" a row, and a tab
  // shows as <9>. The answer "2 1" for a new table means two columns and one row, which gives "| |
  // #".
  const TCase cases[] = {
      {"insert a table at a caret outside tables", text, {RangeOf(2, 0, 2, 0)}, kCommandInsertTable, "on", {"2 1"},
       "a<9>b$ c<9>d$ | | # z$"},
      {"convert the selected text", text, {RangeOf(0, 0, 1, 4)}, kCommandInsertTable, "on", {"2 2 9"},
       "a| b| # c| d| # z$"},
      {"inside a table without a selection: the selection contains tables", grid(kThreeRows), {RangeOf(0, 0, 0, 0)},
       kCommandInsertTable, "13", {}, ""},
      {"a selection holding a table", grid(kThreeRows), {RangeOf(0, 0, 9, 1)}, kCommandInsertTable, "13", {}, ""},
      {"split a cell into 1 x 1 changes nothing", grid(kThreeRows), {RangeOf(0, 0, 0, 0)}, kCommandSplitCells, "on",
       {"1 1"}, ""},
      {"whole rows are deleted without a dialog", grid(kThreeRows), {RangeOf(3, 0, 5, 1)}, kCommandDeleteCells, "on",
       {}, "a| b| # e| f| # z$"},
      {"distributing rows of a one-row table", grid("a|b"), {RangeOf(0, 0, 0, 0)}, kCommandDistributeRows, "49", {},
       ""},
      {"header rows below an ordinary first row", grid(kThreeRows), {RangeOf(3, 0, 7, 1)}, kCommandRepeatHeaderRows,
       "90", {}, ""},
      {"split a table outside tables", text, {RangeOf(0, 0, 0, 0)}, kCommandSplitTable, "82", {}, ""},
      {"text in a cell asks how the cells shift", grid(kThreeRows), {RangeOf(3, 0, 3, 0)}, kCommandDeleteCells, "on",
       {"up"}, "a| b| # e| d| # | f| # z$"},
      {"insert rows above the caret's row", grid(kThreeRows), {RangeOf(3, 0, 3, 0)}, kCommandInsertRowsAbove, "on", {},
       "a| b| # | | # c| d| # e| f| # z$"},
      {"merging needs several cells", grid(kThreeRows), {RangeOf(3, 0, 3, 0)}, kCommandMergeCells, "45", {}, ""},
      {"merge two cells of a row", grid(kThreeRows), {RangeOf(3, 0, 4, 1)}, kCommandMergeCells, "on", {},
       "a| b| # c$ d| # e| f| # z$"},
      {"columns of one-cell rows cannot be distributed", grid("a;b"), {RangeOf(0, 0, 0, 0)}, kCommandDistributeColumns,
       "53", {}, ""},
      {"an unnamed id of the range needs only a document", text, {RangeOf(0, 0, 0, 0)}, 17500, "on", {}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.build(doc());
    doc().History().ClearUndoHistory();
    Select(c.selection);
    const std::string before = ParTexts(doc());
    dialogs.shown.clear();
    // The state is checked before the command runs. Cases with a reason code still execute the
    // command afterwards, so they also show that a disabled command leaves the text alone.
    EXPECT_EQ(Enabled(c.id), c.enabled);
    dialogs.answers.assign(c.answers.begin(), c.answers.end());
    ExecuteCommand(c.id);
    EXPECT_EQ(ParTexts(doc()), c.texts.empty() ? before : c.texts);
    // An answer left in the queue would mean that an expected dialog never came up.
    EXPECT_TRUE(dialogs.answers.empty()) << "every dialog asked";
    if (c.answers.empty()) {
      EXPECT_TRUE(dialogs.shown.empty()) << "no dialog";
    }
    if (!c.texts.empty()) {
      ASSERT_TRUE(doc().History().CanUndo());
      doc().History().Undo();
      EXPECT_EQ(ParTexts(doc()), before) << "one undo step";
    }
  }
}

TEST_F(TableRangeCommandsTest, GridlinesReachThePaintingAndTheSettings) {
  // The flag is kept both in the view settings and in the options used for painting, so both are
  // held in scope while the command changes them.
  testsupport::TScopedOptions<TViewOptions> view{ViewOptions()};
  testsupport::TScopedOptions<TPageViewOptions> painting{PageViewOptions()};
  // The loop relies on gridlines being shown at the start: the first run turns them off, the
  // second on again.
  for (const bool on : {false, true}) {
    ExecuteCommand(kCommandGridlines);
    EXPECT_EQ(PageViewOptions().Has(TPageViewOptions::kGridlines), on);
    EXPECT_EQ((ViewOptions().flags & TPageViewOptions::kGridlines) != 0, on) << "kept in the settings";
    EXPECT_EQ(CommandManager().GetCheckState(kCommandGridlines), on ? 1 : 0);
  }
}

TEST_F(TableRangeCommandsTest, ACancelledDialogAppliesNothing) {
  for (const int32_t id : {kCommandInsertTable, kCommandSplitCells, kCommandInsertCells, kCommandTableToText}) {
    SCOPED_TRACE(id);
    TTableBuilder(doc()).Grid("ab|cd").Text(u"z");
    // The table takes paragraphs 0 to 2 and "z" is paragraph 3. Inserting a table is refused
    // inside one, so that command gets the caret in "z" and the others get it in the first cell.
    Select({RangeOf(id == kCommandInsertTable ? 3 : 0, 0, id == kCommandInsertTable ? 3 : 0, 0)});
    const std::string before = ParTexts(doc());
    dialogs.shown.clear();
    dialogs.answers = {"cancel"};
    ExecuteCommand(id);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(ParTexts(doc()), before);
  }
}

TEST_F(TableRangeCommandsTest, SplittingOneCellIntoOneOffersTwoColumnsNextTime) {
  TTableBuilder(doc()).Grid("ab|cd").Text(u"z");
  Select({RangeOf(0, 0, 0, 0)});
  // The first dialog offers 4 3, the last two of these numbers. After the answer 1 1, which would
  // split nothing, the next dialog offers 2 1 instead of repeating it.
  GeneralOptions().tableData = {5, 4, 3};
  dialogs.answers = {"1 1", "cancel"};
  ExecuteCommand(kCommandSplitCells);
  ExecuteCommand(kCommandSplitCells);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"Split Cells: 4 3", "Split Cells: 2 1"}));
  EXPECT_FALSE(doc().History().CanUndo());
}

TEST_F(TableRangeCommandsTest, CellShiftDialogsOfferTheirLastChoiceKeptInTheFlags) {
  struct TCase {
    int32_t id;
    int32_t par;            // the caret's paragraph, in the cell "c"
    const char* answer;
    uint32_t flag;
    bool set;
    const char* nextShown;  // what the dialog offers next time
  };
  // The cases come in pairs on the same flag. The first of a pair sets it and the second must
  // clear it again, so the second depends on what the first left behind.
  const TCase cases[] = {
      {kCommandInsertCells, 3, "down", 0x4000, true, "Insert Cells: down"},
      {kCommandInsertCells, 3, "right", 0x4000, false, "Insert Cells: right"},
      {kCommandDeleteCells, 3, "left", 0x2000, true, "Delete Cells: left"},
      {kCommandDeleteCells, 3, "up", 0x2000, false, "Delete Cells: up"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.answer);
    TTableBuilder(doc()).Grid(kThreeRows).Text(u"z");
    Select({RangeOf(c.par, 0, c.par, 0)});
    // All other bits are noted before the command, to show that storing the choice changes just
    // this one.
    const uint32_t others = GeneralOptions().flags & ~c.flag;
    dialogs.shown.clear();
    dialogs.answers = {c.answer, "cancel"};
    ExecuteCommand(c.id);
    EXPECT_EQ((GeneralOptions().flags & c.flag) != 0, c.set);
    EXPECT_EQ(GeneralOptions().flags & ~c.flag, others) << "no other flag changes";
    EXPECT_TRUE(doc().History().CanUndo());
    // The first run moved cells about, so the caret goes back to the first cell, which is there in
    // each case. The second run serves only to see what the dialog offers and is cancelled.
    Select({RangeOf(0, 0, 0, 0)});
    ExecuteCommand(c.id);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1], c.nextShown);
  }
}

TEST_F(TableRangeCommandsTest, DefaultPropertiesEditOpensTheDefaultTableInsteadOfInserting) {
  if (std::filesystem::exists(DefaultTablePath())) GTEST_SKIP() << "the user folder already holds a default table";
  TTableBuilder(doc()).Text(u"ab");
  TShownDocument made;
  // The hook hands out this document when the command asks for a new one. The test keeps
  // ownership, so it can inspect the document afterwards.
  rangeHooks.made = made.doc.get();
  platform::TScriptedPrompts prompts;
  dialogs.answers = {"edit"};
  // The "edit" answer leads away from inserting: the text stays as it was, and the prepared
  // document is activated as the default table.
  ExecuteCommand(kCommandInsertTable);
  EXPECT_EQ(ParTexts(doc()), "ab$");
  EXPECT_EQ(rangeHooks.activated, made.doc.get());
  EXPECT_TRUE(IsDefaultTableDocument(*made.doc));
}

// Restore deletes the file; a modified open copy is closed only when the user agrees to lose its
// changes, and Cancel leaves both as they were.
TEST_F(TableRangeCommandsTest, RestoringTheDefaultTableAsksBeforeDroppingUnsavedChanges) {
  if (std::filesystem::exists(DefaultTablePath())) GTEST_SKIP() << "the user folder already holds a default table";
  class TClosingHooks : public TFileCommandHooks {
   public:
    // Closing is only recorded here, so the count shows whether the command asked for it and the
    // document itself stays as it is.
    void CloseDocument(TDoc& doc) override { closed.push_back(&doc); }
    std::vector<TDoc*> closed;
  } fileHooks;
  TFileCommandHooks* previous = SetFileCommandHooks(&fileHooks);
  struct TCase {
    const char* what;
    bool open, modified;
    std::vector<std::string> answers;  // button captions
    bool removed;
    size_t questions;
  };
  const TCase cases[] = {
      {"No keeps the file", false, false, {"No"}, false, 1},
      {"Yes deletes a file that is not open", false, false, {"Yes"}, true, 1},
      {"an unmodified open copy is closed without a second question", true, false, {"Yes"}, true, 1},
      {"Cancel keeps a modified open copy and the file", true, true, {"Yes", "Cancel"}, false, 2},
      {"OK closes the modified copy and deletes the file", true, true, {"Yes", "OK"}, true, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(DefaultTablePath().parent_path());
    std::ofstream(DefaultTablePath()) << "{\\rtf1 }";
    TShownDocument copy;
    // Only the file name makes the copy count as open. Without it the document has nothing to do
    // with the default table and no close is expected.
    if (c.open) copy.doc->fileName = DefaultTablePath();
    copy.doc->SetModified(c.modified);
    fileHooks.closed.clear();
    platform::TScriptedPrompts prompts;
    for (const std::string& answer : c.answers) prompts.PushChoice(answer);
    EXPECT_EQ(RestoreDefaultTable(), c.removed);
    EXPECT_EQ(std::filesystem::exists(DefaultTablePath()), !c.removed);
    EXPECT_EQ(prompts.Asked().size(), c.questions);
    EXPECT_EQ(prompts.Asked()[0].text, "Do you want to revert to the built-in default properties for new tables?");
    // A close is expected only when the copy was open and the file was removed; after Cancel
    // neither happens.
    EXPECT_EQ(fileHooks.closed.size(), c.open && c.removed ? 1u : 0u);
    // Cases that keep the file would otherwise leave it in the user folder. Where it is already
    // gone, remove does nothing.
    std::filesystem::remove(DefaultTablePath());
  }
  SetFileCommandHooks(previous);
}

TEST_F(TableRangeCommandsTest, ANonContiguousSelectionIsRefusedWithTheMessage) {
  TTableBuilder(doc()).Text(u"ab").Text(u"cd").Text(u"ef");
  // Paragraph 1 lies unselected between the two ranges, which makes the selection non-contiguous.
  Select({RangeOf(0, 0, 0, 1), RangeOf(2, 0, 2, 1)});
  const std::string before = ParTexts(doc());
  platform::TScriptedPrompts prompts;
  ExecuteCommand(kCommandInsertTable);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "Currently, a number of non-contiguous fragments are selected in this document. This operation cannot be "
            "applied to such a multiple selection.\n\nPlease, select a single fragment and try again.");
  EXPECT_EQ(ParTexts(doc()), before);
}

TEST_F(TableRangeCommandsTest, HeaderRowsToggleOnTopRowsAndShowTheirState) {
  TTableBuilder(doc()).Grid(kThreeRows).Text(u"z");
  // Gives one letter per row, read at the row-end paragraphs 2, 5 and 8, with "h" for a header
  // row.
  const auto headers = [this] {
    std::string out;
    for (const int32_t rowEnd : {2, 5, 8}) out += RowProps(doc(), rowEnd)->format.headerRow ? 'h' : '.';
    return out;
  };
  // The range runs from the first cell of row 1 into the second cell of row 2, so the command
  // affects these two rows and the third stays ordinary.
  Select({RangeOf(0, 0, 4, 1)});
  EXPECT_EQ(CommandManager().GetCheckState(kCommandRepeatHeaderRows), 0);
  ExecuteCommand(kCommandRepeatHeaderRows);
  EXPECT_EQ(headers(), "hh.");
  EXPECT_EQ(UndoName(doc().History().At(doc().History().Cursor()).nameIndex), "format table");
  EXPECT_EQ(CommandManager().GetCheckState(kCommandRepeatHeaderRows), 1);
  // Row 3 follows a header row now.
  Select({RangeOf(3, 0, 7, 1)});
  EXPECT_TRUE(CommandManager().IsEnabled(kCommandRepeatHeaderRows));
  // State 2 means mixed: of the selected rows the second is a header and the third is not. The
  // same selection gives reason 90 while the rows above it are ordinary.
  EXPECT_EQ(CommandManager().GetCheckState(kCommandRepeatHeaderRows), 2);
  Select({RangeOf(0, 0, 4, 1)});
  ExecuteCommand(kCommandRepeatHeaderRows);
  EXPECT_EQ(headers(), "...");
}

TEST_F(TableRangeCommandsTest, EditDefaultTableMakesTheFileWithATenByTenTable) {
  if (std::filesystem::exists(DefaultTablePath())) GTEST_SKIP() << "the user folder already holds a default table";
  TShownDocument made;
  rangeHooks.made = made.doc.get();
  platform::TScriptedPrompts prompts;
  // Called directly and not through a dialog. The document supplied by the hook is given the
  // default table's path, is no longer new and receives the ten rows of ten cells.
  EditDefaultTable();
  EXPECT_EQ(rangeHooks.activated, made.doc.get());
  EXPECT_EQ(made.doc->fileName, DefaultTablePath());
  EXPECT_FALSE(made.doc->saveState.isNew);
  ASSERT_TRUE(IsTablePar(*made.doc, 0));
  EXPECT_EQ(TableRowsOf(*made.doc, 0).size(), 10u);
  EXPECT_EQ(TableRowsOf(*made.doc, 0).front()->format.cellCount, 10);
  EXPECT_EQ(made.doc->Selection().GetOuterRange().start.paragraph, 0);
  // The test stops here if no message was shown, since the next line reads the first entry.
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_TRUE(prompts.Asked()[0].text.starts_with("Use the \"Table | Table Properties...\" menu command"));
  EXPECT_TRUE(IsDefaultTableDocument(*made.doc));
}

// ---- Pictures.

TShape* AddPicture(TDoc& doc, int32_t wrap, int32_t posH, int32_t posV, int32_t colors) {
  // Adds a floating picture, registers its anchor with the document and gives it a position
  // relative to the margins.
  TFloatingShape floating = AddFloatingShape(doc, 1000, 1000, wrap);
  doc.AddRangeObject(floating.anchor);
  TShapeProps& props = floating.shape->Props();
  props.SetProp(kShapePropPosH, posH);
  props.SetProp(kShapePropPosV, posV);
  props.SetProp(kShapePropPosRelH, srMargin);
  props.SetProp(kShapePropPosRelV, srMargin);
  floating.shape->Graphic().SetColorCount(colors);
  // The picture commands work on the selected shapes, so each new picture is selected at once.
  // Several calls therefore build a multiple selection, which the callers clear between cases.
  doc.selectedShapes.push_back(floating.shape);
  return floating.shape;
}

TEST_F(TableRangeCommandsTest, PictureStatesAndColourReduction) {
  struct TCase {
    const char* what;
    std::vector<std::array<int32_t, 4>> pictures;  // wrap, posh, posv, colours
    int32_t id;
    std::string enabled;
    uint8_t checked;
  };
  // The nine position commands have consecutive ids, row by row, so the middle of the three by
  // three grid is 1 * 3 + 1 = 4 after the top left. The last number is the check state: 0 off, 1
  // on, 2 for pictures that differ.
  const TCase cases[] = {
      {"a square picture centred both ways checks the middle of the grid", {{swSquare, saCentre, saCentre, 16}},
       kCommandPositionTopLeft + 4, "on", 1},
      {"and not the top left", {{swSquare, saCentre, saCentre, 16}}, kCommandPositionTopLeft, "on", 0},
      {"two pictures at different places are mixed",
       {{swSquare, saCentre, saCentre, 16}, {swSquare, saLeft, saLeft, 16}}, kCommandPositionTopLeft + 4, "on", 2},
      {"a picture without wrapping is not on the grid", {{swNone, saCentre, saCentre, 16}}, kCommandPositionTopLeft + 4,
       "on", 0},
      {"two colours are too few to reduce to two", {{swSquare, saLeft, saLeft, 2}, {swSquare, saLeft, saLeft, 1}},
       kCommandReduceTo2Colors, "85", 0},
      {"three colours can go down to two", {{swSquare, saLeft, saLeft, 3}}, kCommandReduceTo2Colors, "on", 0},
      {"no picture selected", {}, kCommandWrapSquare, "83", 0},
      {"square wrapping checks Square", {{swSquare, saLeft, saLeft, 3}}, kCommandWrapSquare, "on", 1},
      {"different wrappings are mixed", {{swSquare, 0, 0, 3}, {swTight, 0, 0, 3}}, kCommandWrapSquare, "on", 2},
      {"floating pictures fixed to the margin", {{swSquare, 0, 0, 3}}, kCommandFixOnPage, "on", 1},
      {"wrap points of one picture at a time", {{swTight, 0, 0, 3}, {swTight, 0, 0, 3}}, kCommandEditWrapPoints, "105",
       0},
      {"no wrap points to reset", {{swSquare, 0, 0, 3}}, kCommandResetWrapPoints, "106", 0},
      {"bring forward a floating picture", {{swSquare, 0, 0, 3}}, kCommandBringForward, "on", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    FillParagraphs(doc(), {{TContentBuilder().Text(u"ab").Mark()}});
    // Pictures of the previous case must leave the selection, or they would make the state mixed
    // or change the reason.
    doc().selectedShapes.clear();
    for (const auto& p : c.pictures) AddPicture(doc(), p[0], p[1], p[2], p[3]);
    doc().caret = PosAt(0, 0);
    EXPECT_EQ(Enabled(c.id), c.enabled);
    EXPECT_EQ(CommandManager().GetCheckState(c.id), c.checked);
  }
}

TEST_F(TableRangeCommandsTest, ThePictureDialogAppliesOnlyChangedCopiesInOneStep) {
  FillParagraphs(doc(), {{TContentBuilder().Text(u"ab").Mark()}});
  doc().selectedShapes.clear();
  TShape* first = AddPicture(doc(), swSquare, saLeft, saLeft, 16);
  TShape* second = AddPicture(doc(), swSquare, saLeft, saLeft, 16);
  doc().caret = PosAt(0, 0);
  // Adding the pictures must not leave a step behind, because the checks after Cancel and after an
  // unchanged OK expect an empty history.
  doc().History().ClearUndoHistory();
  EXPECT_EQ(Enabled(kCommandPictureFormat), "on");
  dialogs.answers = {"cancel"};
  ExecuteCommand(kCommandPictureFormat);
  EXPECT_EQ(dialogs.shown.back(), "Picture: 2");
  EXPECT_FALSE(doc().History().CanUndo());
  dialogs.answers = {"ok"};
  ExecuteCommand(kCommandPictureFormat);
  EXPECT_FALSE(doc().History().CanUndo()) << "nothing changed, nothing recorded";
  // The edit touches only copies with wrap side 0. The second picture is set to 2 beforehand, so
  // the first is the only one whose copy differs from its original.
  dialogs.editPicture = [](TShapeProps& props) {
    if (props.wrapSide == 0) props.wrapSide = 2;
  };
  second->Props().wrapSide = 2;
  dialogs.answers = {"ok"};
  ExecuteCommand(kCommandPictureFormat);
  EXPECT_EQ(first->Props().wrapSide, 2);
  ASSERT_TRUE(doc().History().CanUndo());
  doc().History().Undo();
  EXPECT_EQ(first->Props().wrapSide, 0) << "one step";
  // With that one step undone the history is empty, so the unchanged picture did not bring a step
  // of its own.
  EXPECT_FALSE(doc().History().CanUndo());
}

TEST_F(TableRangeCommandsTest, UnnamedIdsNeedADocumentAndDoNothing) {
  // Without an active document even an id that has no command of its own is disabled; with one it
  // is enabled, yet executing it changes nothing.
  hooks.active = nullptr;
  EXPECT_FALSE(CommandManager().IsEnabled(17500));
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandWrapSquare));
  hooks.active = &doc();
  FillParagraphs(doc(), {{TContentBuilder().Text(u"ab").Mark()}});
  const std::string before = ParTexts(doc());
  for (const int32_t id : {15002, 15999, 17500, 17999}) {
    EXPECT_TRUE(CommandManager().IsEnabled(id)) << id;
    ExecuteCommand(id);
  }
  EXPECT_EQ(ParTexts(doc()), before);
  EXPECT_FALSE(doc().History().CanUndo());
}


TEST_F(TableRangeCommandsTest, MoveWithTextKeepsAPageFixedPictureInPlace) {
  FillParagraphs(doc(), {{TContentBuilder().Text(u"ab").Mark()}});
  // The command needs to know where the anchor's paragraph is, so the paragraph is laid out on a
  // page and its line is moved to 500.
  shown.layout.PlaceOnPage(doc(), 0, 0);
  TLine* line = doc().Par(0).Lines().front();
  line->Top = 500;
  const TBox* page = line->Box;
  TShape* picture = AddPicture(doc(), swSquare, saAbsolute, saAbsolute, 16);
  picture->SetAnchorPosition(&doc().Par(0), 0);
  // This overrides the margin reference from AddPicture: the picture is now fixed to the page,
  // with its top at 2000.
  picture->Props().SetProp(kShapePropPosRelV, srPage);
  picture->Props().position = {0, 2000, 1000, 3000};
  picture->placedRect = {0, 2000, 1000, 3000};
  EXPECT_EQ(CommandManager().GetCheckState(kCommandMoveWithText), 0);
  ExecuteCommand(kCommandMoveWithText);
  const TShapeProps& props = picture->Props();
  EXPECT_EQ(props.GetProp(kShapePropPosRelV), srColumn) << "it moves with its paragraph from now on";
  uint8_t draftAlign = 0;
  // Computes the place again from the changed properties, with the paragraph at 500. The command
  // has to adjust the stored offset along with the reference, since moving from page to paragraph
  // alone would shift the picture. The last argument is needed by the call and is not checked.
  const platform::TRect placed =
      CalcPlacedRect(props, props.position, MakeShapePlacementFrame(*picture, *page, 500), draftAlign);
  EXPECT_EQ(placed.top, 2000) << "it stays where it was on the page";
  EXPECT_EQ(placed.bottom, 3000);
  EXPECT_EQ(CommandManager().GetCheckState(kCommandMoveWithText), 1);
  EXPECT_EQ(UndoName(doc().History().At(doc().History().Cursor()).nameIndex), "format picture");
}

TEST_F(TableRangeCommandsTest, ThroughWrappingTracesTheWrapPolygonOnce) {
  TShape* picture = nullptr;
  FillParagraphs(doc(), {{TContentBuilder().Text(u"ab").Mark()}});
  picture = AddPicture(doc(), swSquare, saLeft, saLeft, 16);
  EXPECT_TRUE(picture->Props().wrapPolygon.Length() == 0);
  ExecuteCommand(kCommandWrapThrough);
  EXPECT_EQ(picture->Props().wrapKind, swThrough);
  EXPECT_GT(picture->Props().wrapPolygon.Length(), 0u) << "traced from the picture";
  // The user's own points stay through a second choice of the same wrapping.
  const std::vector<platform::TPoint> own{{0, 0}, {21600, 0}, {10800, 21600}};
  WriteWrapPolygon(picture->Props().wrapPolygon, own);
  ExecuteCommand(kCommandWrapThrough);
  EXPECT_EQ(ReadWrapPolygon(picture->Props().wrapPolygon), own);
  EXPECT_EQ(CommandManager().GetCheckState(kCommandWrapThrough), 1);
  EXPECT_TRUE(CommandManager().IsEnabled(kCommandResetWrapPoints));
}

TEST_F(TableRangeCommandsTest, EditWrapPointsStartsAndEndsEditingOneTightPicture) {
  // Both values of the option must give the same result: the first run starts editing and the
  // second ends it.
  for (const uint32_t showAfterTight : {0u, 0x8u}) {
    SCOPED_TRACE(showAfterTight);
    GeneralOptions().flagsDOff = showAfterTight;
    FillParagraphs(doc(), {{TContentBuilder().Text(u"ab").Mark()}});
    doc().selectedShapes.clear();
    // Drops the picture of the previous pass, so the editing state checked below can only come
    // from this one.
    doc().wrapPointsShape = nullptr;
    TShape* picture = AddPicture(doc(), swSquare, saLeft, saLeft, 16);
    ExecuteCommand(kCommandEditWrapPoints);
    // The picture starts with square wrapping, and the command changes it to tight by itself
    // before editing begins.
    EXPECT_EQ(picture->Props().wrapKind, swTight);
    EXPECT_EQ(doc().wrapPointsShape, picture);
    EXPECT_EQ(CommandManager().GetCheckState(kCommandEditWrapPoints), 1);
    ExecuteCommand(kCommandEditWrapPoints);
    EXPECT_EQ(doc().wrapPointsShape, nullptr);
  }
}

// Paragraphs: "s" ending section 0, then "text" of the last section.
TSection* AddTwoSections(TDoc& doc) {
  while (doc.ParCount() > 0) doc.RemovePar(0);
  auto* first = new TSection(doc);
  first->SetDefaults();
  // The sections get different page widths, 11000 here and 16000 below, so a test can tell whose
  // settings survive a deletion.
  first->pageSettings.pageWidth = 11000;
  auto par = NewPar(doc);
  par->Format() = DefaultParFormat();
  // The break character carries the section's handle, which ties this paragraph to the section it
  // ends.
  TContentBuilder().Text(u"s").Token(ttSectionBreak, static_cast<int32_t>(first->Handle())).Into(*par);
  doc.InsertPar(0, std::move(par));
  // Added in front, so that the section the document already has remains the last one and owns
  // "text".
  doc.AddSectionFront(first);
  par = NewPar(doc);
  par->Format() = DefaultParFormat();
  TContentBuilder().Text(u"text").Mark().Into(*par);
  doc.InsertPar(1, std::move(par));
  // The paragraphs were inserted by hand, so the ranges are marked stale first for the update to
  // work them out again.
  doc.Flags().Set(TDocFlag::SectionRangesStale);
  doc.UpdateSectionRanges();
  doc.Sections().back()->pageSettings.pageWidth = 16000;
  return doc.Sections().back();
}

TEST_F(TableRangeCommandsTest, DeletingTheLastSectionHandsItsFormattingToThePreviousOne) {
  TSection* last = AddTwoSections(doc());
  // With no section highlighted there is nothing to delete. Once the last one is highlighted,
  // deleting works but merging does not, as no section follows it.
  EXPECT_EQ(Enabled(kCommandDeleteSection), "62");
  rangeHooks.highlighted = last;
  EXPECT_EQ(Enabled(kCommandMergeWithNextSection), "64");
  ASSERT_EQ(Enabled(kCommandDeleteSection), "on");
  ExecuteCommand(kCommandDeleteSection);
  // The section ranges are brought up to date after the deletion, and again after the undo, before
  // the sections are examined.
  doc().UpdateSectionRanges();
  ASSERT_EQ(doc().Sections().size(), 1u);
  // The first section had 11000, so 16000 shows that the remaining one took over the deleted
  // section's settings.
  EXPECT_EQ(doc().Sections().front()->pageSettings.pageWidth, 16000);
  // The break at the end of "s" has become an ordinary paragraph mark, and the last paragraph
  // stays behind empty. Undo brings back the break, shown as <3>.
  EXPECT_EQ(ParTexts(doc()), "s$ $");
  EXPECT_EQ(UndoName(doc().History().At(doc().History().Cursor()).nameIndex), "delete text");
  doc().History().Undo();
  doc().UpdateSectionRanges();
  EXPECT_EQ(doc().Sections().size(), 2u);
  EXPECT_EQ(ParTexts(doc()), "s<3> text$");
}

TEST_F(TableRangeCommandsTest, SectionBreakKindsNeedABreakAtTheCaret) {
  AddTwoSections(doc());
  // Paragraph 1 ends with an ordinary mark, so there is no break to change; the caret in paragraph
  // 0 finds the one that ends it.
  doc().caret = PosAt(1, 0);
  EXPECT_EQ(Enabled(kCommandBreakContinuous), "86");
  doc().caret = PosAt(0, 0);
  // The break kinds have consecutive ids counted from the continuous one. Choosing the kind at +2
  // must move the check there from +1.
  ASSERT_EQ(Enabled(kCommandBreakContinuous + 2), "on");
  EXPECT_EQ(CommandManager().GetCheckState(kCommandBreakContinuous + 1), 1) << "a new section begins a new page";
  ExecuteCommand(kCommandBreakContinuous + 2);
  EXPECT_EQ(CommandManager().GetCheckState(kCommandBreakContinuous + 2), 1);
  EXPECT_EQ(CommandManager().GetCheckState(kCommandBreakContinuous + 1), 0);
  EXPECT_EQ(UndoName(doc().History().At(doc().History().Cursor()).nameIndex), "change section break");
}

TEST_F(TableRangeCommandsTest, TheFormatBrushAppliesAndCollapsesTheSelectionUnlessItIsKept) {
  // The brush is shared by the whole program, so its contents are put aside and given back at the
  // end.
  const TFormatBrush saved = FormatBrush();
  FormatBrush() = TFormatBrush();
  FormatBrush().chars[cpBold] = 1;
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    // The text is built afresh for each pass, since the first one has already made part of it
    // bold.
    FillParagraphs(doc(), {{TContentBuilder().Text(u"abcd").Mark()}});
    Select({RangeOf(0, 1, 0, 3)});
    if (keep) ProgramStateFlags |= kStateKeepSelectionAfterBrush;
    ExecuteCommand(kCommandApplyFormatBrush);
    // The flag is cleared straight after the command, so it cannot influence the next pass or
    // another test.
    ProgramStateFlags &= ~kStateKeepSelectionAfterBrush;
    TCharProps props{};
    // Offset 2 lies inside the selected range from 1 to 3, so its properties show whether the
    // brush was applied there.
    CharPropsAt(doc().Par(0), 2, props);
    EXPECT_EQ(props[cpBold], 1);
    EXPECT_EQ(doc().Selection().IsEmpty(), !keep);
  }
  FormatBrush() = saved;
}

// ---- Formatting comparison.

TEST_F(TableRangeCommandsTest, CompareFormattingCyclesThroughItsStates) {
  FillParagraphs(doc(), {{TContentBuilder().Text(u"abcdef").Mark()}});
  struct TStep {
    std::vector<TTextRange> selection;
    TComparisonState state;
    size_t kept;
  };
  // The steps run without a reset, so their order matters. The first range is taken, a different
  // single range then ends the comparison with nothing kept, and two ranges chosen from that state
  // do not start a new one.
  const TStep steps[] = {
      {{RangeOf(0, 0, 0, 2)}, TComparisonState::FirstTaken, 1},
      {{RangeOf(0, 3, 0, 4)}, TComparisonState::NoValidComparison, 0},
      {{RangeOf(0, 0, 0, 1), RangeOf(0, 3, 0, 4)}, TComparisonState::NoValidComparison, 0},
  };
  for (const TStep& step : steps) {
    Select(step.selection);
    ExecuteCommand(kCommandCompareFormatting);
    EXPECT_EQ(doc().formattingComparison.state, step.state);
    EXPECT_EQ(doc().formattingComparison.ranges.size(), step.kept);
  }
  // From no comparison: two ranges are both taken; three give no valid comparison.
  doc().formattingComparison = {};
  Select({RangeOf(0, 0, 0, 1), RangeOf(0, 3, 0, 4)});
  ExecuteCommand(kCommandCompareFormatting);
  EXPECT_EQ(doc().formattingComparison.state, TComparisonState::BothTaken);
  Select({RangeOf(0, 0, 0, 1), RangeOf(0, 2, 0, 3), RangeOf(0, 4, 0, 5)});
  ExecuteCommand(kCommandCompareFormatting);
  EXPECT_EQ(doc().formattingComparison.state, TComparisonState::NoValidComparison);
}

// ---- Similar formatting.

TEST_F(TableRangeCommandsTest, FindSimilarFormattingSelectsTextFormattedLikeTheSelection) {
  // "a[bc]d" with bc bold, left; "[ef]" bold, centred; "gh" centred; "[i]" bold, right.
  const auto bold = [](std::u16string_view text) {
    TContentBuilder content;
    // Bold is switched on before the text and off after it, so the paragraph mark that follows is
    // not bold. The switches take up no offsets: in "a[bc]d" the letters "bc" are still 1 to 3.
    content.Token(cpBold, 1).Text(text).Token(cpBold, 0);
    return content;
  };
  struct TCase {
    const char* what;
    std::vector<TTextRange> selection;
    int32_t id;
    std::string selected;  // "paragraph:start-end" per range afterwards
  };
  // The paragraph mark counts as a character. For "ef" the font search therefore ends at 2, before
  // the plain mark, while the paragraph search reaches 3. In the last case the weight differs
  // within the selection and is ignored, so all four paragraphs match completely.
  const TCase cases[] = {
      {"bold text finds all bold text", {RangeOf(0, 1, 0, 3)}, kCommandFindSimilarFont, "0:1-3 1:0-2 3:0-1"},
      {"a caret in centred text finds the centred paragraphs", {RangeOf(2, 1, 2, 1)}, kCommandFindSimilarParagraph,
       "1:0-3 2:0-3"},
      {"bold centred text finds only bold text in centred paragraphs", {RangeOf(1, 0, 1, 2)},
       kCommandFindSimilarFormatting, "1:0-2"},
      {"mixed bold and plain text matches any weight", {RangeOf(0, 0, 0, 2)}, kCommandFindSimilarFont,
       "0:0-5 1:0-3 2:0-3 3:0-2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    FillParagraphs(doc(), {{TContentBuilder().Text(u"a").Token(cpBold, 1).Text(u"bc").Token(cpBold, 0).Text(u"d").Mark()},
                           {bold(u"ef").Mark()},
                           {TContentBuilder().Text(u"gh").Mark()},
                           {bold(u"i").Mark()}});
    // Paragraphs 1 and 2 are centred and paragraph 3 is right aligned; paragraph 0 keeps its
    // default.
    for (const auto& [par, align] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 2}})
      SetParProp(doc().Par(par).Format(), ppAlignment, align);
    Select(c.selection);
    EXPECT_EQ(Enabled(c.id), "on");
    const std::string before = ParTexts(doc());
    ExecuteCommand(c.id);
    std::string selected;
    for (int32_t k = 0; k < doc().Selection().GetCount(); ++k) {
      const TTextRange& r = doc().Selection().GetRange(k);
      if (!selected.empty()) selected += " ";
      // The end paragraph is written only when a range crosses into another one, so a range within
      // one paragraph stays as short as "0:1-3".
      selected += std::to_string(r.start.paragraph) + ":" + std::to_string(r.start.character) + "-" +
                  (r.end.paragraph == r.start.paragraph ? "" : std::to_string(r.end.paragraph) + ":") +
                  std::to_string(r.end.character);
    }
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(ParTexts(doc()), before) << "the text stays as it was";
  }
}

TEST_F(TableRangeCommandsTest, FindSimilarFormattingNeedsTextSelected) {
  TTableBuilder(doc()).Grid("a|b").Text(u"z");
  // A caret on the row-end mark.
  Select({RangeOf(2, 0, 2, 0)});
  // Enabled returns the code as a number in text form, so the expected reason is converted the
  // same way.
  EXPECT_EQ(Enabled(kCommandFindSimilarFont), std::to_string(static_cast<int>(TWhyDisabled::OnlyRowEnds)));
  TShape picture;
  // The selection holds a plain pointer to this local picture, so it must be taken out again
  // before the test ends.
  doc().selectedShapes.push_back(&picture);
  Select({RangeOf(0, 0, 0, 1)});
  EXPECT_NE(Enabled(kCommandFindSimilarParagraph), "on");
  doc().selectedShapes.clear();
  // The text selection is unchanged, so the selected picture alone had disabled the command.
  EXPECT_EQ(Enabled(kCommandFindSimilarParagraph), "on");
}

}  // namespace
