// End to end on a real X server: the real program starts, Alt+E opens the Edit menu, and the
// screenshot (kept in the tests' artefact folder as "main-menu-xvfb.png") shows the menu bar
// and the open menu below its title as the same window draws them in-process.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>
#include <string>

#include "platform/QtBitmap.h"
#include "shell/MainForm.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/shell/PlacedMainWindow.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/GoldenImage.h"

namespace {

namespace fs = std::filesystem;

platform::TBitmap Grab(QWidget* widget) {
  platform::TBitmap bitmap;
  (void)platform::BitmapFromImage(widget->grab().toImage().convertToFormat(QImage::Format_RGB32), bitmap);
  return bitmap;
}

// The in-process window is the program's: real document windows and its command executors.
class MainMenuXvfbTest : public testsupport::TMainWindowFixture {};

TEST_F(MainMenuXvfbTest, AltEOpensTheEditMenuBelowItsTitle) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;

  const fs::path root = folder / "run";
  // A key sent while a loaded machine is still starting the window can be lost: it is sent again
  // until the menu shows, and the screenshot waits only for the shown menu to paint. A second
  // Alt+E into a menu that was only slow to show would highlight its first item: the wait for the
  // menu is long.
  const testsupport::TXvfbRun run = testsupport::RunPlacedMainWindow(root, {},
                                                                     // the pointer away from where the menu opens
                                                                     "xdotool mousemove 1020 760\n"
                                                                     "for attempt in 1 2 3 4; do\n"
                                                                     "  xdotool windowfocus --sync \"$wid\"\n"
                                                                     "  xdotool key --window \"$wid\" alt+e\n"
                                                                     "  wait_for 15 menu_open && break\n"
                                                                     "done\n"
                                                                     // Whether a menu opened by its key highlights its
                                                                     // first item depends on the pointer's events: Home
                                                                     // highlights it on both sides.
                                                                     "xdotool key --window \"$wid\" Home\n"
                                                                     "sleep 0.5\n");
  ASSERT_TRUE(run.finished) << "the program did not close";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const fs::path shot = testsupport::PlacedWindowShot(root);
  const QImage screen(QString::fromStdString(shot.string()));
  ASSERT_FALSE(screen.isNull());
  const fs::path kept = testsupport::ArtifactDir() / "main-menu-xvfb.png";
  fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);

  // The same window in-process, its Edit menu opened the same way.
  TMainForm& form = *this->form;
  form.Window()->setGeometry(testsupport::kPlacedWindow);
  ASSERT_TRUE(uitest::ShowAndWait(form.Window()));
  form.AfterStart();
  // The program starts with a new untitled document, its window maximised.
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  ASSERT_NE(ActiveDocument(), nullptr);
  // The program started on an empty clipboard; earlier tests of this process may have filled it.
  QGuiApplication::clipboard()->clear();
  uitest::RunEventLoop(50);
  UpdateUserInterface();
  QMenuBar* bar = form.MenuBar();
  QTest::keyClick(form.Window(), Qt::Key_E, Qt::AltModifier);
  uitest::RunEventLoop(50);
  QMenu* edit = bar->actions()[1]->menu();
  ASSERT_TRUE(edit->isVisible());
  QTest::keyClick(edit, Qt::Key_Home);
  uitest::RunEventLoop(50);
  ASSERT_GE(edit->actions().size(), 20);

  const QPoint origin = testsupport::kPlacedWindow.topLeft() - form.Window()->geometry().topLeft();
  const QRect barRect(bar->mapToGlobal(QPoint(0, 0)) + origin, bar->size());
  EXPECT_TRUE(testsupport::MatchesImage(testsupport::CropToBitmap(screen, barRect), Grab(bar), "main-menu-xvfb-bar", {40, 0.02}))
      << "see " << kept;
  const QRect menuRect(edit->pos() + origin, edit->size());
  EXPECT_TRUE(testsupport::MatchesImage(testsupport::CropToBitmap(screen, menuRect), Grab(edit), "main-menu-xvfb-edit", {40, 0.03}))
      << "see " << kept;
  edit->hide();
}

}  // namespace
