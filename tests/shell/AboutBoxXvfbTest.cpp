// End to end on a real X server: Help > About opens the About box over the real program; its
// screenshot is kept with the test artifacts, and Enter (its OK button) closes it.

#include <QImage>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// A key sent before the window takes focus can be lost, hence up to three tries; the two Escapes
// close a menu left half open before the next one. The picture is taken only once the program is
// idle, so the box has been drawn. The final "exit 0" hides the status of the terminated program,
// so the test reads its outcome from the files in $OUT.
constexpr char kScript[] = R"(sleep 2
for attempt in 1 2 3; do
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+h a
  wait_for 15 xdotool search --onlyvisible --name "^About Corvanta Word Zozavadiz$" && break
  xdotool key Escape Escape
done
sleep 1
wait_idle $program
"$GRAB" "$OUT/about.png"
xdotool key Return
wait_for 10 sh -c '! xdotool search --onlyvisible --name "^About Corvanta Word Zozavadiz$"' && touch "$OUT/closed"
kill -TERM $program
wait $program
exit 0
)";

TEST(AboutBoxXvfb, HelpAboutShowsTheBoxAndEnterClosesIt) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "about-box-xvfb";
  // Files left by an earlier run would otherwise satisfy the checks for about.png and closed.
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path out = root / "out";
  fs::create_directories(out);
  const fs::path script = root / "about.sh";
  // The start text goes first because kScript relies on $window and $program being set already.
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("") + kScript);
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  ASSERT_TRUE(fs::exists(out / "about.png")) << run.errors;
  // QImage is null when a file can't be decoded, so an empty or broken screenshot fails here.
  EXPECT_FALSE(QImage(QString::fromStdString((out / "about.png").string())).isNull());
  fs::copy_file(out / "about.png", testsupport::ArtifactDir() / "about-box-xvfb.png", fs::copy_options::overwrite_existing);
  EXPECT_TRUE(fs::exists(out / "closed")) << "Enter closes the box";
}

}  // namespace
