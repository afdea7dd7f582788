// End to end on a real X server: the program starts with its Control Board at the left on the
// Headings page; a click on the Selection page's button switches to that page, F6 hides the
// board, View > Control Board > Show brings it back, and Left & Right shows two boards. The
// screenshots stay with the test artifacts.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// Each step waits until the program has handled the last one: on a loaded machine keys and
// clicks may reach it long after they were sent.
constexpr char kScript[] = R"(wait_idle $program
for attempt in 1 2 3; do
  wait_idle $program
  "$GRAB" "$OUT/on.png"
  touch "$OUT/shown"
  wait_for 20 test -s "$OUT/click-$attempt" && break
  sleep 2
done
read x y < "$OUT/click-$attempt"
xdotool mousemove "$x" "$y"
wait_idle $program
xdotool click 1
wait_idle $program
xdotool mousemove 5 5
wait_idle $program
"$GRAB" "$OUT/switched.png"
xdotool windowfocus --sync "$window"
xdotool key F6
wait_idle $program
"$GRAB" "$OUT/hidden.png"
menu_closed() { ! menu_open; }
menu() {
  xdotool key alt+v
  wait_for 10 menu_open
  for key in "$@"; do
    wait_idle $program
    xdotool key "$key"
  done
  wait_for 10 menu_closed
  wait_idle $program
}
menu a s
wait_idle $program
"$GRAB" "$OUT/again.png"
menu a p e
wait_idle $program
"$GRAB" "$OUT/two.png"
kill -TERM $program
wait $program
exit 0
)";

// The Control Board's separator lines: runs of the line colour as long as a board is wide.
struct TLine {
  int left, top, width;
};
std::vector<TLine> BoardLines(const QImage& shot) {
  std::vector<TLine> lines;
  if (shot.isNull()) return lines;
  const QRgb line = qRgb(0x80, 0x80, 0x80);
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width();) {
      int end = x;
      while (end < shot.width() && shot.pixel(end, y) == line) ++end;
      // A board is at least seven buttons wide and at most half the screen.
      if (end - x >= 150 && end - x <= shot.width() / 2) lines.push_back({x, y, end - x});
      x = std::max(end, x + 1);
    }
  }
  return lines;
}

// The screen point of the Selection page's button on a board with all eleven pages: rows of six
// and five, centred, on a bar as wide as the board less a gap, whose bottom is the second line.
std::optional<QPoint> SelectionButton(const std::vector<TLine>& lines) {
  if (lines.size() < 2 || lines[1].left != lines[0].left || lines[1].width != lines[0].width) return std::nullopt;
  constexpr int kGap = 2;
  const int w = lines[0].width;
  const int step = (w - kGap) / 7;  // a button and a gap
  const int button = step - kGap;
  const int barWidth = w - kGap;
  // The second row: pages 6 to 10; page 7 is its second button.
  const int shift = (barWidth - 5 * step - kGap) / 2;
  const int x = lines[0].left + kGap + step + shift + button / 2;
  const int y = lines[1].top - step + button / 2;
  return QPoint(x, y);
}

QImage Load(const fs::path& path) { return QImage(QString::fromStdString(path.string())); }

// How many pixels of the rectangle differ between the pictures.
int Changed(const QImage& a, const QImage& b, const QRect& rect) {
  int changed = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) changed += a.pixel(x, y) != b.pixel(x, y);
  return changed;
}

TEST(ControlBoardXvfb, APageButtonSwitchesF6HidesTheBoardAndTheViewMenuShowsItAgain) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "control-board-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path out = root / "out";
  fs::create_directories(out);
  const fs::path document = root / "outline.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}"
                             "{\\stylesheet{\\s0 Normal;}{\\s1\\outlinelevel0 heading 1;}{\\s2\\outlinelevel1 heading 2;}}"
                             "\\pard\\s1\\outlinelevel0\\f0\\fs32 Introduction\\par"
                             "\\pard\\s0\\fs24 Some text.\\par"
                             "\\pard\\s2\\outlinelevel1\\fs28 Details\\par"
                             "\\pard\\s0\\fs24 More text.\\par}";
  const fs::path script = root / "board.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"", testsupport::TQelBoard::On) + kScript);
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  // Once the board shows, the test finds its lines on the screen and hands the script the point
  // of the Selection page's button.
  int attempt = 0;
  std::optional<QPoint> button;
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env, {}, "1280x1024x24", 180000, [&] {
    if (!fs::exists(out / "shown")) return;
    fs::remove(out / "shown");
    ++attempt;
    button = SelectionButton(BoardLines(Load(out / "on.png")));
    if (button) std::ofstream(out / ("click-" + std::to_string(attempt))) << button->x() << " " << button->y() << "\n";
  });
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const char* shot : {"on", "switched", "hidden", "again", "two"}) {
    if (fs::exists(out / (std::string(shot) + ".png")))
      fs::copy_file(out / (std::string(shot) + ".png"), testsupport::ArtifactDir() / ("control-board-xvfb-" + std::string(shot) + ".png"),
                    fs::copy_options::overwrite_existing);
  }

  const QImage on = Load(out / "on.png");
  const std::vector<TLine> lines = BoardLines(on);
  ASSERT_TRUE(button.has_value()) << "no board at the start";
  EXPECT_EQ(lines.size(), 3u) << "under the top edge, under the page buttons, above the page commands";

  const QImage switched = Load(out / "switched.png");
  ASSERT_FALSE(switched.isNull());
  const QRect pressed(button->x() - 8, button->y() - 8, 16, 16);
  EXPECT_GT(Changed(on, switched, pressed), 0) << "the Selection page's button is down";
  const QRect page(lines[0].left + 5, lines[1].top + 6, lines[0].width - 10, 60);
  EXPECT_GT(Changed(on, switched, page), 50) << "the page shown is another";

  EXPECT_TRUE(BoardLines(Load(out / "hidden.png")).empty()) << "F6 hides the board";
  EXPECT_EQ(BoardLines(Load(out / "again.png")).size(), 3u) << "the View menu shows it again";
  const std::vector<TLine> two = BoardLines(Load(out / "two.png"));
  int boards = 0;
  for (const TLine& line : two) boards += line.top == two.front().top;
  EXPECT_EQ(boards, 2) << "Left & Right shows two boards";
}

}  // namespace
