/*
 * Checks the document previewer by loading small files written to the temp folder, then looking at
 * the painted bitmap, the list of open documents or the prompts that were asked. Loading and
 * window creation go through settings shared by the whole program, so the fixture swaps in its own
 * before a test and puts the earlier ones back after it. Tests that count prompts create the
 * scripted prompts before loading, so that a question raised during the load is recorded.
 */
#include "editor/DocPreview.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ScreenMeasures.h"
#include "document/layout/PageLayout.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "platform/FileHandle.h"
#include "platform/UserPrompt.h"
#include "tests/formats/docx/DocxTestPackage.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipPackage.h"

namespace {

class DocPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRecords = SetOptionRecords(&records);
    previousFiles = SetDocumentFiles(nullptr);
    InstallDocumentLoader();
    // Passing an empty factory hands back the one in force. That must be kept before
    // InstallDocFormFactory runs, or TearDown would have nothing to restore.
    previousFactory = SetDocWindowFactory({});
    InstallDocFormFactory();
    savedScreen = {ScreenWidth, ScreenHeight};
    // A fixed screen size keeps the expected bitmap sizes independent of the machine running the
    // tests.
    ScreenWidth = 1920;
    ScreenHeight = 1080;
  }
  void TearDown() override {
    ScreenWidth = savedScreen.first;
    ScreenHeight = savedScreen.second;
    SetDocWindowFactory(previousFactory);
    SetDocumentFiles(previousFiles);
    SetOptionRecords(previousRecords);
  }

  // An RTF file of one page of that size (twips).
  static std::filesystem::path WriteRtf(const std::string& name, int32_t width, int32_t height) {
    const std::filesystem::path path = testsupport::TempDir() / name;
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before a caller opens the path. An existing file of that name is overwritten.
    std::ofstream(path) << "{\\rtf1\\ansi\\paperw" << width << "\\paperh" << height << " Previewed text\\par}";
    return path;
  }

  // SetUp hands out this object's address, so it has to live until TearDown has put the previous
  // records back.
  TOptionRecords records;
  TOptionRecords* previousRecords = nullptr;
  TDocumentFiles* previousFiles = nullptr;
  TDocWindowFactory previousFactory;
  std::pair<int, int> savedScreen;
  TPageLayout layout;
};

TEST_F(DocPreviewTest, TheBitmapTakesTheMonitorOrThePageWithRoomAround) {
  struct Case {
    int32_t pageHeight;  // twips
    int32_t bitmapHeight;
  };
  // There are 1440 twips to an inch. At 96 pixels per inch, 15840 twips make 1056 pixels, which
  // with 20 to spare still fit in the screen's 1080. 18000 twips make 1200, so the bitmap grows to
  // 1220.
  for (const Case c : {Case{15840, 1080}, Case{18000, 1220}}) {
    TDocPreviewer previewer(layout);
    ASSERT_TRUE(previewer.LoadDocument(WriteRtf("page.rtf", 12240, c.pageHeight)));
    platform::TBitmap bitmap;
    previewer.PaintFirstPage(bitmap, false);
    EXPECT_EQ(bitmap.Width(), 1920);
    EXPECT_EQ(bitmap.Height(), c.bitmapHeight);
    EXPECT_EQ(previewer.Document()->View().Zoom(), 100);
    // The page is painted: white paper left of the middle, the desk beyond its right edge.
    EXPECT_EQ(bitmap.PixelColor(500, 300), 0xFFFFFFu);
    EXPECT_NE(bitmap.PixelColor(1900, 300), 0xFFFFFFu);
  }
}

