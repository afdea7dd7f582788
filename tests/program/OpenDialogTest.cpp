// The open dialogs as a user meets them in the program: Open starts on all document types (then
// on the type used last) and opens any document by its content whatever type is shown; Insert
// Picture starts on all the picture types the program reads.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/FileCommands.h"
#include "document/model/Document.h"
#include "platform/UserPrompt.h"
#include "shell/ExFileDialog.h"
#include "tests/program/QuestionsNoted.h"
#include "tests/program/ShownProgramFixture.h"
#include "tests/program/WordFile.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCommandInsertPicture = 3600;

using testsupport::TQuestionsNoted;

// What the user saw and did in one run of an open dialog.
struct TDialogRun {
  bool shown = false;
  std::string startType;  // the file type shown when the dialog came up
};

class OpenDialogTest : public testsupport::TShownProgramFixture {
 protected:
  void SetUp() override {
    TShownProgramFixture::SetUp();
    folder = testsupport::TempDir() / "open-dialog" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    // As a settings file without the dialogs' types gives them.
    GeneralOptions().dialogFilters = TGeneralOptions{}.dialogFilters;
  }
  void TearDown() override {
    TShownProgramFixture::TearDown();
    fs::remove_all(folder);
  }

  // Runs the command with the keyboard in the document; when its open dialog comes up, notes its
  // file type and hands it to the user's steps.
  TDialogRun WithOpenDialog(int32_t command, const std::function<void(TExOpenDialog&)>& steps) {
    TDialogRun run;
    auto* poll = new QTimer(mainWindow->Window());
    QObject::connect(poll, &QTimer::timeout, poll, [&run, poll, steps] {
      auto* dialog = dynamic_cast<TExOpenDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
      poll->stop();
      run.shown = true;
      run.startType = dialog->FileDialog()->selectedNameFilter().toStdString();
      steps(*dialog);
    });
    poll->start(20);
    ExecuteCommand(command);
    delete poll;
    uitest::RunEventLoop(50);
    return run;
  }
  // The user types the file's path into the name box and presses Enter.
  static void ChooseFile(TExOpenDialog& dialog, const fs::path& file) {
    QLineEdit* name = dialog.FileNameBox();
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->setText(QString::fromStdString(file.string()));
    QTest::keyClick(name, Qt::Key_Return);
  }
  // The user picks the first file type of the list with the keyboard.
  static void PickFirstType(TExOpenDialog& dialog) {
    auto* types = dialog.FileDialog()->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Home);
  }
  static void Cancel(TExOpenDialog& dialog) { dialog.reject(); }

  TQuestionsNoted questions;
  fs::path folder;
};

TEST_F(OpenDialogTest, OpenStartsOnAllDocumentTypesAndOpensADocByItsContentWhateverTypeIsShown) {
  const fs::path letter = folder / "letter.doc";
  testsupport::WriteWordFile(letter, "Dear reader");
  struct TCase {
    const char* what;
    bool pickRichText;
  };
  const TCase cases[] = {
      {"the type the dialog starts on", false},
      {"Rich Text Format chosen, the name typed", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    GeneralOptions().dialogFilters = TGeneralOptions{}.dialogFilters;
    const TDialogRun run = WithOpenDialog(kCommandOpen, [&](TExOpenDialog& dialog) {
      if (c.pickRichText) PickFirstType(dialog);
      ChooseFile(dialog, letter);
    });
    ASSERT_TRUE(run.shown);
    EXPECT_EQ(run.startType.rfind("All Document Types (", 0), 0u) << run.startType;
    EXPECT_TRUE(questions.asked.empty()) << questions.asked.front();
    questions.asked.clear();
    TDoc* opened = ActiveDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->fileName, letter) << "the document was not opened";
    EXPECT_EQ(opened->fileFormat, TDocFormat::WordBinary);
    if (opened->fileName == letter) dispatcher->CloseDocument(*opened);
  }
}

TEST_F(OpenDialogTest, TheNextOpenStartsOnTheTypeUsedLast) {
  const fs::path letter = folder / "letter.rtf";
  std::ofstream(letter, std::ios::binary) << testsupport::Rtf("Letter");
  const TDialogRun first = WithOpenDialog(kCommandOpen, [&](TExOpenDialog& dialog) {
    PickFirstType(dialog);
    ChooseFile(dialog, letter);
  });
  ASSERT_TRUE(first.shown);
  ASSERT_NE(ActiveDocument(), nullptr);
  ASSERT_EQ(ActiveDocument()->fileName, letter);
  EXPECT_EQ(GeneralOptions().dialogFilters[0], 1) << "\"OSDlgData\" keeps the type's position";

  const TDialogRun second = WithOpenDialog(kCommandOpen, Cancel);
  ASSERT_TRUE(second.shown);
  EXPECT_EQ(second.startType, "Rich Text Format (*.rtf)");
}

TEST_F(OpenDialogTest, InsertPictureStartsOnEveryPictureTypeTheProgramReads) {
  const TDialogRun run = WithOpenDialog(kCommandInsertPicture, Cancel);
  ASSERT_TRUE(run.shown);
  EXPECT_EQ(run.startType.rfind("All Picture Types (", 0), 0u) << run.startType;
  for (const char* pattern : {"*.bmp", "*.emf", "*.wmf", "*.jpg", "*.jpeg", "*.gif", "*.png", "*.svg"})
    EXPECT_NE(run.startType.find(pattern), std::string::npos) << pattern << " in " << run.startType;
}

}  // namespace
