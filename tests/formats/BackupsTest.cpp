// Backups: their names, pruning by count and age (backups only), the interval, moved temporary
// copies and a failing copy.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "base/DateTime.h"
#include "document/model/Document.h"
#include "formats/Backups.h"
#include "platform/UserPrompt.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::system_clock;
using namespace std::chrono_literals;

// Takes local wall-clock time and gives the instant, so an expected name such as "24-01-31 1405"
// matches LocalTime(2024, 1, 31, 14, 5) in whatever time zone the test runs.
TClock::time_point LocalTime(int year, int month, int day, int hour, int minute) {
  const TDateTime local = EncodeDateTime({year, month, day, hour, minute, 0, 0});
  return TClock::time_point(std::chrono::seconds(UnixSecondsFromLocalDateTime(local)));
}

// Creates the missing parent folders, then the file, then sets its write time. Tests choose that
// time freely because the names and the pruning of backups depend on it.
void WriteFile(const fs::path& path, const std::string& text, TClock::time_point written) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // time is set. A stream still open would write later and replace that time.
  std::ofstream(path, std::ios::binary) << text;
  fs::last_write_time(path, std::chrono::file_clock::from_sys(written));
}

// A file that cannot be opened reads as an empty string, so comparing with the expected text fails
// instead of throwing.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A document Report.rtf in its own folder, a backup folder beside it and a clock the test sets.
class BackupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so tests do not see each other's backups; leftovers
    // of an aborted run are removed before use.
    root = testsupport::TempDir() / ("backups-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    backups = root / "Backup";
    fs::create_directories(backups);
    options->folder = backups;
    // The lambda reads the member at each call, so a test can assign `now` later and the backup
    // code sees the new time.
    options->clock = [this] { return now; };
    // Only the name is set here. A test that backs up the document's own file has to write it
    // first.
    doc->fileName = root / "docs" / "Report.rtf";
  }
  void TearDown() override { fs::remove_all(root); }

  // Paths are relative to the folder and include files in subfolders, while folders themselves are
  // left out. The set makes comparisons independent of the order in which the directory is read.
  std::set<std::string> Names(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) names.insert(entry.path().lexically_relative(folder).string());
    return names;
  }

  testsupport::TScopedOptions<TBackupOptions> options{BackupOptions()};
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  TClock::time_point now = LocalTime(2024, 2, 1, 9, 0);
  fs::path root;
  fs::path backups;
};

}  // namespace

