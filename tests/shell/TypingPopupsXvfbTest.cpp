// End to end on a real X server: in the real program a user writes "wonderful", then types "won"
// again. The Davaz Uvez list comes up at the caret while the document window keeps the focus,
// and Enter puts the completion in place of the typed part.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/shell/PlacedMainWindow.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(TypingPopupsXvfb, CompletionsFloatAtTheCaretWithoutTakingTheFocusAndEnterAcceptsOne) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  if (!fs::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "hunspell-en-us is not installed";
  const fs::path root = testsupport::TempDir() / "typing-popups-xvfb";
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path rtf = root / "note.rtf";
  std::ofstream(rtf) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs32\\lang1033 Hello\\par}";
  const fs::path status = root / "status";
  // The program's visible windows are counted before and while the list shows; the X input
  // focus must stay on the main window.
  const std::string steps = R"(sleep 3
xdotool mousemove --window "$wid" 450 420 click 1
sleep 1
xdotool key End
xdotool type --delay 80 " wonderful "
sleep 1.5
before=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l)
xdotool type --delay 150 "won"
wait_for 5 sh -c "[ \$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l) -gt $before ]"
after=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l)
tallest=0
for w in $(xdotool search --onlyvisible --pid $pid 2>/dev/null); do
  [ "$w" = "$wid" ] && continue
  h=$(xdotool getwindowgeometry --shell "$w" | sed -n 's/^HEIGHT=//p')
  [ "$h" -gt "$tallest" ] && tallest=$h
done
active=$(xdotool getwindowfocus -f)
xdotool key Return
sleep 1
closed=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l)
echo "before=$before after=$after tallest=$tallest closed=$closed active=$active main=$wid" > ")" + status.string() + R"("
xdotool key ctrl+s
wait_for 20 test "$1" -nt "$0"  # the save reached the document (written before this script)
)";
  const testsupport::TXvfbRun run = testsupport::RunPlacedMainWindow(
      root, {QString::fromStdString(rtf.string())}, steps, 90000, {}, "[Autocorrect]\r\nFlags=7166\r\n");
  ASSERT_TRUE(run.finished) << "the program did not close";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::map<std::string, std::string> words = testsupport::StatusWords(ReadFile(status));
  ASSERT_TRUE(words.contains("after")) << ReadFile(status);
  EXPECT_GT(std::stoi(words.at("after")), std::stoi(words.at("before"))) << "the list did not show";
  // A row of 16-point text at least: taller than the options button, no sliver beside it.
  EXPECT_GE(std::stoi(words.at("tallest")), 20) << "the list shows no rows";
  EXPECT_EQ(words.at("active"), words.at("main")) << "the list took the focus";
  EXPECT_EQ(words.at("closed"), words.at("before")) << "the list stayed after Enter";
  EXPECT_NE(ReadFile(rtf).find("wonderful wonderful"), std::string::npos) << ReadFile(rtf);
}

}  // namespace
