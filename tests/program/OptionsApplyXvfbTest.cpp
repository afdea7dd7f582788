// End to end on a real X server: in the real program misspelt words typed into a document show
// the red wavy marks; the user opens Tools | Options, unchecks "&Underline misspellings" on the
// Spellcheck page and presses OK, and the marks are gone from the open window at once, without
// a restart. The screenshots stay with the test artifacts.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/shell/PlacedMainWindow.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(OptionsApplyXvfb, UncheckingUnderlineMisspellingsClearsTheMarksAtOnce) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  if (!fs::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "hunspell-en-us is not installed";
  const fs::path root = testsupport::TempDir() / "options-apply-xvfb";
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path rtf = root / "misspelt.rtf";
  std::ofstream(rtf) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs32\\lang1033 "
                        "Thiss sentense hass sevral wrongg wordz in itt.\\par}";
  const fs::path marked = root / "marked.png";
  const fs::path dialog = root / "dialog.png";
  const fs::path unmarked = root / "unmarked.png";
  // Options opens on its General page; the user clicks Spellcheck, the sixth category, in the
  // list at the dialog's top left. The document is saved before the program closes.
  const std::string steps = R"(sleep 3
xdotool mousemove --window "$wid" 450 420 click 1
sleep 1
xdotool type --delay 80 " More wrongg wordz "
sleep 2
wait_idle $pid
"$GRAB" ")" + marked.string() + R"("
xdotool key alt+t
sleep 0.7
xdotool key o
if ! wait_for 15 xdotool search --onlyvisible --name "^Options$"; then echo "Options did not open" >&2; fi
options=$(xdotool search --onlyvisible --name "^Options$" | head -n 1)
xdotool windowfocus --sync "$options"
sleep 1
xdotool mousemove --window "$options" 54 88 click 1
sleep 0.7
xdotool key alt+u
sleep 0.5
wait_idle $pid
"$GRAB" ")" + dialog.string() + R"("
xdotool key Return
wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Options$"'
sleep 2
wait_idle $pid
"$GRAB" ")" + unmarked.string() + R"("
xdotool key ctrl+s
wait_for 20 test "$1" -nt "$0"  # the save reached the document (written before this script)
)";
  const testsupport::TXvfbRun run =
      testsupport::RunPlacedMainWindow(root, {QString::fromStdString(rtf.string())}, steps, 120000);
  for (const fs::path& shot : {marked, dialog, unmarked}) {
    if (fs::exists(shot))
      fs::copy_file(shot, testsupport::ArtifactDir() / ("options-apply-xvfb-" + shot.filename().string()),
                    fs::copy_options::overwrite_existing);
  }
  ASSERT_TRUE(run.finished) << "the program did not close";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const QImage before(QString::fromStdString(marked.string()));
  const QImage after(QString::fromStdString(unmarked.string()));
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  const int shownBefore = testsupport::RedMarkPixels(before);
  const int shownAfter = testsupport::RedMarkPixels(after);
  EXPECT_GE(shownBefore, 60) << "the misspelt words are marked before";
  EXPECT_LT(shownAfter, 5) << "the marks are gone once OK was pressed (" << shownBefore << " -> " << shownAfter
                           << " red pixels)";
}

}  // namespace
