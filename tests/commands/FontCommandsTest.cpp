// The font commands: their enabled rules and reasons, their checked states, the operation each
// performs with its arguments and undo name, the toggles on mixed and exclusive attributes, the
// Format Brush's three states, the dialogs (a cancelled one applies nothing), and Save's enabled rule.

#include "commands/FontCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "commands/DisabledReasons.h"
#include "commands/FileCommands.h"
#include "commands/FontDialogs.h"
#include "commands/MouseModes.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/UndoNames.h"
#include "platform/UserPrompt.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/ShownPages.h"
#include "tests/support/TextDocument.h"

namespace {

// Runs the font commands on small documents with known formatting and checks what the manager
// allows, which operation is performed and what the text holds afterwards. The commands find their
// target in shared state: the active document, its selection and, while the mouse tool is in
// format brush mode, the brush's own format, which attribute commands change instead of the text.
// TOperationRecorder wraps the registered operation methods, logging each call's arguments before
// passing it on. SetUp and TearDown reset the shared state, and tests that loop over documents
// point the active document back before each one is destroyed.
constexpr int32_t kYellow = 0x00FFFF;  // the default current highlight colour
constexpr int32_t kGreen = 0x00FF00;
// Cast to the signed type in which character properties are read back, so that it compares
// directly with their values.
const int32_t kNoColour = static_cast<int32_t>(kColorAuto);

// "ab" bold and single-underlined, "cd" plain, "ef" double-underlined, double-struck, subscript
// and highlighted yellow, "gh" highlighted green.
std::unique_ptr<TTextDoc> FormattedDoc() {
  // A token applies to the text after it, until the same property is set again. The pairs lie at
  // positions 0 to 2, 2 to 4, 4 to 6 and 6 to 8, which are the ranges the tables below select.
  return std::make_unique<TTextDoc>(std::vector<TParDescription>{
      {Text(u"").Token(cpBold, 1).Token(cpUnderline, 1).Text(u"ab").Token(cpBold, 0).Token(cpUnderline, 0)
           .Text(u"cd").Token(cpUnderline, 3).Token(cpDoubleStrike, 1).Token(cpVerticalPosition, 2)
           .Token(cpHighlight, kYellow).Text(u"ef").Token(cpUnderline, 0).Token(cpDoubleStrike, 0)
           .Token(cpVerticalPosition, 0).Token(cpHighlight, kGreen).Text(u"gh").Token(cpHighlight, kNoColour).Mark()}});
}

// Records the operations of the kinds the font commands perform, as text, and runs the real
// methods; the page-count shrink only records, since the test documents have no real pages.
class TOperationRecorder {
 public:
  TOperationRecorder() {
    for (const TOperationKind kind :
         {TOperationKind::FormatCharacters, TOperationKind::StepFontProperty, TOperationKind::ShrinkPageCount,
          TOperationKind::ResetToStyleFormat, TOperationKind::SetDefaultLanguage}) {
      // Setting an empty record returns the registered one; that is how the real methods are
      // obtained, and the kind stays empty only until the recording version goes in.
      TOperationMethods methods = SetOperationMethods(kind, {});
      // Starts as a full copy, so anything else in the record stays as registered and only method
      // is replaced.
      TOperationMethods recording = methods;
      recording.method = [this, kind, real = methods.method](TDoc& doc, const TOperationArgs& args) {
        // Logged before the real method runs, so an operation that fails is recorded as well.
        performed.push_back(Describe(kind, args));
        // For the page-count kind the left side is already true, so the real method is not called
        // and success is reported.
        return kind == TOperationKind::ShrinkPageCount || real(doc, args);
      };
      SetOperationMethods(kind, recording);
      // Kept for the destructor, which puts every wrapped kind back; the wrappers capture this and
      // must not outlive the recorder.
      m_replaced.emplace_back(kind, std::move(methods));
    }
  }
  ~TOperationRecorder() {
    for (auto& [kind, methods] : m_replaced) SetOperationMethods(kind, std::move(methods));
  }
  // A copy would restore the methods a second time, and the wrappers would still log into the
  // first object.
  TOperationRecorder(const TOperationRecorder&) = delete;
  TOperationRecorder& operator=(const TOperationRecorder&) = delete;

  std::vector<std::string> performed;

