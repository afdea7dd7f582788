// End to end on a real X server: in the real program "&Style..." of the Format menu opens the
// Style dialog; "&New..." makes a style, named "Memo" in Edit Style, and "Apply" gives it to the
// caret's paragraph; the saved file holds the style and the paragraph names it. Both dialogs are
// photographed into the tests' artefact folder on the way.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "base/FormatProps.h"
#include "base/StyleSheet.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// The script writes its pictures under these names, so a name changed here has to change there
// too.
constexpr const char* kShots[] = {"style-dialog", "edit-style-dialog"};

// Runs behind the start script, which has to provide $program, $window, $settings, wait_for and
// wait_idle. A step that fails stops the program and exits with 3, which the test sees as the exit
// code. The menu keys are tried up to three times until the dialog shows. "Apply" is found by its
// distance from the bottom right corner, 137 and 22 pixels, so a changed button row needs new
// numbers. The save counts as done once the document is newer than the settings file; only then is
// the program ended.
constexpr char kScript[] = R"(fail() { echo "$1" >&2; kill -TERM $program; exit 3; }
sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key ctrl+Home
for attempt in 1 2 3; do
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+o s
  wait_for 10 xdotool search --onlyvisible --name "^Style\$" && break
done
dialog=$(xdotool search --onlyvisible --name "^Style\$" | head -n 1)
[ -n "$dialog" ] || fail "no Style dialog"
xdotool windowfocus --sync "$dialog"
sleep 1
wait_idle $program
"$GRAB" "$SHOTS/style-dialog.png"
xdotool key alt+n
wait_for 10 xdotool search --onlyvisible --name "^New Style\$" || fail "no New Style dialog"
edit=$(xdotool search --onlyvisible --name "^New Style\$" | head -n 1)
xdotool windowfocus --sync "$edit"
sleep 1
xdotool key alt+n ctrl+a
xdotool type --delay 100 "Memo"
sleep 1
wait_idle $program
"$GRAB" "$SHOTS/edit-style-dialog.png"
xdotool key Return
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^New Style\$'" || fail "New Style stayed open"
xdotool windowfocus --sync "$dialog"
sleep 1
# "Apply" has no access key: it is clicked, at the middle button of the row at the bottom right.
eval $(xdotool getwindowgeometry --shell "$dialog")
xdotool mousemove --window "$dialog" $((WIDTH - 137)) $((HEIGHT - 22)) click 1
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Style\$'" || fail "the Style dialog stayed open"
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)";

TEST(StyleDialogXvfb, ANewStyleMadeInTheStyleDialogIsAppliedAndSaved) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "style-dialog-xvfb";
  // Files left by an earlier run, such as an already saved document, could otherwise satisfy the
  // checks.
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "memo.rtf";
  // An ofstream makes no folders, so root must exist by now. The temporary is closed at the end of
  // the statement, which leaves the file complete before the program opens it. The second
  // paragraph is there to show that the style reaches only the first.
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Alpha\\par Beta\\par}";
  const fs::path shots = root / "shots";
  fs::create_directories(shots);
  const fs::path script = root / "style.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  // The script gets its paths through the environment, so they need no quoting inside its text.
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  env.insert(QStringLiteral("SHOTS"), QString::fromStdString(shots.string()));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  // The pictures are copied before the run is judged, so a failed run still leaves those it
  // managed to take.
  for (const char* name : kShots) {
    const fs::path shot = shots / (std::string(name) + ".png");
    if (fs::exists(shot))
      fs::copy_file(shot, testsupport::ArtifactDir() / ("style-dialog-xvfb-" + std::string(name) + ".png"),
                    fs::copy_options::overwrite_existing);
  }
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // QImage is null for a missing file as well as for one it cannot read, so this covers both.
  for (const char* name : kShots)
    EXPECT_FALSE(QImage(QString::fromStdString((shots / (std::string(name) + ".png")).string())).isNull()) << name;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  // The paragraph property holds an index into the style sheet, so the name is looked up first and
  // the index compared below.
  const int memo = saved->Styles().IndexOfName(u"Memo");
  ASSERT_GE(memo, 0) << "the saved file holds the new style";
  // The script sent ctrl+Home before it opened the dialog, which put the caret in paragraph 0.
  EXPECT_EQ(GetParProp(saved->Par(0).Format(), ppStyle), memo) << "the caret's paragraph took it";
  EXPECT_NE(GetParProp(saved->Par(1).Format(), ppStyle), memo);
}

}  // namespace
