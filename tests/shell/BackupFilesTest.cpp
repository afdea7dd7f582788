/*
 * Checks the rules for backup files without any window: how a backup's name is split, and what the
 * two models delete, ask and refuse. The fixture points the backup options at a temporary folder,
 * and MakeBackups fills it with two documents' backups plus one file that is no backup. Tests
 * queue the answers to the prompts before the call that asks, then compare the files left, the
 * questions asked and the model's options. A file that does not carry a backup name has to survive
 * each deletion.
 */
#include "shell/BackupFiles.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/shell/ShellFixture.h"

namespace fs = std::filesystem;

namespace {

// These are positions in the list of limits, not numbers of files: index 2 allows 3 backups per
// document, 5 allows 10 and 0 allows 1.
constexpr int32_t kLimit3 = 2;
constexpr int32_t kLimit10 = 5;
constexpr int32_t kLimitMax = 9;
constexpr int32_t kLimit1 = 0;

class BackupFilesTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    testsupport::TShellFixture::SetUp();
    backups = folder / "User" / "Backup";
    backupOptions->folder = backups;
    // A limit of 10 lies above the 5 backups made per document, so nothing is in excess until a
    // test lowers it.
    backupOptions->maxFilesIndex = kLimit10;
  }
  // Five backups of Report.rtf and of Letter.rtf (one in a subfolder), and a file of the user's.
  void MakeBackups() {
    // Five of each document and notes.txt give the 11 files the tests count. Letter's lie in a
    // subfolder named after the document, Report's directly in the backup folder, so both layouts
    // are present at once.
    for (int day = 1; day <= 5; ++day) {
      testsupport::WriteTextFile(backups / ("Report 24-05-0" + std::to_string(day) + " 0930.rtf"), "r");
      testsupport::WriteTextFile(backups / "Letter.rtf" / ("Letter 24-06-0" + std::to_string(day) + " 1200.rtf"), "l");
    }
    testsupport::WriteTextFile(backups / "notes.txt", "the user's");
  }
  // Paths are relative to the backup folder and folders themselves are left out, so an emptied
  // subfolder has to be tested for separately. The folder must exist, as the iterator throws
  // otherwise.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(backups))
      if (entry.is_regular_file()) names.insert(entry.path().lexically_relative(backups).string());
    return names;
  }
  fs::path backups;
};

}  // namespace

