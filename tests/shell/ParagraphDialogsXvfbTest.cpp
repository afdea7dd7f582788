// End to end on a real X server: in the real program the Paragraph Format dialog centres the
// first paragraph, the Tabs dialog (with its Tab position question) adds a stop to it, and the
// Paragraph Borders & Shading dialog, opened from the paragraph dialog's More menu, sets all its
// borders by clicks on its preview; the saved file holds the three on that paragraph and none on the next. Each dialog
// (and Border Spacing) is photographed into the tests' artefact folder on the way.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "base/FormatRecords.h"
#include "base/TabTable.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kShots[] = {"paragraph-format", "tabs", "tab-position", "borders", "border-spacing"};

// dialog KEYS TITLE: presses the keys in the main window until the window of that title shows,
// then focuses it ($dialog). nested TITLE: waits for a window a dialog opened.
constexpr char kScript[] = R"(fail() { echo "$1" >&2; kill -TERM $program; exit 3; }
nested() {
  wait_for 20 xdotool search --onlyvisible --name "^$1\$" || fail "no window $1"
  dialog=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
  xdotool windowfocus --sync "$dialog"
  sleep 1
}
dialog() {
  for attempt in 1 2 3; do
    xdotool windowfocus --sync "$window"
    xdotool key --delay 300 $1
    wait_for 10 xdotool search --onlyvisible --name "^$2\$" && break
  done
  nested "$2"
}
closed() { wait_for 10 sh -c "! xdotool search --onlyvisible --name '^$1\$'" || fail "$1 stayed open"; }
sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key ctrl+Home
dialog "alt+o p" "Paragraph Format"
wait_idle $program
"$GRAB" "$SHOTS/paragraph-format.png"
xdotool key --delay 200 alt+a Down Return
closed "Paragraph Format"
dialog "alt+o t" "Tabs"
wait_idle $program
"$GRAB" "$SHOTS/tabs.png"
xdotool key alt+a
nested "Tab position"
wait_idle $program
"$GRAB" "$SHOTS/tab-position.png"
xdotool type --delay 50 "2"
xdotool key Return
closed "Tab position"
nested "Tabs"
xdotool key Return
closed "Tabs"
dialog "alt+o p" "Paragraph Format"
paragraph=$dialog
xdotool mousemove --window "$paragraph" 116 254 click 1
wait_for 10 menu_open || fail "no More menu"
xdotool key b
nested "Paragraph Borders & Shading"
borders=$dialog
# A click on each side of the preview: left, top, right, bottom, between.
for point in "211 96" "274 51" "337 96" "274 146" "274 98"; do
  xdotool mousemove --window "$borders" $point
  sleep 0.3
  xdotool click 1
  sleep 0.3
done
wait_idle $program
"$GRAB" "$SHOTS/borders.png"
xdotool key alt+s
nested "Border Spacing"
wait_idle $program
"$GRAB" "$SHOTS/border-spacing.png"
xdotool key Escape
closed "Border Spacing"
xdotool windowfocus --sync "$borders"
xdotool key Return
closed "Paragraph Borders & Shading"
xdotool windowfocus --sync "$paragraph"
# The More button clicked keeps the focus, and Enter would press it: back to a box first.
xdotool key --delay 200 alt+a Return
closed "Paragraph Format"
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)";

TEST(ParagraphDialogsXvfb, ParagraphTabsAndBordersDialogsFormatTheFirstParagraphAndSave) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "paragraph-dialogs-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "paragraphs.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Format me.\\par Leave me.\\par}";
  const fs::path shots = root / "shots";
  fs::create_directories(shots);
  const fs::path script = root / "paragraph.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  env.insert(QStringLiteral("SHOTS"), QString::fromStdString(shots.string()));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  // The pictures are kept first: they show where a failed run stopped.
  for (const char* name : kShots) {
    const fs::path shot = shots / (std::string(name) + ".png");
    if (fs::exists(shot))
      fs::copy_file(shot, testsupport::ArtifactDir() / ("paragraph-dialogs-xvfb-" + std::string(name) + ".png"),
                    fs::copy_options::overwrite_existing);
  }
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const char* name : kShots)
    EXPECT_FALSE(QImage(QString::fromStdString((shots / (std::string(name) + ".png")).string())).isNull()) << name;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  ASSERT_EQ(saved->ParCount(), 2);
  const TParFormat& first = saved->Par(0).Format();
  const TParFormat& second = saved->Par(1).Format();
  EXPECT_EQ(GetParProp(first, ppAlignment), 1) << "centred";
  EXPECT_EQ(GetParProp(second, ppAlignment), 0);
  EXPECT_EQ(TabManager().Table(GetParProp(first, ppTabTable)).Count(), 1);
  EXPECT_EQ(TabManager().Table(GetParProp(second, ppTabTable)).Count(), 0);
  for (const TBorder& border : GetBorderSet(GetParProp(first, ppBorderSet)).borders)
    EXPECT_EQ(border.style, kBorderStyleSingle);
  EXPECT_EQ(GetBorderSet(GetParProp(second, ppBorderSet)).borders[bsLeft].style == kBorderStyleSingle, false);
}

}  // namespace
