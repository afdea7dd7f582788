// End to end on a real X server: with safe copies every minute (the shortest interval the option
// takes), a setting changed in the running program is in the settings file once the first round
// ran; after the program is killed, the next start works from it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// No first-start offers, a safe-copy round (and with it the settings) every minute.
constexpr char kSettings[] = "[General]\r\nRunCount=1\r\n[LoadSave]\r\nAutoSave=1\r\n";

// F6 hides the Control Board. The script waits for the periodic save to write that down (a
// minute after the start, once the user has been idle for 5 s), kills the program, and in the
// next start shows the board again with F6 and closes the program normally.
constexpr char kScript[] = R"(
main_window() {
  xdotool search --sync --onlyvisible --name "^Corvanta Word Zozavadiz" 2>/dev/null | head -n 1
}
"$QEL" -sfn "$INI" "$DOC" &
program=$!
window=$(main_window)
sleep 2
xdotool mousemove --window "$window" 600 400 click 1
sleep 0.5
xdotool key F6
if ! wait_for 120 grep -q "^ControlBoard=0" "$INI"; then
  kill -KILL $program; wait $program
  echo "the periodic save did not write the hidden Control Board" >&2; exit 3
fi
kill -KILL $program
wait $program
cp "$INI" "$OUT/after-kill.ini"

"$QEL" -sfn "$INI" "$DOC" &
program=$!
window=$(main_window)
sleep 2
xdotool mousemove --window "$window" 600 400 click 1
sleep 0.5
xdotool key F6
sleep 1
xdotool windowfocus --sync "$window"
xdotool key --window "$window" alt+F4
if ! wait_for 30 program_ended $program; then
  kill -KILL $program; wait $program
  echo "the program did not close" >&2; exit 4
fi
wait $program
exit 0
)";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SettingsSavingXvfb, ChangedSettingSurvivesAKillAndTheNextStartReadsIt) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "settings-saving-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "letter.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 A letter.\\par}";
  const fs::path settings = root / "settings.ini";
  std::ofstream(settings, std::ios::binary) << kSettings;
  const fs::path script = root / "kill-and-restart.sh";
  testsupport::WriteXvfbScript(script, "#!/bin/sh\n" + std::string(testsupport::kXvfbWaitFunctions) + kScript);

  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("INI"), QString::fromStdString(settings.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(root.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env, {}, "1280x1024x24", 240000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  EXPECT_NE(ReadText(root / "after-kill.ini").find("\nControlBoard=0"), std::string::npos)
      << "the killed program's settings hold the hidden board";
  // The second start found the board hidden, so F6 showed it, which is the default again.
  EXPECT_EQ(ReadText(settings).find("\nControlBoard=0"), std::string::npos) << "the next start read the saved setting";
}

}  // namespace