 private:
  static std::string Describe(TOperationKind kind, const TOperationArgs& args) {
    // The text begins with the number of the operation kind. Turning bold on gives "2 {2=1}
    // options 0": kind 2, property slot 2 set to 1, no options.
    std::string text = std::to_string(static_cast<int>(kind));
    if (const auto* chars = std::get_if<TFormatCharactersArgs>(&args))
      return text + " {" + CharPropsText(*chars->props) + "} options " + std::to_string(chars->options);
    if (const auto* step = std::get_if<TStepFontPropertyArgs>(&args))
      return text + " property " + std::to_string(step->property) + " step " + std::to_string(step->step);
    if (const auto* reset = std::get_if<TResetToStyleArgs>(&args))
      return text + " characters " + std::to_string(reset->characters);
    if (const auto* language = std::get_if<TLanguageArgs>(&args)) return text + " language " + std::to_string(language->language);
    // Operations without arguments of interest are only their number, such as "5" for the
    // page-count shrink.
    return text;
  }
  std::vector<std::pair<TOperationKind, TOperationMethods>> m_replaced;
};

class FontCommandsTest : public CommandTest {
 public:
  void SetUp() override {
    CommandTest::SetUp();
    InstallFontCommands();
    // The file commands are needed too, because the last test checks Save's enabled rule.
    InstallFileCommands();
    FontCommandState() = TFontCommandState();
    FormatBrush() = TFormatBrush();
    hooks.active = &t.doc();
  }
  void TearDown() override {
    // Both ranges go back to the base fixture's own objects, undoing the two installs in SetUp.
    SetCommandRange(TCommandRangeKind::Font, &Range(TCommandRangeKind::Font));
    SetCommandRange(TCommandRangeKind::File, &Range(TCommandRangeKind::File));
    FontCommandState() = TFontCommandState();
    FormatBrush() = TFormatBrush();
    CommandTest::TearDown();
  }
  void Select(int32_t start, int32_t end) { Select(t.doc(), start, end); }
  static void Select(TDoc& doc, int32_t start, int32_t end) {
    // An empty range means a caret: the selection is cleared and the caret is placed, since a
    // range of no length would not be a selection.
    if (start == end) {
      doc.Selection().Clear();
      doc.caret = At(0, start);
    } else {
      doc.Selection().SetRange(0, start, 0, end);
    }
  }
  int32_t PropAt(int prop, int32_t character) { return PropAt(t.doc(), prop, character); }
  static int32_t PropAt(TDoc& doc, int prop, int32_t character) {
    // Position n reports the n-th character, counted from 1: italic applied to 2..4 is read back
    // at 3 and 4.
    TCharProps props{};
    CharAttrsAt(doc, At(0, character), props);
    return props[prop];
  }
  static std::vector<int32_t> PropOfEachCharacter(TDoc& doc, int prop) {
    std::vector<int32_t> values;
    // Fixed to the eight characters of FormattedDoc; the fixture's own shorter document does not
    // fit this.
    for (int32_t i = 1; i <= 8; ++i) values.push_back(PropAt(doc, prop, i));
    return values;
  }
  static std::string LastUndoName(TDoc& doc) {
    const TUndoHistory& history = doc.History();
    // A negative cursor means that nothing can be undone, so no entry may be indexed and an empty
    // name is returned.
    return history.Cursor() < 0 ? std::string() : std::string(UndoName(history.At(history.Cursor()).nameIndex));
  }
  void SetActive(TDoc* doc) { hooks.active = doc; }
  void TurnBrushOn(const TCharProps& format) {
    // Both steps are needed: the mode makes the commands address the brush, and the stored set is
    // what they then change.
    MouseTool().mode = TMouseMode::FormatBrush;
    StoreFormatBrushChars(format);
  }

