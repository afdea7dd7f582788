// The Find window's format buttons: which dialog each opens with which options and help topic,
// which box's pattern it edits, what OK keeps and Cancel leaves, and when they are enabled.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "base/LangManager.h"
#include "commands/DisabledReasons.h"
#include "commands/EditCommandHooks.h"
#include "commands/FindFormatCommands.h"
#include "commands/FontCommands.h"
#include "commands/FontDialogs.h"
#include "commands/ParagraphCommands.h"
#include "commands/ParagraphDialogHooks.h"
#include "commands/StyleDialogHooks.h"
#include "document/model/Shape.h"
#include "platform/Utf.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/TextDocument.h"

namespace {

// Runs the Find window's format commands against a fake window that holds one pattern per box and
// fake dialogs that log how they were opened. A command hands the window an edit function; the
// window applies it to a copy of the box's pattern and stores the copy only when the function
// returns true, which is how Cancel leaves a pattern alone. Both fakes register themselves on
// construction and unregister on destruction, so a command's dialog exists only while a
// TStandInDialogs object does. Shown turns a pattern into text for comparison.
constexpr int32_t kGerman = 1031;
constexpr int32_t kCentred = 1;  // alignment

// The window's two patterns, kept the way the window keeps them: only an edit that says so
// changes one.
class TFakeFindWindow final : public TEditCommandHooks {
 public:
  struct TPattern {
    // Everything starts unset, so an untouched pattern reads as empty text in Shown.
    TCharProps chars = AllUnsetCharProps();
    TParFormat par = AllUnsetParFormat();
    std::u16string styleName;
  };

  TFakeFindWindow() : m_previous(SetEditCommandHooks(this)) {}
  ~TFakeFindWindow() override { SetEditCommandHooks(m_previous); }
  // A copy would put the previous hooks back when destroyed, while the original still expected to
  // be installed.
  TFakeFindWindow(const TFakeFindWindow&) = delete;
  TFakeFindWindow& operator=(const TFakeFindWindow&) = delete;

  // The flag lets a test take the window away without destroying this object; other kinds of
  // window are never reported.
  bool HasWindow(TEditWindow window) const override { return exists && window == TEditWindow::FindReplace; }
  void EditFindFormat(TFindBox box, const TFindFormatEdit& edit) override {
    // The edit may change its arguments before it reports a cancel, so it never gets the stored
    // pattern itself.
    TPattern copy = patterns[box];
    if (!edit(copy.chars, copy.par, copy.styleName)) return;
    patterns[box] = copy;
    kept.push_back(box);
  }

  bool exists = true;
  std::map<TFindBox, TPattern> patterns{{TFindBox::Find, {}}, {TFindBox::Replace, {}}};
  // Lists the box of each accepted edit in order; a rejected edit leaves no entry.
  std::vector<TFindBox> kept;

 private:
  TEditCommandHooks* m_previous;
};

// The four dialogs: each notes how it was asked and, on OK, sets one thing.
class TStandInDialogs final : public TParagraphDialogs {
 public:
  // The paragraph dialogs go in as an object and the other three as callbacks that capture this,
  // so the object must stay where it was built.
  TStandInDialogs() : m_previous(SetParagraphDialogs(this)) {
    SetFontDialogRunner([this](TCharProps& set, uint8_t options, int32_t help) {
      asked.push_back("font " + std::to_string(options) + " " + std::to_string(help));
      // Set even when the answer will be Cancel, so a command that kept the set regardless would
      // be caught.
      set[cpBold] = 1;
      return ok;
    });
    SetLanguageChooserRunner([this](int32_t, uint32_t options, const std::string& caption) -> std::optional<int32_t> {
      asked.push_back(caption + " " + std::to_string(options));
      return ok ? std::optional<int32_t>(kGerman) : std::nullopt;
    });
    SetStyleNameDialog([this](const TStyleList& list, std::u16string& name) {
      asked.push_back("style");
      styles = &list;
      if (ok) name = u"Heading 1";
      return ok;
    });
  }
  ~TStandInDialogs() override {
    SetParagraphDialogs(m_previous);
    // The callbacks are emptied rather than restored, so two of these objects must not overlap in
    // time.
    SetFontDialogRunner({});
    SetLanguageChooserRunner({});
    SetStyleNameDialog({});
    // The recent languages are shared by the program; emptying them keeps a language chosen here
    // out of other tests.
    LangManager().ClearRecentLanguages();
  }
  TStandInDialogs(const TStandInDialogs&) = delete;
  TStandInDialogs& operator=(const TStandInDialogs&) = delete;

