// End to end on a real X server: a copy of a fixture letter is saved as an eBook through File >
// Save Special > Save As eBook of the real program; the dialog is photographed and the book holds
// the letter's text in a sound package.

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "tests/formats/epub/EpubBook.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// xdotool sends keys to the focused window, so the program gets the focus first. The keys open the
// File menu, then Save Special, then Save As eBook; the pauses give each menu time to appear.
constexpr char kOpenDialog[] = R"(xdotool windowfocus --sync "$window"
sleep 1
xdotool key alt+f
sleep 0.5
xdotool key l
sleep 0.5
xdotool key e
)";

// Looks for the dialog up to 40 times, half a second apart, so for about 20 seconds. Trouble goes
// into $LOG instead of the exit code, which is 0 either way, and the test later expects that log
// to be empty. If the dialog cannot be photographed alone, the whole screen is taken.
constexpr char kSaveBook[] = R"(box=""
for i in $(seq 1 40); do
  box=$(xdotool search --onlyvisible --name "^Save As eBook$" 2>/dev/null | head -n 1)
  [ -n "$box" ] && break
  sleep 0.5
done
if [ -z "$box" ]; then echo "no Save As eBook dialog" >> "$LOG"; else
  xdotool windowfocus --sync "$box"
  sleep 1
  import -window "$box" "$SHOTS/ebook.png" 2>/dev/null || import -window root "$SHOTS/ebook.png"
  xdotool key Return
  wait_for 30 test -s "$NEW" || echo "no book was written" >> "$LOG"
fi
kill -TERM $program
wait_for 10 program_ended $program || kill -KILL $program
exit 0
)";

TEST(EbookExportXvfb, TheFileMenuSavesACopyOfALetterAsABook) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  if (!testsupport::RunQuietly("command -v import")) GTEST_SKIP() << "import (imagemagick) is not installed";
  const fs::path root = testsupport::TempDir() / "ebook-xvfb";
  // A letter.epub from an earlier run would satisfy the script's wait for a non-empty book at
  // once.
  fs::remove_all(root);
  fs::create_directories(root / "shots");
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "letter.rtf";
  // The unnamed stream closes at the end of this statement, so the letter is complete before the
  // program opens it.
  std::ofstream(document, std::ios::binary)
      << epubtest::Rtf("\\pard\\s1 Dear Ann\\par\\pard\\f0\\fs24 Thank you for the book.\\par");
  const fs::path book = root / "letter.epub";
  const fs::path log = root / "steps.log";
  const fs::path script = root / "run.sh";
  // The order follows the program: the menu keys first bring up the file dialog, which is answered
  // with the book's path, and only then the Save As eBook dialog. The shell fills in $DOC, $NEW,
  // $LOG and $SHOTS from the environment set below.
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kOpenDialog +
                                           testsupport::AnswerFileDialogScript("Save Document As eBook...", "$NEW") +
                                           kSaveBook);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("NEW"), QString::fromStdString(book.string()));
  env.insert(QStringLiteral("LOG"), QString::fromStdString(log.string()));
  env.insert(QStringLiteral("SHOTS"), QString::fromStdString((root / "shots").string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  // With an error code the copy does not throw, so a missing picture alone does not fail the test.
  std::error_code error;
  fs::copy_file(root / "shots" / "ebook.png", testsupport::ArtifactDir() / "save-as-ebook.png",
                fs::copy_options::overwrite_existing, error);
  // Checked before the book, so that a failed step is named by its own message.
  EXPECT_EQ(testsupport::ReadText(log), "") << run.errors;
  ASSERT_TRUE(fs::exists(book)) << run.errors;
  const epubtest::TBook written = epubtest::ReadBook(book);
  epubtest::ExpectSoundBook(written);
  // Titled as a web page of it would be: by its first words, as the letter names no title.
  EXPECT_EQ(epubtest::Texts(written["Ops/content.opf"], "dc:title"), std::vector<std::string>{"Dear Ann"});
  EXPECT_NE(written["Ops/001.html"].find("Thank you for the book."), std::string::npos);
  EXPECT_EQ(testsupport::ReadText(document).find("_ebook_cover"), std::string::npos) << "the letter is unchanged";
}

}  // namespace
