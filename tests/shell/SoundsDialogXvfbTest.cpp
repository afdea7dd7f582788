// End to end on a real X server: the Sounds dialog opens from the Tools menu of the real program,
// is photographed into the tests' artefact folder, and closes with Esc.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// The shell script works the dialog by keyboard and grabs the screen, while the test prepares its
// folders and judges the exit code and the picture. The menu keys are tried up to three times, as
// early ones may find the program not ready. A step that fails ends the program and exits with 3,
// which the test reports along with the script's errors.
constexpr char kScript[] = R"(fail() { echo "$1" >&2; kill -TERM $program; exit 3; }
sleep 2
for attempt in 1 2 3; do
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+t u u
  wait_for 10 xdotool search --onlyvisible --name "^Sounds\$" && break
done
dialog=$(xdotool search --onlyvisible --name "^Sounds\$" | head -n 1)
[ -n "$dialog" ] || fail "no Sounds dialog"
xdotool windowfocus --sync "$dialog"
sleep 1
wait_idle $program
"$GRAB" "$SHOTS/sounds.png"
xdotool key Escape
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Sounds\$'" || fail "Sounds stayed open"
kill -TERM $program
wait $program
exit 0
)";

TEST(SoundsDialogXvfb, OpensFromTheToolsMenuAndClosesWithEscape) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "sounds-dialog-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path shots = root / "shots";
  fs::create_directories(shots);
  const fs::path script = root / "sounds.sh";
  // The start script comes first because kScript uses $window, $program, wait_for and wait_idle
  // without defining them.
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("") + kScript);
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  env.insert(QStringLiteral("SHOTS"), QString::fromStdString(shots.string()));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  const fs::path shot = shots / "sounds.png";
  // Copied before the assertions, so a run that fails after the grab still leaves its picture. The
  // root was emptied at the start, so the shot cannot be an older one.
  if (fs::exists(shot))
    fs::copy_file(shot, testsupport::ArtifactDir() / "sounds-dialog-xvfb.png", fs::copy_options::overwrite_existing);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // A missing or unreadable picture loads as a null image.
  EXPECT_FALSE(QImage(QString::fromStdString(shot.string())).isNull());
}

}  // namespace
