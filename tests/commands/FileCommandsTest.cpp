// The enabled rules and checked states of the file commands, with the codes that explain a
// refusal.

#include "commands/FileCommands.h"

#include <gtest/gtest.h>

#include "base/ProgramOptions.h"
#include "commands/DisabledReasons.h"
#include "commands/FactorySettings.h"
#include "commands/FileCommandHooks.h"
#include "commands/SmallDialogHooks.h"
#include "document/model/Shape.h"
#include "proofing/SpellcheckOptions.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TextDocument.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"
#include "document/model/DocumentFiles.h"
#include "formats/WriterFrame.h"
#include "platform/UserPrompt.h"

namespace {

// Asks the command manager about file commands while a fake decides which documents are open,
// which project is loaded and whether the main window is enabled. Refusal folds two manager calls
// into one text, empty for an enabled command and the reason otherwise, so most expectations are a
// single comparison. The tests change shared state step by step, so an expectation depends on the
// lines before it and moving one can change its result. Hooks, command range and dialogs are
// program-wide and are put back by the test that installs them or by TearDown.
class TFakeFileHooks : public TFileCommandHooks {
 public:
  std::vector<TDoc*> OpenDocuments() const override { return open; }
  std::optional<std::filesystem::path> OpenProjectPath() const override { return project; }
  bool MainWindowEnabled() const override { return windowEnabled; }
  // The enabled rules of the subsystems' commands are under test, as if each were there.
  bool RunsSubsystemCommand(int32_t) const override { return true; }
  std::vector<TDoc*> open;
  std::optional<std::filesystem::path> project;
  bool windowEnabled = true;
};

class FileCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallFileCommands();
    previous = SetFileCommandHooks(&files);
    // The same document is both the active one and the only open one; a test that wants no
    // document must clear both.
    hooks.active = &t.doc();
    files.open = {&t.doc()};
  }
  void TearDown() override {
    SetFileCommandHooks(previous);
    // Hands the File range back to the base fixture's own object, so the commands installed in
    // SetUp do not stay for the next test.
    SetCommandRange(TCommandRangeKind::File, &Range(TCommandRangeKind::File));
    CommandTest::TearDown();
  }
  // The enabled state, and the refusal's reason code as its text (empty when enabled).
  std::string Refusal(int32_t id) {
    // GetDisabledReason takes no command number, so it must directly follow the IsEnabled call
    // whose refusal it explains.
    if (CommandManager().IsEnabled(id)) return {};
    return CommandManager().GetDisabledReason();
  }
  static std::string Reason(int code) { return std::string(DisabledReasonText(static_cast<uint8_t>(code))); }

  // One paragraph; the range 0 to 3 selected later covers "abc", and the web page test looks for
  // the whole text.
  TTextDoc t{std::vector<TParDescription>{{Text(u"abc def").Mark()}}};
  TFakeFileHooks files;
  TFileCommandHooks* previous = nullptr;
  testsupport::TScopedOptions<TGeneralOptions> general{GeneralOptions()};
};

TEST_F(FileCommandsTest, WithoutADocumentOnlyTheCommandsThatNeedNoneRun) {
  hooks.active = nullptr;
  files.open.clear();
  EXPECT_EQ(Refusal(647), "it is not part of this version yet") << "no Factory Settings window installed";
  // Having a callback installed is enough to enable 647; the command is not executed here, so the
  // returned 0 plays no part.
  SetFactorySettingsForm([] { return 0; });
  for (int32_t id : {100, 105, 120, 122, 647, 1000, 1006, 1311, 1312, 1500}) EXPECT_EQ(Refusal(id), "") << id;
  SetFactorySettingsForm({});
  for (int32_t id : {140, 180, 200, 290, 702, 1426}) EXPECT_EQ(Refusal(id), Reason(0)) << id;
  // These two answer with reasons of their own when there is no document, not with code 0 like the
  // group above.
  EXPECT_EQ(Refusal(220), Reason(2));
  EXPECT_EQ(Refusal(170), Reason(109));
}

TEST_F(FileCommandsTest, TheSmallDialogsRunOnceInstalledWithOrWithoutADocument) {
  hooks.active = nullptr;
  files.open.clear();
  const int32_t ids[] = {kCommandDocumentFormats, kCommandCustomizeStatusBar, kCommandOrganizeFavorites};
  for (int32_t id : ids) EXPECT_EQ(Refusal(id), "it is not part of this version yet") << id;
  std::vector<int32_t> shown;
  TSmallDialogs dialogs;
  // Each callback logs the number of the command it belongs to, so a dialog wired to the wrong
  // command shows up as a wrong number or order in shown.
  dialogs.documentFormats = [&shown] { shown.push_back(kCommandDocumentFormats); };
  dialogs.statusBarItems = [&shown] { shown.push_back(kCommandCustomizeStatusBar); };
  dialogs.organizeFavorites = [&shown] { shown.push_back(kCommandOrganizeFavorites); };
  SetSmallDialogs(dialogs);
  for (int32_t id : ids) {
    EXPECT_EQ(Refusal(id), "") << id;
    ExecuteCommand(id);
  }
  // The callbacks hold a reference to the local shown and must be removed before the test returns.
  SetSmallDialogs({});
  EXPECT_EQ(shown, std::vector<int32_t>(std::begin(ids), std::end(ids)));
}