  // "ab" single-underlined and bold, "cd" plain, "ef" double-underlined.
  TTextDoc t{std::vector<TParDescription>{
      {Text(u"").Token(cpBold, 1).Token(cpUnderline, 1).Text(u"ab").Token(cpBold, 0).Token(cpUnderline, 0)
           .Text(u"cd").Token(cpUnderline, 3).Text(u"ef").Token(cpUnderline, 0).Mark()}}};
};

TEST_F(FontCommandsTest, EnabledStateAndReasonCode) {
  struct TCase {
    const char* situation;
    int32_t command;
    std::function<void(FontCommandsTest&)> arrange;
    std::optional<uint8_t> reason;  // none: enabled
  };
  // One shape serves all the cases; the document holds only a pointer to it, and the reset at the
  // end of each pass removes that.
  TShape picture;
  const auto none = [](FontCommandsTest&) {};
  const auto noDocument = [](FontCommandsTest& test) { test.SetActive(nullptr); };
  const auto objects = [&picture](FontCommandsTest& test) { test.t.doc().selectedShapes.push_back(&picture); };
  const auto brush = [](FontCommandsTest& test) { test.TurnBrushOn(AllUnsetCharProps()); };
  const auto copied = [](FontCommandsTest&) { FontCommandState().fontFormatCopied = true; };
  // Combines both states to show which one wins: pasting is refused because of the brush although
  // a format has been copied.
  const auto copiedUnderBrush = [](FontCommandsTest& test) {
    FontCommandState().fontFormatCopied = true;
    test.TurnBrushOn(AllUnsetCharProps());
  };
  // With the brush on, commands that set an attribute stay available, while copying, stepping and
  // resetting are refused with 21. Clearing the language history is the one command here that runs
  // without a document.
  const TCase cases[] = {
      {"plain text", kCommandBold, none, std::nullopt},
      {"plain text", kCommandSuperscript, none, std::nullopt},
      {"plain text", 12999, none, std::nullopt},  // no action of its own
      {"no document", kCommandItalic, noDocument, 0},
      {"no document", 12999, noDocument, 0},
      {"no document", kCommandClearLanguageHistory, noDocument, std::nullopt},
      {"selected objects", kCommandUnderline, objects, 104},
      {"selected objects", kCommandResetFontFormat, objects, 104},
      {"brush on", kCommandCopyFontFormat, brush, 21},
      {"brush on", kCommandGrowFont, brush, 21},
      {"brush on", kCommandScaleFont, brush, 21},
      {"brush on", kCommandResetFontFormat, brush, 21},
      {"brush on", kCommandOffsetDown, brush, 21},
      {"brush on", kCommandBold, brush, std::nullopt},
      {"brush on", kCommandFontDialog, brush, std::nullopt},
      {"nothing copied", kCommandPasteFontFormat, none, 19},
      {"font format copied", kCommandPasteFontFormat, copied, std::nullopt},
      {"copied, brush on", kCommandPasteFontFormat, copiedUnderBrush, 21},
      {"no Find window", kCommandFindFontDialog, none, 110},
      {"no Find window", kCommandReplaceLanguage, none, 110},
      {"font box not working yet", kCommandOpenFontBox, none, 110},
      {"size box not working yet", kCommandOpenSizeBox, none, 110},
  };
  TCommandManager& manager = CommandManager();
  for (const TCase& c : cases) {
    platform::TScriptedPrompts prompts;  // the dialogs are answerable
    c.arrange(*this);
    EXPECT_EQ(manager.IsEnabled(c.command), !c.reason) << c.situation << ", " << c.command;
    // The reason belongs to the latest IsEnabled call, so it is read before anything else is
    // asked.
    if (c.reason) {
      EXPECT_EQ(manager.GetDisabledReason(), DisabledReasonText(*c.reason)) << c.situation << ", " << c.command;
    }
    // Undoes whatever arrange may have changed, whichever case it was; without this a brush or
    // shape would carry over into the next row.
    hooks.active = &t.doc();
    t.doc().selectedShapes.clear();
    MouseTool() = TMouseTool();
    FontCommandState() = TFontCommandState();
  }
  // Without a prompt handler, and without the Font Format form installed, the dialogs have nothing
  // to show.
  for (const int32_t command : {kCommandFontDialog, kCommandScaleFont, kCommandLanguage, kCommandDefaultLanguage}) {
    // The scripted prompts above ended with their loop pass, so nobody can answer a dialog at this
    // point.
    EXPECT_FALSE(manager.IsEnabled(command)) << command;
    EXPECT_EQ(manager.GetDisabledReason(), DisabledReasonText(110)) << command;
  }
}

TEST_F(FontCommandsTest, ShrinkPageCountNeedsPrintLayoutAndMoreThanOnePage) {
  struct TCase {
    const char* situation;
    int pages;
    TViewMode view;
    bool complete;
    std::optional<uint8_t> reason;
  };
  // The view is tested before the page count, since Draft with one page gives 3 and not 4. A
  // single page counts against the command only once pagination is complete.
  const TCase cases[] = {
      {"two pages", 2, TViewMode::PrintLayout, true, std::nullopt},
      {"one page", 1, TViewMode::PrintLayout, true, 4},
      {"one page, pagination not complete", 1, TViewMode::PrintLayout, false, std::nullopt},
      {"Draft", 2, TViewMode::Draft, true, 3},
      {"Draft, one page", 1, TViewMode::Draft, true, 3},
  };
  for (const TCase& c : cases) {
    TShownPages shown;
    shown.FillPages(c.pages);
    shown.PaginateAll();
    // Guards the table: without the intended number of pages the reasons below would prove
    // nothing.
    ASSERT_EQ(static_cast<int>(shown.doc->Pages().size()), c.pages) << c.situation;
    // Cleared after paginating, so the document has its one page but still counts as unfinished.
    if (!c.complete) shown.doc->Flags().Clear(TDocFlag::AllPagesExist);
    shown.doc->View().SetViewMode(c.view);
    hooks.active = shown.doc.get();
    EXPECT_EQ(CommandManager().IsEnabled(kCommandShrinkPageCount), !c.reason) << c.situation;
    if (c.reason) {
      EXPECT_EQ(CommandManager().GetDisabledReason(), DisabledReasonText(*c.reason)) << c.situation;
    }
    // The shown document is destroyed at the end of this pass, so the active pointer must leave it
    // first.
    hooks.active = &t.doc();
  }
}

TEST_F(FontCommandsTest, CheckedStateOfTheSelectionOrTheBrush) {
  struct TCase {
    int32_t command;
    int32_t start, end;
    uint8_t checked;  // 2 mixed
  };
  // A property with differing values counts as mixed for each command that uses it. Over 2..6 the
  // text is partly plain and partly double underlined, so single underline answers 2 although no
  // character has it. Over 4..6 alone it answers 0.
  const TCase cases[] = {
      {kCommandBold, 0, 2, 1},           {kCommandBold, 0, 4, 2},           {kCommandBold, 2, 4, 0},
      {kCommandDoubleUnderline, 4, 6, 1}, {kCommandUnderline, 4, 6, 0},      {kCommandUnderline, 2, 6, 2},
      {kCommandDoubleStrikeout, 4, 6, 1}, {kCommandStrikeout, 4, 6, 0},      {kCommandSubscript, 4, 6, 1},
      {kCommandSuperscript, 4, 6, 0},     {kCommandSuperscript, 2, 6, 2},    {kCommandSmallCaps, 0, 8, 0},
  };
  const std::unique_ptr<TTextDoc> formatted = FormattedDoc();
  hooks.active = &formatted->doc();
  for (const TCase& c : cases) {
    Select(formatted->doc(), c.start, c.end);
    EXPECT_EQ(CommandManager().GetCheckState(c.command), c.checked) << c.command << " over " << c.start << ".." << c.end;
  }
  // With the brush on, the brush's format answers.
  TCharProps brush = AllUnsetCharProps();
  brush[cpVerticalPosition] = 1;
  TurnBrushOn(brush);
  // The selected "ef" is subscript, so the answers that follow can only come from the brush.
  Select(formatted->doc(), 4, 6);
  EXPECT_EQ(CommandManager().GetCheckState(kCommandSuperscript), 1);
  EXPECT_EQ(CommandManager().GetCheckState(kCommandSubscript), 0);
  // An attribute the brush leaves unset is reported like a mixed selection.
  EXPECT_EQ(CommandManager().GetCheckState(kCommandBold), 2) << "the brush does not carry bold";
}

TEST_F(FontCommandsTest, EachCommandPerformsItsOperation) {
  struct TCase {
    int32_t command;
    int32_t start, end;
    std::vector<std::string> dialogAnswers;  // OK with these values, in order
    std::string operation;                   // kind and arguments; empty: nothing performed
    std::optional<uint8_t> undoName;         // none: not checked
    int prop;                                // the property whose values after the command are checked
    std::vector<int32_t> after;              // at characters 1 to 8; empty: not checked
    int runs = 1;
  };
  // Removing a highlight is written as setting this colour, so the expected texts need it as a
  // number.
  const std::string none = std::to_string(kNoColour);
  // Row one reads: over 0..4 the bold is mixed, so the command sets slot 2 to 1, and characters 1
  // to 4 are bold afterwards. An exclusive partner is written only where it is set: strikeout on
  // "ef" adds 5=0, double strikeout on "ab" does not touch slot 4. A scaling percentage is handed
  // over with 2000 added, so 150 becomes step 2150. The Font dialog row loses its 22=1031, because
  // that dialog does not apply a language.
  const TCase cases[] = {
      // Mixed bold becomes bold, bold becomes plain.
      {kCommandBold, 0, 4, {}, "2 {2=1} options 0", unFontFormat, cpBold, {1, 1, 1, 1, 0, 0, 0, 0}},
      {kCommandBold, 0, 2, {}, "2 {2=0} options 0", unFontFormat, cpBold, {0, 0, 0, 0, 0, 0, 0, 0}},
      {kCommandItalic, 2, 4, {}, "2 {3=1} options 0", unFontFormat, cpItalic, {0, 0, 1, 1, 0, 0, 0, 0}},
      // Strikeout on double-struck text switches the double strikeout off.
      {kCommandStrikeout, 4, 6, {}, "2 {4=1 5=0} options 0", unFontFormat, cpStrike, {0, 0, 0, 0, 1, 1, 0, 0}},
      {kCommandStrikeout, 4, 6, {}, "2 {4=1 5=0} options 0", unFontFormat, cpDoubleStrike, {0, 0, 0, 0, 0, 0, 0, 0}},
      {kCommandDoubleStrikeout, 0, 2, {}, "2 {5=1} options 0", unFontFormat, cpDoubleStrike, {1, 1, 0, 0, 1, 1, 0, 0}},
      // Double underline on double-underlined text removes it; Wave sets 11.
      {kCommandDoubleUnderline, 4, 6, {}, "2 {6=0} options 0", unFontFormat, cpUnderline, {1, 1, 0, 0, 0, 0, 0, 0}},
      {kCommandWaveUnderline, 4, 6, {}, "2 {6=11} options 0", unFontFormat, cpUnderline, {1, 1, 0, 0, 11, 11, 0, 0}},
      {kCommandLastUnderline, 0, 4, {}, "2 {6=27} options 0", unFontFormat, cpUnderline, {27, 27, 27, 27, 3, 3, 0, 0}},
      // Superscript on subscript makes superscript, again normal.
      {kCommandSuperscript, 4, 6, {}, "2 {17=1} options 0", unFontFormat, cpVerticalPosition, {0, 0, 0, 0, 1, 1, 0, 0}},
      {kCommandSuperscript, 4, 6, {}, "2 {17=0} options 0", unFontFormat, cpVerticalPosition, {0, 0, 0, 0, 0, 0, 0, 0}, 2},
      {kCommandSubscript, 4, 6, {}, "2 {17=0} options 0", unFontFormat, cpVerticalPosition, {0, 0, 0, 0, 0, 0, 0, 0}},
      {kCommandSmallCaps, 0, 2, {}, "2 {9=1} options 0", unFontFormat, cpSmallCaps, {1, 1, 0, 0, 0, 0, 0, 0}},
      {kCommandTextShadow, 0, 2, {}, "2 {11=1} options 0", unFontFormat, cpShadow, {1, 1, 0, 0, 0, 0, 0, 0}},
      // Steps are handed to the step operation as they are.
      {kCommandShrinkFont, 0, 2, {}, "3 property 1 step -2", unFontFormat, cpSize, {}},
      {kCommandGrowFont, 0, 2, {}, "3 property 1 step 2", unFontFormat, cpSize, {}},
      {kCommandShrinkFontPredefined, 0, 2, {}, "3 property 1 step -2000", unFontFormat, cpSize, {}},
      {kCommandGrowFontPredefined, 0, 2, {}, "3 property 1 step 2000", unFontFormat, cpSize, {}},
      {kCommandCompressText, 0, 2, {}, "3 property 19 step -2", unFontFormat, cpSpacing, {}},
      {kCommandExpandText, 0, 2, {}, "3 property 19 step 2", unFontFormat, cpSpacing, {}},
      {kCommandOffsetUp, 0, 2, {}, "3 property 20 step 1", unFontFormat, cpVerticalOffset, {}},
      {kCommandOffsetDown, 0, 2, {}, "3 property 20 step -1", unFontFormat, cpVerticalOffset, {}},
      {kCommandResetFontFormat, 0, 2, {}, "7 characters 1", unFontFormat, cpBold, {0, 0, 0, 0, 0, 0, 0, 0}},
      {kCommandShrinkPageCount, 0, 0, {}, "5", std::nullopt, cpBold, {}},  // the stand-in changes nothing
      // The highlight of the current colour goes; another colour is replaced; the selection ends.
      {kCommandApplyHighlight, 4, 6, {}, "2 {16=" + none + "} options 1", unFontFormat, cpHighlight,
       {kNoColour, kNoColour, kNoColour, kNoColour, kNoColour, kNoColour, kGreen, kGreen}},
      {kCommandApplyHighlight, 6, 8, {}, "2 {16=" + std::to_string(kYellow) + "} options 1", unFontFormat, cpHighlight,
       {kNoColour, kNoColour, kNoColour, kNoColour, kYellow, kYellow, kYellow, kYellow}},
      {kCommandApplyFontColor, 0, 2, {}, "2 {15=255} options 0", unFontFormat, cpColor,
       {255, 255, kNoColour, kNoColour, kNoColour, kNoColour, kNoColour, kNoColour}},
      // Dialogs apply what they return on OK.
      {kCommandFontDialog, 2, 4, {"2=1 3=1 22=1031"}, "2 {2=1 3=1} options 0", unFontFormat, cpItalic, {0, 0, 1, 1, 0, 0, 0, 0}},
      {kCommandScaleFont, 0, 2, {"150"}, "3 property 1 step 2150", unFontFormat, cpSize, {}},
      {kCommandScaleFont, 0, 2, {"100"}, "", std::nullopt, cpSize, {}},  // 100 % scales nothing
      {kCommandScaleFont, 0, 2, {"0", "1001", "120"}, "3 property 1 step 2120", unFontFormat, cpSize, {}},
      {kCommandLanguage, 0, 2, {"1031"}, "2 {22=1031} options 0", unChangeLanguage, cpLanguage,
       {1031, 1031, 1033, 1033, 1033, 1033, 1033, 1033}},
      {kCommandDefaultLanguage, 0, 0, {"1036"}, "24 language 1036", unChangeDefaultLanguage, cpBold, {}},
      {kCommandDefaultLanguage, 0, 0, {""}, "24 language 0", unChangeDefaultLanguage, cpBold, {}},
      // No action of their own.
      {kCommandUnderlineColorButton, 0, 2, {}, "", std::nullopt, cpBold, {}},
      {12999, 0, 2, {}, "", std::nullopt, cpBold, {}},
  };
  for (const TCase& c : cases) {
    // A new document for each row, so formatting and undo history do not add up from one command
    // to the next.
    const std::unique_ptr<TTextDoc> formatted = FormattedDoc();
    TDoc& doc = formatted->doc();
    hooks.active = &doc;
    Select(doc, c.start, c.end);
    platform::TScriptedPrompts prompts;
    // Rows with several answers test repeated asking: 0 and 1001 are refused as percentages and
    // the dialog returns until 120 is accepted.
    for (const std::string& value : c.dialogAnswers) prompts.Push({.choice = 0, .optionChecked = false, .value = value});
    TOperationRecorder recorder;
    for (int run = 0; run < c.runs; ++run) {
      // Selected anew for each run, since a command may end the selection, as applying a highlight
      // does.
      Select(doc, c.start, c.end);
      ExecuteCommand(c.command);
    }
    // Only the last operation is compared. For superscript run twice that is the second run, which
    // sets slot 17 back to 0.
    const std::string performed = recorder.performed.empty() ? std::string() : recorder.performed.back();
    EXPECT_EQ(performed, c.operation) << c.command;
    // An answer left over would mean that the dialog stopped asking too early or was not opened.
    EXPECT_EQ(prompts.Remaining(), 0u) << c.command << " asks its dialog until it is answered";
    if (c.undoName) {
      EXPECT_EQ(LastUndoName(doc), UndoName(*c.undoName)) << c.command;
    }
    if (!c.after.empty()) {
      EXPECT_EQ(PropOfEachCharacter(doc, c.prop), c.after) << c.command;
    }
    // The row's document is about to be destroyed, so the active pointer returns to the fixture's
    // own.
    hooks.active = &t.doc();
  }
}

TEST_F(FontCommandsTest, CancelledDialogsApplyNothing) {
  for (const int32_t command : {kCommandFontDialog, kCommandScaleFont, kCommandLanguage, kCommandDefaultLanguage}) {
    const std::unique_ptr<TTextDoc> formatted = FormattedDoc();
    hooks.active = &formatted->doc();
    Select(formatted->doc(), 0, 4);
    const std::string before = DumpDocument(formatted->doc());
    platform::TScriptedPrompts prompts;
    prompts.PushEscape();
    TOperationRecorder recorder;
    ExecuteCommand(command);
    // Cancel ends the command after one prompt; it is not treated as an invalid value that is
    // asked for again.
    EXPECT_EQ(prompts.Asked().size(), 1u) << command;
    EXPECT_TRUE(recorder.performed.empty()) << command;
    EXPECT_EQ(DumpDocument(formatted->doc()), before) << command;
    hooks.active = &t.doc();
  }
  // A Font dialog answer that names no property set, or a slot outside it, applies nothing either.
  Select(0, 4);
  // In turn: a value that is no number, a slot past the last, a negative slot, no equals sign, no
  // slot, and a value too large for 32 bits.
  for (const char* answer : {"2=x", "23=1", "-1=1", "2", "=1", "2=99999999999"}) {
    platform::TScriptedPrompts prompts;
    prompts.Push({.choice = 0, .optionChecked = false, .value = answer});
    TOperationRecorder recorder;
    ExecuteCommand(kCommandFontDialog);
    EXPECT_TRUE(recorder.performed.empty()) << answer;
  }
}

TEST_F(FontCommandsTest, AScalingPercentageBecomesTheNextStartAndAHundredScalesNothing) {
  // The test writes the program-wide font scale, so the options are held for its duration.
  const testsupport::TScopedOptions keep(GeneralOptions());
  GeneralOptions().fontScale = 200;
  Select(t.doc(), 0, 4);
  platform::TScriptedPrompts prompts;
  TOperationRecorder recorder;
  prompts.Push({.choice = 0, .optionChecked = false, .value = "150"});
  ExecuteCommand(kCommandScaleFont);
  prompts.Push({.choice = 0, .optionChecked = false, .value = "100"});
  ExecuteCommand(kCommandScaleFont);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  // The dialog opens with the stored percentage, and the accepted 150 replaces it for the next
  // time.
  EXPECT_EQ(prompts.Asked()[0].value, "200") << "the stored percentage";
  EXPECT_EQ(prompts.Asked()[1].value, "150") << "the last one chosen";
  // The 100 is stored although it scales nothing: the option is updated whether or not an
  // operation follows.
  EXPECT_EQ(GeneralOptions().fontScale, 100);
  ASSERT_EQ(recorder.performed.size(), 1u) << "100 % performs nothing";
  EXPECT_EQ(recorder.performed[0], "3 property 1 step 2150");
}

TEST_F(FontCommandsTest, FontDialogShowsTheCurrentFormatOrTheBrushsWithoutTheLanguage) {
  platform::TScriptedPrompts prompts;
  Select(0, 2);
  // Escape is enough, because only the format offered by the dialog matters here.
  prompts.PushEscape();
  ExecuteCommand(kCommandFontDialog);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Font Format");
  const std::optional<TCharProps> shown = CharPropsFromText(prompts.Asked()[0].value);
  // Stops the test if the prompt's value could not be parsed, since the lines below read through
  // the optional.
  ASSERT_TRUE(shown);
  EXPECT_EQ((*shown)[cpBold], 1);
  EXPECT_EQ((*shown)[cpUnderline], 1);
  // The text does have a language, but the dialog is given this slot unset.
  EXPECT_EQ((*shown)[cpLanguage], kUnsetProp);

  // With the brush on, OK makes the answer the brush's format and leaves the document alone.
  TCharProps brush = AllUnsetCharProps();
  brush[cpItalic] = 1;
  TurnBrushOn(brush);
  const std::string before = DumpDocument(t.doc());
  prompts.Push({.choice = 0, .optionChecked = false, .value = "2=1 9=1"});
  ExecuteCommand(kCommandFontDialog);
  // The prompt lists only what the brush sets, here italic alone; unset slots do not appear.
  EXPECT_EQ(prompts.Asked()[1].value, "3=1");
  EXPECT_EQ(FormatBrush().chars[cpBold], 1);
  EXPECT_EQ(FormatBrush().chars[cpSmallCaps], 1);
  // The answer replaces the brush's format instead of being merged into it: italic was not in "2=1
  // 9=1", so it is gone.
  EXPECT_EQ(FormatBrush().chars[cpItalic], kUnsetProp);
  EXPECT_EQ(DumpDocument(t.doc()), before);
}

TEST_F(FontCommandsTest, TheFontDialogsFormOpensWithTheOptionsOfTheTextOrTheBrush) {
  struct TShown {
    uint8_t options;
    int32_t help;
  };
  std::vector<TShown> shown;
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandFontDialog)) << "no form and nobody to answer";
  // An installed form takes the place of the prompt, so this test needs no scripted answers.
  SetFontDialogRunner([&shown](TCharProps& set, uint8_t options, int32_t help) {
    shown.push_back({options, help});
    set[cpItalic] = 1;
    return true;
  });
  EXPECT_TRUE(CommandManager().IsEnabled(kCommandFontDialog));
  Select(0, 2);
  ExecuteCommand(kCommandFontDialog);
  EXPECT_EQ(PropAt(cpItalic, 0), 1) << "the form's OK applies its set";
  // The same command now has the brush as its target, so the second call must carry other options
  // and another help topic.
  TurnBrushOn(AllUnsetCharProps());
  ExecuteCommand(kCommandFontDialog);
  // Removed before the ASSERT, which could otherwise leave the test with a callback that refers to
  // the local shown.
  SetFontDialogRunner({});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].options, 0);
  EXPECT_EQ(shown[0].help, kFontDialogHelp);
  EXPECT_EQ(shown[1].options, kFontDialogUnsetAllowed) << "the brush's set is a partial format";
  EXPECT_EQ(shown[1].help, kFontDialogBrushHelp);
  EXPECT_EQ(FormatBrush().chars[cpItalic], 1);
}

