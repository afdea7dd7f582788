// The paragraph, style and list commands: enabled states and their reasons, checked states, the
// operation each id performs with its arguments and undo name, the Format Brush's captured
// paragraph format, the list toggles, new and resumed lists, the question of direct list
// formatting on a style-controlled list, and selecting a list or a level inside a table cell.

#include "commands/ParagraphCommands.h"

#include <gtest/gtest.h>

#include <utility>

#include <functional>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "commands/DisabledReasons.h"
#include "commands/EditCommandHooks.h"
#include "commands/ListCommands.h"
#include "commands/MouseModes.h"
#include "commands/ParagraphDialogHooks.h"
#include "commands/StyleCommands.h"
#include "document/model/AutoList.h"
#include "document/model/ListQueries.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Shape.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/StyleListFormat.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "document/model/DocGraphic.h"
#include "formats/WriterFrame.h"
#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include "platform/PngCodec.h"
#include "platform/UserPrompt.h"
#include "proofing/SymbolChooser.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/KeptClipboard.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"

namespace {

// Writes down each operation as "kind: arguments" while the installed method still runs.
class TOperationLog {
 public:
  // Wraps the kinds listed here for the log's lifetime; an operation of another kind runs without
  // an entry. Create it after the test's own setup, so that the entries come from the command
  // alone.
  TOperationLog() {
    for (const TOperationKind kind :
         {TOperationKind::FormatParagraphs, TOperationKind::StepParagraphs, TOperationKind::ResetToStyleFormat,
          TOperationKind::UpdateStyle, TOperationKind::ApplyList, TOperationKind::RemoveListFromSelection,
          TOperationKind::ConvertListToText, TOperationKind::StepListLevelFontSize, TOperationKind::ChangeListFormat}) {
      // Setting methods returns the ones they replace, so installing empty ones is how the
      // originals are read. The wrapped set goes in a few lines below.
      TOperationMethods original = SetOperationMethods(kind, {});
      TOperationMethods wrapped = original;
      // The closure keeps its own copy of the original method and a pointer to this log. The log
      // must therefore stay where it is until its destructor has taken the closures out again.
      wrapped.method = [this, kind, method = original.method](TDoc& doc, const TOperationArgs& args) {
        entries.push_back(Describe(kind, args));
        return method(doc, args);
      };
      SetOperationMethods(kind, wrapped);
      // Moved only now, after the closure has copied the method out of it.
      m_replaced.emplace_back(kind, std::move(original));
    }
  }
  // Puts the original methods back. A log inside a block therefore ends its recording with the
  // block, and the next one wraps the plain methods rather than an earlier log's.
  ~TOperationLog() {
    for (auto& [kind, methods] : m_replaced) SetOperationMethods(kind, std::move(methods));
  }

  std::vector<std::string> entries;

 private:
  // Writes the kind's number and a colon, then what the arguments set: centring gives " 5=1",
  // attribute 5 set to 1. Arguments of a type not handled here add nothing, so such an entry ends
  // at the colon.
  static std::string Describe(TOperationKind kind, const TOperationArgs& args) {
    std::string text = std::to_string(static_cast<int>(kind)) + ":";
    if (const auto* a = std::get_if<TFormatParagraphsArgs>(&args)) {
      // Unset attributes are left out, so an entry shows exactly what a command asks to change.
      // The list attribute holds a handle that differs from run to run and is written just as
      // "list" below.
      for (int n = 0; n < kParPropCount; ++n)
        if (n != ppList && !IsParPropUnset(*a->format, n))
          text += " " + std::to_string(n) + "=" + std::to_string(GetParProp(*a->format, n));
      if (!IsParPropUnset(*a->format, ppList)) text += " list";
    } else if (const auto* a = std::get_if<TStepParagraphsArgs>(&args)) {
      text += " " + std::to_string(a->action) + " " + std::to_string(a->step);
    } else if (const auto* a = std::get_if<TResetToStyleArgs>(&args)) {
      text += " " + std::to_string(a->characters);
    } else if (const auto* a = std::get_if<TUpdateStyleArgs>(&args)) {
      text += " " + std::to_string(a->style);
    } else if (const auto* a = std::get_if<TStepListFontSizeArgs>(&args)) {
      text += " " + std::to_string(a->direction);
    } else if (std::holds_alternative<TListArgs>(args)) {
      text += " list";
    }
    return text;
  }

  // What the destructor needs to restore: each wrapped kind with the methods found there.
  std::vector<std::pair<TOperationKind, TOperationMethods>> m_replaced;
};

// Answers each dialog with what a test sets, and notes how it was asked.
class TFakeParagraphDialogs final : public TParagraphDialogs {
 public:
  // Installs itself and keeps the dialogs that were there, which the destructor puts back. An
  // instance on the test's stack thus serves the commands until the test ends.
  TFakeParagraphDialogs() { m_previous = SetParagraphDialogs(this); }
  ~TFakeParagraphDialogs() override { SetParagraphDialogs(m_previous); }

  // The answer each dialog gives: true for OK, false for Cancel. On Cancel the values passed in
  // stay untouched.
  bool ok = true;
  std::function<void(TParFormat&)> editParagraph;
  int32_t tabWidth = 0, tabTable = 0;
  int32_t borderSet = 0;
  uint32_t shading = 0;
  // One line per dialog shown, with the values it was opened with.
  std::vector<std::string> asked;

  // The note is taken before the edit, and the edit runs only for OK, as with a user's changes in
  // a cancelled dialog.
  bool ShowParagraphDialog(TParFormat& format, uint8_t options, int helpTopic) override {
    asked.push_back("paragraph " + std::to_string(options) + " " + std::to_string(helpTopic));
    if (ok && editParagraph) editParagraph(format);
    return ok;
  }
  // The incoming width and table are noted before they are overwritten with the answer, so the
  // note shows what the command passed in.
  bool ShowTabsDialog(int32_t& defaultTabWidth, int32_t& table, int32_t selectStop) override {
    asked.push_back("tabs " + std::to_string(defaultTabWidth) + " " + std::to_string(table) + " " +
                    std::to_string(selectStop));
    if (ok) {
      defaultTabWidth = tabWidth;
      table = tabTable;
    }
    return ok;
  }
  // Both values are replaced on OK, even when a test means to change just one, so a test sets both
  // fields beforehand.
  bool ShowBordersDialog(int32_t& borderSetIndex, uint32_t& color, uint8_t options) override {
    asked.push_back("borders " + std::to_string(borderSetIndex) + " " + std::to_string(color) + " " +
                    std::to_string(options));
    if (ok) {
      borderSetIndex = borderSet;
      color = shading;
    }
    return ok;
  }