  bool ShowParagraphDialog(TParFormat& format, uint8_t options, int helpTopic) override {
    asked.push_back("paragraph " + std::to_string(options) + " " + std::to_string(helpTopic));
    // Written before the answer is known, like the bold above, so a cancelled dialog leaves a
    // changed format behind.
    SetParProp(format, ppAlignment, kCentred);
    return ok;
  }
  // The interface demands these two, but none of the buttons tested here opens them.
  bool ShowTabsDialog(int32_t&, int32_t&, int32_t) override { return false; }
  bool ShowBordersDialog(int32_t&, uint32_t&, uint8_t) override { return false; }

  bool ok = true;
  std::vector<std::string> asked;
  const TStyleList* styles = nullptr;

 private:
  TParagraphDialogs* m_previous;
};

class FindFormatCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallFontCommands();
    InstallParagraphCommands();
    hooks.active = &t.doc();
  }
  void TearDown() override {
    SetCommandRange(TCommandRangeKind::Font, &Range(TCommandRangeKind::Font));
    SetCommandRange(TCommandRangeKind::Paragraph, &Range(TCommandRangeKind::Paragraph));
    CommandTest::TearDown();
  }

  TTextDoc t{std::vector<TParDescription>{{Text(u"one two").Mark()}}};
  // Lives for the whole test, unlike the dialogs, which each test creates where it needs them.
  TFakeFindWindow window;
};

// The parts a pattern sets, as text.
std::string Shown(const TFakeFindWindow::TPattern& pattern) {
  std::string text;
  const auto add = [&text](const char* name, int32_t value) {
    // Unset properties are left out and the order is fixed, so bold and German together always
    // read "bold=1 language=1031".
    if (value != kUnsetProp) text += std::string(text.empty() ? "" : " ") + name + "=" + std::to_string(value);
  };
  add("bold", pattern.chars[cpBold]);
  add("language", pattern.chars[cpLanguage]);
  add("alignment", GetParProp(pattern.par, ppAlignment));
  if (!pattern.styleName.empty())
    text += (text.empty() ? "style=" : " style=") + platform::Utf16ToUtf8(pattern.styleName);
  return text;
}

TEST_F(FindFormatCommandsTest, EachButtonEditsItsBoxsPatternThroughItsDialog) {
  struct TCase {
    int32_t command;
    TFindBox box;
    std::string asked;
    std::string kept;
  };
  // Only the font buttons differ between the boxes, with options 9 for Find and 1 for Replace; the
  // other pairs open their dialog identically.
  const TCase cases[] = {
      {kCommandFindFontDialog, TFindBox::Find, "font 9 9000", "bold=1"},
      {kCommandReplaceFontDialog, TFindBox::Replace, "font 1 9000", "bold=1"},
      {kCommandFindParagraphFormat, TFindBox::Find, "paragraph 1 10000", "alignment=1"},
      {kCommandReplaceParagraphFormat, TFindBox::Replace, "paragraph 1 10000", "alignment=1"},
      {kCommandFindStyle, TFindBox::Find, "style", "style=Heading 1"},
      {kCommandReplaceStyle, TFindBox::Replace, "style", "style=Heading 1"},
      {kCommandFindLanguage, TFindBox::Find, "Language 1", "language=1031"},
      {kCommandReplaceLanguage, TFindBox::Replace, "Language 1", "language=1031"},
  };
  const std::string document = DumpDocument(t.doc());
  for (const TCase& c : cases) {
    // Cancel comes first, then OK, each with new dialogs and emptied patterns, so neither result
    // can come from the other.
    for (const bool ok : {false, true}) {
      TStandInDialogs dialogs;
      dialogs.ok = ok;
      window.patterns = {{TFindBox::Find, {}}, {TFindBox::Replace, {}}};
      window.kept.clear();
      ASSERT_TRUE(CommandManager().IsEnabled(c.command)) << c.command;
      ExecuteCommand(c.command);
      EXPECT_EQ(dialogs.asked, std::vector<std::string>{c.asked}) << c.command;
      const TFindBox other = c.box == TFindBox::Find ? TFindBox::Replace : TFindBox::Find;
      EXPECT_EQ(Shown(window.patterns[other]), "") << c.command << " leaves the other box alone";
      // On Cancel the list must be empty: the edit has to return false, not merely leave the
      // pattern's values as they were.
      EXPECT_EQ(window.kept, ok ? std::vector<TFindBox>{c.box} : std::vector<TFindBox>{}) << c.command << ", OK " << ok;
      EXPECT_EQ(Shown(window.patterns[c.box]), ok ? c.kept : "") << c.command << ", OK " << ok;
      if (c.command == kCommandFindStyle) {
        EXPECT_EQ(dialogs.styles, &t.doc().Styles()) << "the document's styles";
      }
    }
  }
  EXPECT_EQ(DumpDocument(t.doc()), document) << "the document is not formatted";
  // The dump shows unchanged content; this shows that no undo step was recorded either.
  EXPECT_FALSE(t.doc().History().CanUndo());
}

