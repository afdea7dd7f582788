// End to end on a real X server: in the real program two selected paragraphs take the first
// numbered list of the List Gallery through "&List..." of the Format menu, loaded from its cell
// in the dialog; the saved file numbers them "1." and "2.". The dialog is photographed into the
// tests' artefact folder on the way, before and after loading.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "document/model/Document.h"
#include "document/model/ParagraphQueries.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kShots[] = {"list-dialog", "list-dialog-loaded"};

// Without a list the dialog opens with the focus in the gallery: Home is the no-list cell, nine
// steps right the first numbered list after the eight bulleted ones; Alt+D loads it and Enter
// presses OK.
constexpr char kScript[] = R"(fail() { echo "$1" >&2; kill -TERM $program; exit 3; }
sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key ctrl+Home ctrl+shift+End
for attempt in 1 2 3; do
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+o l
  wait_for 10 xdotool search --onlyvisible --name "^List\$" && break
done
dialog=$(xdotool search --onlyvisible --name "^List\$" | head -n 1)
[ -n "$dialog" ] || fail "no List dialog"
xdotool windowfocus --sync "$dialog"
sleep 1
wait_idle $program
"$GRAB" "$SHOTS/list-dialog.png"
xdotool key Home
xdotool key --delay 100 Right Right Right Right Right Right Right Right Right
xdotool key alt+d
sleep 1
wait_idle $program
"$GRAB" "$SHOTS/list-dialog-loaded.png"
xdotool key Return
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^List\$'" || fail "the List dialog stayed open"
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)";

TEST(ListDialogXvfb, TwoParagraphsTakeTheFirstNumberedGalleryListAndSaveNumbered) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "list-dialog-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "items.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Alpha\\par Beta\\par}";
  const fs::path shots = root / "shots";
  fs::create_directories(shots);
  const fs::path script = root / "list.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  env.insert(QStringLiteral("SHOTS"), QString::fromStdString(shots.string()));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  for (const char* name : kShots) {
    const fs::path shot = shots / (std::string(name) + ".png");
    if (fs::exists(shot))
      fs::copy_file(shot, testsupport::ArtifactDir() / ("list-dialog-xvfb-" + std::string(name) + ".png"),
                    fs::copy_options::overwrite_existing);
  }
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const char* name : kShots)
    EXPECT_FALSE(QImage(QString::fromStdString((shots / (std::string(name) + ".png")).string())).isNull()) << name;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  ASSERT_GE(saved->ParCount(), 2);
  EXPECT_EQ(GetListLabelText(saved->Par(0)).substr(0, 2), u"1.");
  EXPECT_EQ(GetListLabelText(saved->Par(1)).substr(0, 2), u"2.");
}

}  // namespace