 private:
  TParagraphDialogs* m_previous;
};

// Runs the real paragraph commands on a shown document, while the other command ranges remain the
// base fixture's recording ones unless a test installs more.
class ParagraphCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallParagraphCommands();
    hooks.active = &doc();
    // The brush, the copied paragraph format and the remembered message answers are global. They
    // are cleared so that no earlier test decides what is enabled, applied or asked in this one.
    FormatBrush() = TFormatBrush();
    ParFormatClipboard().valid = false;
    OptionalMessageAnswers().fill(0);
  }
  void TearDown() override {
    // Puts the fixture's recording range back into the slot that the installed paragraph commands
    // had taken.
    SetCommandRange(TCommandRangeKind::Paragraph, &Range(TCommandRangeKind::Paragraph));
    FormatBrush() = TFormatBrush();
    ParFormatClipboard().valid = false;
    CommandTest::TearDown();
  }

 public:
  // Public because the case tables hold lambdas that call these helpers through a
  // ParagraphCommandsTest reference. A TEST_F body is a derived class and may not reach protected
  // members through a reference to its base.
  TDoc& doc() { return *shown.doc; }
  void NoDocument() { hooks.active = nullptr; }
  // Replaces the paragraphs and clears the undo history, so a later Count() of 0 means that the
  // command recorded nothing. Lists are not removed; tests that count on having none clear them
  // after this call.
  void Fill(std::initializer_list<std::u16string_view> texts) {
    std::vector<TParDescription> pars;
    for (const std::u16string_view text : texts) pars.push_back({TContentBuilder().Text(text).Mark()});
    FillParagraphs(doc(), pars);
    doc().History().ClearUndoHistory();
  }
  // Whole paragraphs first..last, the caret at the end; first == last: the caret in it.
  void Select(int32_t first, int32_t last) {
    // The single-paragraph case leaves no selection at all, just a caret at the start. Commands
    // must then work on the caret's paragraph.
    if (first == last) {
      doc().Selection().Clear();
      doc().caret = PosAt(first, 0);
      return;
    }
    doc().Selection().SetRange(first, 0, last, doc().Par(last).CharCount());
    doc().caret = PosAt(last, doc().Par(last).CharCount());
  }
  int32_t Prop(int32_t par, int n) { return GetParProp(doc().Par(par).Format(), n); }
  // Writes straight into the paragraph's format without an operation, so setting up a case adds
  // neither a log entry nor an undo step.
  void SetProp(int32_t par, int n, int32_t value) { SetParProp(doc().Par(par).Format(), n, value); }

  // A multilevel list with "1." on every level, or bullets on every level.
  TAutoList* AddList(bool bullets) {
    // The document owns the list. The returned pointer is good until AutoLists() is cleared or the
    // list is removed.
    TAutoList* list = doc().AutoLists().emplace_back(CreateAutoList()).get();
    for (int n = 0; n < kListLevelCount; ++n) {
      TListLevel& level = list->levels[static_cast<size_t>(n)];
      level.numberFormat = bullets ? kListFormatBullet : kListFormatDecimal;
      // In a number text the character with code n stands for the number of level n, so level 0 is
      // a zero character and a full stop, shown as "1.". The braces build the string by
      // characters, because the zero would end a plain literal.
      level.numberText = bullets ? std::u16string(u"\u2022") : std::u16string{static_cast<char16_t>(n), u'.'};
      SetParProp(level.parFormat, ppFirstIndent, -360);
      // Each level is 720 further in, with the first line hanging 360 back: level 2 has a left
      // indent of 2160 and starts its label at 1800.
      SetParProp(level.parFormat, ppLeftIndent, 720 * (n + 1));
    }
    return list;
  }
  // Attaches the paragraph by the list's handle and sets its level, again without an operation.
  void InList(int32_t par, const TAutoList* list, int32_t level = 0) {
    SetProp(par, ppList, static_cast<int32_t>(list->Handle()));
    SetProp(par, ppListLevel, level);
    // The attributes were changed behind the document's back, so the numbering has to be marked
    // stale; otherwise a label read later could still show the old numbers.
    doc().Flags().Set(TDocFlag::ListNumbersStale);
  }
  // Gives the label as a reader sees it, such as "1.", without the space or tab that follows it.
  // The narrowing to plain characters suits the numeric labels tested here.
  std::string Label(int32_t par) {
    std::u16string label = GetListLabelText(doc().Par(par));
    while (!label.empty() && label.back() <= u' ') label.pop_back();  // the follower
    return std::string(label.begin(), label.end());
  }
  // The name index of the newest undo entry as text, or an empty string when nothing was recorded.
  // An empty history thus fails a comparison instead of being read out of range.
  std::string LastUndoName() {
    const TUndoHistory& history = doc().History();
    return history.Count() == 0 ? "" : std::to_string(history.At(history.Count() - 1).nameIndex);
  }

  TShownDocument shown;
};

