// End to end on a real X server: the real program opens a two-page RTF file in its main window;
// the screenshot's page area must show what the document paints off screen, the status bar must
// look as the same window does in-process, and closing the window with the desktop's close key
// records its place in the settings.

#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QMenuBar>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "platform/QtBitmap.h"
#include "shell/MainForm.h"
#include "shell/StatusBar.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/XvfbProgram.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLeft = 40, kTop = 30, kWidth = 900, kHeight = 700;
constexpr const char* kTwoPages =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 The first page of the letter.\\par"
    "\\page The second page.\\par}";

platform::TBitmap Crop(const QImage& image, const QRect& rect) {
  platform::TBitmap bitmap;
  (void)platform::BitmapFromImage(image.copy(rect).convertToFormat(QImage::Format_RGB32), bitmap);
  return bitmap;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The same window in-process: where the page area and the status bar lie, and what they show.
class MainWindowXvfbTest : public testsupport::TShellFixture {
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

TEST_F(MainWindowXvfbTest, TheProgramShowsTheFirstPageAndKeepsItsPlace) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;

  const fs::path root = folder / "run";
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  fs::create_directories(root / "home" / "Documents" / "Corvanta");
  const fs::path rtf = root / "letter.rtf";
  std::ofstream(rtf) << kTwoPages;
  const fs::path ini = root / "home" / "Documents" / "Corvanta" / "Corvanta.ini";
  std::ofstream(ini) << "[General]\r\nRunCount=1\r\n[MainWnd]\r\nState=0\r\nx_1024x768=10\r\ny_1024x768=10\r\ncx_1024x768="
                     << kWidth << "\r\ncy_1024x768=" << kHeight << "\r\n";
  const fs::path shot = root / "screen.png";
  const fs::path script = root / "run.sh";
  testsupport::WriteXvfbScript(script, "#!/bin/sh\n"
                                       "\"$QEL\" \"$1\" &\n"
                                       "pid=$!\n"
                                       "wid=$(xdotool search --sync --name '^Corvanta Word Zozavadiz$' | head -1)\n"
                                       "xdotool windowmove --sync \"$wid\" " +
                                           std::to_string(kLeft) + " " + std::to_string(kTop) +
                                           "\n"
                                           "sleep 4\n"  // background pagination after 300 ms without input
                                           "\"$GRAB\" \"$2\"\n"
                                           // A key sent while a busy machine is still starting the window
                                           // can be lost: ask again until the program has closed.
                                           "for attempt in 1 2 3 4 5 6 7 8 9 10; do\n"
                                           "  kill -0 $pid 2>/dev/null || break\n"
                                           "  xdotool windowfocus --sync \"$wid\"\n"
                                           "  xdotool key --window \"$wid\" alt+F4\n"
                                           "  sleep 3\n"
                                           "done\n"
                                           "wait $pid\n");

  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(
      script, env, {QString::fromStdString(rtf.string()), QString::fromStdString(shot.string())}, "1024x768x24", 90000);
  ASSERT_TRUE(run.finished) << "the program did not close";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  // The settings record the place the window was moved to.
  const std::string settings = ReadFile(ini);
  EXPECT_NE(settings.find("x_1024x768=" + std::to_string(kLeft)), std::string::npos) << settings;
  EXPECT_NE(settings.find("y_1024x768=" + std::to_string(kTop)), std::string::npos) << settings;
  EXPECT_NE(settings.find("cx_1024x768=" + std::to_string(kWidth)), std::string::npos) << settings;

  // The same window in-process.
  TMainForm form;
  form.Window()->setGeometry(kLeft, kTop, kWidth, kHeight);
  ASSERT_TRUE(uitest::ShowAndWait(form.Window()));
  form.AfterStart();
  ASSERT_TRUE(dispatcher->OpenDocumentFile(rtf, TDocFormat::Detect, 0));
  TDoc& doc = *ActiveDocument();
  doc.Layout().Paginate(doc, 0, 100);
  UpdateUserInterface();
  uitest::RunEventLoop(50);
  EXPECT_NE(form.Window()->menuBar(), nullptr);
  ASSERT_EQ(form.StatusBar()->SectionText(0).toStdString(), "Page 1/2   Sec 1/1");

  const QImage screen(QString::fromStdString(shot.string()));
  ASSERT_FALSE(screen.isNull());
  TDocForm& docForm = *DocFormOf(doc);
  const QPoint pageOrigin =
      docForm.Widget()->mapTo(form.Window(), QPoint(docForm.DocArea.left, docForm.DocArea.top)) + QPoint(kLeft, kTop);
  platform::TBitmap painted;
  ASSERT_TRUE(painted.SetSize(docForm.DocArea.width, docForm.DocArea.height, platform::TPixelFormat::Bits32));
  docForm.PaintInto(painted);
  const platform::TBitmap shown = Crop(screen, QRect(pageOrigin, QSize(painted.Width(), painted.Height())));
  EXPECT_TRUE(testsupport::MatchesImage(shown, painted, "main-window-xvfb-page"));

  QWidget* bar = form.StatusBar();
  const QRect barRect(bar->mapTo(form.Window(), QPoint(0, 0)) + QPoint(kLeft, kTop), bar->size());
  platform::TBitmap barShown = Crop(screen, barRect);
  platform::TBitmap barExpected;
  (void)platform::BitmapFromImage(bar->grab().toImage().convertToFormat(QImage::Format_RGB32), barExpected);
  EXPECT_TRUE(testsupport::MatchesImage(barShown, barExpected, "main-window-xvfb-status-bar", {40, 0.02}));
}

}  // namespace