TEST_F(FindFormatCommandsTest, FontDialogKeepsThePatternsLanguage) {
  TStandInDialogs dialogs;
  // The order matters: the language has to be in the pattern first, so that the font dialog has
  // something it could lose.
  for (const int32_t command : {kCommandFindLanguage, kCommandFindFontDialog}) ExecuteCommand(command);
  EXPECT_EQ(Shown(window.patterns[TFindBox::Find]), "bold=1 language=1031");
}

TEST_F(FindFormatCommandsTest, EnabledWithTheWindowTheDialogAndADocument) {
  struct TCase {
    const char* situation;
    bool window, dialogs, document;
    std::optional<uint8_t> reason;  // none: enabled
  };
  const TCase cases[] = {
      {"all there", true, true, true, std::nullopt},
      {"no Find window", false, true, true, 110},
      {"no dialog", true, false, true, 110},
      {"no document", true, true, false, 0},
  };
  const int32_t commands[] = {kCommandFindFontDialog,         kCommandReplaceFontDialog, kCommandFindParagraphFormat,
                              kCommandReplaceParagraphFormat, kCommandFindStyle,         kCommandReplaceStyle,
                              kCommandFindLanguage,           kCommandReplaceLanguage};
  for (const TCase& c : cases) {
    // Optional, so that a case can do without any dialogs; when present they unregister at the end
    // of the pass, before the next case begins.
    std::optional<TStandInDialogs> dialogs;
    if (c.dialogs) dialogs.emplace();
    window.exists = c.window;
    hooks.active = c.document ? &t.doc() : nullptr;
    for (const int32_t command : commands) {
      EXPECT_TRUE(IsFindFormatCommand(command));
      EXPECT_EQ(CommandManager().IsEnabled(command), !c.reason) << c.situation << ", " << command;
      if (c.reason) {
        EXPECT_EQ(CommandManager().GetDisabledReason(), DisabledReasonText(*c.reason)) << c.situation << ", " << command;
      }
    }
  }
  // These open the same kinds of dialog but format the document, so they must not be taken for the
  // Find window's commands.
  EXPECT_FALSE(IsFindFormatCommand(kCommandFontDialog));
  EXPECT_FALSE(IsFindFormatCommand(kCommandParagraphDialog));
}

TEST_F(FindFormatCommandsTest, SelectedObjectsDisableThemAsEveryFormatCommand) {
  TStandInDialogs dialogs;
  TShape picture;
  // The document stores a pointer to a local shape, which is why the list is cleared before the
  // test ends.
  t.doc().selectedShapes.push_back(&picture);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandFindFontDialog));
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandFindStyle));
  t.doc().selectedShapes.clear();
}

}  // namespace
