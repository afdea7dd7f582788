// End to end on a real X server: Tools > Customize > Toolbars opens the dialog over the real bars;
// the Edit bar's row is unchecked with the keyboard, a click selects the File bar and its first
// button is dragged off it into the document; OK keeps the changes, and the layout is still the
// same after the program started again and ended once more (it writes its settings at exit).

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "base/IniFile.h"
#include "base/SettingsStorage.h"
#include "commands/ToolbarSettings.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFileBand = 0;
constexpr int kEditBand = 1;
// No first-start offers.
constexpr char kSettings[] = "[General]\r\nRunCount=1\r\n";

// Starts the program on the settings file and the document, finds its main window, and ends by
// closing it with Alt+F4 and waiting until it is gone.
std::string StartScript() {
  return "#!/bin/sh\n" + std::string(testsupport::kXvfbWaitFunctions) + R"sh(
"$QEL" -sfn "$INI" "$DOC" &
program=$!
window=$(xdotool search --sync --onlyvisible --name "^Corvanta Word Zozavadiz" 2>/dev/null | head -n 1)
sleep 2
)sh";
}

constexpr char kEndScript[] = R"sh(
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --window "$window" alt+F4
wait_for 20 program_ended $program || { echo "not ended" >> "$OUT"; kill -9 $program; }
wait $program
exit 0
)sh";

// The File bar's first button stands at the band's left, below the menu bar (small buttons on a
// 1280-pixel screen); the document lies far below the band.
constexpr char kCustomizeScript[] = R"sh(
xdotool mousemove --window "$window" 600 500 click 1
sleep 0.5
xdotool key alt+t
sleep 0.7
xdotool key u
sleep 0.5
xdotool key t
dialog=""
for i in $(seq 1 40); do
  dialog=$(xdotool search --onlyvisible --name "^Customize Toolbars$" 2>/dev/null | head -n 1)
  [ -n "$dialog" ] && break
  sleep 0.25
done
[ -n "$dialog" ] && echo "dialog" >> "$OUT"
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool key alt+e Home Down space
wait_idle $program
xdotool mousemove --window "$window" 16 45 click 1
# Far enough from the click for the press to be no double click.
sleep 1
wait_idle $program
# One step at a time: on a loaded machine the press and the moves may reach the program late.
xdotool mousemove --window "$window" 16 45 mousedown 1
wait_idle $program
xdotool mousemove --window "$window" 16 60
wait_idle $program
xdotool mousemove --window "$window" 200 300
wait_idle $program
xdotool mousemove --window "$window" 600 500
wait_idle $program
xdotool mouseup 1
sleep 0.5
wait_idle $program
xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool key Return
sleep 1
)sh";

TToolbarSettings StoredToolBands(const fs::path& settings) {
  const int32_t storedVersion = std::exchange(StoredLastRunVer, kCurrentSettingsVersion);
  TIniFile in(settings, TIniFileMode::Read);
  in.OpenSection("General");
  TToolbarSettings bands(TToolbarKind::ToolBands);
  bands.LoadFromSettings(in, "Toolbars");
  StoredLastRunVer = storedVersion;
  return bands;
}

TEST(CustomizeToolbarsXvfb, ABarUncheckedAndAButtonDraggedOffStayAfterOkAndARestart) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "customize-toolbars-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "bars.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Bars\\par}";
  const fs::path settings = root / "settings.ini";
  std::ofstream(settings, std::ios::binary) << kSettings;
  const fs::path out = root / "steps.txt";
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("INI"), QString::fromStdString(settings.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));

  const fs::path customize = root / "customize.sh";
  testsupport::WriteXvfbScript(customize, StartScript() + kCustomizeScript + kEndScript);
  const testsupport::TXvfbRun first = testsupport::RunUnderXvfb(customize, env);
  ASSERT_TRUE(first.finished) << "xvfb-run did not finish";
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  std::ifstream steps(out);
  std::string step;
  ASSERT_TRUE(std::getline(steps, step));
  EXPECT_EQ(step, "dialog") << "Tools > Customize > Toolbars did not open the dialog";

  const TToolbarSettings defaults(TToolbarKind::ToolBands);
  std::vector<int32_t> expectedFile = defaults.DefaultBandCommands(kFileBand);
  ASSERT_FALSE(expectedFile.empty());
  expectedFile.erase(expectedFile.begin());
  const auto check = [&](const char* when) {
    const TToolbarSettings stored = StoredToolBands(settings);
    EXPECT_TRUE(stored.IsBandDisabled(kEditBand)) << when << ": the unchecked Edit bar is back";
    EXPECT_EQ(stored.BandCommands(kFileBand), expectedFile) << when << ": the dragged-off button is back";
  };
  check("after OK");

  const fs::path restart = root / "restart.sh";
  testsupport::WriteXvfbScript(restart, StartScript() + kEndScript);
  const testsupport::TXvfbRun second = testsupport::RunUnderXvfb(restart, env);
  ASSERT_TRUE(second.finished) << "xvfb-run did not finish";
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  check("after a restart");
  std::ifstream ended(out);
  std::string all((std::istreambuf_iterator<char>(ended)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.find("not ended"), std::string::npos) << "Alt+F4 did not end the program";
}

}  // namespace