TEST(BackupNames, SplitIntoDocumentNameAndDatePart) {
  struct TCase {
    const char* name;
    const char16_t* document;  // null: not a backup
  };
  const TCase cases[] = {
      {"Report 24-05-17 0930.rtf", u"Report.rtf"},
      {"My.Report 24-05-17 0930.docx", u"My.Report.docx"},
      {"Report 24-05-17 0930", u"Report"},
      {"24-05-17 0930.rtf", nullptr},  // no name before the date part
      {"Report 24-5-17 0930.rtf", nullptr},
      {"Report 24-05-17-0930.rtf", nullptr},
      {"Report.rtf", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TBackupEntry> entry = SplitBackupName(fs::path("/b") / c.name);
    // Ends the test on a mismatch, so the entry is read below only where a backup was expected and
    // found.
    ASSERT_EQ(entry.has_value(), c.document != nullptr);
    if (!entry) continue;
    // The key is the document's name with the date part cut out and the extension kept, which is
    // what groups the backups of one document.
    EXPECT_EQ(entry->key, c.document);
    // The blank before the date belongs to the date part: 1 + 8 for "24-05-17" + 1 + 4 for "0930"
    // = 14.
    EXPECT_EQ(entry->datePart.size(), 14u);
  }
}

TEST_F(BackupFilesTest, LoweringTheLimitKeepsTheNewestOfEachDocumentAndNothingElseGoes) {
  MakeBackups();
  TBackupFilesModel model(*backupOptions);
  // Cancel keeps the limit and the files.
  prompts.PushChoice("Cancel");
  EXPECT_FALSE(model.SetMaxFilesIndex(kLimit3));
  EXPECT_EQ(model.Options().maxFilesIndex, kLimit10);
  EXPECT_EQ(Files().size(), 11u);

  prompts.PushChoice("Yes");
  ASSERT_TRUE(model.SetMaxFilesIndex(kLimit3));
  EXPECT_EQ(prompts.Asked().back().text,
            "Corvanta is about to remove excess backup files.\nWould you like to proceed?");
  // The limit holds per document, not for the folder: of five each, days 3 to 5 stay. notes.txt is
  // neither counted nor removed.
  const std::set<std::string> expected = {
      "Letter.rtf/Letter 24-06-03 1200.rtf", "Letter.rtf/Letter 24-06-04 1200.rtf", "Letter.rtf/Letter 24-06-05 1200.rtf",
      "Report 24-05-03 0930.rtf", "Report 24-05-04 0930.rtf", "Report 24-05-05 0930.rtf", "notes.txt"};
  EXPECT_EQ(Files(), expected);

  // A larger limit, and "Max", delete nothing and ask nothing.
  const size_t asked = prompts.Asked().size();
  ASSERT_TRUE(model.SetMaxFilesIndex(kLimit10));
  ASSERT_TRUE(model.SetMaxFilesIndex(kLimitMax));
  EXPECT_EQ(prompts.Asked().size(), asked);
  EXPECT_EQ(Files(), expected);
}

TEST_F(BackupFilesTest, TogglingSubfoldersEmptiesOnlyTheBackups) {
  MakeBackups();
  TBackupFilesModel model(*backupOptions);
  prompts.PushChoice("Cancel");
  EXPECT_FALSE(model.SetSeparateSubfolders(true));
  EXPECT_FALSE(model.Options().separateSubfolders);
  EXPECT_EQ(Files().size(), 11u);

  prompts.PushChoice("Yes");
  ASSERT_TRUE(model.SetSeparateSubfolders(true));
  EXPECT_TRUE(model.Options().separateSubfolders);
  EXPECT_EQ(Files(), std::set<std::string>{"notes.txt"});
  // The subfolder goes too once its backups are deleted.
  EXPECT_FALSE(fs::exists(backups / "Letter.rtf"));

  // Nothing left to lose: taken without a question.
  const size_t asked = prompts.Asked().size();
  ASSERT_TRUE(model.SetSeparateSubfolders(false));
  EXPECT_EQ(prompts.Asked().size(), asked);
}

TEST_F(BackupFilesTest, OneBackupPerDocumentWithSubfoldersEmptiesTheBackupsFirst) {
  MakeBackups();
  // Set before the model is built from these options.
  backupOptions->separateSubfolders = true;
  TBackupFilesModel model(*backupOptions);
  EXPECT_TRUE(model.SeparateSubfoldersShown());
  prompts.PushChoice("Yes");
  ASSERT_TRUE(model.SetMaxFilesIndex(kLimit1));
  // With subfolders on, going down to one backup asks the question about removing all backups, not
  // the one about excess files.
  EXPECT_EQ(prompts.Asked().back().text,
            "Toggling this option will remove all current backup files.\nWould you like to proceed?");
  EXPECT_EQ(Files(), std::set<std::string>{"notes.txt"});
  EXPECT_FALSE(model.SeparateSubfoldersEnabled());
  EXPECT_FALSE(model.SeparateSubfoldersShown());
}

TEST_F(BackupFilesTest, TheDaysFieldTakesOneTo3650) {
  TBackupFilesModel model(*backupOptions);
  struct TCase {
    const char* text;
    bool accepted;
  };
  const TCase cases[] = {{"0", false}, {"1", true}, {"3650", true}, {"3651", false}, {"", false}, {"12a", false}, {"-5", false}};
  model.SetRemoveOld(true);
  for (const TCase& c : cases) {
    model.SetRemoveAfterText(c.text);
    EXPECT_EQ(model.Accept(), c.accepted) << c.text;
  }
  // With removal switched off the days text is not checked, so even an empty field is accepted.
  model.SetRemoveOld(false);
  model.SetRemoveAfterText("");
  EXPECT_TRUE(model.Accept());
}

TEST_F(BackupFilesTest, DeletingBackupsOfTheTickedDocuments) {
  MakeBackups();
  TDelBackupFilesModel model(backups);
  EXPECT_EQ(model.Documents(), (std::vector<std::u16string>{u"Letter.rtf", u"Report.rtf"}));
  // The flags run parallel to Documents(), so the first stands for Letter.rtf. With none ticked
  // the call refuses and says why.
  EXPECT_FALSE(model.Delete({false, false}));
  EXPECT_EQ(prompts.Asked().back().text, "Please specify documents whose backup files you want to delete.");
  ASSERT_TRUE(model.Delete({true, false}));
  EXPECT_FALSE(fs::exists(backups / "Letter.rtf"));
  // Report's five backups and notes.txt remain.
  EXPECT_EQ(Files().size(), 6u);
  EXPECT_EQ(model.Documents(), std::vector<std::u16string>{u"Report.rtf"});
}

TEST_F(BackupFilesTest, AnotherBackupFolderAsksWhatBecomesOfTheBackups) {
  MakeBackups();
  const fs::path chosen = folder / "Elsewhere";
  testsupport::WriteTextFile(chosen / "unrelated.txt", "x");
  platform::TPromptAnswer picked;
  picked.choice = 0;
  picked.value = chosen.string();

  // Warned about the files already there; then Cancel in the change-of-folder question keeps all.
  TBackupFilesModel model(*backupOptions);
  // Answers are used up in the order they are pushed: the folder picked, the warning that it is
  // not empty, then the question about the existing backups.
  prompts.Push(picked);
  prompts.PushChoice("Yes");
  prompts.PushEscape();
  EXPECT_FALSE(model.ChooseFolder());
  // A search that may match only at position 0, which tests for the beginning of the text.
  EXPECT_EQ(prompts.Asked()[1].text.rfind("The new folder you specified for backup files is not empty.", 0), 0u);
  EXPECT_EQ(prompts.Asked()[2].caption, "Changing Backup Folder");
  EXPECT_EQ(model.Options().folder, backups);

  // Moving takes the backups along; the folder changes at once.
  platform::TPromptAnswer move;
  move.choice = 0;
  // The value is the number of the chosen action as text; "2" is moving.
  move.value = "2";
  prompts.Push(picked);
  prompts.PushChoice("Yes");
  prompts.Push(move);
  ASSERT_TRUE(model.ChooseFolder());
  EXPECT_TRUE(model.FolderChanged());
  // Reads the program's own options rather than the model's, so the new folder is in force without
  // the form being accepted.
  EXPECT_EQ(BackupOptions().folder, chosen);
  EXPECT_TRUE(fs::exists(chosen / "Report 24-05-05 0930.rtf"));
  EXPECT_FALSE(fs::exists(backups / "Report 24-05-05 0930.rtf"));
}
