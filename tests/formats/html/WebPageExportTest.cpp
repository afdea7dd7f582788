// Save As Web Page to a path: what an earlier export left is cleared without touching the
// user's files, and the note numbering and collapsed headings come back on every path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Section.h"
#include "formats/WriterFrame.h"
#include "formats/html/HtmlWriter.h"
#include "formats/html/WebPageExport.h"
#include "platform/UserPrompt.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Checks that exporting a document to a web page leaves the document's settings and the folder's
// other files as they should be. The documents carry footnote and endnote restart values of 1 and
// 2, which the export has to set aside while it writes and then put back. The tests run a
// successful save, a failing one and an exception thrown while TWebExportPreparation is alive,
// then compare the same values. The fixture installs the document writer in a global slot before
// each test and restores the earlier one afterwards, so saves work only between SetUp and
// TearDown.
std::unique_ptr<TDoc> DocumentWithNotes() {
  auto doc = CreateWindowlessDocument();
  FillParagraphs(
      *doc, {{TContentBuilder().Text(u"text").Mark()}, {TContentBuilder().Text(u"note").Mark(), TStory::Footnotes}});
  for (TSection* section : doc->Sections()) {
    section->footnotes.restart = 1;
    section->endnotes.restart = 2;
  }
  return doc;
}

// Save As Web Page writes through the installed document writer.
class WebPageExport : public ::testing::Test {
 protected:
  void SetUp() override {
    before = &DocumentFiles();
    InstallDocumentWriter();
  }
  void TearDown() override { SetDocumentFiles(before); }
  TDocumentFiles* before = nullptr;
};

void ExpectRestartsKept(TDoc& doc) {
  // Without sections the loop below would check nothing and still pass.
  ASSERT_FALSE(doc.Sections().empty());
  for (TSection* section : doc.Sections()) {
    EXPECT_EQ(section->footnotes.restart, 1);
    EXPECT_EQ(section->endnotes.restart, 2);
  }
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::CollapsedRangesStale));
}

TEST_F(WebPageExport, SettingsComeBackOnEveryPath) {
  const fs::path folder = testsupport::TempDir() / "web-export";
  fs::create_directories(folder);
  struct Case {
    const char* name;
    fs::path path;
    TSaveResult result;
  };
  // The "missing" folder is never created, so the second save has nowhere to write its page and
  // must end in Error.
  const Case cases[] = {
      {"written", folder / "page.htm", TSaveResult::Saved},
      {"failed write", folder / "missing" / "page.htm", TSaveResult::Error},
  };
  for (const Case& c : cases) {
    auto doc = DocumentWithNotes();
    // Cleared before the save, so finding it set afterwards shows that the export itself marked
    // the collapsed ranges stale.
    doc->Flags().Clear(TDocFlag::CollapsedRangesStale);
    platform::TScriptedPrompts prompts;
    for (int i = 0; i < 3; ++i) prompts.PushEscape();  // the write error's message or Retry and Cancel
    EXPECT_EQ(SaveWebPage(*doc, c.path, {}), c.result) << c.name;
    ExpectRestartsKept(*doc);
  }
  // The failed case had another path, so this page comes from the first case. The footnote's
  // paragraph must have reached it.
  EXPECT_NE(testsupport::ReadText(folder / "page.htm").find("<p>note</p>"), std::string::npos);

  auto doc = DocumentWithNotes();
  try {
    // The throw destroys this local before the handler runs, so the settings can only come back
    // through its destructor.
    const TWebExportPreparation preparation(*doc);
    EXPECT_EQ(doc->Sections().front()->footnotes.restart, 0) << "numbered continuously while writing";
    throw std::runtime_error("write failed");
  } catch (const std::runtime_error&) {
  }
  ExpectRestartsKept(*doc);
}

TEST_F(WebPageExport, EarlierPicturesGoTheUsersFilesStay) {
  const fs::path folder = testsupport::TempDir() / "web-export-files";
  fs::create_directories(folder / "page_files");
  // The document holds no picture, so the save cannot write this name again: if the file is gone
  // afterwards, the export removed it.
  std::ofstream(folder / "page_files" / "Img000001.png") << "old";
  std::ofstream(folder / "page_files" / "notes.txt") << "mine";
  auto doc = DocumentWithNotes();
  ASSERT_EQ(SaveWebPage(*doc, folder / "page.htm", {}), TSaveResult::Saved);
  EXPECT_FALSE(fs::exists(folder / "page_files" / "Img000001.png"));
  EXPECT_TRUE(fs::exists(folder / "page_files" / "notes.txt"));

  // The first save deleted this file, so it is put back. The folder is still there to hold it
  // because notes.txt stayed.
  std::ofstream(folder / "page_files" / "Img000001.png") << "kept";
  ASSERT_EQ(SaveWebPage(*doc, folder / "page.htm", {.separateFolder = false, .backgroundColor = kNoPageBackground, .backgroundPicture = {}}), TSaveResult::Saved);
  EXPECT_TRUE(fs::exists(folder / "page_files" / "Img000001.png")) << "without a pictures folder nothing goes";
}

}  // namespace
