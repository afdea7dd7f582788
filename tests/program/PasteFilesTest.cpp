// Files copied in a file manager (a clipboard of file URLs) are pasted as dropping them on the
// document does: their content goes in at the caret, one undo takes the whole paste back, and a
// file that cannot be read is reported instead of a paste that did nothing.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/Command.h"
#include "document/ops/Paste.h"
#include "tests/program/FileListsFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCommandUndo = 3840;

class PasteFilesTest : public testsupport::TFileListsFixture {
 protected:
  void SetUp() override {
    TFileListsFixture::SetUp();
    ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    TFileListsFixture::TearDown();
  }
  static void CopyFiles(const std::vector<fs::path>& files) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const fs::path& file : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    data->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(data);
    ProgramStateFlags |= kStateClipboardStale;
  }
};

TEST_F(PasteFilesTest, CopiedFilesArePastedAtTheCaretAndOneUndoTakesThemBack) {
  CopyFiles({Document("first.rtf", "First"), Document("second.rtf", "Second")});
  ExecuteCommand(kCmdPaste);
  TDoc& doc = *ActiveDocument();
  EXPECT_EQ(testsupport::FirstParagraphText(doc), u"First Second");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(OptionsHolder().InsertDocs.Entries(), (std::vector<fs::path>{folder / "second.rtf", folder / "first.rtf"}));

  ExecuteCommand(kCommandUndo);
  EXPECT_EQ(testsupport::FirstParagraphText(doc), u"");
}

TEST_F(PasteFilesTest, ACopiedFileThatCannotBeReadIsReportedAndNothingIsPasted) {
  const fs::path missing = folder / "gone.rtf";
  CopyFiles({missing});
  prompts.PushChoice("Cancel");  // "Cannot open file"
  ExecuteCommand(kCmdPaste);
  ASSERT_EQ(prompts.Asked().size(), 1u) << "the failed paste said nothing";
  EXPECT_NE(prompts.Asked()[0].text.find("gone.rtf"), std::string::npos) << prompts.Asked()[0].text;
  TDoc& doc = *ActiveDocument();
  EXPECT_EQ(testsupport::FirstParagraphText(doc), u"");
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace
