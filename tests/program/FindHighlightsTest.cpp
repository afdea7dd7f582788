// The Find page's matches are highlighted in the documents it searches, through the program's own
// wiring: while the page shows, for the documents of its scope only.

#include <QApplication>
#include <QMainWindow>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/ViewCommands.h"
#include "document/model/ControlBoardHooks.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/FindHighlights.h"
#include "panels/FindPanel.h"
#include "platform/ui/ComboBox.h"
#include "shell/FindPanelSeams.h"
#include "shell/InterfaceRefresh.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/TypingMethods.h"

namespace {

// "General" "Flags": the personalisation is offered at the end of start-up.
constexpr uint32_t kOfferPersonalisationFlag = 0x4;
// These tests type "fox" into the Find page and check which documents then count as having
// highlighted matches. SetUp opens two documents, and the second, which holds the word, stays
// active and so is the one searched. SearchForFox drives the page and returns its panel once the
// results are complete, or null if the page did not show. The tests then ask the Control Board
// about each document, after hiding the page or widening its scope.
class FindHighlightsTest : public testsupport::TProgramFixture {
 protected:
  void SetUp() override {
    TProgramFixture::SetUp();
    // These options must be set before AfterStart runs below, since the offer cleared here would
    // otherwise come up at the end of start-up.
    GeneralOptions().runCount = 1;
    GeneralOptions().flags &= ~kOfferPersonalisationFlag;
    other = NewDocument(u"No match in here.");
    searched = NewDocument(u"The fox saw a fox and another fox.");
    mainWindow->Window()->resize(1200, 800);
    mainWindow->Window()->show();
    mainWindow->AfterStart();
    SetFindPanelReplacesDialog(true);
  }
  void TearDown() override {
    SetFindPanelReplacesDialog(false);
    // The command toggles the board, so it runs only while the board is shown; otherwise it would
    // open it.
    if (ViewOptions().controlBoardShown) ExecuteCommand(kCommandControlBoard);
    TProgramFixture::TearDown();
  }

  TDoc* NewDocument(const std::u16string& text) {
    EXPECT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
    TDoc* doc = ActiveDocument();
    TypeText(*doc, text);
    return doc;
  }
  // Ctrl+F's way to the page, then "fox" typed into it and its search waited for.
  TFindPanel* SearchForFox() {
    if (!ShowFindPanelInstead(TFindPage::Find)) return nullptr;
    TFindPanel* panel = FindPanel();
    QTest::keyClicks(panel->FindBox().lineEdit(), QStringLiteral("fox"));
    TFindPageModel& model = panel->Model();
    // All three conditions are needed: while an edit is pending the model does not yet reflect the
    // typed word, and a valid pattern alone does not mean the search has ended. On a timeout the
    // expectation fails but the panel is still returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.EditPending() && model.PatternValid() && model.ResultsComplete(); },
                                30000))
        << "the page searched its scope";
    return panel;
  }

  TDoc* other = nullptr;
  TDoc* searched = nullptr;
};

TEST_F(FindHighlightsTest, ThePageHighlightsTheMatchesOfTheDocumentItSearches) {
  ASSERT_EQ(ActiveDocument(), searched);
  TFindPanel* panel = SearchForFox();
  ASSERT_NE(panel, nullptr) << "the page shows instead of the window";
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(searched->Navigation().find.matches->GetCount(), 3);
  EXPECT_TRUE(ControlBoard().HighlightsMatchesOf(*searched));
  EXPECT_TRUE(HasVisibleFindMatches(*searched)) << "the painters draw the three matches";
  EXPECT_FALSE(ControlBoard().HighlightsMatchesOf(*other)) << "outside the page's scope";

  // The board is showing here, so the toggle hides it and the page with it.
  ExecuteCommand(kCommandControlBoard);
  ASSERT_FALSE(panel->isVisible());
  EXPECT_FALSE(HasVisibleFindMatches(*searched)) << "a hidden page highlights nothing";
}

TEST_F(FindHighlightsTest, AllDocumentsScopeHighlightsEveryDocumentSearched) {
  TFindPanel* panel = SearchForFox();
  ASSERT_NE(panel, nullptr);
  // No new typing is needed: the change of scope alone brings in the other document, even though
  // it holds no "fox".
  panel->Model().SetScope(TFindPageScope::All);
  EXPECT_TRUE(ControlBoard().HighlightsMatchesOf(*other));
  EXPECT_TRUE(ControlBoard().HighlightsMatchesOf(*searched));
}

}  // namespace
