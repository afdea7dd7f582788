// End to end on a real X server: in the real program "Colu&mns..." of the Insert menu opens the
// Columns dialog, two columns are typed into it and the document saved; the saved file loads
// back with two columns. The dialog's screenshot is kept with the test artifacts.

#include <QImage>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "document/model/Document.h"
#include "document/model/Section.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// Each step waits for what it brings about: a key sent while a loaded machine is still opening
// the menu or the dialog can be lost.
constexpr char kScript[] = R"(sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
for attempt in 1 2 3; do
  xdotool windowfocus --sync "$window"
  xdotool key --delay 250 alt+i m
  wait_for 15 xdotool search --onlyvisible --name "^Columns$" && break
  xdotool key Escape Escape
done
sleep 1
xdotool key --delay 150 alt+n ctrl+a 2 Tab
sleep 1
wait_idle $program
"$GRAB" "$OUT/columns.png"
xdotool key Return
wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Columns$"'
sleep 0.5
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)";

TEST(ColumnsXvfb, TwoColumnsTypedIntoTheColumnsDialogAreSaved) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "columns-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "formatted.rtf";
  fs::copy_file(testsupport::DataDir() / "rtf" / "formatted.rtf", document);
  const fs::path out = root / "out";
  fs::create_directories(out);
  const fs::path script = root / "columns.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const fs::path shot = out / "columns.png";
  ASSERT_TRUE(fs::exists(shot)) << "the dialog did not open";
  EXPECT_FALSE(QImage(QString::fromStdString(shot.string())).isNull());
  fs::copy_file(shot, testsupport::ArtifactDir() / "columns-xvfb-dialog.png", fs::copy_options::overwrite_existing);

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  ASSERT_FALSE(saved->Sections().empty());
  EXPECT_EQ(saved->Sections().front()->format.columnCount, 2) << "the saved file holds two columns";
}

}  // namespace