TEST_F(ParagraphCommandsTest, EnabledStatesAndTheirReasons) {
  struct TCase {
    const char* what;
    // Prepares the case on top of the common start, and may override any part of it, including the
    // caret and the active document.
    std::function<void(ParagraphCommandsTest&)> given;
    int32_t id;
    int reason;  // -1 enabled
  };
  const auto none = [](ParagraphCommandsTest&) {};
  // The cases come in pairs around a limit. Promoting works at level 1 but not at 0, demoting
  // stops at level 8, and a new list can start at a numbered list's second item but neither at its
  // first nor in bullets.
  const TCase cases[] = {
      {"an unnamed id meets only the general rules", none, 9999, -1},
      {"alignment on a paragraph", none, kCommandAlignCenter, -1},
      {"no document", [](ParagraphCommandsTest& t) { t.NoDocument(); }, kCommandAlignCenter, 0},
      {"the Paragraph dialog is not there yet", none, kCommandParagraphDialog, 110},
      {"no list highlighted on the Control Board's Lists page", none, 9331, 67},
      {"copy paragraph format needs the brush off",
       [](ParagraphCommandsTest&) { MouseTool().mode = TMouseMode::FormatBrush; }, kCommandCopyParagraphFormat, 21},
      {"the brush's own alignment stays enabled with the brush on",
       [](ParagraphCommandsTest&) { MouseTool().mode = TMouseMode::FormatBrush; }, kCommandAlignLeft, -1},
      {"paste paragraph format needs a copied one", none, kCommandPasteParagraphFormat, 20},
      {"paste paragraph format after a copy",
       [](ParagraphCommandsTest&) { SetParFormatClipboard(DefaultParFormat(), {}); }, kCommandPasteParagraphFormat, -1},
      {"update style over two styles", [](ParagraphCommandsTest& t) { t.SetProp(1, ppStyle, 1); t.Select(0, 1); },
       kCommandUpdateStyle, 108},
      {"update style over one", none, kCommandUpdateStyle, -1},
      {"promote outside lists", none, kCommandPromoteListItem, 38},
      {"promote at level 1",
       [](ParagraphCommandsTest& t) { t.InList(0, t.AddList(false), 1); }, kCommandPromoteListItem, -1},
      {"promote at level 0", [](ParagraphCommandsTest& t) { t.InList(0, t.AddList(false), 0); },
       kCommandPromoteListItem, 38},
      {"demote at level 8", [](ParagraphCommandsTest& t) { t.InList(0, t.AddList(false), 8); },
       kCommandDemoteListItem, 39},
      {"start new list on the first item",
       [](ParagraphCommandsTest& t) { t.InList(0, t.AddList(false)); t.InList(1, t.doc().AutoLists()[0].get()); },
       kCommandStartNewList, 43},
      {"start new list on the second item",
       [](ParagraphCommandsTest& t) {
         t.InList(0, t.AddList(false));
         t.InList(1, t.doc().AutoLists()[0].get());
         // The caret moves to the second item; at the first one there is nothing before it to
         // split from, which the case above refuses with reason 43.
         t.Select(1, 1);
       },
       kCommandStartNewList, -1},
      {"start new list in bullets",
       [](ParagraphCommandsTest& t) {
         t.InList(0, t.AddList(true));
         t.InList(1, t.doc().AutoLists()[0].get());
         t.Select(1, 1);
       },
       kCommandStartNewList, 88},
      {"resume without an earlier list", [](ParagraphCommandsTest& t) { t.InList(0, t.AddList(false)); },
       kCommandResumePreviousList, 44},
      {"convert to manual list outside lists", none, kCommandConvertToManualList, 88},
      {"select list level over two levels",
       [](ParagraphCommandsTest& t) {
         // Two levels selected: the level command cannot tell which one is meant and is refused
         // with reason 33. The list command accepts the same selection in the last case.
         TAutoList* list = t.AddList(false);
         t.InList(0, list, 0);
         t.InList(1, list, 1);
         t.Select(0, 1);
       },
       kCommandSelectListLevel, 33},
      {"select list over two levels",
       [](ParagraphCommandsTest& t) {
         TAutoList* list = t.AddList(false);
         t.InList(0, list, 0);
         t.InList(1, list, 1);
         t.Select(0, 1);
       },
       kCommandSelectList, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from fresh paragraphs, and only then are the old lists dropped, so no
    // paragraph still refers to a list that is gone. The document, mouse tool and copied format
    // are reset too, since cases change them.
    Fill({u"one", u"two", u"three"});
    doc().AutoLists().clear();
    hooks.active = &doc();
    MouseTool() = TMouseTool();
    ParFormatClipboard().valid = false;
    Select(0, 0);
    c.given(*this);
    const bool enabled = CommandManager().IsEnabled(c.id);
    EXPECT_EQ(enabled, c.reason < 0);
    if (c.reason >= 0) {
      // The disabled reason belongs to the latest query, so the command is asked again directly
      // before the reason is read.
      CommandManager().IsEnabled(c.id);
      EXPECT_EQ(CommandManager().GetDisabledReason(), DisabledReasonText(static_cast<uint8_t>(c.reason)));
    }
  }
}

TEST_F(ParagraphCommandsTest, SelectedObjectsAndRowEndsDisableTheRange) {
  // Paragraphs 0 and 1 are the cells, 2 is the row end and 3 the text after the table.
  TTableBuilder(doc()).Grid("a|b", 1000).Text(u"after");
  doc().caret = PosAt(2, 0);  // the row end
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandAlignCenter));
  EXPECT_EQ(CommandManager().GetDisabledReason(), DisabledReasonText(8));
  // Back in ordinary text, so that the selected shape is the sole cause of the next refusal.
  doc().caret = PosAt(3, 0);
  TShape picture;
  doc().selectedShapes.push_back(&picture);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandAlignCenter));
  EXPECT_EQ(CommandManager().GetDisabledReason(), DisabledReasonText(104));
  // Reason 67 instead of 104 shows that this command got past the check for selected objects and
  // failed on its own condition.
  EXPECT_FALSE(CommandManager().IsEnabled(9330)) << "the lists page's own command runs with objects selected";
  EXPECT_EQ(CommandManager().GetDisabledReason(), DisabledReasonText(67)) << "but needs a highlighted list";
  // The shape lives on this function's stack and the selection holds its address, so it is taken
  // out before the shape goes.
  doc().selectedShapes.clear();
}

// Compares the operation sent with what reaches the undo history. The two can differ: taking
// indent away from a paragraph that has none still performs the step but records nothing.
TEST_F(ParagraphCommandsTest, EachIdPerformsItsOperationWithItsArgumentsAndUndoName) {
  struct TCase {
    int32_t id;
    std::vector<std::string> operations;
    int undoName;  // -1: nothing recorded
  };
  const std::string format = std::to_string(static_cast<int>(TOperationKind::FormatParagraphs)) + ":";
  const std::string step = std::to_string(static_cast<int>(TOperationKind::StepParagraphs)) + ":";
  // In these strings 5 is the alignment, 2 the line spacing and 3 its mode. One-and-a-half spacing
  // is 1.5 * 240, so it reads " 2=360 3=1", and double spacing gives 480. For steps, the first
  // number is the action and the second the amount.
  const TCase cases[] = {
      {kCommandAlignCenter, {format + " 5=1"}, unFormatParagraph},
      {kCommandAlignLeft, {}, -1},  // already left
      {kCommandAlignJustify, {format + " 5=3"}, unFormatParagraph},
      {kCommandIncreaseLeftIndent, {step + " 0 360"}, unFormatParagraph},
      {kCommandDecreaseLeftIndent, {step + " 0 -360"}, -1},  // nothing to take away
      {kCommandIncreaseFirstLineOutdent, {step + " 1 360"}, unFormatParagraph},
      {kCommandDecreaseFirstLineOutdent, {step + " 1 -360"}, -1},  // nothing to take away
      {kCommandFirstLineIndent, {format + " 0=720"}, unFormatParagraph},
      {kCommandOneAndHalfSpacing, {format + " 2=360 3=1"}, unFormatParagraph},
      {kCommandDoubleSpacing, {format + " 2=480 3=1"}, unFormatParagraph},
      {kCommandSpaceAfter, {format + " 12=240"}, unFormatParagraph},
      {kCommandSpaceBeforeAndAfter, {format + " 11=240 12=240"}, unFormatParagraph},
      {kCommandIncreaseSpaceBefore, {step + " 3 0"}, unFormatParagraph},
      {kCommandIncreaseSpaceAfter, {step + " 5 0"}, unFormatParagraph},
      {kCommandKeepLinesTogether, {format + " 7=1"}, unFormatParagraph},
      {kCommandPageBreakBefore, {format + " 8=1"}, unFormatParagraph},
      {kCommandNoSpaceSameStyle, {format + " 13=1"}, unFormatParagraph},
      {kCommandResetParagraphFormat, {std::to_string(static_cast<int>(TOperationKind::ResetToStyleFormat)) + ": 0"}, -1},
      {kCommandUpdateStyle, {std::to_string(static_cast<int>(TOperationKind::UpdateStyle)) + ": -1"}, unUpdateStyle},
      {9999, {}, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.id);
    Fill({u"one", u"two"});
    // Explicit values replace whatever the style would give, so each command's change is known
    // beforehand. With alignment 0, Align Left has nothing to do and performs no operation at all.
    SetProp(0, ppLineSpacing, 240);
    SetProp(0, ppLineSpacingMode, 1);
    SetProp(0, ppSpaceBefore, 0);
    SetProp(0, ppSpaceAfter, 0);
    SetProp(0, ppFirstIndent, 0);
    SetProp(0, ppLeftIndent, 0);
    SetProp(0, ppWidowControl, 0);
    SetProp(0, ppAlignment, 0);
    Select(0, 0);
    // Updating a style from a paragraph that matches it would change nothing, so a space after of
    // 120 gives the command something to record.
    if (c.id == kCommandUpdateStyle) SetProp(0, ppSpaceAfter, 120);  // differs from Normal
    TOperationLog log;
    ExecuteCommand(c.id);
    EXPECT_EQ(log.entries, c.operations);
    // Where no name is expected, the history must be empty, not just lack a familiar name.
    if (c.undoName >= 0) EXPECT_EQ(LastUndoName(), std::to_string(c.undoName));
    else EXPECT_EQ(doc().History().Count(), 0);
  }
}