TEST_F(FileCommandsTest, EnabledRulesGiveTheirReasonCodes) {
  TDoc& doc = t.doc();
  doc.SetModified(false);
  EXPECT_EQ(Refusal(kCommandSave), Reason(1));
  EXPECT_EQ(Refusal(kCommandSaveAll), Reason(2));
  doc.SetModified(true);
  EXPECT_EQ(Refusal(kCommandSaveAll), "");

  // A new document has no file to delete, add to Favorites or close and delete.
  doc.saveState.isNew = true;
  EXPECT_EQ(Refusal(170), Reason(109));
  EXPECT_EQ(Refusal(1260), "it is not part of this version yet") << "no Favorites folder choice installed";
  TSmallDialogs dialogs;
  // The callback is never answered with a folder; its presence alone moves 1260 from the general
  // refusal to the document's own reason.
  dialogs.favoritesFolder = [] { return std::optional<std::u16string>(); };
  SetSmallDialogs(dialogs);
  EXPECT_EQ(Refusal(1260), Reason(73));
  files.project = "/p/Work.cdpr";
  // An open project is enough for 1260 even though the document is still new.
  EXPECT_EQ(Refusal(1260), "");
  for (int32_t id : {1313, 1314, 1315, 1316}) EXPECT_EQ(Refusal(id), "") << id;
  files.project.reset();
  SetSmallDialogs({});
  for (int32_t id : {1313, 1314, 1315, 1316}) EXPECT_EQ(Refusal(id), Reason(0)) << id;

  EXPECT_EQ(Refusal(864), Reason(7));
  doc.Selection().SetRange(0, 0, 0, 3);
  EXPECT_EQ(Refusal(864), "");
  doc.View().SetPrintPreview(true);
  EXPECT_EQ(Refusal(845), Reason(24));
  // Preview must be off again, or its refusal could mix with the selected-object checks that
  // follow.
  doc.View().SetPrintPreview(false);

  TShape picture;
  // The text selection that enabled 864 is still there, so code 104 shows that a selected object
  // takes precedence. The document keeps only a pointer to picture, hence the clear below.
  doc.selectedShapes.push_back(&picture);
  for (int32_t id : {702, 704, 705, 800, 845, 864}) EXPECT_EQ(Refusal(id), Reason(104)) << id;
  doc.selectedShapes.clear();

  for (int32_t id : {810, 811}) EXPECT_FALSE(CommandManager().IsEnabled(id));
  EXPECT_EQ(Refusal(1420), Reason(0));  // one document open
  // The same document is listed twice: the rule goes by the number of entries, not by whether they
  // differ.
  files.open.push_back(&doc);
  EXPECT_EQ(Refusal(1420), "");
  EXPECT_EQ(Refusal(1421), Reason(0));  // nothing selected in the document bar
  hooks.barSelection = {&doc, &doc};
  EXPECT_EQ(Refusal(1426), "");
  files.windowEnabled = false;
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandExit));
  GeneralOptions().spellCheckFlags &= ~spellcheck_flags::kCheckAsYouType;
  EXPECT_FALSE(CommandManager().IsEnabled(828));
}

TEST_F(FileCommandsTest, CheckedStatesFollowPreviewSpellingAndHyphenation) {
  TCommandManager& manager = CommandManager();
  EXPECT_EQ(manager.GetCheckState(kCommandPrintPreview), 0);
  t.doc().View().SetPrintPreview(true);
  EXPECT_EQ(manager.GetCheckState(kCommandPrintPreview), 1);
  // The close command shows no check mark even while the preview it closes is on.
  EXPECT_EQ(manager.GetCheckState(kCommandClosePrintPreview), 0);
  GeneralOptions().spellCheckFlags = spellcheck_flags::kCheckAsYouType;
  EXPECT_EQ(manager.GetCheckState(825), 1);
  EXPECT_EQ(manager.GetCheckState(828), 0);
  EXPECT_EQ(manager.GetCheckState(875), 0);
  t.doc().layoutState.hyphenation.automatic = true;
  EXPECT_EQ(manager.GetCheckState(875), 1);
  EXPECT_EQ(manager.GetCheckState(100), 0);
}

TEST_F(FileCommandsTest, PrintPreviewAndItsCloseCommandToggleTheView) {
  ExecuteCommand(kCommandPrintPreview);
  EXPECT_TRUE(t.doc().View().PrintPreview());
  ExecuteCommand(kCommandClosePrintPreview);
  EXPECT_FALSE(t.doc().View().PrintPreview());
}

// Save As Web Page asks for the page's name and its options and writes the page.
TEST_F(FileCommandsTest, SaveAsWebPageWritesThePage) {
  // Installing the writer replaces the program's document files, so the earlier object is kept for
  // restoring.
  TDocumentFiles* before = &DocumentFiles();
  InstallDocumentWriter();
  const std::filesystem::path page = testsupport::TempDir() / "command page.htm";
  platform::TScriptedPrompts prompts;
  platform::TPromptAnswer name;
  name.choice = 0;
  name.value = page.string();
  prompts.Push(name);
  // Answers are used in the order pushed: first the page's path, then the options prompt, which is
  // closed with Save.
  prompts.PushChoice("Save");
  ExecuteCommand(kCommandSaveAsWebPage);
  // Restored before the ASSERT below, which would leave the test at once if it failed.
  SetDocumentFiles(before);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].caption, "Save As Web Page");
  EXPECT_NE(testsupport::ReadText(page).find("<p>abc def</p>"), std::string::npos);
}

}  // namespace
