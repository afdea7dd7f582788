// The spell checkers' files kept while the spellcheckers dialog works: putting them back brings
// changed and deleted files back and takes away files made meanwhile; a file that cannot be kept
// or put back is named to the user, and the backup never passes for complete.

#include "proofing/SpellcheckBackup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/Folders.h"
#include "base/TempFiles.h"
#include "platform/UserPrompt.h"
#include "proofing/SpellcheckManager.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnwritableFile.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary and closes with the statement, so the text is on disk before the next
// step. Binary mode keeps CR LF as given, which the comparisons of restored files rely on.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t FileCount(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Sets up one German spell checker anew for each test: settings that name a fixed and an editable
// dictionary, plus patterns and a thesaurus. The folder is emptied first, since it has the same
// name for all tests.
class SpellcheckBackupTest : public testing::Test {
 protected:
  SpellcheckBackupTest() {
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteText(folder / "words.tlx", "alpha\r\n");
    WriteText(folder / "mine.tlx", "mine\r\n");
    WriteSettings("mine.tlx");
    WriteText(folder / "de.hyph", "1a1\n");
    WriteText(folder / "de.thes", "thesaurus\n");
  }

  // The patterns and the thesaurus are not named in the settings; they share only the stem "de"
  // with the settings file. 1031 is the Windows language id for German in Germany.
  void WriteSettings(const std::string& userDictionary) {
    WriteText(folder / "de.csc", "[General]\nLanguage=1031\n[Fixed Lexicons]\nCount=1\nLexicon1=words.tlx\n"
                                 "[Editable Lexicons]\nCount=1\nLexicon1=" + userDictionary + "\n");
  }

  const fs::path folder = testsupport::TempDir() / "spellcheck-backup";
};

TEST_F(SpellcheckBackupTest, RestoringBringsBackChangedAndDeletedFilesAndTakesAwayNewOnes) {
  TSpellcheckManager manager(folder, {});
  TSpellcheckBackup backup;
  ASSERT_TRUE(backup.Begin(manager));
  ASSERT_TRUE(backup.Active());
  // Settings, both dictionaries, patterns and thesaurus; the absent cache is only noted.
  EXPECT_EQ(FileCount(backup.Folder()), 5u);
  // One step for each kind of change: two files deleted, one rewritten, and one made that was not
  // there when the backup began.
  fs::remove(folder / "de.csc");
  fs::remove(folder / "words.tlx");
  WriteText(folder / "mine.tlx", "changed\r\n");
  WriteText(folder / "de.cache", "made meanwhile");

  EXPECT_TRUE(backup.Restore(manager));
  EXPECT_EQ(ReadText(folder / "words.tlx"), "alpha\r\n");
  EXPECT_EQ(ReadText(folder / "mine.tlx"), "mine\r\n");
  EXPECT_TRUE(fs::exists(folder / "de.csc"));
  // The backup had noted that there was no cache, so restoring means deleting the one made since.
  EXPECT_FALSE(fs::exists(folder / "de.cache"));
  // The manager has to know the checker again as well; having its files back on disk would not be
  // enough.
  ASSERT_EQ(manager.Spellcheckers().size(), 1u);
  EXPECT_NE(manager.GetSpellchecker(1031, true), nullptr);

  // The path is copied while the backup is active, so that the folder can still be looked for
  // after End.
  const fs::path kept = backup.Folder();
  backup.End(manager);
  EXPECT_FALSE(backup.Active());
  EXPECT_FALSE(fs::exists(kept));
  // Nothing is left to put back.
  fs::remove(folder / "de.hyph");
  // Without an active backup Restore has nothing to do and reports success; the deleted patterns
  // stay deleted.
  EXPECT_TRUE(backup.Restore(manager));
  EXPECT_FALSE(fs::exists(folder / "de.hyph"));
}

