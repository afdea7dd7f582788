/*
 * Runs the options holder through whole program runs and checks the settings file left behind.
 * Each run sets the command line, installs new option records, loads the options and saves them at
 * exit; the next run sees only what is on disk. The tests cover the command line switches, older
 * layouts in a file or in the registry, sections that the options do not own, the sound manager's
 * part in saving, and a file that cannot be written. Most of them compare parts of the file's
 * text, line ends included, since the records are uninstalled again when a run ends.
 */
#include "shell/OptionsHolder.h"
#include "shell/SoundManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <typeinfo>

#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "base/RegistryEx.h"
#include "platform/RegistryFile.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnwritableFile.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the \r\n that the searched texts contain. A file that does not exist gives an
// empty string, so a search in it simply finds nothing.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole file. The stream is a temporary, closed when the statement ends, so a run
// started next reads the complete text.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A user folder, a registry and a command line of its own for each test.
class OptionsHolderTest : public ::testing::Test {
 protected:
  OptionsHolderTest() {
    // The counter gives each test object of the process a folder of its own, so settings written
    // by one test are not found by another.
    static int count = 0;
    root = testsupport::TempDir() / ("holder-" + std::to_string(++count));
    userFolder = root / "user";
    fs::create_directories(userFolder);
    UserFolder = userFolder;
    PortableMode = false;
    // Called after the user folder and the portable mode have been changed, so that folders worked
    // out from the former values are not used; the destructor does the same after clearing the
    // user folder.
    ResetProgramFolders();
    platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, root / "user.reg");
  }
  // Everything set here is global to the process, so the command line, the folders, the registry
  // path, the records and the two version values are all put back for the tests that follow.
  ~OptionsHolderTest() override {
    InitCommandLine({});
    UserFolder.clear();
    ResetProgramFolders();
    platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, {});
    SetOptionRecords(previous);
    SettingsVersion = kCurrentSettingsVersion;
    StoredLastRunVer = 0;
  }

  // One run: the store, every option and the save at exit.
  bool Run(std::vector<std::string> arguments, int32_t* runCount = nullptr) {
    // The switches have to be known before the holder exists, as they decide which file it uses
    // and whether it reads or writes at all.
    InitCommandLine(std::move(arguments));
    TOptionRecords records;
    SetOptionRecords(&records);
    TOptionsHolder holder;
    holder.LoadOptions();
    // Taken between loading and saving, so it is the count that was read. The file gets one more:
    // a first run reports 0 and writes RunCount=1.
    if (runCount) *runCount = GeneralOptions().runCount;
    const bool saved = holder.SaveAtExit();
    // The records are local to this function, so the pointer to them must not stay installed.
    // After a run a test can look only at the file, the prompts and the returned count.
    SetOptionRecords(previous);
    return saved;
  }

  fs::path Ini() const { return userFolder / "Corvanta.ini"; }

  fs::path root, userFolder;
  // No records are installed between runs; this keeps the pointer that was there before the test.
  TOptionRecords* previous = SetOptionRecords(nullptr);
  // Takes the place of the user's message boxes and remembers what was asked, so a test can also
  // check that nothing was reported.
  platform::TScriptedPrompts prompts;
};

TEST_F(OptionsHolderTest, EachRunCountsAndTheNextReadsWhatTheLastWrote) {
  int32_t runCount = -1;
  ASSERT_TRUE(Run({}, &runCount));
  EXPECT_EQ(runCount, 0);
  EXPECT_NE(ReadFile(Ini()).find("RunCount=1"), std::string::npos);
  ASSERT_TRUE(Run({}, &runCount));
  EXPECT_EQ(runCount, 1);
  EXPECT_NE(ReadFile(Ini()).find("RunCount=2"), std::string::npos);
  EXPECT_TRUE(prompts.Asked().empty());
}