TEST_F(DocPreviewTest, FittingZoomsTheTextWidthToTheBitmapLessFortyPixels) {
  TDocPreviewer previewer(layout);
  ASSERT_TRUE(previewer.LoadDocument(WriteRtf("fit.rtf", 12240, 15840)));
  platform::TBitmap bitmap;
  // When fitting, the bitmap's own size counts rather than the screen's, so it is set before
  // painting. A width of 200 less 40 leaves 160 for the text.
  ASSERT_TRUE(bitmap.SetSize(200, 300, platform::TPixelFormat::Bits32));
  previewer.PaintFirstPage(bitmap, true);
  EXPECT_EQ(bitmap.Width(), 200);
  const TDocView& view = previewer.Document()->View();
  EXPECT_EQ(view.ZoomMode(), TZoomMode::TextWidth);
  // The greatest whole percentage that keeps the text within 160 pixels.
  const int32_t textWidth100 = view.MaxPageExtents().textWidthPixels100;
  EXPECT_LE(view.MaxPageExtents().textWidthPixels, 160);
  // One percent more zoom adds about a hundredth of the width at 100%, and that step must already
  // pass 160.
  EXPECT_GT(view.MaxPageExtents().textWidthPixels + textWidth100 / 100, 160);
}

TEST_F(DocPreviewTest, AHeldFileIsReadFromACopyWithoutAsking) {
  const auto path = WriteRtf("held.rtf", 12240, 15840);
  // The handle stays open for reading and writing until the test ends, so the load happens while
  // the file is held.
  platform::TFileHandle other = platform::TFileHandle::Open(path, platform::TFileAccess::ReadWrite);
  platform::TScriptedPrompts prompts;
  TDocPreviewer previewer(layout);
  EXPECT_TRUE(previewer.LoadDocument(path));
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(DocPreviewTest, AFileThatCannotLoadGivesFalseAndLeavesNoDocument) {
  platform::TScriptedPrompts prompts;
  TDocPreviewer previewer(layout);
  ASSERT_TRUE(previewer.LoadDocument(WriteRtf("first.rtf", 12240, 15840)));
  // Counted while the first document is open, so the failed load must leave exactly one fewer.
  const size_t open = OpenDocuments().size();
  EXPECT_FALSE(previewer.LoadDocument(testsupport::TempDir() / "no-such-file.rtf"));
  EXPECT_FALSE(previewer.IsLoaded());
  EXPECT_EQ(OpenDocuments().size(), open - 1) << "the first document went with the second load";
}

TEST_F(DocPreviewTest, TheStatusMessageIsKeptAroundEveryLoad) {
  std::vector<std::string> calls;
  DocFormHooks().saveStatusMessage = [&] { calls.push_back("save"); };
  DocFormHooks().restoreStatusMessage = [&] { calls.push_back("restore"); };
  platform::TScriptedPrompts prompts;
  TDocPreviewer previewer(layout);
  ASSERT_TRUE(previewer.LoadDocument(WriteRtf("kept.rtf", 12240, 15840)));
  EXPECT_FALSE(previewer.LoadDocument(testsupport::TempDir() / "no-such-file.rtf"));
  // Empties the shared hooks, whose lambdas refer to the local vector.
  DocFormHooks() = {};
  EXPECT_EQ(calls, (std::vector<std::string>{"save", "restore", "save", "restore"})) << "loaded or not";
}

TEST_F(DocPreviewTest, ALoadThatWouldAskAsksNothing) {
  // A DOCX whose main part is cut off: opened, it says only part of it was read.
  docxtest::TDocxPackage package;
  package.body = "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two text</w:t></w:r></w:p>";
  testsupport::TPackageEntries entries = package.Entries();
  // Keeps the text up to and including "two t". The first paragraph stays whole, while the second
  // breaks off inside its text with no closing tags.
  entries[1].second = entries[1].second.substr(0, entries[1].second.find("two t") + 5);
  const std::filesystem::path cut = testsupport::WriteZipPackage(testsupport::TempDir() / "preview-cut.docx", entries);
  platform::TScriptedPrompts prompts;
  TDocPreviewer previewer(layout);
  (void)previewer.LoadDocument(cut);
  // The streamed message is evaluated only if the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(prompts.Asked().empty()) << prompts.Asked().front().text;
  // The handler of the caller's is back.
  ShowMessageBox("after", TMessageKind::Information, kMbOk);
  // Exactly one prompt means that this message reached the scripted prompts and that the load
  // added none.
  EXPECT_EQ(prompts.Asked().size(), 1u);
}

}  // namespace
