// End to end on a real X server: the interface colour box's palette opens below the box, above it
// where the work area ends too soon, and goes away on Esc or when the focus moves on.

#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace {

struct TPaletteChange {
  std::string state, box;
  int paletteTop = 0, paletteHeight = 0, boxTop = 0, boxHeight = 0, left = 0;
};

std::vector<TPaletteChange> Changes(const std::string& text) {
  std::vector<TPaletteChange> changes;
  std::istringstream in(text);
  TPaletteChange c;
  while (in >> c.state >> c.box >> c.paletteTop >> c.paletteHeight >> c.boxTop >> c.boxHeight >> c.left) changes.push_back(c);
  return changes;
}

TEST(GUIColorPaletteXvfb, ThePaletteOpensBelowOrAboveNearTheFootAndHidesOnEscOrWhenTheFocusMovesOn) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const std::filesystem::path folder = testsupport::TempDir() / "xvfb-gui-color";
  std::filesystem::create_directories(folder);
  std::filesystem::remove(folder / "status");
  const std::filesystem::path script = folder / "run.sh";
  testsupport::WriteXvfbScript(
      script,
      // Each key waits until the palette it is for shows and the window has handled its click: on
      // a loaded machine a click may reach the window long after it was sent.
      "#!/bin/sh\n" + std::string(testsupport::kXvfbWaitFunctions) +
          "window=$1; cd \"$2\" || exit 1; rm -f ready; \"$window\" ready status & pid=$!;"
          "wait_for 60 test -s ready;"
          "set -- $(cat ready);"
          "xdotool mousemove \"$1\" \"$2\" click 1; wait_for 10 grep -q '^shown top' status; wait_idle $pid;"
          "xdotool key Escape; wait_for 10 grep -q '^hidden top' status;"
          "xdotool mousemove \"$3\" \"$4\" click 1; wait_for 10 grep -q '^shown foot' status; wait_idle $pid;"
          "xdotool key Tab;"
          "wait $pid\n");
  const testsupport::TXvfbRun run =
      testsupport::RunUnderXvfb(script, QProcessEnvironment::systemEnvironment(),
                                {QStringLiteral(CORVANTA_GUI_COLOR_PALETTE), QString::fromStdString(folder.string())},
                                "640x480x24", 60000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  const std::vector<TPaletteChange> changes = Changes(testsupport::ReadText(folder / "status"));
  ASSERT_EQ(changes.size(), 4u) << run.errors;
  const char* expected[][2] = {{"shown", "top"}, {"hidden", "top"}, {"shown", "foot"}, {"hidden", "foot"}};
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(changes[i].state, expected[i][0]);
    EXPECT_EQ(changes[i].box, expected[i][1]);
  }
  EXPECT_EQ(changes[0].paletteTop, changes[0].boxTop + changes[0].boxHeight) << "below the box";
  EXPECT_EQ(changes[0].left, 0);
  EXPECT_EQ(changes[2].paletteTop, changes[2].boxTop - changes[2].paletteHeight) << "above the box at the foot";
  EXPECT_EQ(changes[2].left, 0);
}

}  // namespace
