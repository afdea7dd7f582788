// Files inserted with Insert File and Insert Picture join the lists that the Insert File
// drop-down and the picture commands offer again, the most recent first.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <string>

#include "commands/Command.h"
#include "document/model/Shape.h"
#include "tests/program/FileListsFixture.h"

namespace fs = std::filesystem;

namespace {

// The tests run the insert commands with their dialogs answered from a queue of prompts, then
// compare the lists of inserted documents, inserted pictures and recent documents. InsertThrough
// queues one file name, runs the command and checks that the name was used. The failure test
// queues its answers itself, because a second prompt follows the file dialog.
constexpr int32_t kCommandInsertPicture = 3600;
constexpr int32_t kCommandInsertFile = 3620;

class InsertedFilesTest : public testsupport::TFileListsFixture {
 protected:
  void SetUp() override {
    TFileListsFixture::SetUp();
    ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  }
  // Runs the command and answers its open dialog with the file.
  void InsertThrough(int32_t command, const fs::path& path) {
    // The answer is queued first because the dialog opens and is answered while ExecuteCommand
    // runs.
    prompts.Push({0, false, path.string()});
    ExecuteCommand(command);
    // An answer left in the queue would mean the dialog never came up, and it could wrongly answer
    // a later prompt.
    ASSERT_EQ(prompts.Remaining(), 0u) << "the command asked for no file";
  }
};

TEST_F(InsertedFilesTest, InsertFilePutsTheFileAtTheTopOfTheInsertedFiles) {
  const fs::path older = Document("older.rtf", "Older");
  const fs::path newer = Document("newer.rtf", "Newer");
  InsertThrough(kCommandInsertFile, older);
  InsertThrough(kCommandInsertFile, newer);
  // The text keeps the order of insertion, older before newer, while the list below holds the
  // reverse.
  EXPECT_EQ(testsupport::FirstParagraphText(*ActiveDocument()), u"Older Newer");
  EXPECT_EQ(OptionsHolder().InsertDocs.Entries(), (std::vector<fs::path>{newer, older}));
  EXPECT_TRUE(OptionsHolder().InsertPics.Entries().empty());
  EXPECT_TRUE(OptionsHolder().RecentDocs.Entries().empty()) << "an inserted file is no document the user opened";
}

TEST_F(InsertedFilesTest, InsertPicturePutsThePictureAtTheTopOfTheInsertedPictures) {
  const fs::path picture = folder / "dot.png";
  QImage image(4, 3, QImage::Format_RGB32);
  // A real image is saved, so that the command has a picture it can load; its size and colour are
  // not checked.
  image.fill(QColor(200, 40, 40));
  ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
  InsertThrough(kCommandInsertPicture, picture);
  EXPECT_EQ(ActiveDocument()->Shapes().size(), 1u);
  EXPECT_EQ(OptionsHolder().InsertPics.Entries(), std::vector<fs::path>{picture});
  EXPECT_TRUE(OptionsHolder().InsertDocs.Entries().empty());
}

TEST_F(InsertedFilesTest, AFileThatCouldNotBeInsertedIsNotListed) {
  // This path is never created, so opening it has to fail.
  const fs::path missing = folder / "missing.rtf";
  prompts.Push({0, false, missing.string()});
  prompts.PushChoice("Cancel");  // "Cannot open file"
  ExecuteCommand(kCommandInsertFile);
  // One prompt is the file dialog and the other the error message. The count is asserted first
  // because the next line reads the second entry.
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_NE(prompts.Asked()[1].text.find("missing.rtf"), std::string::npos) << prompts.Asked()[1].text;
  EXPECT_TRUE(OptionsHolder().InsertDocs.Entries().empty());
}

}  // namespace
