// End to end on a real X server: with "Use Instead Of "Find/Replace" Dialog" on, Ctrl+F shows the
// Control Board's Find/Replace page instead of the floating window, with "Find what" focused;
// typing lists the letter's results there. The screenshot stays with the test artifacts.

#include <QColor>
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

// Each step waits until the program has handled the last one: on a loaded machine keys may reach
// the program long after they were sent. The list comes a second after the last key; the page is
// shot three times, the last well after it, and one shot showing the list is enough.
constexpr char kScript[] = R"(wait_idle $program
xdotool windowfocus --sync "$window"
xdotool key ctrl+f
wait_idle $program
xdotool search --onlyvisible --name "^Find/Replace$" > "$OUT/floating" 2>/dev/null
xdotool type --delay 150 fox
for shot in 1 2 3; do
  wait_idle $program
  sleep $shot
  wait_idle $program
  "$GRAB" "$OUT/page-$shot.png"
done
kill -TERM $program
wait $program
exit 0
)";

TEST(FindPageXvfb, CtrlFShowsThePageAndTypingListsTheResults) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "find-page-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path out = root / "out";
  fs::create_directories(out);
  const fs::path document = root / "foxes.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\pard\\f0\\fs24 "
                             "The quick brown fox jumps over the lazy dog.\\par A second fox sleeps.\\par "
                             "Foxes and more foxes.\\par}";
  const std::string viewFlags =
      "Flags=" + std::to_string(static_cast<int32_t>(TViewOptions{}.flags | kViewFlagFindInControlBoard)) + "\\r\\n";
  const fs::path script = root / "find-page.sh";
  const std::string start = testsupport::QelStartScript("\"$DOC\"", testsupport::TQelBoard::On, "[View]\\r\\n" + viewFlags);
  testsupport::WriteXvfbScript(script, start + kScript);
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env, {}, "1280x1024x24", 180000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(fs::file_size(out / "floating"), 0u) << "the floating window stayed hidden";
  // The results are links: the board's left part shows link-blue text.
  int links = 0;
  for (int shot = 1; shot <= 3 && links <= 100; ++shot) {
    const fs::path file = out / ("page-" + std::to_string(shot) + ".png");
    const QImage page(QString::fromStdString(file.string()));
    ASSERT_FALSE(page.isNull()) << file;
    fs::copy_file(file, testsupport::ArtifactDir() / "find-page-xvfb-page.png", fs::copy_options::overwrite_existing);
    links = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width() / 5; ++x) {
        const QRgb pixel = page.pixel(x, y);
        links += qBlue(pixel) > 200 && qRed(pixel) < 80 && qGreen(pixel) < 80;
      }
  }
  EXPECT_GT(links, 100) << "the four results of \"fox\" are listed";
}

}  // namespace
