// End to end on a real X server: in the real program a 3 x 2 table is inserted at the end of a
// fixture's copy through "&Table..." of the Insert menu, typed into the Insert Table dialog, and
// saved; the saved file loads back with that table. The dialog's screenshot is kept with the
// test artifacts.

#include <QImage>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "document/model/Document.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/PeerPrograms.h"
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
xdotool key --delay 150 ctrl+End Return
for attempt in 1 2 3; do
  xdotool windowfocus --sync "$window"
  xdotool key --delay 250 alt+i t
  wait_for 15 xdotool search --onlyvisible --name "^Insert Table$" && break
  xdotool key Escape Escape
done
sleep 1
wait_idle $program
"$GRAB" "$OUT/insert-table.png"
xdotool key --delay 150 ctrl+a 3 alt+r ctrl+a 2
sleep 0.5
xdotool key Return
wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Insert Table$"'
sleep 0.5
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)";

TEST(InsertTableXvfb, ATableTypedIntoTheInsertTableDialogIsSaved) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "insert-table-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "formatted.rtf";
  fs::copy_file(testsupport::DataDir() / "rtf" / "formatted.rtf", document);
  const fs::path out = root / "out";
  fs::create_directories(out);
  const fs::path script = root / "table.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const fs::path shot = out / "insert-table.png";
  ASSERT_TRUE(fs::exists(shot)) << "the dialog did not open";
  EXPECT_FALSE(QImage(QString::fromStdString(shot.string())).isNull());
  fs::copy_file(shot, testsupport::ArtifactDir() / "insert-table-xvfb-dialog.png", fs::copy_options::overwrite_existing);

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  int32_t first = -1;
  for (int32_t par = 0; par < saved->ParCount() && first < 0; ++par)
    if (IsTablePar(*saved, par)) first = par;
  ASSERT_GE(first, 0) << "the saved file holds no table";
  const auto rows = TableRowsOf(*saved, first);
  ASSERT_EQ(rows.size(), 2u);
  for (const TTableRow* row : rows) EXPECT_EQ(row->format.cellCount, 3);
}

}  // namespace
