#pragma once
// The real program under Xvfb with its main window moved to a known place of a 1024x768 screen,
// photographed there, then closed as a user would; the tests set the in-process window to the
// same place and compare what both show.

#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "platform/QtBitmap.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/XvfbProgram.h"

namespace testsupport {

// Where the window stands on the screen.
inline constexpr QRect kPlacedWindow(40, 30, 900, 700);

// The pixels of pure red in the document area of the placed window: spelling marks (the bars'
// icons and the status bar's "Modified" have some too, so they are left out).
inline int RedMarkPixels(const QImage& image) {
  const QRect area = QRect(kPlacedWindow.left() + 20, kPlacedWindow.top() + 110, 800, 500).intersected(image.rect());
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60) ++count;
    }
  return count;
}

// The settings file of the run below: a second start, the window not maximised, of the size above,
// the Control Board off as in the in-process window.
inline std::filesystem::path PlacedWindowSettings(const std::filesystem::path& root) {
  return root / "home" / "Documents" / "Corvanta" / "Corvanta.ini";
}

// The screenshot the run below takes.
inline std::filesystem::path PlacedWindowShot(const std::filesystem::path& root) { return root / "screen.png"; }

// Starts the program with the arguments in a fresh user folder below root, moves its window to
// the place above, runs the script steps (which may use the wait functions of XvfbProgram.h),
// takes the screenshot and closes the window. A long run may give more time and a test's work
// beside the run (see RunUnderXvfb); settings lines of the test's own may follow the window's.
inline TXvfbRun RunPlacedMainWindow(const std::filesystem::path& root, const QStringList& programArguments,
                                    std::string_view steps, int timeoutMs = 90000,
                                    const std::function<void()>& whileRunning = {}, std::string_view moreSettings = {}) {
  QProcessEnvironment env = IsolatedProgramEnvironment(root);
  const std::filesystem::path settings = PlacedWindowSettings(root);
  std::filesystem::create_directories(settings.parent_path());
  std::ofstream(settings) << "[General]\r\nRunCount=1\r\n[MainWnd]\r\nState=0\r\nx_1024x768=10\r\ny_1024x768=10\r\ncx_1024x768="
                          << kPlacedWindow.width() << "\r\ncy_1024x768=" << kPlacedWindow.height() << "\r\n"
                          << "[View]\r\nControlBoard=0\r\n" << moreSettings;
  const std::filesystem::path script = root / "run.sh";
  WriteXvfbScript(script, "#!/bin/sh\n" + std::string(kXvfbWaitFunctions) +
                          "\"$QEL\" \"$@\" &\n"
                          "pid=$!\n"
                          // The caption names the document while its window is maximised; the
                          // program's hidden leader window has the bare caption too. Showing the
                          // window puts it where the settings say: it is moved once shown, until
                          // it stands there.
                          "wid=$(xdotool search --sync --onlyvisible --name '^Corvanta Word Zozavadiz' | head -1)\n"
                          "placed() {\n"
                          "  xdotool getwindowgeometry --shell \"$wid\" | grep -q -x 'X=" +
                              std::to_string(kPlacedWindow.left()) + "' && xdotool getwindowgeometry --shell \"$wid\" | grep -q -x 'Y=" +
                              std::to_string(kPlacedWindow.top()) + "'\n"
                              "}\n"
                              "for attempt in 1 2 3 4 5 6 7 8 9 10; do\n"
                              "  xdotool windowmove \"$wid\" " +
                              std::to_string(kPlacedWindow.left()) + " " + std::to_string(kPlacedWindow.top()) + "\n" +
                              "  wait_for 2 placed && break\n"
                              "done\n" + std::string(steps) +
                              "\"$GRAB\" \"$SHOT\"\n"
                              // A key sent while a busy machine is still starting the window can
                              // be lost, and an open menu takes it: ask again until the program
                              // has closed.
                              "for attempt in 1 2 3 4 5 6 7 8 9 10; do\n"
                              "  program_ended $pid && break\n"
                              "  xdotool key Escape\n"
                              "  xdotool windowfocus --sync \"$wid\"\n"
                              "  xdotool key --window \"$wid\" alt+F4\n"
                              "  wait_for 3 program_ended $pid\n"
                              "done\n"
                              "wait $pid\n");
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  env.insert(QStringLiteral("SHOT"), QString::fromStdString(PlacedWindowShot(root).string()));
  return RunUnderXvfb(script, env, programArguments, "1024x768x24", timeoutMs, whileRunning);
}

inline platform::TBitmap CropToBitmap(const QImage& image, const QRect& rect) {
  platform::TBitmap bitmap;
  (void)platform::BitmapFromImage(image.copy(rect).convertToFormat(QImage::Format_RGB32), bitmap);
  return bitmap;
}

}  // namespace testsupport
