// End to end on a real X server: the real program opens a two-page RTF file in its main window;
// the screenshot's page area must show what the document paints off screen, the status bar must
// look as the same window does in-process, and closing the window with the desktop's close key
// records its place in the settings. A document's numbered and bulleted lists show their labels
// as soon as it is opened.

#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QMenuBar>

#include <filesystem>
#include <fstream>
#include <string>

#include "commands/OptionsApply.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/ops/Refresh.h"
#include "editor/DocForm.h"
#include "platform/QtBitmap.h"
#include "shell/ColorModes.h"
#include "shell/MainForm.h"
#include "shell/StatusBar.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/PlacedMainWindow.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/GoldenImage.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTwoPages =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 The first page of the letter.\\par"
    "\\page The second page.\\par}";

// The same window in-process: where the page area and the status bar lie, and what they show.
class MainWindowXvfbTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    previousFactory = DocWindowFactory();
    InstallDocFormFactory();
    TShellFixture::SetUp();
    // The program starts from default settings: the in-process window paints in the Light mode's
    // colours, whatever mode an earlier test left applied.
    ColorSchemeOptions() = TColorSchemeOptions{};
    SetColorModeChoice(ColorSchemeOptions().choice);
    // The in-process window with the options the program applied (its settings hold only the
    // defaults).
    ApplyOptionRecords();
  }
  void TearDown() override {
    TShellFixture::TearDown();
    SetDocWindowFactory(previousFactory);
  }
  TDocWindowFactory previousFactory;
  testsupport::TScopedOptions<TColorSchemeOptions> colorModes{ColorSchemeOptions()};

  // Shows the in-process window where the program's stood and opens the file in it.
  TDoc* OpenInPlacedWindow(TMainForm& form, const fs::path& file) {
    form.Window()->setGeometry(testsupport::kPlacedWindow);
    if (!uitest::ShowAndWait(form.Window())) return nullptr;
    form.AfterStart();
    return dispatcher->OpenDocumentFile(file, TDocFormat::Detect, 0) ? ActiveDocument() : nullptr;
  }
};

// The screenshot's page area against what the document paints in the in-process window.
testing::AssertionResult ShownPageMatches(const QImage& screen, TMainForm& form, TDoc& doc, const std::string& name,
                                          testsupport::TImageTolerance tolerance = {}) {
  TDocForm& docForm = *DocFormOf(doc);
  const QPoint pageOrigin =
      docForm.Widget()->mapTo(form.Window(), QPoint(docForm.DocArea.left, docForm.DocArea.top)) + testsupport::kPlacedWindow.topLeft();
  platform::TBitmap painted;
  if (!painted.SetSize(docForm.DocArea.width, docForm.DocArea.height, platform::TPixelFormat::Bits32))
    return testing::AssertionFailure() << "no bitmap of the page area's size";
  docForm.PaintInto(painted);
  const platform::TBitmap shown = testsupport::CropToBitmap(screen, QRect(pageOrigin, QSize(painted.Width(), painted.Height())));
  return testsupport::MatchesImage(shown, painted, name, tolerance);
}