TEST_F(FontCommandsTest, CopiedFontFormatPastesOntoTheSelection) {
  Select(0, 2);
  ExecuteCommand(kCommandCopyFontFormat);
  EXPECT_TRUE(FontCommandState().fontFormatCopied);
  // Copying also fills the brush's format, so the two features share one stored set and a copy
  // overwrites what the brush held.
  EXPECT_EQ(FormatBrush().chars[cpBold], 1) << "the brush shares the copied format";
  Select(2, 4);
  ExecuteCommand(kCommandPasteFontFormat);
  EXPECT_EQ(PropAt(cpBold, 4), 1);
  EXPECT_EQ(PropAt(cpUnderline, 4), 1);
  // "ef" lies outside the selection and keeps its double underline, value 3; the paste reaches
  // only 2..4.
  EXPECT_EQ(PropAt(cpUnderline, 6), 3);
}

TEST_F(FontCommandsTest, FormatBrushCyclesEachToggleInItsFormatOnly) {
  struct TCase {
    int32_t command;
    int prop;
    std::vector<int32_t> cycle;  // the brush's value after each run, from unset
  };
  // The order is on, off, unset, then on again. The on value is the command's own, 3 for double
  // underline and 1 for superscript, so the cycle is not just a switch between 0 and 1.
  const TCase cases[] = {
      {kCommandItalic, cpItalic, {1, 0, kUnsetProp, 1}},
      {kCommandDoubleUnderline, cpUnderline, {3, 0, kUnsetProp, 3}},
      {kCommandSuperscript, cpVerticalPosition, {1, 0, kUnsetProp, 1}},
      {kCommandAllCaps, cpAllCaps, {1, 0, kUnsetProp}},
  };
  const std::string before = DumpDocument(t.doc());
  for (const TCase& c : cases) {
    // Each row starts from an entirely unset brush; otherwise the first run would continue the
    // cycle of an earlier row.
    TurnBrushOn(AllUnsetCharProps());
    for (size_t run = 0; run < c.cycle.size(); ++run) {
      ExecuteCommand(c.command);
      EXPECT_EQ(FormatBrush().chars[c.prop], c.cycle[run]) << c.command << " run " << run;
    }
  }
  // Switched on, an exclusive attribute switches its partner off in the brush.
  TCharProps smallCaps = AllUnsetCharProps();
  smallCaps[cpSmallCaps] = 1;
  TurnBrushOn(smallCaps);
  ExecuteCommand(kCommandAllCaps);
  EXPECT_EQ(FormatBrush().chars[cpAllCaps], 1);
  // The partner becomes an explicit 0 rather than unset, so the brush will also remove small caps
  // from text it is applied to.
  EXPECT_EQ(FormatBrush().chars[cpSmallCaps], 0);
  EXPECT_EQ(DumpDocument(t.doc()), before);
}

