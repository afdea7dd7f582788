// End to end on a real X server: the real program opens two documents, View Side by Side from
// the View menu places their windows next to each other, and running it again (now Close Side
// by Side) puts them back where they were. The screenshots are kept in the tests' artefact folder.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/ProgramEnvironment.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// The item is the fourth from the bottom of the View menu: below it Minimize All, the disabled
// Undo Minimize All (passed over) and the window list's two documents.
constexpr char kScript[] = R"(xdotool mousemove --window "$window" 300 300 click 1
sleep 1
xdotool getwindowgeometry --shell "$window" > "$OUT/geometry"
wait_idle $program
"$GRAB" "$OUT/before.png"
xdotool key alt+v
sleep 1
xdotool key Up Up Up Up Return
sleep 2
wait_idle $program
"$GRAB" "$OUT/side-by-side.png"
xdotool key alt+v
sleep 1
xdotool key Up Up Up Up Return
sleep 2
wait_idle $program
"$GRAB" "$OUT/ended.png"
for attempt in 1 2 3 4 5; do
  program_ended $program && break
  xdotool key Escape
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --window "$window" alt+F4
  wait_for 3 program_ended $program
done
kill $program 2>/dev/null
wait $program
exit 0
)";

// Reads lines of the form KEY=number, as xdotool prints them with --shell: "WIDTH=1000" becomes
// values["WIDTH"] = 1000. Lines without an equals sign are passed over, and a file that cannot be
// opened gives an empty map, which the test reports as a window not found. A value that is not a
// number makes std::stoi throw.
std::map<std::string, int> ReadGeometry(const fs::path& path) {
  std::map<std::string, int> values;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = std::stoi(line.substr(equals + 1));
  }
  return values;
}

bool IsWhite(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  // Each channel must be above 235, so 236 still counts as white and 235 does not. Near-white
  // shades pass; a coloured pixel fails as soon as one channel is low.
  return c.red() > 235 && c.green() > 235 && c.blue() > 235;
}

// Some column near the middle is not white over the middle rows: the frames of two windows meet.
bool WindowsMeetNearTheMiddle(const QImage& image, const QRect& window) {
  const int middle = window.center().x();
  for (int x = middle - 30; x <= middle + 10; ++x) {
    int dark = 0, rows = 0;
    // Only the rows from 30 to 70 percent of the height are examined. For a window 700 high with
    // its top at 0 these are rows 210 to 489, which makes 280.
    for (int y = window.top() + window.height() * 3 / 10; y < window.top() + window.height() * 7 / 10; ++y, ++rows)
      if (!IsWhite(image, x, y)) ++dark;
    // Nine tenths of the rows in a single column must be non-white, 252 of 280 in that example.
    // Whole-number products avoid rounding. Text covers only parts of a column, while a frame runs
    // all the way down.
    if (dark * 10 >= rows * 9) return true;
  }
  return false;
}

// The rectangle must lie inside both images, since pixels are read without a bounds check. QRect's
// right and bottom are the last pixels inside it, hence the inclusive loops.
double DifferingShare(const QImage& a, const QImage& b, const QRect& rect) {
  int differing = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      // The differences of the three channels are added up: 20 in each makes 60 and still counts
      // as equal, 21 in one of them counts as different.
      if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 60) ++differing;
    }
  return static_cast<double>(differing) / (rect.width() * rect.height());
}

TEST(SideBySideXvfb, ViewSideBySideFromTheMenuPlacesBothWindowsAndClosingPutsThemBack) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "side-by-side-xvfb";
  // Clearing the folder keeps pictures and geometry of an earlier run from being taken for this
  // one's.
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  for (const char* name : {"a", "b"})
    std::ofstream(root / (std::string(name) + ".rtf"))
        << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Document " << name << ".\\par}";
  const fs::path script = root / "run.sh";
  // The script reaches its files through environment variables, with A and B quoted for the shell,
  // so the values below must be inserted before the run starts.
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$A\" \"$B\"") + kScript);
  env.insert(QStringLiteral("A"), QString::fromStdString((root / "a.rtf").string()));
  env.insert(QStringLiteral("B"), QString::fromStdString((root / "b.rtf").string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(root.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env, {}, "1024x768x24");
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The copies are made before the pictures are judged, so they are there to look at when an
  // expectation below fails.
  for (const char* shot : {"before.png", "side-by-side.png", "ended.png"})
    if (fs::exists(root / shot))
      fs::copy_file(root / shot, testsupport::ArtifactDir() / (std::string("side-by-side-xvfb-") + shot),
                    fs::copy_options::overwrite_existing);

  const std::map<std::string, int> geometry = ReadGeometry(root / "geometry");
  ASSERT_TRUE(geometry.count("X") && geometry.count("WIDTH")) << "the main window was not found";
  const QRect window(geometry.at("X"), geometry.at("Y"), geometry.at("WIDTH"), geometry.at("HEIGHT"));
  const QImage before(QString::fromStdString((root / "before.png").string()));
  const QImage side(QString::fromStdString((root / "side-by-side.png").string()));
  const QImage ended(QString::fromStdString((root / "ended.png").string()));
  // QImage is null when its file is missing or unreadable; the pixel checks below need real
  // images.
  ASSERT_FALSE(before.isNull() || side.isNull() || ended.isNull());

  EXPECT_FALSE(WindowsMeetNearTheMiddle(before, window)) << "the front window covers the middle before";
  EXPECT_TRUE(WindowsMeetNearTheMiddle(side, window)) << "two windows side by side";
  const int middleRow = window.center().y();
  // A quarter and three quarters of the width are the centres of the two halves: x 250 and 750 in
  // a window 1000 wide.
  EXPECT_TRUE(IsWhite(side, window.left() + window.width() / 4, middleRow)) << "the left window shows its page";
  EXPECT_TRUE(IsWhite(side, window.left() + window.width() * 3 / 4, middleRow)) << "the right window shows its page";
  // The pictures must differ here, or the comparison below would also pass if the menu command had
  // done nothing at all.
  EXPECT_GT(DifferingShare(before, side, window), 0.02);
  EXPECT_LT(DifferingShare(before, ended, window), 0.01) << "closing side by side put the windows back";
}

}  // namespace
