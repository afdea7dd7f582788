// End to end on a real X server: a first run offers Quick Personalization, Yes opens it, the nine
// pages are photographed on the way, Large buttons are chosen on the second; Cancel keeps the old
// layout in the settings file, Finish keeps Large, also across a restart.

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>

#include "base/IniFile.h"
#include "base/SettingsStorage.h"
#include "commands/ToolbarSettings.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// A later run (no first-run offer by count) with the bit that asks for the offer again.
constexpr char kFirstRunSettings[] = "[General]\r\nRunCount=1\r\nFlags=621951476\r\n";

// The head of both scripts. It has to come first: the parts after it use the wait functions,
// $program (the process id) and $window that are set here. The program runs in the background on
// the settings file named by $INI, and the search blocks until its main window shows.
std::string StartScript() {
  return "#!/bin/sh\n" + std::string(testsupport::kXvfbWaitFunctions) + R"sh(
"$QEL" -sfn "$INI" &
program=$!
window=$(xdotool search --sync --onlyvisible --name "^Corvanta Word Zozavadiz" 2>/dev/null | head -n 1)
sleep 2
)sh";
}

// Answers the offer with Yes, steps through the pages (a screenshot each, Large on the second)
// and ends the wizard with the keys in $END; then answers what follows and closes the program.
constexpr char kWizardScript[] = R"sh(
wait_for 30 xdotool search --onlyvisible --name "^Confirm$" || echo "no offer" >> "$OUT"
box=$(xdotool search --onlyvisible --name "^Confirm$" | head -n 1)
xdotool windowfocus --sync "$box"
sleep 0.5
xdotool key Return
wait_for 30 xdotool search --onlyvisible --name "^Quick Personalization$" || echo "no wizard" >> "$OUT"
wizard=$(xdotool search --onlyvisible --name "^Quick Personalization$" | head -n 1)
for page in 0 1 2 3 4 5 6 7 8; do
  xdotool windowfocus --sync "$wizard"
  wait_idle $program
  [ -n "$SHOTS" ] && "$GRAB" "$SHOTS/personalize-page-$page.png"
  if [ $page = 1 ]; then xdotool key alt+l; wait_idle $program; fi
  if [ $page != 8 ]; then xdotool key alt+n; wait_idle $program; fi
done
echo "pages" >> "$OUT"
xdotool windowfocus --sync "$wizard"
xdotool key $END
# Every question that follows is answered, however late a loaded machine shows it: until the
# wizard has gone and the settled program shows none.
question() { xdotool search --onlyvisible --name "^(Confirm|Information)$" 2>/dev/null | head -n 1; }
wizard_closed() { ! xdotool search --onlyvisible --name "^Quick Personalization$" >/dev/null 2>&1; }
for i in $(seq 1 60); do
  wait_idle $program
  box=$(question)
  if [ -n "$box" ]; then xdotool windowfocus --sync "$box"; xdotool key Return; continue; fi
  wizard_closed && break
  sleep 0.5
done
wait_for 20 wizard_closed && echo "closed" >> "$OUT"
)sh";

// Closes the main window with its own key and waits for the program to end. The script exits with
// 0 even when the program had to be killed, so that failure shows only as a "not ended" line in
// $OUT.
constexpr char kEndScript[] = R"sh(
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --window "$window" alt+F4
wait_for 30 program_ended $program || { echo "not ended" >> "$OUT"; kill -9 $program; }
wait $program
exit 0
)sh";

// Reads the button size back from the settings file through the program's own loader.
// StoredLastRunVer is shared by the whole process, so it holds the current version only during the
// load and gets its old value back before the return.
TBarButtonSize StoredButtonSize(const fs::path& settings) {
  const int32_t storedVersion = std::exchange(StoredLastRunVer, kCurrentSettingsVersion);
  TIniFile in(settings, TIniFileMode::Read);
  in.OpenSection("General");
  TToolbarSettings bands(TToolbarKind::ToolBands);
  bands.LoadFromSettings(in, "Toolbars");
  StoredLastRunVer = storedVersion;
  return bands.Size;
}

