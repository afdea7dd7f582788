// End to end on a real X server: a small standard dialog of the controls under Xvfb, worked
// with xdotool as a user would (an arrow click, a check box, a hot key, OK), checked by what it
// reports and by its screenshot.

#include <QImage>
#include <QString>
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

// Script and dialog talk through files in the folder: the dialog writes the points to click into
// "ready", and the test reads the named values in "status" afterwards. Where a tool is missing,
// the test is skipped, not failed.
TEST(ControlsDialogXvfb, ArrowsCheckListHotKeyAndButtonRowWorkAsTheUserUsesThem) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const std::filesystem::path folder = testsupport::TempDir() / "xvfb-controls";
  std::filesystem::create_directories(folder);
  // A status file left by an earlier run would pass for a dialog closed in this one.
  std::filesystem::remove(folder / "status");
  const std::filesystem::path script = folder / "run.sh";
  // The wait for "ready" lasts at most 300 times 0.05 seconds, 15 seconds. Then "set --" replaces
  // the script's own arguments, so $1 to $8 are the coordinates of four points from there on. The
  // third click comes before Ctrl+B to give the box the keyboard. The last wait keeps the script
  // alive until the dialog has ended.
  testsupport::WriteXvfbScript(
      script,
      "#!/bin/sh\n"
      "dialog=$1; cd \"$2\" || exit 1; rm -f ready; \"$dialog\" shot.png ready status & pid=$!;"
      "for i in $(seq 1 300); do [ -s ready ] && break; sleep 0.05; done;"
      "set -- $(cat ready);"
      "xdotool mousemove \"$1\" \"$2\" click 1; sleep 0.3;"
      "xdotool mousemove \"$3\" \"$4\" click 1; sleep 0.3;"
      "xdotool mousemove \"$5\" \"$6\" click 1; sleep 0.2; xdotool key ctrl+b; sleep 0.3;"
      "xdotool mousemove \"$7\" \"$8\" click 1;"
      "wait $pid\n");
  const testsupport::TXvfbRun run =
      testsupport::RunUnderXvfb(script, QProcessEnvironment::systemEnvironment(),
                                {QStringLiteral(CORVANTA_CONTROLS_DIALOG), QString::fromStdString(folder.string())},
                                "640x480x24", 60000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_TRUE(std::filesystem::exists(folder / "status")) << "OK did not close the dialog: " << run.errors;

  const std::map<std::string, std::string> status = testsupport::StatusWords(testsupport::ReadText(folder / "status"));
  EXPECT_EQ(status.at("width"), "160") << "the up arrow did not step by the increment";
  EXPECT_EQ(status.at("checks"), "110") << "the click on the second box did not check it";
  EXPECT_EQ(status.at("bar"), "-2");
  // The shift binds tighter than the or: 'B' is 66, 66 << 8 is 16896, and with the 4 the box
  // reports 16900.
  EXPECT_EQ(status.at("key"), std::to_string(4 | 'B' << 8)) << "the hot-key box did not take Ctrl+B";
  const int buttonWidth = std::stoi(status.at("buttonwidth"));
  const int spacing = std::stoi(status.at("spacing"));
  const int margin = std::stoi(status.at("margin"));
  // The two lefts differ by two buttons and two spacings. With a width of 80, a spacing of 6 and a
  // margin of 10 they are 90 and 262.
  EXPECT_EQ(std::stoi(status.at("cancelleft")), buttonWidth + margin);
  EXPECT_EQ(std::stoi(status.at("okleft")), 3 * buttonWidth + 2 * spacing + margin);

  QImage shot(QString::fromStdString((folder / "shot.png").string()));
  ASSERT_FALSE(shot.isNull());
  // The checked and the unchecked box look different on the screen.
  const QPoint checked = testsupport::StatusPoint(status.at("box1"));
  const QPoint unchecked = testsupport::StatusPoint(status.at("box2"));
  // Starting 5 pixels left of and above the point puts it in the middle of the 10 by 10 cut.
  const QImage checkedBox = shot.copy(checked.x() - 5, checked.y() - 5, 10, 10);
  const QImage uncheckedBox = shot.copy(unchecked.x() - 5, unchecked.y() - 5, 10, 10);
  EXPECT_NE(checkedBox, uncheckedBox);
}

}  // namespace
