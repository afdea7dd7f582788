// The names the program shows for its open documents: the document bar takes a document's new
// name after Save As and tells apart files whose names look alike, and the window list ticks the
// document the user works in.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/FileCommands.h"
#include "document/model/Document.h"
#include "platform/UserPrompt.h"
#include "shell/DocBar.h"
#include "tests/program/ShownProgramFixture.h"
#include "tests/program/WordFile.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The tests open files, let the shown window refresh, and compare what the document bar and the
// window list then show. SetUp fixes the view options first, so that the expected names do not
// depend on the defaults, and a test that needs extensions turns this bit on for itself. Names are
// read from the bar's buttons, while the active document is read from the ticks in the menus. Both
// are looked at only after Refresh, once all files of a step are open.
constexpr uint32_t kViewFlagFileExtensions = 0x80;

class DocumentNamesTest : public testsupport::TShownProgramFixture {
 protected:
  void SetUp() override {
    TShownProgramFixture::SetUp();
    // The guard takes hold of the options before the first change to them, and TearDown drops it
    // only after the program's own teardown.
    view.emplace(ViewOptions());
    ViewOptions().documentBar = {1, 1, 1};  // shown, at the top, one row
    // Clears the three bits 0x80, 0x100 and 0x400 and leaves the rest: flags of 0x5FF would become
    // 0x07F.
    ViewOptions().flags &= ~(0x100u | 0x400u | kViewFlagFileExtensions);
    folder = testsupport::TempDir() / "document-names" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    Refresh();
  }
  void TearDown() override {
    TShownProgramFixture::TearDown();
    view.reset();
    fs::remove_all(folder);
  }

  TDocBar& Bar() const { return mainWindow->DocBar(); }
  std::vector<std::u16string> ButtonNames() const {
    std::vector<std::u16string> names;
    for (int i = 0; i < Bar().ButtonCount(); ++i) names.push_back(Bar().Button(i).displayName);
    return names;
  }
  // Writes a document of the extension's format at the path (below the test's folder) and opens it.
  TDoc& Open(const fs::path& relative) {
    const fs::path path = folder / relative;
    // The relative path may name a subfolder, such as "drafts/letter.rtf", which does not exist
    // yet.
    fs::create_directories(path.parent_path());
    // The content has to fit the extension, because the file is opened with its format detected.
    // The comparison is case-sensitive, so only a lower-case ".doc" gets a Word file.
    if (path.extension() == ".doc")
      testsupport::WriteWordFile(path, "Text");
    else
      std::ofstream(path, std::ios::binary) << testsupport::Rtf("Text");
    EXPECT_TRUE(dispatcher->OpenDocumentFile(path, TDocFormat::Detect, 0));
    // The reference stands for the new file because opening makes it the active document. It is of
    // no use after CloseAll.
    return *ActiveDocument();
  }
  void CloseAll() {
    while (ActiveDocument() != nullptr) dispatcher->CloseDocument(*ActiveDocument());
  }
  // The user clicks the document's button on the bar.
  void ClickButton(const TDoc& target) {
    // The click goes to the middle of the button: edges at 10 and 90 give an x of 50. An empty
    // rectangle ends only this helper, not the calling test.
    const platform::TRect r = Bar().ButtonRect(Bar().IndexOfDoc(&target));
    ASSERT_FALSE(r.IsEmpty());
    QTest::mouseClick(&Bar(), Qt::LeftButton, Qt::NoModifier, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    Refresh();
  }
  // The ticked entries of the main menu's window list, by the names they show.
  std::vector<std::string> TickedWindowEntries(const std::vector<std::string>& names) const {
    std::vector<std::string> ticked;
    // A std::function is used because the lambda calls itself for submenus, which a plain auto
    // lambda cannot do by its own name.
    const std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
      for (QAction* action : actions) {
        if (action->menu()) walk(action->menu()->actions());
        if (!action->isCheckable() || !action->isChecked()) continue;
        // Only the end of the text is compared, so an entry may carry something in front of the
        // name. Names passed in should not be endings of one another, or one entry would be
        // reported twice.
        for (const std::string& name : names)
          if (action->text().endsWith(QString::fromStdString(name))) ticked.push_back(name);
      }
    };
    // The File menu is left out, so entries there that end in a file name cannot be mistaken for
    // those of the window list.
    for (QAction* top : mainWindow->MenuBar()->actions())
      if (top->menu() != nullptr && top->text() != QStringLiteral("&File")) walk(top->menu()->actions());
    return ticked;
  }