// The whole steps file as one string; a file that was never written gives an empty string, which
// fails the comparison.
std::string Steps(const fs::path& out) {
  std::ifstream in(out);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PersonalizeXvfb, CancelKeepsTheOldLayoutAndFinishKeepsLargeButtonsAcrossARestart) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "personalize-xvfb";
  // The script appends to steps.txt, so lines left by an earlier run would spoil the exact
  // comparisons below.
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path settings = root / "settings.ini";
  const fs::path out = root / "steps.txt";
  const fs::path shots = root / "shots";
  fs::create_directories(shots);
  env.insert(QStringLiteral("INI"), QString::fromStdString(settings.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const fs::path wizard = root / "wizard.sh";
  // One script serves both wizard runs; they differ only in $END, the keys that end the wizard,
  // and $SHOTS.
  testsupport::WriteXvfbScript(wizard, StartScript() + kWizardScript + kEndScript);

  std::ofstream(settings, std::ios::binary) << kFirstRunSettings;
  env.insert(QStringLiteral("SHOTS"), QString::fromStdString(shots.string()));
  env.insert(QStringLiteral("END"), QStringLiteral("Escape"));
  // Four minutes, since the script waits for an idle program on each of nine pages and then goes
  // up to 60 rounds answering questions.
  const testsupport::TXvfbRun cancelled = testsupport::RunUnderXvfb(wizard, env, {}, "1280x1024x24", 240000);
  ASSERT_TRUE(cancelled.finished) << "xvfb-run did not finish";
  ASSERT_EQ(cancelled.exitCode, 0) << cancelled.errors;
  // An exact match covers every step at once: "no offer", "no wizard" or "not ended" would add a
  // line, and a wizard that stayed open would leave out "closed".
  EXPECT_EQ(Steps(out), "pages\nclosed\n");
  // The same numbers, 0 to 8, as the page loop in the script.
  for (int page = 0; page < 9; ++page) {
    const fs::path shot = shots / ("personalize-page-" + std::to_string(page) + ".png");
    ASSERT_TRUE(fs::exists(shot)) << page;
    EXPECT_FALSE(QImage(QString::fromStdString(shot.string())).isNull());
    fs::copy_file(shot, testsupport::ArtifactDir() / shot.filename(), fs::copy_options::overwrite_existing);
  }
  // The settings written above name no button size, so the size of a newly built object is what
  // Cancel should leave.
  const TBarButtonSize before = TToolbarSettings(TToolbarKind::ToolBands).Size;
  EXPECT_EQ(StoredButtonSize(settings), before) << "Cancel put the layout back";

  fs::remove(out);
  // Written anew, so that this run gets the offer again and owes nothing to what the cancelled run
  // saved.
  std::ofstream(settings, std::ios::binary) << kFirstRunSettings;
  // With nothing in $SHOTS the script skips the screenshots, and the pictures of the first run
  // stay as they are.
  env.insert(QStringLiteral("SHOTS"), QString());
  env.insert(QStringLiteral("END"), QStringLiteral("alt+f"));
  const testsupport::TXvfbRun finished = testsupport::RunUnderXvfb(wizard, env, {}, "1280x1024x24", 240000);
  ASSERT_TRUE(finished.finished) << "xvfb-run did not finish";
  ASSERT_EQ(finished.exitCode, 0) << finished.errors;
  EXPECT_EQ(Steps(out), "pages\nclosed\n");
  // Both runs pressed alt+l on the second page, so the way the wizard ended is what makes the
  // difference here.
  EXPECT_EQ(StoredButtonSize(settings), TBarButtonSize::Large);

  const fs::path restart = root / "restart.sh";
  // No wizard part and no new settings file: the program starts on what the Finish run saved, and
  // closing it must not lose the size.
  testsupport::WriteXvfbScript(restart, StartScript() + kEndScript);
  const testsupport::TXvfbRun again = testsupport::RunUnderXvfb(restart, env);
  ASSERT_TRUE(again.finished) << "xvfb-run did not finish";
  EXPECT_EQ(StoredButtonSize(settings), TBarButtonSize::Large) << "kept across a restart";
}

}  // namespace
