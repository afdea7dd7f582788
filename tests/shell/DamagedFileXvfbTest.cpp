// End to end on a real X server: a damaged DOCX handed to the running program by a second start
// brings the question whether to detect its real format and, detection finding none, the error;
// a DOCX whose main part is cut off opens saying only part of it was read, and Ctrl+S on it says
// it is read-only and offers Save As instead of writing over the file.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/formats/docx/DocxTestPackage.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"
#include "tests/support/ZipPackage.h"

namespace fs = std::filesystem;

namespace {

// Each box met is written to $LOG by what it was, then answered as a user would.
constexpr char kScript[] = R"(sleep 2
answer() {
  box=""
  for i in $(seq 1 40); do
    box=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$box" ] && break
    sleep 0.5
  done
  [ -z "$box" ] && return 1
  echo "$2" >> "$LOG"
  xdotool windowfocus --sync "$box"
  sleep 0.5
  xdotool key "$3"
  sleep 1
}
"$QEL" "$BROKEN"
answer Warning question Return
answer Error error Return
"$QEL" "$CUT"
answer Warning damaged Return
sleep 1
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
answer Information read-only Return
answer "Save Document As" save-as Escape
kill -TERM $program
wait $program
exit 0
)";

TEST(DamagedFileXvfb, TheProgramAsksAboutADamagedFileAndOpensACutOneReadOnly) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "damaged-file-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path broken = testsupport::WriteZipPackage(root / "broken.docx", {{u"docProps/app.xml", "<Properties/>"}});
  docxtest::TDocxPackage package;
  package.body = "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two text</w:t></w:r></w:p>";
  testsupport::TPackageEntries entries = package.Entries();
  entries[1].second = entries[1].second.substr(0, entries[1].second.find("two t") + 5);
  const fs::path cut = testsupport::WriteZipPackage(root / "cut.docx", entries);
  const std::string cutBytes = testsupport::ReadText(cut);
  const fs::path log = root / "boxes.log";
  const fs::path script = root / "run.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("") + kScript);

  env.insert(QStringLiteral("BROKEN"), QString::fromStdString(broken.string()));
  env.insert(QStringLiteral("CUT"), QString::fromStdString(cut.string()));
  env.insert(QStringLiteral("LOG"), QString::fromStdString(log.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  EXPECT_EQ(testsupport::NonEmptyLines(testsupport::ReadText(log)),
            (std::vector<std::string>{"question", "error", "damaged", "read-only", "save-as"}));
  EXPECT_EQ(testsupport::ReadText(cut), cutBytes) << "the cut file was written over";
}

}  // namespace
