// End to end on a real X server: in the real program's window a user types "WXYZ" after the text
// of a letter, deletes it again, types "!" and saves. The screenshot's document area must show what the
// saved document paints off screen in the same window in-process: nothing of the deleted text
// may stay on the screen.

#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>

#include <filesystem>
#include <fstream>
#include <string>

#include "commands/OptionsApply.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "shell/MainForm.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/PlacedMainWindow.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/WindowPixels.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLetter =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Dear reader,\\par "
    "the letters typed after this line are deleted again.\\par}";

// A click below the text puts the caret at its end. Each step waits until the program has
// handled the last one: on a loaded machine keys may reach it long after they were sent, and the
// screenshot must show what the saved document paints.
constexpr const char* kTypeAndDelete = R"(wait_idle $pid
xdotool mousemove --window "$wid" 450 420 click 1
wait_idle $pid
xdotool type --delay 80 "WXYZ"
wait_idle $pid
xdotool key --delay 120 BackSpace BackSpace BackSpace BackSpace
wait_idle $pid
xdotool type "!"
wait_idle $pid
xdotool key ctrl+s
wait_for 20 grep -q 'deleted again.!' "$1"
wait_idle $pid
)";

class RepaintXvfbTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    previousFactory = DocWindowFactory();
    InstallDocFormFactory();
    TShellFixture::SetUp();
  }
  void TearDown() override {
    TShellFixture::TearDown();
    SetDocWindowFactory(previousFactory);
  }
  TDocWindowFactory previousFactory;
};

TEST_F(RepaintXvfbTest, TypedAndDeletedTextLeavesNothingOnTheScreen) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;

  const fs::path root = folder / "run";
  fs::create_directories(root);
  const fs::path rtf = root / "letter.rtf";
  std::ofstream(rtf) << kLetter;
  const testsupport::TXvfbRun run = testsupport::RunPlacedMainWindow(root, {QString::fromStdString(rtf.string())}, kTypeAndDelete);
  ASSERT_TRUE(run.finished) << "the program did not close";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string saved = testsupport::ReadTextFile(rtf);
  ASSERT_EQ(saved.find("WXYZ"), std::string::npos) << "the program did not save what it showed";
  ASSERT_NE(saved.find("deleted again.!"), std::string::npos) << "the typing did not reach the document: " << saved;

  // The saved document in the same window in-process, at the same zoom and scroll, with the
  // options the program applied (its settings hold only the defaults).
  ApplyOptionRecords();
  TMainForm form;
  form.Window()->setGeometry(testsupport::kPlacedWindow);
  ASSERT_TRUE(uitest::ShowAndWait(form.Window()));
  form.AfterStart();
  ASSERT_TRUE(dispatcher->OpenDocumentFile(rtf, TDocFormat::Detect, 0));
  uitest::RunEventLoop(50);
  TDocForm& docForm = *DocFormOf(*ActiveDocument());
  const platform::TBitmap painted = testsupport::PaintedDocumentArea(docForm);

  const QImage screen(QString::fromStdString(testsupport::PlacedWindowShot(root).string()));
  ASSERT_FALSE(screen.isNull());
  const QPoint areaOrigin = docForm.Widget()->mapTo(form.Window(), QPoint(docForm.DocArea.left, docForm.DocArea.top)) +
                            testsupport::kPlacedWindow.topLeft();
  const platform::TBitmap shown = testsupport::CropToBitmap(screen, QRect(areaOrigin, QSize(painted.Width(), painted.Height())));
  // The caret may be on: a thin bar of the line's height is all that may differ.
  constexpr double kCaretPixels = 60;
  EXPECT_TRUE(testsupport::MatchesImage(shown, painted, "repaint-xvfb-typed-and-deleted",
                                        {.channel = 40, .differingShare = kCaretPixels / (painted.Width() * painted.Height())}));
}

}  // namespace
