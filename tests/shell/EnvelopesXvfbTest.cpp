// End to end on a real X server: the Envelopes dialog from the Tools menu of the real program,
// photographed, then an envelope typed into it and added to the document, which is saved.

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/DialogShots.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// Each step waits for what it brings about, or until the program has handled it: on a loaded
// machine keys may reach the program long after they were sent.
constexpr char kScript[] = R"(xdotool windowfocus --sync "$window"
wait_idle $program
xdotool key alt+t
wait_for 10 menu_open
xdotool key e
box=""
for i in $(seq 1 40); do
  box=$(xdotool search --onlyvisible --name "^Envelopes$" 2>/dev/null | head -n 1)
  [ -n "$box" ] && break
  sleep 0.5
done
if [ -z "$box" ]; then echo "no Envelopes dialog" >> "$LOG"; else
  xdotool windowfocus --sync "$box"
  wait_idle $program
  import -window "$box" "$SHOTS/envelopes.png" 2>/dev/null || import -window root "$SHOTS/envelopes.png"
  xdotool type --delay 20 "Ann Lee"
  xdotool key Return
  xdotool type --delay 20 "1 Main St"
  xdotool key alt+o
  wait_idle $program
  xdotool key alt+a
  wait_for 20 sh -c '! xdotool search --onlyvisible --name "^Envelopes$"'
  wait_idle $program
  # The offer to keep the address in an address book.
  offer=$(xdotool search --onlyvisible --name "^Confirm$" 2>/dev/null | head -n 1)
  if [ -n "$offer" ]; then
    xdotool windowfocus --sync "$offer"
    xdotool key Escape
    wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Confirm$"'
  fi
  xdotool windowfocus --sync "$window"
  wait_idle $program
  xdotool key ctrl+s
  wait_for 20 grep -q "Ann Lee" "$DOC" || echo "the envelope was not saved" >> "$LOG"
fi
kill -TERM $program
wait_for 10 program_ended $program || kill -KILL $program
exit 0
)";

// Runs the steps above against the real program and judges them by the files they leave: the
// screenshot, the log and the saved letter. The test and the script share nothing but environment
// variables, so the folder, the letter and the script must exist before the run starts. The script
// ends with exit code 0 even after a failed step, which is why the log has to be read. Machines
// without the needed tools skip the test.
TEST(EnvelopesXvfb, TheToolsMenuAddsATypedEnvelopeToTheDocument) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  if (!testsupport::RunQuietly("command -v import")) GTEST_SKIP() << "import (imagemagick) is not installed";
  const fs::path root = testsupport::TempDir() / "envelopes-xvfb";
  // A screenshot, log or letter left by an earlier run could pass for this run's result, and the
  // script appends to its log.
  fs::remove_all(root);
  fs::create_directories(root / "shots");
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "letter.rtf";
  // The unnamed stream is closed at the end of the statement, so the letter is completely written
  // before the program opens it.
  std::ofstream(document, std::ios::binary) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Dear Ann,\\par}";
  const fs::path log = root / "steps.log";
  const fs::path script = root / "run.sh";
  // The start script goes first because the steps use its $window and $program. "$DOC" is passed
  // on unexpanded and in quotes, for the shell to fill in from the environment.
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("LOG"), QString::fromStdString(log.string()));
  env.insert(QStringLiteral("SHOTS"), QString::fromStdString((root / "shots").string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  const fs::path shot = root / "shots" / "envelopes.png";
  std::error_code error;
  // Copied before the checks, so the picture is kept when one of them fails. The error code keeps
  // a missing screenshot from throwing here; the next check reports it.
  fs::copy_file(shot, testsupport::ArtifactDir() / "envelopes.png", fs::copy_options::overwrite_existing, error);
  EXPECT_TRUE(testsupport::ShowsWidgets(QImage(QString::fromStdString(shot.string()))));
  // The steps write to the log when the dialog does not appear or the save does not arrive, so an
  // empty log is the sign of success.
  EXPECT_EQ(testsupport::ReadText(log), "") << run.errors;
  const std::string saved = testsupport::ReadText(document);
  // The script waits for "Ann Lee" alone, so the second typed line is checked here.
  EXPECT_NE(saved.find("1 Main St"), std::string::npos) << saved;
  // The letter was written without a section break, so one in the saved file came with the
  // envelope.
  EXPECT_NE(saved.find("\\sect"), std::string::npos) << "the envelope is a section of its own";
}

}  // namespace
