// End to end on a real X server: in the real program a user types a misspelt "teh" into an
// English document. While the word is being typed it carries no mark; the space after it has the
// red wavy mark painted under it.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/shell/PlacedMainWindow.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(SpellMarksXvfb, TheTypedMisspellingIsMarkedOnlyOnceTheSpaceEndsIt) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  if (!fs::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "hunspell-en-us is not installed";
  const fs::path root = testsupport::TempDir() / "spell-marks-xvfb";
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path rtf = root / "note.rtf";
  std::ofstream(rtf) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs32\\lang1033 Hello\\par}";
  const fs::path clicked = root / "clicked.png";
  const fs::path typing = root / "typing.png";
  const std::string steps = R"(sleep 3
xdotool mousemove --window "$wid" 450 420 click 1
sleep 1
wait_idle $pid
"$GRAB" ")" + clicked.string() + R"("
xdotool type --delay 80 " I saw teh"
sleep 1.5
wait_idle $pid
"$GRAB" ")" + typing.string() + R"("
xdotool type " "
sleep 1.5
xdotool key ctrl+s
wait_for 20 test "$1" -nt "$0"  # the save reached the document (written before this script)
)";
  // AutoCorrect would put "the" in its place.
  const testsupport::TXvfbRun run = testsupport::RunPlacedMainWindow(
      root, {QString::fromStdString(rtf.string())}, steps, 90000, {}, "[Autocorrect]\r\nFlags=7166\r\n");
  ASSERT_TRUE(run.finished) << "the program did not close";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const QImage baseline(QString::fromStdString(clicked.string()));
  const QImage whileTyping(QString::fromStdString(typing.string()));
  const QImage afterSpace(QString::fromStdString(testsupport::PlacedWindowShot(root).string()));
  ASSERT_FALSE(baseline.isNull());
  ASSERT_FALSE(whileTyping.isNull());
  ASSERT_FALSE(afterSpace.isNull());
  const int base = testsupport::RedMarkPixels(baseline);
  const int before = testsupport::RedMarkPixels(whileTyping);
  const int after = testsupport::RedMarkPixels(afterSpace);
  // The zigzag has one pixel a column under the word's three letters.
  EXPECT_GE(after - before, 15) << "red pixels while typing " << before << ", after the space " << after;
  EXPECT_LT(before - base, 5) << "the word being typed is not marked: " << base << " red pixels before typing, " << before
                              << " after";
}

}  // namespace
