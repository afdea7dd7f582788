// End to end on a real X server: the very first start of the real program (a fresh home) with a
// three-page document as its argument. Once the first start's questions are declined with Esc,
// the document window shows the pages with its vertical scroll bar, and Ctrl+End takes the caret
// to the end of the text: the view moves down to the last page and what is typed there ends the
// saved document.

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSteps[] = R"sh(sleep 2
xdotool windowfocus --sync "$window"
sleep 0.5
wait_idle $program
"$GRAB" "$OUT/start.png"
xdotool key ctrl+End
sleep 1
wait_idle $program
"$GRAB" "$OUT/end.png"
xdotool type --delay 40 " END"
sleep 0.5
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)sh";

// A strip along the screen's right edge, beside the page at the window's left: the vertical scroll
// bar stands there, over the desk.
QImage RightStrip(const QImage& screen) { return screen.copy(screen.width() - 40, 150, 40, screen.height() - 300); }

// Rows of dark (text) pixels in the document area (below the tool band, above the status bar) left
// of the strip.
int TextRows(const QImage& screen) {
  int rows = 0;
  for (int y = 110; y < screen.height() - 30; ++y) {
    bool dark = false;
    for (int x = 20; x < screen.width() - 60 && !dark; ++x) dark = qGray(screen.pixel(x, y)) < 80;
    rows += dark ? 1 : 0;
  }
  return rows;
}

TEST(FirstStartXvfb, ADocumentArgumentShowsItsPagesWithScrollBarsAndCtrlEndReachesItsEnd) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "first-start-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "sample.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 First page of the sample.\\par"
                             "\\page Second page of the sample.\\par\\page Last page of the sample.}";
  const fs::path out = root / "out";
  fs::create_directories(out);
  const fs::path script = root / "first-start.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kSteps);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const QImage start(QString::fromStdString((out / "start.png").string()));
  const QImage end(QString::fromStdString((out / "end.png").string()));
  ASSERT_FALSE(start.isNull());
  ASSERT_FALSE(end.isNull());
  std::error_code ignored;
  fs::copy_file(out / "end.png", testsupport::ArtifactDir() / "first-start-ctrl-end.png", fs::copy_options::overwrite_existing,
                ignored);
  EXPECT_GT(TextRows(start), 8) << "the first page's text does not show";
  EXPECT_GT(TextRows(end), 8) << "after Ctrl+End the window shows no text";
  EXPECT_NE(RightStrip(start), RightStrip(end)) << "no scroll bar whose thumb moved down with Ctrl+End";

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  ASSERT_GE(saved->ParCount(), 3);
  // The text ends with the last page's line and what was typed after Ctrl+End.
  int32_t last = saved->ParCount() - 1;
  while (last > 0 && saved->Par(last).CharCount() <= 1) --last;
  TTextRange text;
  SetRangeInPar(text, last, 0, saved->Par(last).CharCount() - 1);
  EXPECT_TRUE(GetFragmentText(*saved, text, 0).ends_with(u"Last page of the sample. END"));
}

}  // namespace