TEST_F(ParagraphCommandsTest, ToggledAttributesAndTheirCheckedStates) {
  struct TCase {
    const char* what;
    int32_t id;
    int attribute;
    // Paragraph 2 stays outside the selection, so only the first two have values here.
    std::vector<int32_t> before;  // paragraphs 0 and 1, both selected
    // 0 is unchecked, 1 checked and 2 mixed, as when the two paragraphs differ.
    uint8_t checkedBefore;
    int32_t after;
  };
  // A toggle clears only when the whole selection already has the value. Space before {240, 240}
  // goes to 0, while {240, 0} and {120, 120} both go to 240. Alignment does not toggle: centring
  // centred text leaves it centred.
  const TCase cases[] = {
      {"keep with next over partly set paragraphs sets all", kCommandKeepWithNext, ppKeepWithNext, {1, 0}, 2, 1},
      {"keep with next set everywhere clears it", kCommandKeepWithNext, ppKeepWithNext, {1, 1}, 1, 0},
      {"widow control off turns on", kCommandWidowControl, ppWidowControl, {0, 0}, 0, 1},
      {"spacing before 240 becomes 0", kCommandSpaceBefore, ppSpaceBefore, {240, 240}, 0, 0},
      {"spacing before 120 becomes 240", kCommandSpaceBefore, ppSpaceBefore, {120, 120}, 0, 240},
      {"mixed spacing before becomes 240", kCommandSpaceBefore, ppSpaceBefore, {240, 0}, 0, 240},
      {"single spacing over mixed spacing", kCommandSingleSpacing, ppLineSpacing, {360, 480}, 2, 240},
      {"centred over mixed alignment", kCommandAlignCenter, ppAlignment, {1, 2}, 2, 1},
      {"centred over centred stays", kCommandAlignCenter, ppAlignment, {1, 1}, 1, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fill({u"one", u"two", u"three"});
    for (int32_t p = 0; p < 2; ++p) {
      SetProp(p, c.attribute, c.before[static_cast<size_t>(p)]);
      // The spacing case starts in mode 0, so it passes only if the command sets the mode along
      // with the 240; the checks after the loop look for mode 1.
      SetProp(p, ppLineSpacingMode, c.attribute == ppLineSpacing ? 0 : 1);
    }
    Select(0, 1);
    // Read before the command runs, since the command itself changes the state.
    EXPECT_EQ(CommandManager().GetCheckState(c.id), c.checkedBefore);
    ExecuteCommand(c.id);
    for (int32_t p = 0; p < 2; ++p) EXPECT_EQ(Prop(p, c.attribute), c.after) << p;
    if (c.attribute == ppLineSpacing) {
      EXPECT_EQ(Prop(0, ppLineSpacingMode), 1);
      EXPECT_EQ(Prop(1, ppLineSpacingMode), 1);
      // Both paragraphs now agree in spacing and mode, so the mixed state has become checked.
      EXPECT_EQ(CommandManager().GetCheckState(c.id), 1);
    }
  }
}

TEST_F(ParagraphCommandsTest, FormatBrushEditsItsCapturedParagraphFormatOnly) {
  Fill({u"one", u"two"});
  SetProp(0, ppAlignment, 1);
  Select(0, 0);
  // Taken before the brush is switched on. The equal dump at the end shows that none of the steps
  // touched the document.
  const std::string before = DumpDocument(doc());
  MouseTool().mode = TMouseMode::FormatBrush;
  // Alignment, line spacing and its mode are captured; everything else is unset, which means the
  // brush leaves it alone.
  TParFormat captured = AllUnsetParFormat();
  SetParProp(captured, ppAlignment, 0);
  SetParProp(captured, ppLineSpacing, 240);
  SetParProp(captured, ppLineSpacingMode, 1);
  SetParFormatClipboard(captured, {});
  // The format is held twice: the copied one gives the checked states and FormatBrush().par is
  // what gets applied. They start equal here, and the loop checks that each command changes both.
  FormatBrush().par = ParFormatClipboard().format;

  // The steps build on one another, so their order matters. A checked value of 2 here means that
  // the brush holds no value for the attribute.
  struct TStep {
    int32_t id;
    int attribute;
    int32_t brushValue;
    uint8_t checked;
  };
  // Left align removes the captured 0 and a second press sets it again. Single spacing removes the
  // captured 240, then double spacing sets 480. Keep with next was never captured, so it runs from
  // unset through 1 and 0 back to unset.
  const TStep steps[] = {
      {kCommandAlignLeft, ppAlignment, kUnsetProp, 2},  // left captured: removed from the brush
      {kCommandAlignLeft, ppAlignment, 0, 1},
      {kCommandSingleSpacing, ppLineSpacing, kUnsetProp, 2},
      {kCommandDoubleSpacing, ppLineSpacing, 480, 1},
      {kCommandKeepWithNext, ppKeepWithNext, 1, 1},  // cycles on, off, unset
      {kCommandKeepWithNext, ppKeepWithNext, 0, 0},
      {kCommandKeepWithNext, ppKeepWithNext, kUnsetProp, 2},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.id);
    ExecuteCommand(s.id);
    EXPECT_EQ(GetParProp(ParFormatClipboard().format, s.attribute), s.brushValue);
    EXPECT_EQ(GetParProp(FormatBrush().par, s.attribute), s.brushValue) << "the brush applies what it shows";
    EXPECT_EQ(CommandManager().GetCheckState(s.id), s.checked);
  }
  // Removing single spacing and choosing double must leave the mode set again, or the 480 would be
  // read in another mode.
  EXPECT_EQ(GetParProp(ParFormatClipboard().format, ppLineSpacingMode), 1);
  EXPECT_EQ(DumpDocument(doc()), before);

  // Without the brush Left align applies left alignment.
  MouseTool().mode = TMouseMode::Normal;
  // The same command that edited the brush now changes the paragraph, from centred (1) to left
  // (0).
  ExecuteCommand(kCommandAlignLeft);
  EXPECT_EQ(Prop(0, ppAlignment), 0);
}

TEST_F(ParagraphCommandsTest, CopiedParagraphFormatPastesOverOtherParagraphs) {
  Fill({u"one", u"two"});
  SetProp(0, ppAlignment, 2);
  SetProp(0, ppSpaceAfter, 360);
  Select(0, 0);
  // Alignment and space after are checked in the target, so the copy has to carry more than one
  // attribute.
  ExecuteCommand(kCommandCopyParagraphFormat);
  EXPECT_TRUE(ParFormatClipboard().valid);
  Select(1, 1);
  ExecuteCommand(kCommandPasteParagraphFormat);
  EXPECT_EQ(Prop(1, ppAlignment), 2);
  EXPECT_EQ(Prop(1, ppSpaceAfter), 360);
  // A paste is recorded like any other paragraph formatting, under the same undo name.
  EXPECT_EQ(LastUndoName(), std::to_string(unFormatParagraph));
}

