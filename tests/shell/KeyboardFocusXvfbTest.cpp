// End to end on a real X server without a window manager: after File > Open through the real
// dialog Alt+F still opens the File menu (its Close closes the opened document) and no typed
// letter lands in the opened document; after Esc closes a menu Ctrl+W closes the document; and a
// first start's window covers the screen. The saved files and the window's size tell.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Two empty documents in a fresh folder, the program started on the arguments, the steps run.
class KeyboardFocusXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
    root = testsupport::TempDir() / ("focus-xvfb-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root);
    for (const fs::path& file : {first(), second()})
      std::ofstream(file) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24\\par}";
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path first() const { return root / "first.rtf"; }
  fs::path second() const { return root / "second.rtf"; }

  void Run(std::string_view arguments, std::string_view steps) {
    const fs::path script = root / "run.sh";
    testsupport::WriteXvfbScript(script, testsupport::QelStartScript(arguments) + std::string(steps) +
                                             "kill -TERM $program\nwait $program\nexit 0\n");
    QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root / "env");
    env.insert(QStringLiteral("FIRST"), QString::fromStdString(first().string()));
    env.insert(QStringLiteral("SECOND"), QString::fromStdString(second().string()));
    env.insert(QStringLiteral("GEOMETRY"), QString::fromStdString((root / "geometry.txt").string()));
    env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
    const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
    ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
    ASSERT_EQ(run.exitCode, 0) << run.errors;
  }

  fs::path root;
};

TEST_F(KeyboardFocusXvfb, AfterFileOpenAltFOpensTheMenuAndTypingReachesNoDocumentByMistake) {
  Run("\"$FIRST\"", R"(sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key ctrl+o
dialog=""
for i in $(seq 1 40); do
  dialog=$(xdotool search --onlyvisible --name "^Open Document$" 2>/dev/null | head -n 1)
  [ -n "$dialog" ] && break
  sleep 0.5
done
if [ -n "$dialog" ]; then
  xdotool windowfocus --sync "$dialog"
  sleep 1
  xdotool type --delay 20 "$SECOND"
  xdotool key Return
  sleep 3
fi
xdotool key alt+f
sleep 1
xdotool key c
sleep 2
xdotool type --delay 40 "Kept"
xdotool key ctrl+s
sleep 2
)");
  // Alt+F and Close closed the opened document; the typing went to the first one.
  const std::string firstText = ReadFile(first());
  const std::string secondText = ReadFile(second());
  EXPECT_NE(firstText.find("Kept"), std::string::npos) << firstText;
  EXPECT_EQ(secondText.find("Kept"), std::string::npos) << secondText;
}

TEST_F(KeyboardFocusXvfb, AfterEscClosesAMenuCtrlWClosesTheDocument) {
  Run("\"$FIRST\" \"$SECOND\"", R"(sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key alt+f
sleep 1
xdotool key Escape
sleep 1
xdotool key ctrl+w
sleep 2
xdotool type --delay 40 "Kept"
xdotool key ctrl+s
sleep 2
)");
  // Ctrl+W closed the second document; the first one took the typing.
  EXPECT_NE(ReadFile(first()).find("Kept"), std::string::npos);
  EXPECT_EQ(ReadFile(second()).find("Kept"), std::string::npos);
}

TEST_F(KeyboardFocusXvfb, AFirstStartCoversTheScreen) {
  Run("", R"(sleep 3
xdotool getwindowgeometry "$window" > "$GEOMETRY"
)");
  const std::string geometry = ReadFile(root / "geometry.txt");
  std::smatch size;
  ASSERT_TRUE(std::regex_search(geometry, size, std::regex("Geometry: (\\d+)x(\\d+)"))) << geometry;
  // The screen is 1280 x 1024.
  EXPECT_GE(std::stoi(size[1]) * std::stoi(size[2]), 1280 * 1024 * 9 / 10) << geometry;
}

}  // namespace
