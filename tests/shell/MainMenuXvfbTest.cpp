// End to end on a real X server: the real program starts, Alt+E opens the Edit menu, and the
// screenshot (kept beside the test output as "main-menu-xvfb.png") shows the menu bar and the
// open menu below its title as the same window draws them in-process.

#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/ProgramOptions.h"
#include "commands/CommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/FileCommands.h"
#include "commands/FontCommands.h"
#include "platform/QtBitmap.h"
#include "shell/MainForm.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/XvfbProgram.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLeft = 40, kTop = 30, kWidth = 900, kHeight = 700;

platform::TBitmap Crop(const QImage& image, const QRect& rect) {
  platform::TBitmap bitmap;
  (void)platform::BitmapFromImage(image.copy(rect).convertToFormat(QImage::Format_RGB32), bitmap);
  return bitmap;
}

platform::TBitmap Grab(QWidget* widget) {
  platform::TBitmap bitmap;
  (void)platform::BitmapFromImage(widget->grab().toImage().convertToFormat(QImage::Format_RGB32), bitmap);
  return bitmap;
}

class MainMenuXvfbTest : public testsupport::TShellFixture {
 protected:
  testsupport::TScopedOptions<TGeneralOptions> general{GeneralOptions(), [] {
                                                         TGeneralOptions values = GeneralOptions();
                                                         values.runCount = 1;
                                                         values.flags &= ~0x4u;
                                                         return values;
                                                       }()};
};

TEST_F(MainMenuXvfbTest, AltEOpensTheEditMenuBelowItsTitle) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;

  const fs::path root = folder / "run";
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  fs::create_directories(root / "home" / "Documents" / "Corvanta");
  std::ofstream(root / "home" / "Documents" / "Corvanta" / "Corvanta.ini")
      << "[General]\r\nRunCount=1\r\n[MainWnd]\r\nState=0\r\nx_1024x768=10\r\ny_1024x768=10\r\ncx_1024x768=" << kWidth
      << "\r\ncy_1024x768=" << kHeight << "\r\n";
  const fs::path shot = root / "screen.png";
  const fs::path script = root / "run.sh";
  testsupport::WriteXvfbScript(script, "#!/bin/sh\n"
                                       "\"$QEL\" &\n"
                                       "pid=$!\n"
                                       "wid=$(xdotool search --sync --name '^Corvanta Word Zozavadiz$' | head -1)\n"
                                       "xdotool windowmove --sync \"$wid\" " +
                                           std::to_string(kLeft) + " " + std::to_string(kTop) +
                                           "\n"
                                           "sleep 3\n"
                                           "xdotool mousemove 1020 760\n"  // the pointer away from where the menu opens
                                           "xdotool windowfocus --sync \"$wid\"\n"
                                           "xdotool key --window \"$wid\" alt+e\n"
                                           "sleep 2\n"
                                           "\"$GRAB\" \"$1\"\n"
                                           "for attempt in 1 2 3 4 5 6 7 8 9 10; do\n"
                                           "  kill -0 $pid 2>/dev/null || break\n"
                                           "  xdotool key Escape\n"
                                           "  xdotool windowfocus --sync \"$wid\"\n"
                                           "  xdotool key --window \"$wid\" alt+F4\n"
                                           "  sleep 3\n"
                                           "done\n"
                                           "wait $pid\n");

  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run =
      testsupport::RunUnderXvfb(script, env, {QString::fromStdString(shot.string())}, "1024x768x24", 90000);
  ASSERT_TRUE(run.finished) << "the program did not close";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const QImage screen(QString::fromStdString(shot.string()));
  ASSERT_FALSE(screen.isNull());
  const fs::path kept = fs::current_path() / "main-menu-xvfb.png";
  fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);

  // The same window in-process, with the program's executors, its Edit menu opened the same way.
  std::array<TCommandRange*, kCommandRangeKindCount> previousRanges{};
  for (int kind = 0; kind < kCommandRangeKindCount; ++kind) previousRanges[kind] = CommandRange(static_cast<TCommandRangeKind>(kind));
  InstallFileCommands();
  InstallFontCommands();
  InstallEditCommands();
  TMainForm form;
  form.Window()->setGeometry(kLeft, kTop, kWidth, kHeight);
  ASSERT_TRUE(uitest::ShowAndWait(form.Window()));
  form.AfterStart();
  // The program starts with a new untitled document.
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  ASSERT_NE(ActiveDocument(), nullptr);
  uitest::RunEventLoop(50);
  UpdateUserInterface();
  QMenuBar* bar = form.MenuBar();
  QTest::keyClick(form.Window(), Qt::Key_E, Qt::AltModifier);
  uitest::RunEventLoop(50);
  QMenu* edit = bar->actions()[1]->menu();
  ASSERT_TRUE(edit->isVisible());
  ASSERT_GE(edit->actions().size(), 20);

  const QPoint origin = QPoint(kLeft, kTop) - form.Window()->geometry().topLeft();
  const QRect barRect(bar->mapToGlobal(QPoint(0, 0)) + origin, bar->size());
  EXPECT_TRUE(testsupport::MatchesImage(Crop(screen, barRect), Grab(bar), "main-menu-xvfb-bar", {40, 0.02}))
      << "see " << kept;
  const QRect menuRect(edit->pos() + origin, edit->size());
  EXPECT_TRUE(testsupport::MatchesImage(Crop(screen, menuRect), Grab(edit), "main-menu-xvfb-edit", {40, 0.03}))
      << "see " << kept;
  edit->hide();
  for (int kind = 0; kind < kCommandRangeKindCount; ++kind) SetCommandRange(static_cast<TCommandRangeKind>(kind), previousRanges[kind]);
}

}  // namespace