TEST_F(FontCommandsTest, ClearLanguageHistoryEmptiesTheRecentLanguages) {
  LangManager().AddRecentLanguage(1031);
  ASSERT_FALSE(LangManager().Recent().empty());
  // Clearing the history concerns the program and no document, so it must work with none active.
  hooks.active = nullptr;
  ExecuteCommand(kCommandClearLanguageHistory);
  EXPECT_TRUE(LangManager().Recent().empty());
}

TEST_F(FontCommandsTest, FormatBrushCyclesItsBoldThroughOnOffAndUnset) {
  MouseTool().mode = TMouseMode::FormatBrush;
  // Written directly instead of through TurnBrushOn, so only the mouse tool's set is prepared; the
  // command itself has to bring FormatBrush into line.
  MouseTool().brushFormat = AllUnsetCharProps();
  const std::string before = DumpDocument(t.doc());
  const int32_t expected[] = {1, 0, kUnsetProp, 1};
  for (const int32_t value : expected) {
    ExecuteCommand(kCommandBold);
    EXPECT_EQ((*MouseTool().brushFormat)[cpBold], value);
    // The brush's format is held in two places, and each run must leave both with the same value.
    EXPECT_EQ(FormatBrush().chars[cpBold], value) << "the brush applies what it shows";
  }
  EXPECT_EQ(DumpDocument(t.doc()), before);
}

