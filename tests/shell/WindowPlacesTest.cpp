// Where the windows open: the start document made before the main window shows fills the area
// it gets, maximised or not as the last closed window was, and the main window of a first start
// covers the screen's work area.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "platform/ui/MdiArea.h"
#include "shell/MainForm.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ScopedOptions.h"

namespace {

using platform::ui::TMdiChildState;

class WindowPlacesTest : public testsupport::TMainWindowFixture {
 protected:
  void SetUp() override {
    TMainWindowFixture::SetUp();
    work = QGuiApplication::primaryScreen()->availableGeometry();
  }

  // The start document as the start order makes it: before the main window shows.
  TDoc& StartDocument() {
    EXPECT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
    return *ActiveDocument();
  }
  void ShowNormal() {
    MainWindowPlace() = {0, work.x() + 10, work.y() + 10, work.width() * 3 / 4, work.height() * 3 / 4};
    form->ShowAtStoredPlace();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    uitest::RunEventLoop(50);
  }
  TMdiChildState State(const TDoc& doc) const { return form->MdiArea().State(DocFormOf(doc)->Widget()); }

  testsupport::TScopedOptions<TMainWindowPlace> place{MainWindowPlace()};
  QRect work;
};

TEST_F(WindowPlacesTest, TheStartDocumentOpensMaximisedByDefault) {
  options->maximize = true;
  TDoc& doc = StartDocument();
  ShowNormal();
  EXPECT_EQ(State(doc), TMdiChildState::Maximized);
  // Restored, it still has the room of the area.
  form->MdiArea().SetState(DocFormOf(doc)->Widget(), TMdiChildState::Normal);
  const platform::TRect area = form->MdiArea().ClientRect();
  const platform::TRect normal = form->MdiArea().NormalPlacement(DocFormOf(doc)->Widget());
  EXPECT_GE(normal.Width(), area.Width() - 20);
  EXPECT_GE(normal.Height(), area.Height() - 20);
}

TEST_F(WindowPlacesTest, AStartDocumentMadeBeforeTheWindowShowsFitsTheAreaItGets) {
  options->maximize = false;
  TDoc& doc = StartDocument();
  ShowNormal();
  EXPECT_EQ(State(doc), TMdiChildState::Normal);
  const platform::TRect area = form->MdiArea().ClientRect();
  ASSERT_GT(area.Width(), 300);
  const platform::TRect normal = form->MdiArea().NormalPlacement(DocFormOf(doc)->Widget());
  EXPECT_GE(normal.Width(), area.Width() - 20);
  EXPECT_GE(normal.Height(), area.Height() - 20);
  EXPECT_GE(DocFormOf(doc)->Widget()->width(), area.Width() / 2);
}

TEST_F(WindowPlacesTest, TheLastClosedWindowDecidesWhetherTheNextFirstOneIsMaximised) {
  options->maximize = true;
  ShowNormal();
  TDoc& first = StartDocument();
  uitest::RunEventLoop(20);
  ASSERT_EQ(State(first), TMdiChildState::Maximized);
  form->MdiArea().SetState(DocFormOf(first)->Widget(), TMdiChildState::Normal);
  uitest::RunEventLoop(20);
  ASSERT_EQ(State(first), TMdiChildState::Normal);
  dispatcher->CloseDocument(first);
  EXPECT_FALSE(options->maximize);

  TDoc& second = StartDocument();
  uitest::RunEventLoop(20);
  EXPECT_EQ(State(second), TMdiChildState::Normal);
  // Maximised when it closes, the next first window opens maximised.
  form->MdiArea().SetState(DocFormOf(second)->Widget(), TMdiChildState::Maximized);
  dispatcher->CloseDocument(second);
  EXPECT_TRUE(options->maximize);
}

TEST_F(WindowPlacesTest, AWindowOpenedOverAMaximisedOneOpensMaximised) {
  ShowNormal();
  for (const bool maximised : {false, true}) {
    SCOPED_TRACE(maximised);
    options->maximize = maximised;
    TDoc& first = Open("first.rtf");
    ASSERT_EQ(State(first), maximised ? TMdiChildState::Maximized : TMdiChildState::Normal);
    TDoc& second = Open("second.rtf");
    EXPECT_EQ(ActiveDocument(), &second);
    EXPECT_EQ(State(second), State(first));
    dispatcher->CloseDocument(second);
    dispatcher->CloseDocument(first);
  }
}

TEST_F(WindowPlacesTest, AFirstStartCoversTheWorkArea) {
  // The defaults of a first start: maximised, the normal place two thirds of the screen.
  MainWindowPlace() = {2, work.width() / 6, work.height() / 6, 4 * (work.width() / 6), 4 * (work.height() / 6)};
  form->ShowAtStoredPlace();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
  uitest::RunEventLoop(50);
  const QRect shown = form->Window()->frameGeometry();
  EXPECT_GE(shown.width() * shown.height(), work.width() * work.height() * 9 / 10);
  // The normal place is kept for the next start.
  form->StorePlace();
  EXPECT_EQ(MainWindowPlace().state, 2);
  EXPECT_EQ(MainWindowPlace().width, 4 * (work.width() / 6));
}

}  // namespace
