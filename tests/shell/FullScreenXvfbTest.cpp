// End to end on a real X server: F9 in the real program makes its main window cover the screen
// without a frame, and Esc gives it back its place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// A shell script drives the program and leaves three window geometries in files; the test lets it
// run to its end, then reads the files back and compares them. The script's closing part ends in
// exit 0, so a key that had no effect shows up only in those numbers. The two sizes here must
// agree with the "1280x1024x24" screen given to RunUnderXvfb.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// The main window may be made anew when its frame goes: it is looked up again each time.
constexpr char kScript[] = R"sh(main_window() {
  xdotool search --onlyvisible --name "^Corvanta Word Zozavadiz" 2>/dev/null | head -n 1
}
xdotool mousemove --window "$window" 300 300 click 1
sleep 1
xdotool getwindowgeometry --shell "$(main_window)" > "$OUT/before"
xdotool key F9
sleep 2
xdotool getwindowgeometry --shell "$(main_window)" > "$OUT/full"
wait_idle $program
"$GRAB" "$OUT/full.png"
xdotool key Escape
sleep 2
xdotool getwindowgeometry --shell "$(main_window)" > "$OUT/after"
for attempt in 1 2 3 4 5; do
  program_ended $program && break
  xdotool key Escape
  xdotool windowfocus --sync "$(main_window)" 2>/dev/null
  xdotool key --window "$(main_window)" alt+F4
  wait_for 3 program_ended $program
done
kill $program 2>/dev/null
wait $program
exit 0
)sh";

// Reads the KEY=number lines that xdotool prints with --shell: "WIDTH=800" becomes values["WIDTH"]
// = 800. Lines without "=" are skipped, and a missing or empty file gives an empty map, which the
// caller has to check for. The text after "=" must start with a number, since std::stoi throws
// otherwise.
std::map<std::string, int> ReadGeometry(const fs::path& path) {
  std::map<std::string, int> values;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = std::stoi(line.substr(equals + 1));
  }
  return values;
}

TEST(FullScreenXvfb, F9CoversTheScreenAndEscGivesThePlaceBack) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "full-screen-xvfb";
  // Geometry files left by an earlier run would otherwise be read as this run's results.
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  // std::ofstream creates no folders, so root, removed above, has to exist again by now.
  std::ofstream(root / "a.rtf") << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 A letter.\\par}";
  const fs::path script = root / "run.sh";
  // Started restored ("-r"): the window is smaller than the screen.
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("-r \"$A\"") + kScript);
  env.insert(QStringLiteral("A"), QString::fromStdString((root / "a.rtf").string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(root.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env, {}, "1280x1024x24");
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Copied ahead of the geometry checks, so the picture is kept when they fail; a missing picture
  // is no failure.
  if (fs::exists(root / "full.png"))
    fs::copy_file(root / "full.png", testsupport::ArtifactDir() / "full-screen-xvfb.png", fs::copy_options::overwrite_existing);

  const std::map<std::string, int> before = ReadGeometry(root / "before");
  const std::map<std::string, int> full = ReadGeometry(root / "full");
  const std::map<std::string, int> after = ReadGeometry(root / "after");
  // map::at throws on a missing key, so an empty map has to stop the test here.
  ASSERT_TRUE(before.count("WIDTH") && full.count("WIDTH") && after.count("WIDTH")) << "the main window was not found";
  // A window already as wide as the screen could pass the width check below without F9 doing
  // anything.
  ASSERT_LT(before.at("WIDTH"), kScreenWidth) << "the window starts smaller than the screen";
  EXPECT_EQ(full.at("X"), 0);
  EXPECT_EQ(full.at("Y"), 0);
  EXPECT_EQ(full.at("WIDTH"), kScreenWidth);
  EXPECT_EQ(full.at("HEIGHT"), kScreenHeight);
  for (const char* key : {"X", "Y", "WIDTH", "HEIGHT"}) EXPECT_EQ(after.at(key), before.at(key)) << key;
}

}  // namespace