TEST_F(FontCommandsTest, SizeValueFormatsTheSelectionOrTheBrush) {
  Select(0, 4);
  int32_t size = 28;
  ExecuteVarCommand(kCommandFontSize, &size);
  EXPECT_EQ(PropAt(cpSize, 1), 28);
  EXPECT_EQ(PropAt(cpSize, 4), 28);
  // Position 6 is outside the selected 0..4 and must not have taken the new size.
  EXPECT_NE(PropAt(cpSize, 6), 28);

  // No size: outside the brush nothing changes, in the brush the size goes.
  const std::string before = DumpDocument(t.doc());
  // An unset value stands for no size: it changes no text, but further down it takes the size out
  // of the brush.
  size = kUnsetProp;
  ExecuteVarCommand(kCommandFontSize, &size);
  EXPECT_EQ(DumpDocument(t.doc()), before);

  MouseTool().mode = TMouseMode::FormatBrush;
  TCharProps brush = AllUnsetCharProps();
  brush[cpSize] = 24;
  brush[cpBold] = 1;
  StoreFormatBrushChars(brush);
  // Set after the format is stored, so that it is the size command below that has to empty it.
  FormatBrush().styleName = u"Heading 1";
  ExecuteVarCommand(kCommandFontSize, &size);
  EXPECT_EQ((*MouseTool().brushFormat)[cpSize], kUnsetProp);
  EXPECT_EQ(FormatBrush().chars[cpSize], kUnsetProp);
  // Only the size is dropped; the brush's other attributes stay.
  EXPECT_EQ(FormatBrush().chars[cpBold], 1);
  EXPECT_EQ(FormatBrush().styleName, u"") << "an explicit format settles the brush's style";
  EXPECT_EQ(DumpDocument(t.doc()), before);
  FormatBrush() = TFormatBrush();
}

