// The recent documents as the program keeps them: a document saved or opened by the user joins
// the File menu's "Recent Documents", one opened for the program's own use does not, choosing an
// entry opens the document again, missing files leave the lists when the program comes to the
// front with the option on, and the list outlives a restart of the real program.

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <string>

#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "shell/InterfaceRefresh.h"
#include "tests/program/FileListsFixture.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCommandSave = 180;

class RecentDocumentsTest : public testsupport::TFileListsFixture {
 protected:
  // The File menu's "Recent Documents" submenu after the interface refresh.
  QMenu* RecentMenu() const {
    UpdateUserInterface();
    for (QAction* head : mainWindow->MenuBar()->actions()) {
      if (head->text() != "&File" || !head->menu()) continue;
      for (QAction* item : head->menu()->actions())
        if (item->text() == "Recent &Documents") return item->menu();
    }
    return nullptr;
  }
  // The shown entry of the file, null when the menu does not list it.
  QAction* RecentItem(const fs::path& path) const {
    QMenu* menu = RecentMenu();
    if (!menu) return nullptr;
    for (QAction* item : menu->actions())
      if (item->isVisible() && !item->isSeparator() && item->text().endsWith(QString::fromStdString(path.filename().string())))
        return item;
    return nullptr;
  }

};

TEST_F(RecentDocumentsTest, ASavedDocumentIsListedAndChoosingItOpensItAgain) {
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  const fs::path saved = folder / "Letter.rtf";
  prompts.Push({0, false, saved.string()});  // the Save As dialog of a new document
  ExecuteCommand(kCommandSave);
  ASSERT_TRUE(fs::exists(saved)) << "Save As wrote nothing";
  ASSERT_NE(RecentItem(saved), nullptr) << "the saved document is not in the File menu";
  EXPECT_EQ(OptionsHolder().RecentDocs.Entries().front(), saved);

  dispatcher->CloseDocument(*ActiveDocument());
  ASSERT_EQ(ActiveDocument(), nullptr);
  QAction* item = RecentItem(saved);
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_NE(ActiveDocument(), nullptr) << "choosing the entry opened nothing";
  EXPECT_EQ(ActiveDocument()->fileName, saved);
}

TEST_F(RecentDocumentsTest, OpeningListsTheDocumentUnlessItIsOpenedForTheProgramsOwnUse) {
  struct TCase {
    const char* what;
    uint32_t flags;
    bool listed;
  };
  const TCase cases[] = {
      {"a document the user opens", 0, true},
      {"a template opened itself, or a document reopened from the last run", ofNotRecent, false},
      {"a restored safe copy", ofRestoredSafeCopy, false},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = Document("opened" + std::to_string(++n) + ".rtf");
    ASSERT_TRUE(dispatcher->OpenDocumentFile(path, TDocFormat::Detect, c.flags));
    EXPECT_EQ(RecentItem(path) != nullptr, c.listed);
  }
}

TEST_F(RecentDocumentsTest, ASaveRecordsTheUserAsLastSavedBy) {
  const testsupport::TScopedOptions general(GeneralOptions());
  general->userName = u"Ann Åberg";
  const fs::path path = Document("signed.rtf", "Signed");
  ASSERT_TRUE(dispatcher->OpenDocumentFile(path, TDocFormat::Detect, 0));
  ActiveDocument()->SetModified(true);
  ExecuteCommand(kCommandSave);
  dispatcher->CloseDocument(*ActiveDocument());
  const testsupport::TSavedDocument saved(path);
  ASSERT_TRUE(saved.loaded);
  EXPECT_EQ(saved->properties.autoProps.lastSavedBy, u"Ann Åberg");
}