// The old file holds 5. Ignoring it gives 0 and then 1 on disk, while switching off saving reads 5
// and leaves 5. A run that is told not to save still counts as a success.
TEST_F(OptionsHolderTest, TheSwitchesChooseWhatIsReadAndWritten) {
  WriteFile(Ini(), "[General]\r\nLastRunVer=40400000\r\nRunCount=5\r\n");
  struct TCase {
    std::vector<std::string> arguments;
    int32_t runCountRead;
    const char* written;   // the file written, relative to the user folder
    const char* contains;  // in the written file; null: nothing written there
  };
  const TCase cases[] = {
      {{"-dls"}, 0, "Corvanta.ini", "RunCount=1"},            // defaults over the old file
      {{"-dss"}, 5, "Corvanta.ini", "RunCount=5"},            // nothing written: the file stays
      {{"-dls", "-sfn", "other.ini"}, 0, "other.ini", "RunCount=1"},  // a name without folder: the user folder
  };
  for (const TCase& c : cases) {
    // Written again for every case, because the first one replaces the file with its own count.
    WriteFile(Ini(), "[General]\r\nLastRunVer=40400000\r\nRunCount=5\r\n");
    int32_t runCount = -1;
    ASSERT_TRUE(Run(c.arguments, &runCount));
    EXPECT_EQ(runCount, c.runCountRead) << c.arguments[0];
    EXPECT_NE(ReadFile(userFolder / c.written).find(c.contains), std::string::npos) << c.arguments[0];
  }
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(OptionsHolderTest, AWrittenFileHoldsEachSectionOnce) {
  // Hot keys and a section of another part's, as a user's file would hold them.
  // A date format record that is no longer customised is not carried over as a stale section.
  WriteFile(Ini(), "[General]\r\nLastRunVer=40400000\r\nSymbolHotKeys=Symbol\t169\t1351\r\n"
                   "[Foreign]\r\nKept=1\r\n[DateTime]\r\nCount=2\r\n"
                   "[DateTime\\0]\r\nLang=1049\r\nDefDateFmt=3\r\nDefTimeFmt=18\r\n"
                   "[DateTime\\1]\r\nLang=1077\r\nDefDateFmt=2\r\nDefTimeFmt=18\r\n");
  // The second run reads what the first one wrote, so a section that is doubled only when the
  // program's own output is read again is found too.
  for (int run = 1; run <= 2; ++run) {
    ASSERT_TRUE(Run({}));
    std::map<std::string, int> headers;
    std::istringstream lines(ReadFile(Ini()));
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with('[')) ++headers[line.substr(0, line.find(']') + 1)];
    // The names were cut at the closing bracket, which also drops the \r that getline leaves at
    // the end of a line.
    for (const auto& [header, count] : headers) EXPECT_EQ(count, 1) << header << " in run " << run;
    EXPECT_TRUE(headers.contains("[General]"));
    EXPECT_TRUE(headers.contains("[Foreign]"));
    EXPECT_TRUE(headers.contains("[DateTime\\0]"));
    EXPECT_FALSE(headers.contains("[DateTime\\1]"));
  }
  const std::string text = ReadFile(Ini());
  const size_t general = text.find("[General]");
  const size_t hotKeys = text.find("SymbolHotKeys=Symbol\t169\t1351");
  ASSERT_NE(hotKeys, std::string::npos);
  // The first line starting with a bracket after [General] ends that section, so the hot keys have
  // to come before it.
  EXPECT_LT(hotKeys, text.find("\r\n[", general)) << "the hot keys belong to the one [General]";
}

// Without the switch that skips loading, a named file that is missing is reported once. The run
// goes on with the defaults and creates that file at exit, and the usual settings file is not
// touched.
TEST_F(OptionsHolderTest, AMissingNamedFileIsReportedAndWrittenAtExit) {
  ASSERT_TRUE(Run({"-sfn", (root / "named.ini").string()}));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Cannot open file \""), std::string::npos);
  EXPECT_NE(ReadFile(root / "named.ini").find("RunCount=1"), std::string::npos);
  EXPECT_FALSE(fs::exists(Ini()));
}

TEST_F(OptionsHolderTest, OldLayoutsAreReadOnceAndWrittenInTheCurrentOne) {
  // An ini file copied from the old registry key: every section below the old root.
  WriteFile(Ini(),
            "[\\Software\\Corvanta Word Zozavadiz\\Internal]\r\nLastRunVer=40200003\r\nRunCount=7\r\n"
            "[\\Software\\Corvanta Word Zozavadiz\\Edit]\r\nClipFmts=2\r\n"
            "[\\Software\\Corvanta Word Zozavadiz\\Sounds\\General Settings]\r\nTW=3\r\n");
  int32_t runCount = -1;
  ASSERT_TRUE(Run({}, &runCount));
  EXPECT_EQ(runCount, 7);
  const std::string text = ReadFile(Ini());
  // The old root is gone from all section names, and the keys of Internal now stand in [General],
  // with the count raised from 7 to 8.
  EXPECT_EQ(text.find("\\Software"), std::string::npos);
  EXPECT_NE(text.find("[General]\r\nLastRunVer=40400000\r\nRunCount=8"), std::string::npos);
  EXPECT_NE(text.find("ClipFmts=2"), std::string::npos);
  EXPECT_NE(text.find("[Sounds\\General Settings]\r\nTW=3"), std::string::npos);
}

TEST_F(OptionsHolderTest, OldRegistrySettingsCountOnlyWithTheirEditKey) {
  {
    // The hive has its own scope and is saved in it, so the run below finds the value in the file.
    platform::TRegistryFile hive(platform::TRegistryHive::CurrentUser);
    hive.WriteDWord("Software\\Corvanta Word Zozavadiz\\General", "RunCount", 3);
    ASSERT_TRUE(hive.Save());
  }
  int32_t runCount = -1;
  // This run must not save: a settings file written here would be read by the next run in place of
  // the registry, and the effect of the Edit key could not be seen.
  ASSERT_TRUE(Run({"-dss"}, &runCount));
  EXPECT_EQ(runCount, 0);
  {
    platform::TRegistryFile hive(platform::TRegistryHive::CurrentUser);
    hive.WriteDWord("Software\\Corvanta Word Zozavadiz\\Edit", "ClipFmts", 1);
    ASSERT_TRUE(hive.Save());
  }
  ASSERT_TRUE(Run({}, &runCount));
  // The RunCount stored earlier counts now, though only the Edit key was added.
  EXPECT_EQ(runCount, 3);
  // The next start reads the file the exit wrote.
  EXPECT_NE(ReadFile(Ini()).find("RunCount=4"), std::string::npos);
}

