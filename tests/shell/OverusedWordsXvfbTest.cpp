// End to end on a real X server: Tools > Overused Words opens the floating window over a
// document with repeated words; Enter presses its default "Next" (the repetition is selected),
// the Frequencies page lists the words, and Esc hides the window. Screenshots of both pages are
// kept with the test artifacts.

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// Each step waits until the program has handled the last one: on a loaded machine keys may reach
// it long after they were sent.
constexpr char kScript[] = R"(wait_idle $program
for attempt in 1 2 3; do
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+t v
  wait_for 15 xdotool search --onlyvisible --name "^Overused Words$" && break
  xdotool key Escape Escape
done
tool=$(xdotool search --onlyvisible --name "^Overused Words$" | head -n 1)
[ -n "$tool" ] && touch "$OUT/shown"
xdotool windowfocus --sync "$tool"
wait_idle $program
xdotool key Return
wait_idle $program
"$GRAB" "$OUT/repetitions.png"
xdotool key ctrl+Tab
wait_idle $program
"$GRAB" "$OUT/frequencies.png"
xdotool key Escape
wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Overused Words$"' && touch "$OUT/closed"
kill -TERM $program
wait $program
exit 0
)";

TEST(OverusedWordsXvfb, ToolsMenuOpensTheWindowAndEscHidesIt) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "overused-words-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path out = root / "out";
  fs::create_directories(out);
  const fs::path text = root / "repeated.txt";
  std::ofstream(text) << "The garden was green. The garden gate was open and the garden path was long.\n"
                         "We walked along the path, and the path led to the old garden wall.\n";
  const fs::path script = root / "overused.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("DOC"), QString::fromStdString(text.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  EXPECT_TRUE(fs::exists(out / "shown")) << "Tools > Overused Words shows the window";
  for (const char* shot : {"repetitions.png", "frequencies.png"}) {
    ASSERT_TRUE(fs::exists(out / shot)) << run.errors;
    EXPECT_FALSE(QImage(QString::fromStdString((out / shot).string())).isNull());
    fs::copy_file(out / shot, testsupport::ArtifactDir() / (std::string("overused-words-") + shot),
                  fs::copy_options::overwrite_existing);
  }
  EXPECT_TRUE(fs::exists(out / "closed")) << "Esc hides the window";
}

}  // namespace