TEST_F(RecentDocumentsTest, MissingFilesLeaveTheListsWhenTheProgramComesToTheFrontWithTheOptionOn) {
  const testsupport::TScopedOptions general(GeneralOptions());
  for (const bool option : {true, false}) {
    SCOPED_TRACE(option ? "option on" : "option off");
    const fs::path kept = Document("kept.rtf");
    const fs::path gone = folder / "gone.rtf";
    OptionsHolder().RecentDocs.SetEntries({gone, kept});
    OptionsHolder().InsertDocs.SetEntries({gone});
    OptionsHolder().InsertPics.SetEntries({folder / "gone.png"});
    ProgramStateFlags |= kStateRebuildRecentDocuments;
    ASSERT_NE(RecentItem(gone), nullptr);
    general->flagsDOff = option ? general->flagsDOff | kFlagsDOffDropMissingRecent
                                : general->flagsDOff & ~kFlagsDOffDropMissingRecent;

    emit qApp->applicationStateChanged(Qt::ApplicationActive);

    EXPECT_EQ(RecentItem(gone) != nullptr, !option);
    EXPECT_NE(RecentItem(kept), nullptr);
    EXPECT_EQ(OptionsHolder().InsertDocs.Entries().empty(), option);
    EXPECT_EQ(OptionsHolder().InsertPics.Entries().empty(), option);
  }
}

// ---- The real program

// Both runs share one settings file: no first-start offers.
constexpr char kSettings[] = "[General]\r\nRunCount=1\r\n[View]\r\nControlBoard=0\r\n";

// Opens the File menu's "Recent Documents" and chooses its first entry; the keys are sent again
// while a loaded machine is still starting the window.
constexpr char kChooseFirstRecent[] = R"(
for attempt in 1 2 3 4; do
  xdotool windowfocus --sync "$window"
  xdotool key --window "$window" alt+f
  wait_for 15 menu_open && break
done
sleep 0.5
xdotool key d
sleep 1
xdotool key Home Return
sleep 2
)";

constexpr char kScript[] = R"(
"$QEL" -sfn "$INI" &
program=$!
window=$(main_window)
sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool type --delay 40 "First"
xdotool key ctrl+s
answer_save_as
wait_for 20 grep -q "First" "$DOC"
xdotool key ctrl+w
sleep 1
choose_first_recent
xdotool key ctrl+Home
xdotool type --delay 40 "Second "
xdotool key ctrl+s
wait_for 20 grep -q "Second" "$DOC"
xdotool key ctrl+w
sleep 1
kill -TERM $program
wait $program

"$QEL" -sfn "$INI" &
program=$!
window=$(main_window)
sleep 2
choose_first_recent
xdotool key ctrl+Home
xdotool type --delay 40 "Third "
xdotool key ctrl+s
wait_for 20 grep -q "Third" "$DOC"
xdotool key ctrl+w
sleep 1
kill -TERM $program
wait $program
exit 0
)";

std::string Script() {
  return std::string("#!/bin/sh\n") + std::string(testsupport::kXvfbWaitFunctions) +
         "main_window() {\n"
         "  xdotool search --sync --onlyvisible --name \"^Corvanta Word Zozavadiz\" 2>/dev/null | head -n 1\n"
         "}\n"
         "answer_save_as() {\n" +
         testsupport::AnswerFileDialogScript("Save Document As", "$DOC") + "}\nchoose_first_recent() {" +
         kChooseFirstRecent + "}\n" + kScript;
}

TEST(RecentDocumentsXvfb, ASavedDocumentIsReopenedFromTheFileMenuAlsoAfterARestart) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "recent-documents-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "remembered.rtf";
  const fs::path settings = root / "settings.ini";
  std::ofstream(settings, std::ios::binary) << kSettings;
  const fs::path script = root / "run.sh";
  testsupport::WriteXvfbScript(script, Script());

  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("INI"), QString::fromStdString(settings.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env, {}, "1280x1024x24", 240000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  // Each run typed into the document the File menu opened again.
  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded) << "Save As wrote nothing";
  EXPECT_EQ(testsupport::FirstParagraphText(*saved), u"Third Second First");
}

}  // namespace
