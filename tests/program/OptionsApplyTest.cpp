// Options confirmed in the Options dialog reach the open documents: a justification choice lays
// them out anew, and "Show full filenames" shows paths in captions, the window list and the
// recent files.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "commands/CommandMenus.h"
#include "commands/DynamicMenus.h"
#include "dialogs/OptionsEditorModel.h"
#include "dialogs/OptionsEditorServices.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "editor/DocForm.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using testsupport::TProgramFixture;

// What OK in the Options dialog does with the changed working copy.
void ConfirmOptions(const std::function<void(TOptionsWorkingCopy&)>& change, bool relayout) {
  const TOptionsWorkingCopy before = CopyOptionRecords();
  TOptionsWorkingCopy now = before;
  change(now);
  StoreOptionRecords(now);
  OptionsEditorServices().ApplyChangedOptions(before, now, relayout);
}

fs::path WriteDocument(const std::string& name, const std::string& body) {
  const fs::path folder = testsupport::TempDir() / "options-apply";
  fs::create_directories(folder);
  const fs::path path = folder / name;
  std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " << body << "}";
  return path;
}

TEST_F(TProgramFixture, JustifyingLineBreakLinesLaysOpenDocumentsOutAgain) {
  ConfirmOptions([](TOptionsWorkingCopy& copy) { copy.general.flagsDOn &= ~kGeneralOnJustifyLineBreakLines; }, true);
  ASSERT_TRUE(dispatcher->OpenPath(WriteDocument("justified.rtf", "\\qj a b c\\line d\\par")));
  TDoc* doc = ActiveDocument();
  ASSERT_NE(doc, nullptr);
  // As the window's first paint lays it out.
  doc->Layout().LocatePosition(*doc, doc->caret);
  ASSERT_FALSE(doc->Par(0).Lines().empty());
  const int32_t leftAligned = doc->Par(0).Lines()[0]->Positions[2];

  ConfirmOptions([](TOptionsWorkingCopy& copy) { copy.general.flagsDOn |= kGeneralOnJustifyLineBreakLines; }, true);
  ASSERT_FALSE(doc->Par(0).Lines().empty()) << "the caret's paragraph is laid out again at once";
  EXPECT_GT(doc->Par(0).Lines()[0]->Positions[2], leftAligned) << "the spaces before the line break stretch";

  ConfirmOptions([](TOptionsWorkingCopy& copy) { copy.general.flagsDOn &= ~kGeneralOnJustifyLineBreakLines; }, true);
  ASSERT_FALSE(doc->Par(0).Lines().empty());
  EXPECT_EQ(doc->Par(0).Lines()[0]->Positions[2], leftAligned);
}

// The texts of every item of the menu bar's menus, nested ones included.
void CollectTexts(const QList<QAction*>& items, std::vector<std::string>& texts) {
  for (QAction* item : items) {
    texts.push_back(item->text().toStdString());
    if (item->menu() != nullptr) CollectTexts(item->menu()->actions(), texts);
  }
}

TEST_F(TProgramFixture, FullFilenamesShowInCaptionsTheWindowListAndRecentFiles) {
  const fs::path path = WriteDocument("Shown name.rtf", "Text.\\par");
  ASSERT_TRUE(dispatcher->OpenPath(path));
  OptionsHolder().RecentDocs.AddToTop(path);
  TDoc* doc = ActiveDocument();
  ASSERT_NE(doc, nullptr);
  const std::string full = path.string();
  for (const bool fullPaths : {true, false}) {
    ConfirmOptions(
        [fullPaths](TOptionsWorkingCopy& copy) {
          if (fullPaths) {
            copy.general.flags |= kGeneralFlagShowFullPaths;
          } else {
            copy.general.flags &= ~kGeneralFlagShowFullPaths;
          }
        },
        false);
    const std::string expected = fullPaths ? full : "Shown name.rtf";
    EXPECT_EQ(DocFormOf(*doc)->Widget()->windowTitle().toStdString(), expected) << "caption";
    EXPECT_EQ(MenuUpdateHooks().documentCaption(*doc), std::u16string(expected.begin(), expected.end()))
        << "window list";
    RebuildRecentDocumentsMenu(mainWindow->MenuBar());
    std::vector<std::string> texts;
    CollectTexts(mainWindow->MenuBar()->actions(), texts);
    const bool recentShowsFolder =
        std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
          return text.find("Shown name.rtf") != std::string::npos && text.find('/') != std::string::npos;
        });
    const bool recentListed = std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
      return text.find("Shown name.rtf") != std::string::npos;
    });
    EXPECT_TRUE(recentListed) << "recent files";
    EXPECT_EQ(recentShowsFolder, fullPaths) << "recent files";
  }
  OptionsHolder().RecentDocs.SetEntries({});
}

}  // namespace