TEST_F(FontCommandsTest, FontNameNotInstalledIsUsedOnlyWhenConfirmed) {
  platform::TScriptedPrompts prompts;
  OptionalMessageAnswers().fill(0);
  Select(0, 4);
  const std::string before = DumpDocument(t.doc());
  const std::u16string missing = u"Face Nobody Installed";
  prompts.PushChoice("No");
  // Declined, so the text must keep its font and the same name must lead to the question again.
  ExecuteVarCommand(kCommandFontName, &missing);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("The \"Face Nobody Installed\" font is unavailable on this system. Use this "
                                         "font anyway?"),
            std::string::npos);
  EXPECT_EQ(DumpDocument(t.doc()), before);

  prompts.PushChoice("Yes");
  ExecuteVarCommand(kCommandFontName, &missing);
  // Looked up by name after the confirmation, because the text stores the face's handle and not
  // its name.
  const TRegFont* face = FontManager().FindFont(missing);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(PropAt(cpFont, 1), static_cast<int32_t>(face->Handle));
  EXPECT_EQ(PropAt(cpFont, 4), static_cast<int32_t>(face->Handle));

  // An empty name where the selection has one font.
  const std::u16string empty;
  const std::string formatted = DumpDocument(t.doc());
  ExecuteVarCommand(kCommandFontName, &empty);
  // Two font questions came before, so this is the third prompt, and it reports the blank value
  // instead of asking about a font.
  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[2].text, "This value cannot be blank.");
  EXPECT_EQ(DumpDocument(t.doc()), formatted);
}

TEST_F(FontCommandsTest, SaveNeedsAModifiedOrNewDocument) {
  TCommandManager& manager = CommandManager();
  t.doc().SetModified(false);
  EXPECT_FALSE(manager.IsEnabled(kCommandSave));
  EXPECT_EQ(manager.GetDisabledReason(), "the active document doesn't require saving");
  // A new document may be saved even though nothing in it has been modified.
  t.doc().saveState.isNew = true;
  EXPECT_TRUE(manager.IsEnabled(kCommandSave));
  // Taken back so that the next check rests on the modified state alone.
  t.doc().saveState.isNew = false;
  t.doc().SetModified(true);
  EXPECT_TRUE(manager.IsEnabled(kCommandSave));
  EXPECT_TRUE(manager.IsEnabled(kCommandSaveAs));
  hooks.active = nullptr;
  EXPECT_FALSE(manager.IsEnabled(kCommandSave));
  EXPECT_EQ(manager.GetDisabledReason(), "there is no active document");
}

}  // namespace
