// Full screen on the real main window: the frame goes and the window covers its screen; leaving
// gives tiled document windows their places back and keeps a maximised one maximised.

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <vector>

#include "commands/Command.h"
#include "commands/ViewCommandHooks.h"
#include "commands/ViewCommands.h"
#include "controls/CommandBarBand.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "platform/ui/MdiArea.h"
#include "shell/FullScreen.h"
#include "shell/MainForm.h"
#include "shell/StatusBar.h"
#include "shell/ViewCommandServices.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

using platform::ui::TMdiChildState;

class FullScreenTest : public testsupport::TMainWindowFixture {
 protected:
  void SetUp() override {
    TMainWindowFixture::SetUp();
    previousViewHooks = SetViewCommandHooks(&viewServices);
    ShowWindow();
  }
  void TearDown() override {
    if (FullScreen().IsOn()) ExecuteCommand(kCommandFullScreen);
    SetViewCommandHooks(previousViewHooks);
    TMainWindowFixture::TearDown();
  }
  void Toggle() {
    ExecuteCommand(kCommandFullScreen);
    uitest::RunEventLoop(50);
  }
  platform::ui::TMdiArea& Area() { return form->MdiArea(); }
  QWidget* WindowOf(const TDoc& doc) { return DocFormOf(doc)->Widget(); }

  TViewCommandServices viewServices;
  TViewCommandHooks* previousViewHooks = nullptr;
};

TEST_F(FullScreenTest, ThreeTiledWindowsGetTheirPlacesBack) {
  std::vector<TDoc*> docs;
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) docs.push_back(&Open(name));
  for (TDoc* doc : docs) Area().SetState(WindowOf(*doc), TMdiChildState::Normal);
  Area().TileVertical();
  uitest::RunEventLoop(20);
  std::vector<platform::TRect> tiled;
  for (TDoc* doc : docs) {
    ASSERT_EQ(Area().State(WindowOf(*doc)), TMdiChildState::Normal);
    tiled.push_back(Area().NormalPlacement(WindowOf(*doc)));
  }
  const QRect normalMain = form->Window()->geometry();

  // The pointer rests away from the top edge, where it would bring the auto-hidden band.
  QCursor::setPos(form->Window()->geometry().center());
  Toggle();
  form->RefreshUserInterfaceIfRequested();
  EXPECT_TRUE(FullScreen().IsOn());
  EXPECT_EQ(CommandManager().GetCheckState(kCommandFullScreen), 1);
  EXPECT_TRUE(form->Window()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(form->Window()->geometry(), form->Window()->screen()->geometry());
  EXPECT_TRUE(DocFormOptions().fullScreen);
  // The active window fills the area while the others wait behind it; by default no bar shows
  // and the band hides until the pointer reaches the top edge.
  EXPECT_EQ(Area().State(WindowOf(*ActiveDocument())), TMdiChildState::Maximized);
  EXPECT_FALSE(form->StatusBar()->isVisible());
  EXPECT_FALSE(form->CommandBand().isVisible());

  Toggle();
  EXPECT_FALSE(FullScreen().IsOn());
  EXPECT_FALSE(form->Window()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(form->Window()->geometry(), normalMain);
  EXPECT_FALSE(DocFormOptions().fullScreen);
  EXPECT_TRUE(form->StatusBar()->isVisible());
  EXPECT_TRUE(form->CommandBand().isVisible());
  for (size_t i = 0; i < docs.size(); ++i) {
    EXPECT_EQ(Area().State(WindowOf(*docs[i])), TMdiChildState::Normal) << i;
    const platform::TRect place = Area().NormalPlacement(WindowOf(*docs[i]));
    EXPECT_EQ(place.left, tiled[i].left) << i;
    EXPECT_EQ(place.top, tiled[i].top) << i;
    EXPECT_EQ(place.Width(), tiled[i].Width()) << i;
    EXPECT_EQ(place.Height(), tiled[i].Height()) << i;
  }
  EXPECT_EQ(ActiveDocument(), docs.back());
}

TEST_F(FullScreenTest, AMaximisedWindowStaysMaximised) {
  TDoc& doc = Open("only.txt");
  Area().SetState(WindowOf(doc), TMdiChildState::Maximized);
  for (int round = 0; round < 2; ++round) {
    Toggle();
    EXPECT_EQ(Area().State(WindowOf(doc)), TMdiChildState::Maximized) << round;
  }
  EXPECT_FALSE(FullScreen().IsOn());
}

}  // namespace