// The date goes before the last extension only: "a.b.txt" keeps "a.b" in front of it, and
// "README", having no extension, ends with it.
TEST(BackupNames, DatePartBeforeTheExtension) {
  const TClock::time_point written = LocalTime(2024, 1, 31, 14, 5);
  EXPECT_EQ(MakeBackupFileName("Report.rtf", written), fs::path("Report 24-01-31 1405.rtf"));
  EXPECT_EQ(MakeBackupFileName("README", written), fs::path("README 24-01-31 1405"));
  EXPECT_EQ(MakeBackupFileName("a.b.txt", LocalTime(2009, 12, 3, 7, 9)), fs::path("a.b 09-12-03 0709.txt"));

  // A suffix is a blank, the date, a blank and four digits, 14 characters in all. All but one of
  // the refused cases also have 14 characters, so checking the length alone would not pass.
  const struct {
    std::u16string suffix;
    bool backup;
  } cases[] = {
      {u" 24-01-31 1405", true}, {u" 99-12-31 2359", true}, {u"24-01-31 1405 ", false},
      {u" 24-01-31-1405", false}, {u" 24-1-31 14055", false}, {u" 24-01-31 140", false}, {u" ab-01-31 1405", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsBackupNameSuffix(c.suffix), c.backup) << std::string(c.suffix.begin(), c.suffix.end());
}

// Ten backups of Report plus the new one make eleven, so the one of 1 January goes. Other starts
// with eleven and loses its oldest in the same call, which shows that the limit counts per
// document name but is applied to the whole folder.
TEST_F(BackupsTest, LimitOfTenDropsTheOldestAndKeepsOtherFiles) {
  options->maxFilesIndex = 5;  // 10 backups
  for (int day = 1; day <= 10; ++day) {
    const TClock::time_point written = LocalTime(2024, 1, day, 8, 0);
    WriteFile(backups / MakeBackupFileName("Report.rtf", written), "old " + std::to_string(day), written);
  }
  for (int day = 1; day <= 11; ++day) {
    const TClock::time_point written = LocalTime(2023, 6, day, 8, 0);
    WriteFile(backups / MakeBackupFileName("Other.rtf", written), "other", written);
  }
  // What the user put there by hand, or what was there before the folder was chosen.
  WriteFile(backups / "notes.txt", "mine", LocalTime(2020, 1, 1, 0, 0));
  WriteFile(backups / "Folder" / "letter.rtf", "mine too", LocalTime(2020, 1, 1, 0, 0));
  WriteFile(doc->fileName, "current", LocalTime(2024, 1, 31, 14, 5));

  ASSERT_TRUE(MakeBackupCopy(doc.get(), {}, 0));
  const std::set<std::string> names = Names(backups);
  EXPECT_TRUE(names.count("Report 24-01-31 1405.rtf"));
  EXPECT_FALSE(names.count("Report 24-01-01 0800.rtf"));  // the oldest made room
  EXPECT_TRUE(names.count("Report 24-01-02 0800.rtf"));
  EXPECT_FALSE(names.count("Other 23-06-01 0800.rtf"));  // another document keeps ten
  EXPECT_TRUE(names.count("notes.txt"));
  EXPECT_TRUE(names.count("Folder/letter.rtf"));
  EXPECT_EQ(names.size(), 10u + 10u + 2u);
  EXPECT_EQ(ReadFile(backups / "Report 24-01-31 1405.rtf"), "current");
  // The backup keeps the source's time, so its name and age go by the version it holds.
  EXPECT_EQ(fs::last_write_time(backups / "Report 24-01-31 1405.rtf"), fs::last_write_time(doc->fileName));
  // The document remembers the clock's time of the backup, 1 February 9:00, and not the source's
  // write time of 31 January 14:05.
  EXPECT_EQ(doc->saveState.lastBackupTime, std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

// The test's clock stands still here; what moves between the saves is the source's write time:
// 14:05, 14:07, then 14:25.
TEST_F(BackupsTest, TwoSavesWithinTheIntervalMakeOneBackup) {
  options->intervalIndex = 2;  // 5 minutes
  const TClock::time_point first = LocalTime(2024, 1, 31, 14, 5);
  WriteFile(doc->fileName, "first", first);
  ASSERT_TRUE(MakeBackupCopy(doc.get(), {}, 0));
  // The save wrote the file; the next save comes two minutes later.
  WriteFile(doc->fileName, "second", first + 2min);
  // A backup skipped because of the interval still counts as success, so the result does not tell
  // whether a file was made.
  ASSERT_TRUE(MakeBackupCopy(doc.get(), {}, 0));
  EXPECT_EQ(Names(backups), std::set<std::string>{"Report 24-01-31 1405.rtf"});
  // Forced, or once the interval has passed, there is another.
  ASSERT_TRUE(MakeBackupCopy(doc.get(), {}, bfIgnoreInterval));
  EXPECT_EQ(Names(backups).size(), 2u);
  // This version is 20 minutes after the first and 18 after the forced one, beyond five minutes
  // from either.
  WriteFile(doc->fileName, "third", first + 20min);
  ASSERT_TRUE(MakeBackupCopy(doc.get(), {}, 0));
  EXPECT_TRUE(Names(backups).count("Report 24-01-31 1425.rtf"));
}

TEST_F(BackupsTest, AgeLimitGoesByTheSourcesTimeAndSparesOtherFiles) {
  options->removeOld = true;
  options->removeAfterDays = 120;
  now = LocalTime(2024, 6, 1, 12, 0);
  // Both backups were made yesterday; the sources were last written 121 and 119 days ago.
  WriteFile(backups / "Report 24-01-31 1200.rtf", "old", now - 121 * 24h);
  WriteFile(backups / "Report 24-02-02 1200.rtf", "newer", now - 119 * 24h);
  WriteFile(backups / "notes.txt", "mine", now - 400 * 24h);
  // Pruning alone needs no document, so null is allowed with this flag. The notes are 400 days old
  // but stay, since their name has no backup suffix.
  ASSERT_TRUE(MakeBackupCopy(nullptr, {}, bfPruneOnly));
  EXPECT_EQ(Names(backups), (std::set<std::string>{"Report 24-02-02 1200.rtf", "notes.txt"}));

  // Off, nothing goes by age.
  options->removeOld = false;
  // The limit of 120 days is still set, yet this file of 500 days stays: the switch decides, not
  // the number.
  WriteFile(backups / "Report 23-01-01 1200.rtf", "older", now - 500 * 24h);
  ASSERT_TRUE(MakeBackupCopy(nullptr, {}, bfPruneOnly));
  EXPECT_TRUE(Names(backups).count("Report 23-01-01 1200.rtf"));
}

TEST_F(BackupsTest, TimedBackupMovesTheTemporaryCopyUnderTheRtfName) {
  options->separateSubfolders = true;
  // Letter.wri is never written to disk, so the backup's text can only come from the temporary
  // copy. The extension changes to .rtf for both the backup and its subfolder, which is named
  // after the document.
  doc->fileName = root / "docs" / "Letter.wri";
  doc->fileFormat = TDocFormat::Write;
  const fs::path copy = root / "tmp" / "~Cor7.rtf";
  WriteFile(copy, "{\\rtf1 modified}", LocalTime(2024, 1, 31, 14, 5));
  // The timer's call: forced, the copy moved.
  ASSERT_TRUE(MakeBackupCopy(doc.get(), copy, bfIgnoreInterval | bfMoveSource));
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(ReadFile(backups / "Letter.rtf" / "Letter 24-01-31 1405.rtf"), "{\\rtf1 modified}");

  // With backups off only the commanded one is made.
  options->enabled = false;
  WriteFile(copy, "{\\rtf1 again}", LocalTime(2024, 1, 31, 15, 0));
  // Switched off, the call returns true and leaves the source where it is even though moving was
  // asked for. Only bfEvenWhenOff makes the backup and takes the copy away.
  ASSERT_TRUE(MakeBackupCopy(doc.get(), copy, bfIgnoreInterval | bfMoveSource));
  EXPECT_TRUE(fs::exists(copy));
  ASSERT_TRUE(MakeBackupCopy(doc.get(), copy, bfIgnoreInterval | bfMoveSource | bfEvenWhenOff));
  EXPECT_EQ(ReadFile(backups / "Letter.rtf" / "Letter 24-01-31 1500.rtf"), "{\\rtf1 again}");
}

TEST_F(BackupsTest, FailingCopyOffersRetryAndCancelEndsWithFalse) {
  const TClock::time_point written = LocalTime(2024, 1, 31, 14, 5);
  WriteFile(doc->fileName, "current", written);
  // A folder where the backup should go: no file can be made there.
  const fs::path target = backups / "Report 24-01-31 1405.rtf";
  // Writing a file inside the target creates the target as a folder, and one that is not empty, so
  // it cannot simply be replaced by a file.
  WriteFile(target / "kept", "", written);
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Retry");
  prompts.PushChoice("Cancel");
  EXPECT_FALSE(MakeBackupCopy(doc.get(), {}, 0));
  // Two questions mean that Retry really tried the copy again and failed again, before Cancel
  // ended the call with false.
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text, "Error creating backup file\n\n" + target.string() +
                                         ".\n\nPlease make sure that the file is not locked by another application and "
                                         "there is enough free space on the destination drive.");
  fs::remove_all(target);
  // With the obstacle gone the same document is backed up without a new question; ignoring the
  // interval keeps the earlier attempts from mattering.
  EXPECT_TRUE(MakeBackupCopy(doc.get(), {}, bfIgnoreInterval));
  EXPECT_EQ(ReadFile(target), "current");
}
