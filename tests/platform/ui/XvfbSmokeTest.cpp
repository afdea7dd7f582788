// End to end on a real X server: the small window of qel_ui_smoke under Xvfb, clicked with
// xdotool as a user would, checked by its screenshot.

#include <QImage>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace {

TEST(XvfbSmoke, PaintingOverlayCaretAndPopupShowWhileTheFocusStays) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const std::filesystem::path folder = testsupport::TempDir() / "xvfb-smoke";
  std::filesystem::create_directories(folder);
  // The helper waits for the click; xdotool reads the X focus before and after it.
  const std::filesystem::path script = folder / "run.sh";
  // The program path is saved first because "set --" replaces the script's arguments with the
  // words of the ready file: click x, click y and the pop-up's window id. The loop waits up to 200
  // times 0.05 s, or 10 s, for that file to have content. The final wait keeps the script, and so
  // the display, alive until the helper has ended.
  testsupport::WriteXvfbScript(
      script,
      "#!/bin/sh\n"
      "smoke=$1; cd \"$2\" || exit 1; \"$smoke\" shot.png ready status & pid=$!;"
      "for i in $(seq 1 200); do [ -s ready ] && break; sleep 0.05; done;"
      "set -- $(cat ready); xdotool getwindowfocus -f > focus-before;"
      "xdotool mousemove \"$1\" \"$2\" click 1; sleep 0.3; xdotool getwindowfocus -f > focus-after; echo \"$3\" > popup-id;"
      "wait $pid\n");
  const testsupport::TXvfbRun run =
      testsupport::RunUnderXvfb(script, QProcessEnvironment::systemEnvironment(),
                                {QStringLiteral(CORVANTA_UI_SMOKE), QString::fromStdString(folder.string())}, "640x480x24", 60000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_TRUE(std::filesystem::exists(folder / "status")) << run.errors;

  // The helper's own view of the run as named words; at() throws if one of them is missing.
  const std::map<std::string, std::string> status = testsupport::StatusWords(testsupport::ReadText(folder / "status"));
  EXPECT_EQ(status.at("clicked"), "1") << "the pop-up got no click";
  EXPECT_EQ(status.at("focus"), "1") << "the control lost the focus";
  EXPECT_EQ(status.at("active"), "1") << "the window is no longer active";
  const std::string focusBefore = testsupport::ReadText(folder / "focus-before");
  // Two empty files would compare equal below, so the focus must really have been read.
  ASSERT_FALSE(focusBefore.empty());
  EXPECT_EQ(testsupport::ReadText(folder / "focus-after"), focusBefore);
  // An unchanged focus proves nothing if the pop-up had it all along.
  EXPECT_NE(focusBefore, testsupport::ReadText(folder / "popup-id"));

  QImage shot(QString::fromStdString((folder / "shot.png").string()));
  ASSERT_FALSE(shot.isNull());
  const QPoint control = testsupport::StatusPoint(status.at("control"));
  const QPoint popup = testsupport::StatusPoint(status.at("popup"));
  const QColor painted(0xA0, 0xF0, 0xC0);
  // Each channel is 255 minus the painted one: (0xA0, 0xF0, 0xC0) becomes (0x5F, 0x0F, 0x3F).
  const QColor inverted(0xFF - 0xA0, 0xFF - 0xF0, 0xFF - 0xC0);
  EXPECT_EQ(shot.pixelColor(control + QPoint(5, 5)), painted);
  EXPECT_EQ(shot.pixelColor(control + QPoint(200, 150)), painted);
  EXPECT_EQ(shot.pixelColor(control + QPoint(30, 30)), inverted) << "no overlay rectangle";
  EXPECT_EQ(shot.pixelColor(control + QPoint(151, 60)), inverted) << "no caret";
  // Only 4 pixels right of the caret sample the plain colour is back, so the inverted area there
  // is a narrow bar.
  EXPECT_EQ(shot.pixelColor(control + QPoint(155, 60)), painted);
  EXPECT_EQ(shot.pixelColor(popup + QPoint(10, 10)), QColor(40, 60, 200)) << "no pop-up";
}

}  // namespace
