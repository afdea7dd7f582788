// End to end on a real X server: drag and drop between the real program and another program (a
// small Qt program of the tests). A word of the open letter dragged out onto the other program
// arrives there as RTF and, moved, leaves the letter. Text dragged from the other program onto the
// start of the letter is inserted there and the program's window takes the focus.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/PeerPrograms.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// The program's window is narrowed to 860 pixels so that the other program's windows stand
// beside it: the target at 900, 400 and the source at 900, 100 (300 x 200 each). At 100 % zoom
// the letter's line lies at y 120, "bravo" around x 170 and the line's start at x 105.
constexpr char kDragOutScript[] = R"(xdotool windowsize "$window" 860 1000
sleep 1
xdotool mousemove --window "$window" 400 500 click 1
sleep 1
"$PEER" target 900 400 "$OUT" &
target=$!
wait_for 20 xdotool search --onlyvisible --name "^Drag peer target$"
sleep 1
xdotool mousemove --window "$window" 170 120 click --repeat 2 --delay 80 1
sleep 1
xdotool mousemove --window "$window" 168 120
sleep 0.5
xdotool mousedown 1
for point in "172 124" "180 130" "260 200" "500 300" "800 400" "880 450" "950 480" "1000 500" "1005 505"; do
  xdotool mousemove $point
  sleep 0.3
done
xdotool mouseup 1
wait_for 20 program_ended $target
wait_idle $program
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
box=$(xdotool search --onlyvisible --name "^Save" 2>/dev/null | head -n 1)
if [ -n "$box" ]; then xdotool windowfocus --sync "$box"; sleep 0.3; xdotool key Return; sleep 2; fi
kill -TERM $program
wait $program
exit 0
)";

constexpr char kDragInScript[] = R"(xdotool windowsize "$window" 860 1000
sleep 1
xdotool mousemove --window "$window" 400 500 click 1
sleep 1
"$PEER" source 900 100 "Dropped from afar. " &
source=$!
peer=$(xdotool search --sync --onlyvisible --name "^Drag peer source$" 2>/dev/null | head -n 1)
sleep 1
xdotool windowfocus --sync "$peer"
sleep 0.5
xdotool getwindowfocus > "$OUT/focus-before"
xdotool mousemove 1000 200
sleep 0.3
xdotool mousedown 1
for point in "1010 210" "1030 220" "900 200" "700 180" "400 150" "200 130" "120 122" "105 120"; do
  xdotool mousemove $point
  sleep 0.3
done
xdotool mouseup 1
wait_for 20 program_ended $source
sleep 1
xdotool getwindowfocus > "$OUT/focus-after"
echo "$window" > "$OUT/program-window"
wait_idle $program
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
box=$(xdotool search --onlyvisible --name "^Save" 2>/dev/null | head -n 1)
if [ -n "$box" ]; then xdotool windowfocus --sync "$box"; sleep 0.3; xdotool key Return; sleep 2; fi
kill -TERM $program
wait $program
exit 0
)";

std::string FirstLine(const fs::path& path) {
  const std::vector<std::string> lines = testsupport::NonEmptyLines(testsupport::ReadText(path));
  return lines.empty() ? std::string() : lines.front();
}

// Runs the script on the letter; the folder holds the letter and what the script wrote.
fs::path RunOnLetter(const char* name, const char* script) {
  const fs::path root = testsupport::TempDir() / name;
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "letter.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Alpha bravo charlie.\\par}";
  const fs::path file = root / "drag.sh";
  testsupport::WriteXvfbScript(file, testsupport::QelStartScript("\"$DOC\"") + script);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(root.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("PEER"), QStringLiteral(CORVANTA_DRAG_PEER));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(file, env);
  EXPECT_TRUE(run.finished) << "xvfb-run did not finish";
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return root;
}

TEST(DragDropXvfb, AWordDraggedOutArrivesInTheOtherProgramAsRtfAndMovesOutOfTheLetter) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = RunOnLetter("drag-out-xvfb", kDragOutScript);
  const std::string dropped = testsupport::ReadText(root / "dropped.rtf");
  EXPECT_EQ(dropped.rfind("{\\rtf", 0), 0u) << dropped;
  EXPECT_NE(dropped.find("bravo"), std::string::npos) << dropped;
  EXPECT_EQ(FirstLine(root / "dropped-action"), "move");
  const std::string rtf = testsupport::ReadText(root / "letter.rtf");
  EXPECT_NE(rtf.find("Alpha charlie."), std::string::npos) << rtf;
}

TEST(DragDropXvfb, TextDraggedInFromTheOtherProgramGoesToTheDropPlaceAndTheWindowTakesTheFocus) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = RunOnLetter("drag-in-xvfb", kDragInScript);
  const std::string rtf = testsupport::ReadText(root / "letter.rtf");
  EXPECT_NE(rtf.find("Dropped from afar. Alpha bravo charlie."), std::string::npos) << rtf;
  EXPECT_NE(FirstLine(root / "focus-before"), FirstLine(root / "program-window"));
  EXPECT_EQ(FirstLine(root / "focus-after"), FirstLine(root / "program-window"));
}

}  // namespace