TEST_F(SpellcheckBackupTest, TheSystemsDictionariesAreNeitherCopiedNorPutBack) {
  const fs::path system = testsupport::TempDir() / "spellcheck-backup-system";
  fs::remove_all(system);
  fs::create_directories(system);
  WriteText(system / "fr_FR.dic", "1\nbonjour\n");
  WriteText(system / "fr_FR.aff", "SET UTF-8\n");
  TSpellcheckManager manager(folder, system);
  ASSERT_EQ(manager.Spellcheckers().size(), 2u);
  TSpellcheckBackup backup;
  ASSERT_TRUE(backup.Begin(manager));
  // The manager now has two checkers, but the count is the same five files as for the German one
  // alone.
  EXPECT_EQ(FileCount(backup.Folder()), 5u);
  EXPECT_TRUE(backup.Restore(manager));
  EXPECT_EQ(ReadText(system / "fr_FR.dic"), "1\nbonjour\n");
  backup.End(manager);
}

TEST_F(SpellcheckBackupTest, ABackupFolderThatCannotBeMadeIsNamedAndNothingBegins) {
  TSpellcheckManager manager(folder, {});
  platform::TScriptedPrompts prompts;
  TSpellcheckBackup backup;
  // The folder is locked by its path without the trailing separator, while the message names it
  // just as GetTempFolder gives it.
  const fs::path temp = ExcludeTrailingBackslash(GetTempFolder());
  {
    // The lock lasts only for this block, so the folder is writable again before the checks. Where
    // permissions do not hold the process back, the test is skipped, because Begin would simply
    // succeed.
    testsupport::TUnwritableFile locked(temp);
    if (!locked.Usable()) GTEST_SKIP() << "the temporary folder cannot be made unwritable here";
    EXPECT_FALSE(backup.Begin(manager));
  }
  EXPECT_FALSE(backup.Active());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Cannot create folder \"" + GetTempFolder().string() + "\".");
}

TEST_F(SpellcheckBackupTest, SettingsThatCannotBeWrittenAreNamedAndTheBackupEnds) {
  TSpellcheckManager manager(folder, {});
  TSpellchecker& checker = *manager.Spellcheckers().front();
  checker.LoadSettings();
  // Leaves the checker with settings not yet saved. Begin has to write them before it can copy the
  // file, and that write fails in the locked folder.
  checker.AddLexiconFile(folder / "more.tlx", TLexiconEntry::Editable);
  platform::TScriptedPrompts prompts;
  TSpellcheckBackup backup;
  {
    testsupport::TUnwritableFile locked(folder);
    if (!locked.Usable()) GTEST_SKIP() << "the folder cannot be made unwritable here";
    EXPECT_FALSE(backup.Begin(manager));
  }
  EXPECT_FALSE(backup.Active());
  // The settings writer has its say first.
  ASSERT_FALSE(prompts.Asked().empty());
  // Only the last prompt is compared, as the number and wording of those before it are up to the
  // settings writer.
  EXPECT_EQ(prompts.Asked().back().text, "Cannot make a backup copy of file \"" + (folder / "de.csc").string() + "\".");
}

TEST_F(SpellcheckBackupTest, AFileThatCannotBePutBackIsNamedAndItsCopyKept) {
  TSpellcheckManager manager(folder, {});
  TSpellcheckBackup backup;
  ASSERT_TRUE(backup.Begin(manager));
  // The folder is still writable here; once it is locked, the deleted dictionary cannot be created
  // again.
  fs::remove(folder / "words.tlx");
  platform::TScriptedPrompts prompts;
  {
    testsupport::TUnwritableFile locked(folder);
    if (!locked.Usable()) GTEST_SKIP() << "the folder cannot be made unwritable here";
    EXPECT_FALSE(backup.Restore(manager));
  }
  ASSERT_EQ(prompts.Asked().size(), 1u);
  const std::string& message = prompts.Asked()[0].text;
  const std::string restore = "Cannot restore file \"" + (folder / "words.tlx").string() + "\".";
  // The message is searched for its parts and not compared whole: it has to name both the file
  // that was not restored and the place of its copy.
  EXPECT_NE(message.find(restore), std::string::npos) << message;
  EXPECT_NE(message.find("Its backup copy is \"" + backup.Folder().string()), std::string::npos) << message;
  const fs::path kept = backup.Folder();
  // End normally deletes the backup folder. After a failed restore it has to leave it, because the
  // copy in it may be the only one left.
  backup.End(manager);
  EXPECT_TRUE(fs::exists(kept));
  // Now that the folder can be written again, the copy goes back by hand.
  EXPECT_EQ(FileCount(kept), 5u);
  // Nothing else removes the kept folder, so the test does it.
  fs::remove_all(kept);
}

}  // namespace