TEST_F(ParagraphCommandsTest, BulletsToggleOnBulletsAndReplaceNumbering) {
  struct TCase {
    const char* what;
    bool bullets;                 // the paragraph's list; none when -
    bool inList;
    int32_t id;
    std::string operation;        // the kind performed
    bool bulletedAfter;
  };
  // Applying logs the kind followed by " list", while removing carries no list and ends at the
  // colon.
  const std::string apply = std::to_string(static_cast<int>(TOperationKind::ApplyList)) + ": list";
  const std::string remove = std::to_string(static_cast<int>(TOperationKind::RemoveListFromSelection)) + ":";
  // A command takes away a list of its own kind and replaces one of the other: Bullets on
  // numbering applies bullets in a single operation, with no removal before it.
  const TCase cases[] = {
      {"bullets on a plain paragraph", false, false, kCommandBullets, apply, true},
      {"bullets on a bulleted paragraph", true, true, kCommandBullets, remove, false},
      {"bullets on a numbered paragraph", false, true, kCommandBullets, apply, true},
      {"numbering on a numbered paragraph", false, true, kCommandNumbering, remove, false},
  };
  // Has to stay alive through the whole loop, because the commands take their default lists from
  // the gallery.
  const testsupport::TInstalledLoader loader;  // reads the List Gallery
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fill({u"one", u"two"});
    doc().AutoLists().clear();
    if (c.inList) InList(0, AddList(c.bullets));
    Select(0, 0);
    // Bullets is checked only for a bulleted list; a numbered paragraph leaves it unchecked
    // although it is in a list.
    EXPECT_EQ(CommandManager().GetCheckState(kCommandBullets), c.inList && c.bullets ? 1 : 0);
    TOperationLog log;
    ExecuteCommand(c.id);
    EXPECT_EQ(log.entries, std::vector<std::string>{c.operation});
    const TAutoList* list = ListOfPar(doc().Par(0));
    // False covers both outcomes without bullets: no list at all, or a numbered one.
    EXPECT_EQ(list != nullptr && list->IsBulletLevel(0), c.bulletedAfter);
    EXPECT_EQ(LastUndoName(), std::to_string(unLists));
  }
}

TEST_F(ParagraphCommandsTest, AListPickedInAGalleryDropDownAppliesWithoutToggling) {
  const testsupport::TInstalledLoader loader;  // reads the List Gallery
  Fill({u"one", u"two"});
  doc().AutoLists().clear();
  Select(0, 0);
  // The choice is global. The old one is kept so that it can be put back at the end, and index 2
  // names the third list.
  const TGalleryListChoice previous = std::exchange(GalleryListChoice(), {true, 2});
  // The second run finds the paragraph already numbered. Without a gallery choice, Numbering would
  // take the list away at that point.
  for (int run = 0; run < 2; ++run) {
    ExecuteCommand(kCommandNumbering);
    const TAutoList* list = ListOfPar(doc().Par(0));
    ASSERT_NE(list, nullptr) << "run " << run << " applies again rather than taking the list away";
    EXPECT_EQ(list->levels[0].numberFormat, kListFormatUpperRoman) << "the third numbered gallery list";
  }
  // Index -1 is the gallery's item for no list, so the same command now removes it.
  GalleryListChoice() = {true, -1};
  ExecuteCommand(kCommandNumbering);
  EXPECT_EQ(ListOfPar(doc().Par(0)), nullptr) << "the no-list item";
  GalleryListChoice() = previous;
}

TEST_F(ParagraphCommandsTest, OpenStyleBoxDropsDownTheBandsStyleBox) {
  // Notes the ids the command asks the toolbar to activate, in place of a real band.
  class TBandHooks final : public TEditCommandHooks {
   public:
    void ActivateToolbarCommand(int32_t id) override { activated.push_back(id); }
    std::vector<int32_t> activated;
  } band;
  TEditCommandHooks* previous = SetEditCommandHooks(&band);
  Fill({u"one"});
  ExecuteCommand(kCommandOpenStyleBox);
  // Restored before the local hooks go out of scope, since the command code holds just a pointer
  // to them.
  SetEditCommandHooks(previous);
  // The command opens nothing by itself; it activates the control that belongs to applying a style
  // by name.
  EXPECT_EQ(band.activated, std::vector<int32_t>{kCommandApplyStyleByName});
}

// Both list kinds are applied in one document, each to its own paragraph, so that the two can be
// compared side by side.
TEST_F(ParagraphCommandsTest, OutlineListTakesTheGallerysOutlineNotItsNumbering) {
  const testsupport::TInstalledLoader loader;  // reads the List Gallery
  Fill({u"one", u"two"});
  Select(0, 0);
  ExecuteCommand(kCommandNumbering);
  Select(1, 1);
  ExecuteCommand(kCommandOutlineList);
  const TAutoList* numbered = ListOfPar(doc().Par(0));
  const TAutoList* outline = ListOfPar(doc().Par(1));
  ASSERT_NE(numbered, nullptr);
  ASSERT_NE(outline, nullptr);
  EXPECT_NE(numbered, outline);
  // The gallery's default outline numbers its second level by letters.
  EXPECT_FALSE(outline->IsSingleLevel());
  // Index 1 is the second level. A single-level numbering list would fail this check and the one
  // before it.
  EXPECT_EQ(outline->levels[1].numberFormat, kListFormatLowerLetter);
  EXPECT_TRUE(numbered->IsSingleLevel());
}

TEST_F(ParagraphCommandsTest, BulletPictureGoesToTheClipboardAsAPicture) {
  Fill({u"one", u"two"});
  TAutoList* bullets = AddList(true);
  TAutoList* numbers = AddList(false);
  InList(0, bullets);
  // The two refusals differ: a bulleted level without a picture gives one reason, and a numbered
  // level gives the other.
  InList(1, numbers);
  // 9532 asks for a picture at the caret's bulleted level.
  Select(0, 0);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandBulletPictureToClipboard));
  EXPECT_EQ(CommandManager().GetDisabledReason(), DisabledReasonText(static_cast<uint8_t>(TWhyDisabled::NoPictureBullet)));
  Select(1, 1);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandBulletPictureToClipboard));
  EXPECT_EQ(CommandManager().GetDisabledReason(), DisabledReasonText(static_cast<uint8_t>(TWhyDisabled::NoBulletedList)));

  platform::TBitmap pixels;
  ASSERT_TRUE(pixels.SetSize(4, 4, platform::TPixelFormat::Bits24));
  // The shape is built with this document as its owner and handed over by release(); the raw
  // pointer stays usable because the document keeps it.
  auto made = std::make_unique<TShape>(&doc());
  TShape* picture = made.get();
  doc().AddShape(made.release());
  picture->Graphic().SetKind(TGraphicKind::Png);
  ASSERT_TRUE(picture->Graphic().SetFile({}, platform::EncodePng(pixels), false));
  picture->Props().naturalWidth = picture->Props().naturalHeight = 60;
  // The list level refers to the picture by handle, so the shape has to be in the document first.
  bullets->levels[0].pictureBullet = picture->Handle();
  Select(0, 0);
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandBulletPictureToClipboard));

  TKeptClipboard clipboard;
  platform::TClipboardSource* previousSource = platform::SetClipboardSource(&clipboard);
  platform::TClipboardTarget* previousTarget = platform::SetClipboardTarget(&clipboard);
  InstallDocumentWriter();
  const std::string before = ParTexts(doc());
  ExecuteCommand(kCommandBulletPictureToClipboard);
  platform::SetClipboardSource(previousSource);
  platform::SetClipboardTarget(previousTarget);
  // \pict is the RTF keyword that opens a picture, so its presence shows that the bullet went out
  // as an image and not as text.
  EXPECT_NE(clipboard.RtfPut().find("\\pict"), std::string::npos) << clipboard.RtfPut();
  EXPECT_EQ(ParTexts(doc()), before) << "the document keeps its text";
  // Copying the bullet must not leave an undo step behind.
  EXPECT_EQ(doc().History().Count(), 0);
}

