// End to end on a real X server: with the Control Board's Find/Replace page in use, Ctrl+F and
// typing "fox" there highlight the word's matches in the document, in a tint of the selection
// colour laid over every other pixel. The screenshots stay with the test artifacts.

#include <QImage>
#include <QString>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "base/ProgramOptions.h"
#include "shell/FindPanelSeams.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr char kScript[] = R"(sleep 3
xdotool windowfocus --sync "$window"
xdotool key ctrl+f
sleep 2
wait_idle $program
"$GRAB" "$OUT/before.png"
xdotool type --delay 150 fox
sleep 4
wait_idle $program
"$GRAB" "$OUT/after.png"
kill -TERM $program
wait $program
exit 0
)";

// A light tint of the selection's blue, as the highlights other than the selection take it.
bool IsHighlightTint(QRgb pixel) { return qRed(pixel) > 150 && qBlue(pixel) > 200 && qBlue(pixel) - qRed(pixel) >= 20; }
bool IsWhite(QRgb pixel) { return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245; }

// Pixels of the document area (right of the Control Board) in the highlight tint with white
// paper beside them: the pattern of highlighted matches.
int PatternedHighlightPixels(const QImage& shot) {
  int count = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = shot.width() / 3; x + 1 < shot.width(); ++x)
      count += IsHighlightTint(shot.pixel(x, y)) && IsWhite(shot.pixel(x + 1, y));
  return count;
}

TEST(FindHighlightsXvfb, TypingOnTheFindPageHighlightsTheMatchesInTheDocument) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "find-highlights-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path out = root / "out";
  fs::create_directories(out);
  const fs::path document = root / "foxes.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\pard\\f0\\fs48 "
                             "The quick brown fox jumps over the lazy dog.\\par A second fox sleeps.\\par "
                             "Foxes and more foxes.\\par}";
  const std::string viewFlags =
      "Flags=" + std::to_string(static_cast<int32_t>(TViewOptions{}.flags | kViewFlagFindInControlBoard)) + "\\r\\n";
  const std::string start = testsupport::QelStartScript("\"$DOC\"", testsupport::TQelBoard::On, "[View]\\r\\n" + viewFlags);
  const fs::path script = root / "find-highlights.sh";
  testsupport::WriteXvfbScript(script, start + kScript);
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env, {}, "1280x1024x24", 180000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const char* shot : {"before", "after"}) {
    const fs::path file = out / (std::string(shot) + ".png");
    if (fs::exists(file))
      fs::copy_file(file, testsupport::ArtifactDir() / ("find-highlights-xvfb-" + std::string(shot) + ".png"),
                    fs::copy_options::overwrite_existing);
  }
  const QImage before(QString::fromStdString((out / "before.png").string()));
  const QImage after(QString::fromStdString((out / "after.png").string()));
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull());
  const int shownBefore = PatternedHighlightPixels(before);
  const int shownAfter = PatternedHighlightPixels(after);
  EXPECT_GT(shownAfter, shownBefore + 300) << "the five matches of \"fox\" are highlighted (" << shownBefore << " -> "
                                            << shownAfter << " pixels)";
}

}  // namespace
