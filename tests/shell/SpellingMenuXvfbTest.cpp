// End to end on a real X server: in the real program, with Spellcheck-As-You-Type on and the
// system's US English dictionary, a user types "I recieve mail", right-clicks the marked word and
// takes the first suggestion, which the menu highlights once the user pauses. The menu opens clear
// of the word's line, and the saved file reads "I receive mail".

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/shell/PlacedMainWindow.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The document area of the placed window, where the only pure red is the misspelling's mark.
QRect DocumentArea(const QImage& image) {
  return QRect(testsupport::kPlacedWindow.left() + 20, testsupport::kPlacedWindow.top() + 110, 800, 500)
      .intersected(image.rect());
}

QRect RedMark(const QImage& image) {
  QRect mark;
  const QRect area = DocumentArea(image);
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60) mark |= QRect(x, y, 1, 1);
    }
  return mark;
}

int DifferentPixels(const QImage& a, const QImage& b, const QRect& rect) {
  int count = 0;
  const QRect inside = rect.intersected(a.rect()).intersected(b.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return count;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SpellingMenuXvfb, TheFirstSuggestionReplacesTheRightClickedWordAndTheMenuLeavesItsLineFree) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  if (!fs::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "hunspell-en-us is not installed";
  const fs::path root = testsupport::TempDir() / "spelling-menu-xvfb";
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path rtf = root / "letter.rtf";
  std::ofstream(rtf) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs32\\lang1033 \\par}";
  const fs::path marked = root / "marked.png";
  const fs::path menu = root / "menu.png";
  const fs::path click = root / "click.txt";
  const std::string steps = R"(sleep 3
xdotool mousemove --window "$wid" 450 420 click 1
sleep 1
xdotool type --delay 80 "I recieve mail"
sleep 2
wait_idle $pid
"$GRAB" ")" + marked.string() + R"("
wait_for 20 test -s ")" + click.string() + R"("
read x y < ")" + click.string() + R"("
xdotool mousemove "$x" "$y"
sleep 0.5
xdotool click 3
sleep 1.5
wait_idle $pid
"$GRAB" ")" + menu.string() + R"("
xdotool key Return
sleep 1
xdotool key ctrl+s
wait_for 20 test "$1" -nt "$0"  # the save reached the document (written before this script)
)";
  // Where the mark shows, the test tells the script where to click: above the mark's middle.
  QRect mark;
  const auto findWord = [&] {
    if (fs::exists(click) || !fs::exists(marked)) return;
    const QImage shot(QString::fromStdString(marked.string()));
    if (shot.isNull()) return;
    mark = RedMark(shot);
    const QPoint target = mark.isEmpty() ? QPoint(0, 0) : QPoint(mark.center().x(), mark.top() - 7);
    std::ofstream(click.string() + ".part") << target.x() << " " << target.y() << "\n";
    fs::rename(click.string() + ".part", click);
  };
  // AutoCorrect would put "receive" in its place as the word is typed.
  const testsupport::TXvfbRun run = testsupport::RunPlacedMainWindow(
      root, {QString::fromStdString(rtf.string())}, steps, 90000, findWord, "[Autocorrect]\r\nFlags=7166\r\n");
  ASSERT_TRUE(run.finished) << "the program did not close";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_FALSE(mark.isEmpty()) << "the typed misspelling was not marked";
  const QImage before(QString::fromStdString(marked.string()));
  const QImage open(QString::fromStdString(menu.string()));
  ASSERT_FALSE(open.isNull());
  open.save(QString::fromStdString((testsupport::ArtifactDir() / "spelling-menu-open.png").string()));
  // The line from above the word's letters down to its mark looks as it did; the caret, moved
  // into the word by the right click and blinking, may change a few columns at its old and new
  // places (a menu over even a few rows of the line changes far more).
  const QRect line(DocumentArea(before).left(), mark.top() - 20, DocumentArea(before).width(), mark.height() + 20);
  EXPECT_LT(DifferentPixels(before, open, line), 200) << "the menu covers the word's line";
  EXPECT_GT(DifferentPixels(before, open, DocumentArea(before)), 2000) << "no menu opened";
  const std::string saved = FileText(rtf);
  EXPECT_NE(saved.find("I receive mail"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("recieve"), std::string::npos) << saved;
}

}  // namespace