TEST_F(ParagraphCommandsTest, ChoosingABulletSymbolChangesTheWholeLevelOrMakesANewListOfTheSelection) {
  Fill({u"one", u"two", u"three"});
  TAutoList* bullets = AddList(true);
  TAutoList* numbers = AddList(false);
  for (int32_t p : {0, 1}) InList(p, bullets);
  InList(2, numbers);
  std::vector<int32_t> preselected;
  // Plays the user's choice: notes which character is offered as the current one, sets the font
  // and returns the code of the new bullet.
  SetSymbolChooser([&](std::u16string& font, int32_t code, const std::vector<int32_t>*, bool) {
    preselected.push_back(code);
    font = u"Symbol";
    return 0xB7;
  });
  Select(2, 2);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandChooseBulletSymbol)) << "a numbered level";
  EXPECT_EQ(CommandManager().GetDisabledReason(), DisabledReasonText(static_cast<uint8_t>(TWhyDisabled::NoBulletedList)));

  // Every paragraph of the level selected: the list itself changes.
  Select(0, 1);
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandChooseBulletSymbol));
  {
    // The block limits the log to one command; at its end the original methods are back before the
    // next log wraps them.
    TOperationLog log;
    ExecuteCommand(kCommandChooseBulletSymbol);
    EXPECT_EQ(log.entries, std::vector<std::string>{std::to_string(static_cast<int>(TOperationKind::ChangeListFormat)) + ":"});
  }
  // The same list object has the new bullet, so both of its paragraphs show it without being
  // touched themselves.
  EXPECT_EQ(bullets->levels[0].numberText, u"\u00B7");
  EXPECT_EQ(ListOfPar(doc().Par(1)), bullets);

  // One of the two: the selection becomes a new list with the new bullet; the other keeps its own.
  Select(1, 1);
  {
    TOperationLog log;
    ExecuteCommand(kCommandChooseBulletSymbol);
    // With just part of the level selected, changing the list would also alter the paragraph left
    // out, so a list is applied to the selection instead.
    EXPECT_EQ(log.entries, std::vector<std::string>{std::to_string(static_cast<int>(TOperationKind::ApplyList)) + ": list"});
  }
  EXPECT_EQ(ListOfPar(doc().Par(0)), bullets);
  // A list other than the old one is asserted first, because the next line reads its first level.
  ASSERT_NE(ListOfPar(doc().Par(1)), bullets);
  EXPECT_EQ(ListOfPar(doc().Par(1))->levels[0].numberText, u"\u00B7");

  // Cancel changes nothing.
  SetSymbolChooser([&](std::u16string&, int32_t, const std::vector<int32_t>*, bool) { return 0; });
  const size_t lists = doc().AutoLists().size();
  {
    TOperationLog log;
    ExecuteCommand(kCommandChooseBulletSymbol);
    EXPECT_TRUE(log.entries.empty());
  }
  // A cancelled choice must not leave an unused new list in the document either.
  EXPECT_EQ(doc().AutoLists().size(), lists);
  SetSymbolChooser({});
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandChooseBulletSymbol)) << "no chooser installed";
  // 0x2022 is the bullet AddList sets. By the second choice the level already holds 0xB7 from the
  // first. The cancelling chooser notes nothing, so there are two entries.
  EXPECT_EQ(preselected, (std::vector<int32_t>{0x2022, 0xB7})) << "the present bullet is preselected";
}

TEST_F(ParagraphCommandsTest, PromoteAndDemoteStepTheListLevel) {
  Fill({u"a", u"b"});
  TAutoList* list = AddList(false);
  InList(0, list, 1);
  Select(0, 0);
  // Promote and demote are step actions 6 and 7 with no amount, written " 6 0" and " 7 0".
  const std::string step = std::to_string(static_cast<int>(TOperationKind::StepParagraphs)) + ":";
  struct TCase {
    int32_t id;
    std::string operation;
    int32_t levelAfter;
  };
  // The cases share one paragraph and run in order: level 1 goes to 0, back to 1, then to 2.
  // Command 9343 performs the same step as demoting.
  const TCase cases[] = {
      {kCommandPromoteListItem, step + " 6 0", 0},
      {kCommandDemoteListItem, step + " 7 0", 1},
      {9343, step + " 7 0", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.id);
    TOperationLog log;
    ExecuteCommand(c.id);
    EXPECT_EQ(log.entries, std::vector<std::string>{c.operation});
    EXPECT_EQ(Prop(0, ppListLevel), c.levelAfter);
    EXPECT_EQ(LastUndoName(), std::to_string(unLists));
  }
}

TEST_F(ParagraphCommandsTest, StartNewListRenumbersFromTheCaretAndResumeJoinsTheEarlierList) {
  Fill({u"a", u"b", u"c", u"d", u"plain", u"e", u"f"});
  TAutoList* first = AddList(false);
  // The first four paragraphs form one list numbered 1 to 4; "plain" at 4 stays outside any list.
  for (int32_t p : {0, 1, 2, 3}) InList(p, first);
  Select(2, 2);
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandStartNewList));
  ExecuteCommand(kCommandStartNewList);
  // The paragraph before the caret keeps its number, while the caret's paragraph and the one after
  // it move to a new list and count from 1 again.
  EXPECT_EQ(Label(1), "2.");
  EXPECT_EQ(Label(2), "1.");
  EXPECT_EQ(Label(3), "2.");
  EXPECT_EQ(ListOfPar(doc().Par(2)), ListOfPar(doc().Par(3)));
  EXPECT_NE(ListOfPar(doc().Par(2)), first);

  // A third list of the same format after a plain paragraph joins the first list again.
  TAutoList* third = AddList(false);
  InList(5, third);
  InList(6, third);
  // The caret is in the second item, yet resuming must take the whole list along, including
  // paragraph 5 before it.
  Select(6, 6);
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandResumePreviousList));
  ExecuteCommand(kCommandResumePreviousList);
  // Two earlier lists have this format: the first, at paragraphs 0 and 1, and the split one, at 2
  // and 3. The nearer one wins, so numbering goes on after its "2." with "3." and "4.".
  EXPECT_EQ(ListOfPar(doc().Par(5)), ListOfPar(doc().Par(2))) << "the nearest earlier list of the format";
  EXPECT_EQ(ListOfPar(doc().Par(6)), ListOfPar(doc().Par(2)));
  EXPECT_EQ(Label(5), "3.");
  EXPECT_EQ(Label(6), "4.");
  EXPECT_EQ(LastUndoName(), std::to_string(unFormatParagraph));
}

