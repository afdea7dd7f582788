// What a user sees of a document as they open, create and move through it in the shown program:
// text wrapped to the window fills the window's width from the first paint, the top of the first
// page shows on a new document and after Ctrl+Home, and a restored safe copy comes back in the
// view its own file opens in.

#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/layout/PageArrangement.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "formats/SavingCommands.h"
#include "shell/DocDispatcher.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/program/DocumentWindowFixture.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class EverydayViewTest : public testsupport::TDocumentWindowFixture {
 protected:
  static std::string Paragraphs(int count) {
    std::string body;
    for (int i = 0; i < count; ++i)
      body += "Paragraph " + std::to_string(i) + " with enough ordinary words to fill a line of the page.\\par ";
    return body;
  }
  // The width text wrapped to the window takes: the window's width less the margins on both sides.
  static int32_t WrappedWidthOfWindow(TDoc& doc) {
    const TDraftWidths widths = GetDraftLayoutWidths(doc);
    return doc.View().PixelsToTwips(doc.View().ClientRect().Width()) - 2 * widths.margin;
  }
};

TEST_F(EverydayViewTest, PlainTextWrappedToTheWindowTakesTheWholeWidthOfTheShownWindow) {
  const fs::path path = testsupport::TempDir() / "everyday-view" / "notes.txt";
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << std::string(2000, 'w').insert(0, "Some plain words ");
  ASSERT_TRUE(dispatcher->OpenDocumentFile(path, TDocFormat::Detect, 0));
  uitest::RunEventLoop(100);
  TDoc& doc = *ActiveDocument();
  ASSERT_EQ(doc.View().ViewMode(), TViewMode::DraftWrapped);
  ASSERT_GT(doc.View().ClientRect().Width(), 400);
  EXPECT_EQ(doc.layoutState.draftLayoutWidth, WrappedWidthOfWindow(doc))
      << "the lines were wrapped to the hidden window's width";

  // A narrower window wraps the text again, at once.
  mainWindow->Window()->resize(mainWindow->Window()->width() - 200, mainWindow->Window()->height());
  uitest::RunEventLoop(50);
  EXPECT_EQ(doc.layoutState.draftLayoutWidth, WrappedWidthOfWindow(doc));
}

TEST_F(EverydayViewTest, ANewDocumentAndCtrlHomeShowTheTopOfTheFirstPage) {
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  uitest::RunEventLoop(100);
  EXPECT_EQ(ActiveDocument()->View().ScrollPos().y, 0) << "a new document";

  TDoc& doc = Open(Paragraphs(90));
  Key(doc, Qt::Key_End, Qt::ControlModifier);
  ASSERT_GT(doc.View().ScrollPos().y, 0);
  Key(doc, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(doc.View().ScrollPos().y, 0) << "Ctrl+Home";
}

// A document with changes and a safe copy of them, as the timer writes one.
class SafeCopyLifeTest : public testsupport::TDocumentWindowFixture {
 protected:
  TDoc& ChangedWithSafeCopy(fs::path& copy) {
    TDoc& doc = Open("\\f0\\fs24 Words to keep.\\par ");
    Type(doc, "more ");
    doc.saveState.safeCopyDue = true;
    EXPECT_TRUE(SaveSafeCopy(doc));
    copy = doc.safeCopyPath;
    EXPECT_TRUE(fs::exists(copy));
    return doc;
  }
};

TEST_F(SafeCopyLifeTest, SaveAsAndANormalCloseForgetTheSafeCopy) {
  fs::path copy;
  TDoc& saved = ChangedWithSafeCopy(copy);
  const fs::path other = testsupport::TempDir() / "program-documents" / "saved-elsewhere.rtf";
  fs::remove(other);
  ASSERT_EQ(SaveAs(saved, other, false), TSaveResult::Saved);
  EXPECT_FALSE(fs::exists(copy)) << "Save As";
  EXPECT_TRUE(saved.safeCopyPath.empty());

  TDoc& closed = ChangedWithSafeCopy(copy);
  dispatcher->CloseDocument(closed);
  EXPECT_FALSE(fs::exists(copy)) << "a normal close";
}

TEST_F(SafeCopyLifeTest, ARestoredDocumentOpensInTheViewOfItsOwnFile) {
  fs::path copy;
  TDoc& doc = ChangedWithSafeCopy(copy);
  ASSERT_EQ(doc.View().ViewMode(), TViewMode::PrintLayout);
  dispatcher->CloseDocument(doc, TDocDispatcher::TSafeCopyAtClose::KeepForRecovery);
  ASSERT_TRUE(fs::exists(copy));
  ASSERT_TRUE(dispatcher->OpenDocumentFile(copy, TDocFormat::Detect, ofRestoredSafeCopy));
  uitest::RunEventLoop(50);
  EXPECT_EQ(ActiveDocument()->View().ViewMode(), TViewMode::PrintLayout);
  dispatcher->CloseDocument(*ActiveDocument());
  EXPECT_FALSE(fs::exists(copy));
}

}  // namespace
