// End to end on a real X server: the program opens a one-paragraph letter, both rulers are
// switched on from the View menu, xdotool drags the horizontal ruler's left-indent box an inch to
// the right and saves, and the file's paragraph must be indented 1440 twips. The window is then
// split from the View menu; the screenshot of the rulers over both panes is kept in the tests'
// artefact folder and must show the rulers and the bar between the panes.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// The first start's window covers the 1280 x 1024 screen with the document window maximised in
// it at 100 % zoom (96 pixels an inch). With both rulers on, the left-indent box lies at 130, 126
// below the horizontal ruler's band, at the left margin. Menu keys: View > Ruler > Horizontal or
// Vertical, and View > Split.
constexpr char kScript[] = R"(xdotool mousemove --window "$window" 400 500 click 1
sleep 1
xdotool key alt+v; sleep 0.7; xdotool key r; sleep 0.5; xdotool key h; sleep 1
xdotool key alt+v; sleep 0.7; xdotool key r; sleep 0.5; xdotool key v; sleep 1
xdotool mousemove --window "$window" 130 126
sleep 0.5
xdotool mousedown 1
sleep 0.3
xdotool mousemove --window "$window" 136 126
sleep 0.3
xdotool mousemove --window "$window" 226 126
sleep 0.5
wait_idle $program
"$GRAB" "$OUT/dragging.png"
xdotool mouseup 1
sleep 1
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
box=$(xdotool search --onlyvisible --name "^Save" 2>/dev/null | head -n 1)
if [ -n "$box" ]; then xdotool windowfocus --sync "$box"; sleep 0.3; xdotool key Return; sleep 2; fi
xdotool key alt+v; sleep 0.7; xdotool key p; sleep 2
wait_idle $program
"$GRAB" "$OUT/split.png"
kill -TERM $program
wait $program
exit 0
)";

QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// How many pixels of the row between the two columns have the colour.
int CountInRow(const QImage& image, int y, int from, int to, QColor color) {
  int count = 0;
  for (int x = from; x < to; ++x) count += Pixel(image, x, y) == color ? 1 : 0;
  return count;
}

TEST(RulerXvfb, TheLeftIndentBoxDraggedAnInchRightReachesTheSavedFileAndTheSplitWindowShowsItsRulers) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "ruler-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "letter.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Indented by the ruler.\\par}";
  const fs::path script = root / "ruler.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(root.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const char* shot : {"dragging.png", "split.png"})
    if (fs::exists(root / shot))
      fs::copy_file(root / shot, testsupport::ArtifactDir() / (std::string("ruler-xvfb-") + shot),
                    fs::copy_options::overwrite_existing);

  const std::string rtf = testsupport::ReadText(document);
  std::smatch paragraph;
  ASSERT_TRUE(std::regex_search(rtf, paragraph, std::regex("\\\\pard([^ ]*) Indented by the ruler\\.(\\\\par|\\\\\\r)"))) << rtf;
  EXPECT_NE(paragraph[1].str().find("\\li1440"), std::string::npos) << paragraph[0];
  EXPECT_EQ(paragraph[1].str().find("\\fi"), std::string::npos) << "the first line moves with the box: " << paragraph[0];

  const QImage split(QString::fromStdString((root / "split.png").string()));
  ASSERT_FALSE(split.isNull()) << "no screenshot of the split window";
  // Each pane has its horizontal ruler: a row whose margin areas are in the ruler's margin
  // colour; between them lies the bar, two rows of the page border colour.
  const QColor margin(0xC0, 0xC0, 0xC0);
  const QColor border(0xA0, 0xA0, 0xA0);
  std::vector<int> rulerRows, barRows;
  for (int y = 100; y < split.height() - 60; ++y) {
    if (CountInRow(split, y, 0, 200, margin) > 60 && (rulerRows.empty() || y > rulerRows.back() + 20)) rulerRows.push_back(y);
    if (CountInRow(split, y, 0, split.width(), border) > split.width() * 9 / 10) barRows.push_back(y);
  }
  ASSERT_EQ(rulerRows.size(), 2u) << "a ruler over each pane";
  ASSERT_FALSE(barRows.empty()) << "the splitter bar";
  EXPECT_LT(rulerRows[0], barRows.front());
  EXPECT_GT(rulerRows[1], barRows.back());
  EXPECT_LT(rulerRows[1] - barRows.back(), 20) << "the lower pane's ruler stands right below the bar";
  // The picture of the lower pane holds no unpainted (black) band between its ruler and its page.
  for (int y = rulerRows[1]; y < rulerRows[1] + 60; ++y)
    EXPECT_LT(CountInRow(split, y, 0, split.width(), Qt::black), split.width() / 2) << "row " << y;
}

}  // namespace