// Hyphenation, autocorrect and colour sections have to pass through a run with their keys in the
// same order. [Print] is one of the option sections, and its changed Flags value must survive as
// well.
TEST_F(OptionsHolderTest, SectionsOfOtherOwnersComeBackUnchanged) {
  WriteFile(Ini(),
            "[General]\r\nLastRunVer=40400000\r\n[Hyphenation]\r\nZone=360\r\nLang=1033\r\n"
            "[Autocorrect\\1033]\r\nUse=1\r\n[Autocorrect\\7]\r\nFlags2=3\r\n[ColorScheme]\r\nColPal=00ff0000\r\n"
            "[Print]\r\nFlags=7\r\n");
  ASSERT_TRUE(Run({}));
  const std::string text = ReadFile(Ini());
  for (const char* section : {"[Hyphenation]\r\nZone=360\r\nLang=1033", "[Autocorrect\\1033]\r\nUse=1",
                              "[Autocorrect\\7]\r\nFlags2=3",
                              "[ColorScheme]\r\nColPal=00ff0000", "[Print]\r\nFlags=7"}) {
    EXPECT_NE(text.find(section), std::string::npos) << section;
  }
}

TEST_F(OptionsHolderTest, SoundSectionsAreWrittenByTheSoundManagerAsTheyAreNow) {
  WriteFile(Ini(), "[General]\r\nLastRunVer=40400000\r\n[Sounds\\General Settings]\r\nSoundScheme=%old.csn\r\nTW=2\r\n"
                   "[Sounds\\Disabled Events]\r\n0=2060\r\n1=2040\r\n");
  // Run is not used here because the sound manager has to be created and changed between loading
  // and saving. The steps are therefore written out, with the records put back at the end.
  InitCommandLine({});
  TOptionRecords records;
  SetOptionRecords(&records);
  {
    TOptionsHolder holder;
    holder.LoadOptions();
    // Without a sound manager the sections come back unchanged.
    ASSERT_TRUE(holder.SaveAtExit());
    EXPECT_NE(ReadFile(Ini()).find("[Sounds\\Disabled Events]\r\n0=2060\r\n1=2040"), std::string::npos);
    // The manager reads its settings from the holder's storage. A leading % in the stored path
    // stands for the user folder, in both directions: %old.csn is read as old.csn in that folder,
    // and new.csn is written as %new.csn.
    CreateSoundManager(holder.OpenStorage());
    EXPECT_EQ(SoundManager()->Settings().schemePath, userFolder / "old.csn");
    EXPECT_EQ(SoundManager()->Settings().typewriterSet, 2);
    SoundManager()->Settings().schemePath = userFolder / "new.csn";
    // The new list has one entry where the file had two. The old section must be replaced as a
    // whole, or the entry 1=2040 would remain behind the new one.
    SoundManager()->Settings().disabledEvents = {200};
    ASSERT_TRUE(holder.SaveAtExit());
    // Freed before the holder goes out of scope, as it was created from the holder's storage.
    FreeSoundManager();
  }
  SetOptionRecords(previous);
  const std::string text = ReadFile(Ini());
  EXPECT_NE(text.find("[Sounds\\General Settings]\r\nSoundScheme=%new.csn\r\nTW=2"), std::string::npos) << text;
  EXPECT_NE(text.find("[Sounds\\Disabled Events]\r\n0=200\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("old.csn"), std::string::npos);
  EXPECT_EQ(text.find("2040"), std::string::npos);
}

// Both runs return false and the file keeps its 41. There is only one message although each run
// has a holder of its own, so what has been reported is remembered beyond a single holder.
TEST_F(OptionsHolderTest, AFailedWriteKeepsTheOldFileAndIsReportedOnce) {
  const std::string old = "[General]\r\nLastRunVer=40400000\r\nRunCount=41\r\n";
  WriteFile(Ini(), old);
  testsupport::TUnwritableFile locked(Ini());
  // Some accounts and file systems can write to the file regardless, and then there is no failure
  // to test.
  if (!locked.Usable()) GTEST_SKIP() << "the file system cannot make a file unwritable";
  EXPECT_FALSE(Run({}));
  EXPECT_FALSE(Run({}));
  EXPECT_EQ(ReadFile(Ini()), old);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Corvanta.ini"), std::string::npos);
}

}  // namespace