  std::optional<testsupport::TScopedOptions<TViewOptions>> view;
  fs::path folder;
};

TEST_F(DocumentNamesTest, SaveAsGivesTheButtonTheNewName) {
  // The program starts with one untitled document, and that is the one saved below.
  ASSERT_EQ(Bar().ButtonCount(), 1);
  const std::u16string untitled = Bar().Button(0).displayName;
  platform::TScriptedPrompts prompts;
  const fs::path saved = folder / "Minutes.rtf";
  // The reply is queued before the command runs, because the command asks for the path during the
  // call.
  prompts.Push({0, false, saved.string()});  // the Save As dialog
  ExecuteCommand(kCommandSaveAs);
  ASSERT_TRUE(fs::exists(saved)) << "Save As wrote nothing";
  Refresh();
  ASSERT_EQ(Bar().ButtonCount(), 1);
  // The extension is missing from the expected name because SetUp cleared the extension flag.
  EXPECT_EQ(Bar().Button(0).displayName, u"Minutes") << "still " << QString::fromStdU16String(untitled).toStdString();
}

TEST_F(DocumentNamesTest, NamesThatWouldLookAlikeAreToldApart) {
  // The expected names stand in the order in which the files are opened, which is also the order
  // of the buttons.
  struct TCase {
    const char* what;
    std::vector<fs::path> files;
    bool extensions;
    std::vector<std::u16string> names;
  };
  const TCase cases[] = {
      {"distinct names keep the bar's plain names", {"letter.rtf", "notes.rtf"}, false, {u"letter", u"notes"}},
      {"one name, two types: the extensions show",
       {"letter.rtf", "letter.doc", "notes.rtf"},
       false,
       {u"letter.rtf", u"letter.doc", u"notes"}},
      {"names alike but for case", {"Letter.rtf", "letter.doc"}, false, {u"Letter.rtf", u"letter.doc"}},
      {"one file name in two folders: the folders show",
       {"drafts/letter.rtf", "final/letter.rtf"},
       false,
       {u"letter.rtf (drafts)", u"letter.rtf (final)"}},
      {"with extensions shown, the folders tell them apart",
       {"drafts/letter.rtf", "final/letter.rtf", "final/letter.doc"},
       true,
       {u"letter.rtf (drafts)", u"letter.rtf (final)", u"letter.doc"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    CloseAll();
    // The bit is set or cleared for every case, so no case inherits the choice of the one before
    // it.
    ViewOptions().flags = c.extensions ? ViewOptions().flags | kViewFlagFileExtensions
                                       : ViewOptions().flags & ~kViewFlagFileExtensions;
    // All files are open before the names are read, because a later file can change an earlier
    // name: letter.rtf is plain "letter" until letter.doc joins it.
    for (const fs::path& file : c.files) Open(file);
    Refresh();
    EXPECT_EQ(ButtonNames(), c.names);
  }
}

TEST_F(DocumentNamesTest, TheWindowListTicksTheActiveDocument) {
  TDoc& first = Open("first.rtf");
  TDoc& second = Open("second.rtf");
  Refresh();
  const std::vector<std::string> names = {"first.rtf", "second.rtf"};
  // The whole list is compared, so a second tick left on first.rtf would fail as well. The last
  // opened document starts as the active one.
  ASSERT_EQ(TickedWindowEntries(names), std::vector<std::string>{"second.rtf"});
  ClickButton(first);
  ASSERT_EQ(ActiveDocument(), &first);
  EXPECT_EQ(TickedWindowEntries(names), std::vector<std::string>{"first.rtf"});
  ClickButton(second);
  EXPECT_EQ(TickedWindowEntries(names), std::vector<std::string>{"second.rtf"});
}

}  // namespace