TEST_F(MainWindowXvfbTest, TheProgramShowsTheFirstPageAndKeepsItsPlace) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;

  const fs::path root = folder / "run";
  fs::create_directories(root);
  const fs::path rtf = root / "letter.rtf";
  std::ofstream(rtf) << kTwoPages;
  const testsupport::TXvfbRun run = testsupport::RunPlacedMainWindow(
      // Background pagination runs after 300 ms without input, once the program has settled.
      root, {QString::fromStdString(rtf.string())}, "wait_idle $pid\nsleep 0.5\nwait_idle $pid\n");
  ASSERT_TRUE(run.finished) << "the program did not close";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  // The settings record the place the window was moved to.
  const std::string settings = testsupport::ReadTextFile(testsupport::PlacedWindowSettings(root));
  EXPECT_NE(settings.find("x_1024x768=" + std::to_string(testsupport::kPlacedWindow.left())), std::string::npos) << settings;
  EXPECT_NE(settings.find("y_1024x768=" + std::to_string(testsupport::kPlacedWindow.top())), std::string::npos) << settings;
  EXPECT_NE(settings.find("cx_1024x768=" + std::to_string(testsupport::kPlacedWindow.width())), std::string::npos) << settings;

  // The same window in-process.
  TMainForm form;
  TDoc* opened = OpenInPlacedWindow(form, rtf);
  ASSERT_NE(opened, nullptr);
  TDoc& doc = *opened;
  doc.Layout().Paginate(doc, 0, 100);
  UpdateUserInterface();
  uitest::RunEventLoop(50);
  EXPECT_NE(form.Window()->menuBar(), nullptr);
  ASSERT_EQ(form.StatusBar()->SectionText(0).toStdString(), "Page 1/2   Sec 1/1");

  const QImage screen(QString::fromStdString(testsupport::PlacedWindowShot(root).string()));
  ASSERT_FALSE(screen.isNull());
  EXPECT_TRUE(ShownPageMatches(screen, form, doc, "main-window-xvfb-page"));

  QWidget* bar = form.StatusBar();
  const QRect barRect(bar->mapTo(form.Window(), QPoint(0, 0)) + testsupport::kPlacedWindow.topLeft(), bar->size());
  platform::TBitmap barShown = testsupport::CropToBitmap(screen, barRect);
  platform::TBitmap barExpected;
  (void)platform::BitmapFromImage(bar->grab().toImage().convertToFormat(QImage::Format_RGB32), barExpected);
  EXPECT_TRUE(testsupport::MatchesImage(barShown, barExpected, "main-window-xvfb-status-bar", {40, 0.02}));
}

TEST_F(MainWindowXvfbTest, AnOpenedDocumentsListsShowTheirLabels) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;

  const fs::path root = folder / "lists";
  fs::create_directories(root);
  const fs::path rtf = root / "lists.rtf";
  std::ofstream(rtf) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}{\\*\\listtable{\\list\\listsimple{\\listlevel"
                        "\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}\\fi-360\\li720}\\listid1}{\\list\\listsimple"
                        "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}\\fi-360\\li720}\\listid2}}{\\*\\listoverridetable"
                        "{\\listoverride\\listid1\\listoverridecount0\\ls1}{\\listoverride\\listid2\\listoverridecount0\\ls2}}"
                        "\\f0\\fs24\\pard\\ls1\\fi-360\\li720 First item\\par Second item\\par\\pard\\ls2\\fi-360\\li720 A point"
                        "\\par\\pard After the lists.\\par}";
  const testsupport::TXvfbRun run = testsupport::RunPlacedMainWindow(root, {QString::fromStdString(rtf.string())},
                                                                    "wait_idle $pid\nsleep 0.5\nwait_idle $pid\n");
  ASSERT_TRUE(run.finished) << "the program did not close";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  // In-process, the same document with its lists numbered and its pages laid out again, as after
  // an edit.
  TMainForm form;
  TDoc* opened = OpenInPlacedWindow(form, rtf);
  ASSERT_NE(opened, nullptr);
  TDoc& doc = *opened;
  doc.Flags().Set(TDocFlag::ListNumbersStale);
  RefreshAfterOperation(doc);
  ASSERT_NE(doc.Par(0).ListLabel(), nullptr);
  doc.Layout().Paginate(doc, 0, 100);
  UpdateUserInterface();
  uitest::RunEventLoop(50);

  const QImage screen(QString::fromStdString(testsupport::PlacedWindowShot(root).string()));
  ASSERT_FALSE(screen.isNull());
  // Labels are small: beyond the caret, no pixel may differ.
  EXPECT_TRUE(ShownPageMatches(screen, form, doc, "main-window-xvfb-list-labels", {40, 0.0001}));
}

}  // namespace
