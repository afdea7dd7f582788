// End to end on a real X server: the spelling dialog and the string-list editor as the user sees
// and works them with xdotool, checked by what they answer and by their screenshots.

#include <QImage>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/DialogShots.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace {

// A helper program shows the two dialogs in turn while a shell script drives the mouse and
// keyboard. They meet through files in one folder: the helper leaves click positions in ready1 and
// ready2, and its answers in status1 and status2 with a screenshot of each dialog.
TEST(ProofingFormsXvfb, TheSpellingDialogTakesAClickedSuggestionAndTheEditorATypedEntry) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const std::filesystem::path folder = testsupport::TempDir() / "xvfb-proofing-dialogs";
  // An old ready or status file would be taken for one from this run, so the folder must start
  // empty.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "run.sh";
  // The helper runs in the background so the script can work its windows. Each wait is at most 300
  // * 0.05 = 15 seconds, until the ready file has content. `set --` then turns its numbers into $1
  // to $4, two points to click, which overwrites the script's own arguments; these are used up
  // before that.
  testsupport::WriteXvfbScript(
      script,
      "#!/bin/sh\n"
      "helper=$1; cd \"$2\" || exit 1; \"$helper\" \"$2\" & pid=$!;"
      "for i in $(seq 1 300); do [ -s ready1 ] && break; sleep 0.05; done;"
      "set -- $(cat ready1);"
      "xdotool mousemove \"$1\" \"$2\" click 1; sleep 0.3;"
      "xdotool mousemove \"$3\" \"$4\" click 1;"
      "for i in $(seq 1 300); do [ -s ready2 ] && break; sleep 0.05; done;"
      "set -- $(cat ready2);"
      "xdotool mousemove \"$1\" \"$2\" click 1; sleep 0.2; xdotool type Beta; sleep 0.2;"
      "xdotool mousemove \"$3\" \"$4\" click 1; sleep 0.3; xdotool key Escape;"
      "wait $pid\n");
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(
      script, QProcessEnvironment::systemEnvironment(),
      {QStringLiteral(CORVANTA_PROOFING_DIALOGS), QString::fromStdString(folder.string())}, "800x600x24", 60000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  // The screenshots are copied before the checks, so they are kept when one of those fails. With
  // the error code a missing picture does not throw here.
  for (const char* shot : {"spelling.png", "stringlist.png"}) {
    std::error_code error;
    std::filesystem::copy_file(folder / shot, testsupport::ArtifactDir() / (std::string("proofing-") + shot),
                               std::filesystem::copy_options::overwrite_existing, error);
  }

  ASSERT_TRUE(std::filesystem::exists(folder / "status1")) << "the spelling dialog did not close: " << run.errors;
  const std::map<std::string, std::string> spelling = testsupport::StatusWords(testsupport::ReadText(folder / "status1"));
  EXPECT_EQ(spelling.at("answer"), "1") << "Change did not answer Replace";
  EXPECT_EQ(spelling.at("replacement"), "tea") << "the click on the third suggestion did not take it";
  EXPECT_TRUE(testsupport::ShowsWidgets(QImage(QString::fromStdString((folder / "spelling.png").string()))));

  ASSERT_TRUE(std::filesystem::exists(folder / "status2")) << "the string-list editor did not close: " << run.errors;
  const std::map<std::string, std::string> editor = testsupport::StatusWords(testsupport::ReadText(folder / "status2"));
  // Cancelling decides the answer, not the list: the entry added before Esc is still reported
  // below.
  EXPECT_EQ(editor.at("ok"), "0") << "Esc cancels";
  EXPECT_EQ(editor.at("entries"), "alpha,Beta,gamma,") << "Add did not put the typed entry in its place";
  EXPECT_TRUE(testsupport::ShowsWidgets(QImage(QString::fromStdString((folder / "stringlist.png").string()))));
}

}  // namespace