TEST_F(ParagraphCommandsTest, DirectListCommandOnAStyleControlledListAsksAndChangesNothingOnNo) {
  Fill({u"a", u"b"});
  TAutoList* list = AddList(true);
  auto style = std::make_unique<TStyle>(doc().Styles());
  style->Name = style->DisplayName = u"Bulleted";
  style->BaseIndex = 0;
  // The style carries the list itself, which is what makes the list style-controlled; the
  // paragraph in it alone would not raise the question.
  SetParProp(style->ParFormat, ppList, static_cast<int32_t>(list->Handle()));
  SetParProp(style->ParFormat, ppListLevel, 0);
  // The index is read from the stored style after adding, because it is needed to attach the
  // paragraph.
  const int32_t styled = GetParProp(doc().Styles().AddStyle(std::move(style)).ParFormat, ppStyle);
  SetProp(0, ppStyle, styled);
  InList(0, list);
  Select(0, 0);
  const std::string before = DumpDocument(doc());
  const TCharProps labelFont = list->levels[0].charProps;

  std::vector<TListFormatRequest*> dialogs;
  // Counts how often the list dialog opens and always cancels it, so that whatever changes would
  // have to come from the command itself.
  const TListFormatDialog previous =
      SetListFormatDialog([&dialogs](TListFormatRequest& request) { dialogs.push_back(&request); return false; });
  platform::TScriptedPrompts prompts;
  // Answers are queued before the command runs, since the question is asked during the call.
  prompts.PushChoice("No");
  ExecuteCommand(kCommandDecreaseBulletSize);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  const std::string& question = prompts.Asked()[0].text;
  // The message has to name the command as the user knows it and the style that controls the list.
  EXPECT_NE(question.find("The \"Decrease bullet size\" command formats lists directly."), std::string::npos);
  EXPECT_NE(question.find("select the associated \"Bulleted\" style"), std::string::npos);
  EXPECT_NE(question.find("characteristics of the \"Bulleted\" style right now?"), std::string::npos);
  // After No, neither the dialog nor a direct change may follow: the document, the label's font
  // and the history are all as before.
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(DumpDocument(doc()), before);
  EXPECT_EQ(list->levels[0].charProps, labelFont);
  EXPECT_EQ(doc().History().Count(), 0);

  prompts.PushChoice("Yes");
  ExecuteCommand(kCommandRemoveBullets);
  // Yes leads to the list dialog even for Remove Bullets. It is cancelled here, so the paragraph
  // keeps its list.
  EXPECT_EQ(dialogs.size(), 1u) << "Yes edits the style's list format";
  EXPECT_EQ(ListOfPar(doc().Par(0)), list);
  SetListFormatDialog(previous);
}

TEST_F(ParagraphCommandsTest, ListDialogShowsTheIndentsInUseAndAppliesOnlyOnOk) {
  struct TCase {
    const char* what;
    std::function<bool(TListFormatRequest&)> answer;
    std::vector<std::string> operations;
    std::string firstLabel;
  };
  // Stands for an edit in the dialog: the first level starts at 5, which is easy to see in the
  // label.
  const auto restart = [](TListFormatRequest& r) { r.list->levels[0].startNumber = 5; };
  // The cancelled case makes the same edit as the last one, and its label still reads "1.", so the
  // dialog must work on a list apart from the document's. Removing the list affects only the
  // caret's paragraph 1, which is why paragraph 0 keeps "1.".
  const TCase cases[] = {
      {"cancelled", [&](TListFormatRequest& r) { restart(r); return false; }, {}, "1."},
      {"no list", [](TListFormatRequest& r) { r.list = nullptr; return true; },
       {std::to_string(static_cast<int>(TOperationKind::RemoveListFromSelection)) + ":"}, "1."},
      {"the whole list changed", [&](TListFormatRequest& r) { restart(r); r.wholeList = true; return true; },
       {std::to_string(static_cast<int>(TOperationKind::ChangeListFormat)) + ":"}, "5."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fill({u"a", u"b", u"c"});
    doc().AutoLists().clear();
    TAutoList* list = AddList(false);
    for (int32_t p : {0, 1}) {
      InList(p, list);
      // The paragraphs' own indents differ from the list's 720 and -360, so the dialog's values
      // tell which of the two it was given.
      SetProp(p, ppLeftIndent, 1000);
      SetProp(p, ppFirstIndent, -200);
    }
    Select(1, 1);
    std::vector<int32_t> shownIndents;
    const TListFormatDialog previous = SetListFormatDialog([&](TListFormatRequest& request) {
      EXPECT_EQ(request.caption, u"List");
      // The list pointer may be null, as the case that returns no list shows, so it is tested
      // before its levels are read.
      if (request.list) {
        shownIndents = {GetParProp(request.list->levels[0].parFormat, ppLeftIndent),
                        GetParProp(request.list->levels[0].parFormat, ppFirstIndent)};
      }
      return c.answer(request);
    });
    ASSERT_TRUE(CommandManager().IsEnabled(kCommandListDialog));
    const std::string before = DumpDocument(doc());
    TOperationLog log;
    ExecuteCommand(kCommandListDialog);
    SetListFormatDialog(previous);
    EXPECT_EQ(shownIndents, (std::vector<int32_t>{1000, -200})) << "the indents in use";
    EXPECT_EQ(log.entries, c.operations);
    EXPECT_EQ(Label(0), c.firstLabel);
    if (c.operations.empty()) {
      EXPECT_EQ(DumpDocument(doc()), before);
      // The 1000 shown in the dialog must not leak into the list when the user cancels.
      EXPECT_EQ(GetParProp(list->levels[0].parFormat, ppLeftIndent), 720) << "the list keeps its own indents";
    }
  }
  // Each round has put back the dialog found before it, which was none, so the command is disabled
  // again here.
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandListDialog)) << "no dialog installed";
  EXPECT_EQ(CommandManager().GetDisabledReason(), DisabledReasonText(110));
}

