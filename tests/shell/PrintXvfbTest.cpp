// End to end on a real X server with no printer installed: a document printed from the File menu
// of the real program goes to a PDF file beside it with its name, by OK alone, and then to
// another file chosen with "Browse..."; with screenshots of the Print dialog and the two-sided
// wizard.

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/DialogShots.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// Photographs the window named $1 into $2 once it shows; fails when it never does.
constexpr char kShotFunction[] = R"(shot() {
  box=""
  for i in $(seq 1 40); do
    box=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$box" ] && break
    sleep 0.5
  done
  [ -z "$box" ] && return 1
  xdotool windowfocus --sync "$box"
  sleep 1
  import -window "$box" "$2" 2>/dev/null || import -window root "$2"
}
)";

// Prints once with OK, then opens the Print dialog again and ends on alt+r, which leaves the file
// dialog open for the next piece of the script. A step that fails adds a line to $LOG and the
// script goes on, so the test can report which steps went wrong.
constexpr char kScript[] = R"(xdotool windowfocus --sync "$window"
sleep 1
xdotool key alt+f
wait_for 10 menu_open
xdotool key p
shot "^Print$" "$SHOTS/print-dialog.png" || echo "no print dialog" >> "$LOG"
xdotool key alt+w
sleep 0.5
xdotool key alt+t
shot "^Two-sided Printing Options" "$SHOTS/duplex-wizard.png" || echo "no wizard" >> "$LOG"
xdotool key Escape
sleep 1
box=$(xdotool search --onlyvisible --name "^Print$" | head -n 1)
xdotool windowfocus --sync "$box"
xdotool key alt+w
sleep 0.5
xdotool key Return
wait_for 30 test -s "$BESIDE" || echo "no PDF beside the document" >> "$LOG"
sleep 2
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key alt+f
wait_for 10 menu_open
xdotool key p
wait_for 20 xdotool search --onlyvisible --name "^Print$" || echo "no second print dialog" >> "$LOG"
box=$(xdotool search --onlyvisible --name "^Print$" | head -n 1)
xdotool windowfocus --sync "$box"
sleep 1
xdotool key alt+r
)";

// Runs once the file dialog is answered: confirms the Print dialog, waits until $PDF has content,
// then ends the program, by KILL if TERM isn't enough. It exits with 0 even when the wait fails,
// so the test judges by the log and the files, not by the exit code.
constexpr char kEnd[] = R"(box=$(xdotool search --onlyvisible --name "^Print$" | head -n 1)
xdotool windowfocus --sync "$box"
sleep 0.5
xdotool key Return
wait_for 30 test -s "$PDF"
sleep 2
kill -TERM $program
wait_for 10 program_ended $program || kill -KILL $program
exit 0
)";

// The pages of a PDF file as pdfinfo reads them; empty when it cannot.
std::string PdfPages(const fs::path& pdf, const fs::path& info) {
  // std::system returns only a status, so the output goes through a file. The quoting matters, as
  // "three pages.pdf" has a space.
  if (std::system(("pdfinfo " + testsupport::Quoted(pdf) + " > " + testsupport::Quoted(info)).c_str()) != 0) return {};
  const std::string text = testsupport::ReadText(info);
  const size_t at = text.find("Pages:");
  if (at == std::string::npos) return {};
  // Skips the six characters of "Pages:" and the padding after them: from "Pages:     3" and a
  // line end, "3" is left.
  const size_t from = text.find_first_not_of(' ', at + 6);
  return text.substr(from, text.find('\n', from) - from);
}

TEST(PrintXvfb, WithoutAPrinterTheFileMenuPrintsADocumentToAPdfFileBesideIt) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  if (!testsupport::RunQuietly("command -v pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  if (!testsupport::RunQuietly("command -v import")) GTEST_SKIP() << "import (imagemagick) is not installed";
  const fs::path root = testsupport::TempDir() / "print-xvfb";
  // A PDF left from an earlier run would satisfy the script's waits and the final checks without
  // any printing.
  fs::remove_all(root);
  fs::create_directories(root / "shots");
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "three pages.rtf";
  // Two \page breaks make three pages, the "3" expected of both PDF files.
  std::ofstream(document, std::ios::binary)
      << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 First page\\page Second page\\page Third page\\par}";
  const fs::path beside = root / "three pages.pdf";
  const fs::path pdf = root / "chosen" / "printed.pdf";
  // The folder has to be there before the file dialog is given a path inside it.
  fs::create_directories(pdf.parent_path());
  const fs::path log = root / "steps.log";
  const fs::path script = root / "run.sh";
  // The order counts: the start piece gives $window and $program, shot must be defined before
  // kScript calls it, and the file dialog's answer must follow the alt+r that ends kScript. $DOC
  // keeps its own quotes for the shell, because of the space in the name.
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kShotFunction + kScript +
                                           testsupport::AnswerFileDialogScript("Print to File", "$PDF") + kEnd);
  // The script's pieces hold no paths of their own; they read them from these variables, whose
  // names must match.
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("PDF"), QString::fromStdString(pdf.string()));
  env.insert(QStringLiteral("BESIDE"), QString::fromStdString(beside.string()));
  // No print server to ask: a machine without printers.
  env.insert(QStringLiteral("CUPS_SERVER"), QString::fromStdString((root / "no-cups.sock").string()));
  env.insert(QStringLiteral("LOG"), QString::fromStdString(log.string()));
  env.insert(QStringLiteral("SHOTS"), QString::fromStdString((root / "shots").string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  for (const char* shot : {"print-dialog.png", "duplex-wizard.png"}) {
    std::error_code error;
    // With an error code, a shot that was never taken doesn't throw, and the checks below still
    // run.
    fs::copy_file(root / "shots" / shot, testsupport::ArtifactDir() / shot, fs::copy_options::overwrite_existing, error);
    EXPECT_TRUE(testsupport::ShowsWidgets(QImage(QString::fromStdString((root / "shots" / shot).string())))) << shot;
  }
  // In a good run no step writes to the log, so the file never comes into being and reads as
  // empty.
  EXPECT_EQ(testsupport::ReadText(log), "");
  for (const fs::path& printed : {beside, pdf}) {
    // Stops here if a file is missing, showing the run's error output, since pdfinfo would have
    // nothing to read.
    ASSERT_TRUE(fs::exists(printed)) << printed << "\n" << run.errors;
    // Both rounds use the same pdfinfo.txt; the shell's ">" empties it each time, so the second
    // count can't come from the first file.
    EXPECT_EQ(PdfPages(printed, root / "pdfinfo.txt"), "3") << printed;
  }
}

}  // namespace