// A cell's last paragraph ends in the cell mark. The mark may be selected only when all the cell's
// paragraphs belong to what is being selected.
TEST_F(ParagraphCommandsTest, SelectListOrLevelInACellKeepsTheCellMarkOutWhereTheCellHoldsOthers) {
  struct TCase {
    const char* what;
    int32_t id;
    std::vector<int32_t> levels;  // of the cell's three paragraphs; -1 outside the list
    std::string selected;  // "par.char-par.char" per range
  };
  // Paragraphs: 0 "x" before the table, 1 to 3 the cell, 4 the second cell, 5 row end, 6 after.
  const TCase cases[] = {
      {"level in a cell with another level", kCommandSelectListLevel, {0, 1, 0},
       "0.0-0.2 1.0-1.2 3.0-3.1"},
      {"list in a cell with another level", kCommandSelectList, {0, 1, 0}, "0.0-0.2 1.0-1.2 2.0-2.2 3.0-3.2"},
      {"list in a cell with a plain paragraph", kCommandSelectList, {0, 0, -1}, "0.0-0.2 1.0-1.2 2.0-2.2"},
      {"level in a cell with a plain paragraph", kCommandSelectListLevel, {0, -1, 0},
       "0.0-0.2 1.0-1.2 3.0-3.1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The last argument of CellPar tells whether the paragraph ends its cell, so a, b and c share
    // the first cell and d fills the second.
    TTableBuilder(doc()).Text(u"x").CellPar(u"a", false).CellPar(u"b", false).CellPar(u"c", true).CellPar(u"d", true)
        .RowEnd(MakeRowFormat(2)).Text(u"y");
    doc().AutoLists().clear();
    TAutoList* list = AddList(false);
    InList(0, list, 0);
    // The cell's paragraphs start at document paragraph 1; an entry of -1 leaves the paragraph
    // without a list.
    for (int32_t i = 0; i < 3; ++i)
      if (c.levels[static_cast<size_t>(i)] >= 0) InList(1 + i, list, c.levels[static_cast<size_t>(i)]);
    // The caret starts outside the table, in a paragraph of the same list, so the command has to
    // follow the list into the cell.
    Select(0, 0);
    ExecuteCommand(c.id);
    // Writes the ranges out in order, so a wrong split shows as clearly as a wrong end.
    std::string selected;
    for (int32_t i = 0; i < doc().Selection().GetCount(); ++i) {
      const TTextRange& r = doc().Selection().GetRange(i);
      selected += (i ? " " : "") + std::to_string(r.start.paragraph) + "." + std::to_string(r.start.character) + "-" +
                  std::to_string(r.end.paragraph) + "." + std::to_string(r.end.character);
    }
    EXPECT_EQ(selected, c.selected);
  }
}

}  // namespace

TEST_F(ParagraphCommandsTest, TheParagraphDialogsEditTheSelectionsRecordAndApplyOnOk) {
  // Installing dialogs is what enables these commands; without them the Paragraph dialog is
  // refused with reason 110.
  TFakeParagraphDialogs dialogs;
  Fill({u"one", u"two"});
  SetProp(0, ppAlignment, 0);
  // Automatic shading reaches the borders dialog as 4278190080, the unsigned form of the value
  // stored here.
  SetProp(0, ppShading, static_cast<int32_t>(kColorAuto));
  Select(0, 0);
  EXPECT_TRUE(CommandManager().IsEnabled(kCommandParagraphDialog));
  EXPECT_TRUE(CommandManager().IsEnabled(kCommandTabs));
  EXPECT_TRUE(CommandManager().IsEnabled(kCommandBordersAndShading));

  struct TCase {
    const char* what;
    int32_t id;
    bool ok;
    std::string asked;
    std::vector<std::string> operations;
  };
  const std::string format = std::to_string(static_cast<int>(TOperationKind::FormatParagraphs)) + ":";
  // The operation carries just what the user changed. Alignment gives " 5=2" alone, although the
  // dialog edits a whole paragraph record; borders OK gives the chosen set 3 and shading 255.
  const TCase cases[] = {
      {"paragraph OK applies what changed", kCommandParagraphDialog, true, "paragraph 0 10000", {format + " 5=2"}},
      {"paragraph Cancel applies nothing", kCommandParagraphDialog, false, "paragraph 0 10000", {}},
      {"borders Cancel applies nothing", kCommandBordersAndShading, false, "borders 0 4278190080 0", {}},
      {"borders OK applies set and shading", kCommandBordersAndShading, true, "borders 0 4278190080 0",
       {format + " 22=3 23=255"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.ok = c.ok;
    dialogs.editParagraph = [](TParFormat& record) { SetParProp(record, ppAlignment, 2); };
    dialogs.borderSet = 3;
    dialogs.shading = 255;
    dialogs.asked.clear();
    // An earlier OK has already set alignment 2. Without the reset, the same answer in a later
    // case would be no change at all.
    SetProp(0, ppAlignment, 0);
    TOperationLog log;
    ExecuteCommand(c.id);
    EXPECT_EQ(dialogs.asked, std::vector<std::string>{c.asked});
    EXPECT_EQ(log.entries, c.operations);
  }
}

TEST_F(ParagraphCommandsTest, TabsCommandAppliesTheDialogsWidthAndTable) {
  InstallStyleCommands();
  TFakeParagraphDialogs dialogs;
  Fill({u"one", u"two"});
  TTabTable table;
  table.AddTabStop(1440, TTabAlign::Right, TTabLeader::Dots);
  // Interning returns an index, and the paragraphs store that index rather than the stops
  // themselves.
  const int index = TabManager().InternTable(table);
  SetProp(0, ppTabTable, index);
  SetProp(1, ppTabTable, index);
  Select(0, 0);
  dialogs.tabWidth = 360;
  dialogs.tabTable = 0;
  ExecuteCommand(kCommandTabs);
  // The dialog opens with the document's default width of 720, the paragraph's table and -1 for no
  // stop selected.
  EXPECT_EQ(dialogs.asked, std::vector<std::string>{"tabs 720 " + std::to_string(index) + " -1"});
  // The default width belongs to the document, while the table goes only to the selected
  // paragraph. Paragraph 1 therefore keeps its index.
  EXPECT_EQ(doc().defaultTabWidth, 360);
  EXPECT_EQ(Prop(0, ppTabTable), 0);
  EXPECT_EQ(Prop(1, ppTabTable), index) << "only the selected paragraph";

  dialogs.asked.clear();
  Select(1, 1);
  const int32_t position = 1440;
  // Passes a position instead of a stop number. The command finds the stop at 1440, the first in
  // the table, and opens the dialog with stop 0; the width of 360 comes from the first dialog.
  ExecuteVarCommand(kCommandTabsAt, &position);
  EXPECT_EQ(dialogs.asked, std::vector<std::string>{"tabs 360 " + std::to_string(index) + " 0"}) << "the stop there selected";
  // TearDown restores only the Paragraph slot, so the range for commands with arguments is put
  // back here.
  SetCommandRange(TCommandRangeKind::ParagraphVar, &Range(TCommandRangeKind::ParagraphVar));
}

TEST_F(ParagraphCommandsTest, WithTheBrushOnTheDialogsEditTheBrushsFormat) {
  TFakeParagraphDialogs dialogs;
  Fill({u"one"});
  Select(0, 0);
  const std::string before = DumpDocument(doc());
  MouseTool().mode = TMouseMode::FormatBrush;
  // An entirely unset format, so whatever the brush holds at the end came from the dialogs.
  SetParFormatClipboard(AllUnsetParFormat(), {});
  dialogs.editParagraph = [](TParFormat& record) { SetParProp(record, ppSpaceAfter, 120); };
  ExecuteCommand(kCommandParagraphDialog);
  dialogs.borderSet = 0;
  dialogs.shading = 0xFF;
  ExecuteCommand(kCommandBordersAndShading);
  // With the brush on, the dialogs open with other options and another help topic than in normal
  // mode, and show the brush's unset values instead of the paragraph's 0 and 4278190080.
  EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"paragraph 3 10100", "borders 32768 2147483648 1"}));
  // Both edits must reach the format the brush applies, while the dump below shows that the
  // paragraph under the caret stayed as it was.
  EXPECT_EQ(GetParProp(FormatBrush().par, ppSpaceAfter), 120);
  EXPECT_EQ(GetParProp(FormatBrush().par, ppShading), 255);
  EXPECT_EQ(DumpDocument(doc()), before);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandTabs)) << "tabs need the brush off";
}
