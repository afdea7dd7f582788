/*
 * Drives TSetupWizard in this process, with the machine of SetupRoot and a small payload, and
 * checks what it leaves on disk, in the logs and in the registry files. Silent runs go through
 * Start, WriteClosingRecords and ExitCode in that order. Interactive ones step through the pages
 * with Next and Back, while a TScriptedPrompts object collects the messages and supplies the
 * answers. One test goes through RunSetup, to cover the reading of the payload, and the last hands
 * a finished installation to the word processor's own uninstaller.
 */
#include "setup/SetupWizard.h"

#include <gtest/gtest.h>
#include <cstring>
#include <sys/stat.h>

#include "base/Folders.h"
#include "base/Uninstaller.h"
#include "platform/RegistryFile.h"
#include "platform/UserPrompt.h"
#include "setup/SetupFolders.h"
#include "setup/SetupProgram.h"
#include "setup/SetupTexts.h"
#include "setup/UpdateLog.h"
#include "tests/setup/SetupTestRoot.h"

namespace fs = std::filesystem;
using namespace setuptest;
using platform::TRegistryFile;
using platform::TRegistryHive;

namespace {

// Folders stand in the install log with a closing slash, files without.
std::string Sep(const fs::path& folder) { return folder.string() + "/"; }

// A missing value reads as 0xFFFFFFFF, which cannot pass for the 0 or 1 of a switch. The hive is
// opened anew at each call, so the result is what was saved and not a cached state.
uint32_t DWord(TRegistryHive hive, std::string_view key, std::string_view name) {
  const auto value = TRegistryFile(hive).ReadValue(key, name);
  return value ? value->dword : 0xFFFFFFFF;
}

std::string String(TRegistryHive hive, std::string_view key, std::string_view name) {
  const auto value = TRegistryFile(hive).ReadValue(key, name);
  return value ? value->text : "(none)";
}

// Adds a payload and a target folder to the private machine. The target is not created, so a test
// can take its existence as a sign that a run got as far as writing.
class SetupWizardTest : public SetupRoot {
 protected:
  void SetUp() override {
    SetupRoot::SetUp();
    target = root / "target";
    payload.emplace(BuildPayload(FullPayloadEntries()));
  }
  // Installs silently into target unless another folder is given. The exit code is read last, so
  // that it covers a failure while copying as well as one in the closing records.
  int RunSilent(std::optional<std::string> targetSwitch = std::nullopt) {
    TSetupWizard wizard(*payload, system, true, targetSwitch ? targetSwitch : target.string());
    wizard.Start();
    wizard.WriteClosingRecords();
    return wizard.ExitCode();
  }
  fs::path Common() const { return root / "share" / "Corvanta"; }

  fs::path target;
  std::optional<TAttachedFiles> payload;
};

}  // namespace

TEST_F(SetupWizardTest, FirstRunChoosesEverythingAndTheDefaultTarget) {
  TSetupWizard wizard(*payload, system, false, std::nullopt);
  // No earlier choices are stored in the fresh registry files, so these are the built-in defaults.
  for (int i = 0; i < kComponentCount; ++i) EXPECT_TRUE(wizard.ComponentChecked(i)) << i;
  EXPECT_TRUE(wizard.InstallToAll());
  EXPECT_TRUE(wizard.DesktopShortcut());
  EXPECT_TRUE(wizard.Launch());
  EXPECT_EQ(wizard.DestinationText(), "/opt/corvanta");

  // The hook reads the field when asked, so the next wizard already sees an ordinary user. Such a
  // user gets a folder below the private home and cannot choose an installation for all users.
  administrator = false;
  TSetupWizard user(*payload, system, false, std::string());  // "-D" alone keeps the default
  EXPECT_EQ(user.DestinationText(), (root / "home" / ".local" / "opt" / "Corvanta").string());
  EXPECT_FALSE(user.InstallToAll());
  EXPECT_FALSE(user.InstallToAllEnabled());
  EXPECT_FALSE(user.Portable());
}

TEST_F(SetupWizardTest, SilentInstallForAllUsersWritesFilesLogsRecordsAndShortcuts) {
  // A shortcut left by an installation for one user; an installation for all users has to remove
  // it, or the menu would show the program twice.
  WriteText(root / "data" / "applications" / std::string(kShortcutFile), "the other scope's shortcut");
  ASSERT_EQ(RunSilent(), kExitFinished);

  const fs::path program = target / "qel";
  EXPECT_EQ(ReadText(program), "content of qel");
  // The payload entries hold a name, a time and bytes but no permissions, so the wizard has to
  // make the program executable itself.
  EXPECT_EQ(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  // Installed files carry the time of their payload entry, reduced to the precision the payload
  // keeps. Later runs compare this time to decide whether a portable copy's file is replaced.
  EXPECT_EQ(FileWriteTime(program), DosPrecision(UnixTimeOfDateTime(EntryTime())));
  const fs::path spellcheck = Common() / "Public" / "Spellcheck";
  // The payload has no British cache; the wizard writes the American one a second time under this
  // name, as the content shows.
  EXPECT_EQ(ReadText(spellcheck / "English (British).cache"), "content of English (American).cache");
  EXPECT_EQ(ReadText(Common() / "Public" / "Templates" / "Letters" / "Formal.rtf"),
            "content of Templates\\Letters\\Formal.rtf");
  EXPECT_TRUE(fs::exists(Common() / "Public" / "Vavi Dodezoz" / "Closings" / "Regards.txt"));

  const fs::path menuLink = root / "share" / "applications" / std::string(kShortcutFile);
  const fs::path desktopLink = root / "home" / "Desktop" / std::string(kShortcutFile);
  EXPECT_NE(ReadText(menuLink).find("Exec=" + program.string()), std::string::npos);
  EXPECT_NE(ReadText(desktopLink).find("Path=" + target.string()), std::string::npos);
  EXPECT_FALSE(fs::exists(root / "data" / "applications" / std::string(kShortcutFile)));

  // Proofing files, templates and clips are not logged: the uninstaller leaves the users' data.
  EXPECT_EQ(ReadText(target / "Install.log"),
            "Made Dir: " + Sep(Common()) + "\r\nMade Dir: " + Sep(Common() / "Public") + "\r\nMade Dir: " +
                Sep(spellcheck) + "\r\nMade Dir: " + Sep(Common() / "Hidden") + "\r\nMade Dir: " + Sep(target) +
                "\r\nFile Copy: " + program.string() + "\r\nFile Copy: " + (target / "License.txt").string() +
                "\r\nMade Dir: " + Sep(root / "share" / "applications") + "\r\nFile Copy: " + menuLink.string() +
                "\r\nMade Dir: " + Sep(root / "home" / "Desktop") + "\r\nFile Copy: " + desktopLink.string() +
                "\r\n");

  const std::string stamp = ReadText(Common() / "Hidden" / "install_stamp");
  ASSERT_EQ(stamp.size(), 8u);
  double installTime;
  // Copied byte by byte, because the text buffer need not be aligned for a double. The header of
  // the update log must name the very same time.
  std::memcpy(&installTime, stamp.data(), 8);
  const std::vector<std::string> update = ReadTextLines(Common() / "Update.log");
  // One header and 15 files: the payload's 16 entries without the program and the licence make 14,
  // and the British cache made from the American one is the fifteenth.
  ASSERT_EQ(update.size(), 16u);
  EXPECT_EQ(update[0], UpdateLogHeader(installTime));
  // The tab and exclamation mark follow files that belong to the user once installed, such as the
  // cache, the word list and the clips; plain proofing data such as the .hyph and .thes files have
  // none.
  EXPECT_EQ(update[1], (spellcheck / "English (American).cache").string() + "\t!");
  EXPECT_EQ(update[3], (spellcheck / "English (American).hyph").string());
  EXPECT_EQ(update[4], (spellcheck / "English (American).thes").string());
  EXPECT_EQ(update[8], (spellcheck / "English Proofing Licenses.txt").string());
  EXPECT_EQ(update[12], (spellcheck / "userdicen.tlx").string() + "\t!");
  EXPECT_EQ(update[15], (Common() / "Public" / "Vavi Dodezoz" / "Closings" / "Regards.txt").string() + "\t!");

  EXPECT_EQ(String(TRegistryHive::CurrentUser, kInstallKey, "MAINDIR"), target.string());
  // Bit i stands for component i. Bit 0 is clear although the required component was installed, so
  // the stored value does not tell whether that one was chosen.
  EXPECT_EQ(DWord(TRegistryHive::CurrentUser, kInstallKey, "COMPS (4.3.5)"), 0x7FFFFFFEu);
  for (const char* name : {"INSTALLTOALL", "DSKSHORTCUT", "LAUNCH"}) {
    EXPECT_EQ(DWord(TRegistryHive::CurrentUser, kInstallKey, name), 1u) << name;
  }
  EXPECT_EQ(String(TRegistryHive::LocalMachine, kUninstallKey, "UninstallString"), "\"" + program.string() + "\" -ui");
  EXPECT_EQ(String(TRegistryHive::LocalMachine, kUninstallKey, "DisplayVersion"), "4.4.0.0");
  // The whole test payload is smaller than one kilobyte, so an estimate in whole kilobytes is 0.
  EXPECT_EQ(DWord(TRegistryHive::LocalMachine, kUninstallKey, "EstimatedSize"), 0u);
  EXPECT_TRUE(started.empty());  // a silent run never starts the word processor
}

TEST_F(SetupWizardTest, PerUserInstallKeepsItsDataAndEntryWithTheUser) {
  administrator = false;
  WriteText(root / "share" / "applications" / std::string(kShortcutFile), "the all-users shortcut");
  // The second line is the one this installation would write for the program, but in other case.
  // The existing log also marks the folder as an earlier installation, so it is accepted although
  // it is not empty.
  WriteText(target / "Install.log", "File Copy: /old/qel\r\nFILE COPY: " + (target / "QEL").string() + "\r\n");
  // A normal installation writes every file; the mark in the update log keeps the user's copy.
  const fs::path userList = root / "data" / "Corvanta" / "Public" / "Spellcheck" / "userdicen.tlx";
  WriteText(userList, "an older shared list");
  ASSERT_EQ(RunSilent(), kExitFinished);
  EXPECT_EQ(ReadText(userList), "content of userdicen.tlx");
  const std::vector<std::string> update = ReadTextLines(root / "data" / "Corvanta" / "Update.log");
  EXPECT_NE(std::find(update.begin(), update.end(), userList.string() + "\t!"), update.end());
  EXPECT_TRUE(fs::exists(root / "data" / "applications" / std::string(kShortcutFile)));
  EXPECT_FALSE(fs::exists(root / "share" / "applications" / std::string(kShortcutFile)));
  EXPECT_TRUE(fs::exists(root / "data" / "Corvanta" / "Hidden" / "install_stamp"));
  EXPECT_EQ(String(TRegistryHive::CurrentUser, kUninstallKey, "DisplayName"), "Corvanta Word Zozavadiz");
  // Without administrator rights the uninstall entry goes to the user's hive, and the machine's
  // registry file is not even created.
  EXPECT_FALSE(fs::exists(root / "etc" / "machine.reg"));
  // Earlier lines stay first; a line that differs only in case is not added again.
  const std::vector<std::string> log = ReadTextLines(target / "Install.log");
  EXPECT_EQ(log[0], "File Copy: /old/qel");
  EXPECT_EQ(log[1], "FILE COPY: " + (target / "QEL").string());
  // The program's line counts as present because of the entry in other case, while the licence had
  // none and is added once.
  EXPECT_EQ(std::count(log.begin(), log.end(), "File Copy: " + (target / "qel").string()), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "File Copy: " + (target / "License.txt").string()), 1);
}

TEST_F(SetupWizardTest, ASecondInstallationReadsThePreviousChoicesBack) {
  {
    // This wizard is never started, so its choices are not stored; the values read back by the
    // second one are written by hand below.
    TSetupWizard first(*payload, system, false, target.string());
    first.SetComponentChecked(2, false);
    first.SetComponentChecked(0, false);  // the required component stays
    EXPECT_TRUE(first.ComponentChecked(0));
  }
  TRegistryFile user(TRegistryHive::CurrentUser);
  user.WriteString(kInstallKey, "MAINDIR", target.string());
  // The low bits 1010 choose components 1 and 3 and leave out 2. The high bits belong to no
  // component here and are set to see whether they survive.
  user.WriteDWord(kInstallKey, "COMPS (4.3.5)", 0xFFFFFFF0u | 0b1010);
  user.WriteDWord(kInstallKey, "DSKSHORTCUT", 0);
  ASSERT_TRUE(user.Save());
  fs::create_directories(target);
  // No target switch is given, so the destination can come only from the stored MAINDIR.
  TSetupWizard second(*payload, system, true, std::nullopt);
  EXPECT_EQ(second.DestinationText(), target.string());
  EXPECT_TRUE(second.ComponentChecked(1));
  EXPECT_FALSE(second.ComponentChecked(2));
  EXPECT_TRUE(second.ComponentChecked(3));
  EXPECT_FALSE(second.DesktopShortcut());
  second.Start();
  EXPECT_EQ(second.ExitCode(), kExitFinished);
  // Component 2 holds the templates; left out, not even their folder is made.
  EXPECT_FALSE(fs::exists(Common() / "Public" / "Templates"));
  EXPECT_FALSE(fs::exists(root / "home" / "Desktop" / std::string(kShortcutFile)));
  // Bits above the components stay as they were read.
  EXPECT_EQ(DWord(TRegistryHive::CurrentUser, kInstallKey, "COMPS (4.3.5)"), 0xFFFFFFF0u | 0b1010);
}

TEST_F(SetupWizardTest, AFolderWithTheSettingsFileInstallsPortable) {
  // The settings file alone makes the folder a portable copy. The choice is then fixed, which is
  // why PortableEnabled is false below.
  WriteText(target / "Corvanta.ini", "[General]\n");
  WriteText(target / "Spellcheck" / "userdicen.tlx", "the user's words");
  WriteText(target / "Templates" / "Memo.rtf", "the user's memo");
  TSetupWizard wizard(*payload, system, true, target.string());
  EXPECT_TRUE(wizard.Portable());
  EXPECT_FALSE(wizard.PortableEnabled());
  wizard.Start();
  wizard.WriteClosingRecords();
  ASSERT_EQ(wizard.ExitCode(), kExitFinished);
  EXPECT_EQ(ReadText(target / "qel"), "content of qel");
  // In a portable copy the user's word list and templates win over the payload, while files that
  // are missing, such as us.zlx, are still written.
  EXPECT_EQ(ReadText(target / "Spellcheck" / "userdicen.tlx"), "the user's words");
  EXPECT_EQ(ReadText(target / "Spellcheck" / "us.zlx"), "content of us.zlx");
  EXPECT_EQ(ReadText(target / "Templates" / "Memo.rtf"), "the user's memo");
  EXPECT_EQ(ReadText(target / "Corvanta.ini"), "[General]\n");
  // A portable installation stays inside its folder: it keeps no install log and writes no
  // registry file, shared data or shortcut.
  for (const fs::path& absent : {target / "Install.log", root / "user.reg", root / "etc" / "machine.reg",
                                 root / "share" / "Corvanta", root / "share" / "applications",
                                 root / "home" / "Desktop"}) {
    EXPECT_FALSE(fs::exists(absent)) << absent;
  }
}

TEST_F(SetupWizardTest, AChosenPortableInstallCreatesAnEmptySettingsFileAndReplacesOnlyChangedFiles) {
  const fs::path stick = root / "stick";
  const fs::path copy = stick / "Corvanta";
  // Both are set before the wizard is built; removable applies to every path asked about, not to
  // the stick alone.
  volumes = {"/", stick};
  removable = true;
  TSetupWizard wizard(*payload, system, false, target.string());
  platform::TScriptedPrompts prompts;
  wizard.Start();
  wizard.Next();
  wizard.Next();
  // Choosing the root of a medium appends the program's folder to it.
  wizard.ChooseFolder(stick);
  EXPECT_TRUE(wizard.Portable());  // a removable medium proposes a portable copy
  EXPECT_EQ(wizard.DestinationText(), copy.string());
  while (wizard.Page() < kPageFinish && !wizard.Closed()) wizard.Next();
  ASSERT_EQ(wizard.Page(), kPageFinish);
  EXPECT_EQ(ReadText(copy / "Corvanta.ini"), "");
  // Three files are prepared for the second run. This one gets a new time and must be replaced;
  // the next gets other content but the payload's time and must stay, as neither its size nor its
  // content is compared; the cache is changed in both and must stay because it belongs to the
  // user.
  fs::last_write_time(copy / "Spellcheck" / "uk.zlx", fs::file_time_type::clock::now());
  WriteText(copy / "Spellcheck" / "us.zlx", "changed by nobody, same time");
  // Has to follow the writing, which sets the current time. The program still carries the
  // payload's time, so its time is borrowed.
  fs::last_write_time(copy / "Spellcheck" / "us.zlx", fs::last_write_time(copy / "qel"));
  WriteText(copy / "Spellcheck" / "English (British).cache", "learnt words");

  TSetupWizard again(*payload, system, true, copy.string());
  again.Start();
  EXPECT_EQ(again.ExitCode(), kExitFinished);
  EXPECT_EQ(ReadText(copy / "Spellcheck" / "us.zlx"), "changed by nobody, same time");
  EXPECT_EQ(ReadText(copy / "Spellcheck" / "English (British).cache"), "learnt words");
  EXPECT_EQ(FileWriteTime(copy / "Spellcheck" / "uk.zlx"), DosPrecision(UnixTimeOfDateTime(EntryTime())));
}

// The runs share one machine and build on each other: target must not exist until the run that is
// stopped by a file it cannot write.
TEST_F(SetupWizardTest, ExitCodesOfSilentRuns) {
  programRunning = true;
  EXPECT_EQ(RunSilent(), kExitProgramRunning);
  EXPECT_FALSE(fs::exists(target));
  programRunning = false;

  // Less than a single cluster of 4096 bytes, so not even one file fits.
  freeSpace = 1000;
  EXPECT_EQ(RunSilent(), kExitNoDiskSpace);
  EXPECT_FALSE(fs::exists(target));
  freeSpace = std::nullopt;  // unknown free space does not stop the run
  EXPECT_EQ(RunSilent((root / "unknown-space").string()), kExitFinished);

  administrator = false;
  // The settings file makes this a portable target, but the default program folder does not take
  // portable copies. A silent run cannot ask for another folder, so it ends as cancelled.
  fs::create_directories(root / "home" / ".local" / "opt" / "Corvanta");
  WriteText(root / "home" / ".local" / "opt" / "Corvanta" / "Corvanta.ini", "");
  EXPECT_EQ(RunSilent((root / "home" / ".local" / "opt" / "Corvanta").string()), kExitCancelled);
  EXPECT_FALSE(fs::exists(root / "home" / ".local" / "opt" / "Corvanta" / "qel"));
  administrator = true;

  // A file that cannot be written ends the run; what was copied is still logged and recorded.
  fs::remove_all(root / "share" / "applications");
  WriteText(target / "Install.log", "");  // an earlier installation's folder
  // A folder that is not empty cannot be overwritten like a file, so copying fails at the licence,
  // just after the program.
  fs::create_directories(target / "License.txt" / "in the way");
  EXPECT_EQ(RunSilent(), kExitWriteFailed);
  EXPECT_EQ(ReadTextLines(target / "Install.log").back(), "File Copy: " + (target / "qel").string());
  EXPECT_EQ(String(TRegistryHive::CurrentUser, kInstallKey, "MAINDIR"), target.string());
  // An earlier run had made this folder and it was removed above, so its absence shows that a
  // failed copy ends the run before the shortcuts.
  EXPECT_FALSE(fs::exists(root / "share" / "applications"));
}

TEST_F(SetupWizardTest, SilentRunsRefuseTheSystemsFoldersAndFoldersOfOtherFiles) {
  // Were a folder not refused, the run would stop at too little disk space before writing there.
  freeSpace = 1000;
  // Several spellings lead to a system folder only once they are resolved: "/usr/bin/../bin" is
  // /usr/bin and "/usr/local/.." is /usr. A comparison of the bare text would let them through,
  // and the run would end with the code for too little space instead.
  for (const char* folder : {"/.", "/usr", "/usr/bin", "/bin", "/etc", "/lib", "/lib64", "/usr/lib", "/sbin", "/var",
                             "/boot", "/dev", "/proc", "/sys", "/usr/bin/../bin", "/usr/local/.."}) {
    EXPECT_EQ(RunSilent(folder), kExitCancelled) << folder;
  }
  freeSpace = std::nullopt;

  const fs::path foreign = root / "foreign";
  WriteText(foreign / "notes.txt", "the user's notes");
  const fs::path empty = root / "empty";
  fs::create_directories(empty);
  // The order matters: the first run into target creates it, and the second finds a full folder
  // that is accepted because it holds an earlier installation. A full folder without one is
  // refused, an empty one is not.
  const std::pair<fs::path, int> cases[] = {
      {foreign, kExitCancelled},
      {empty, kExitFinished},
      {target, kExitFinished},
      {target, kExitFinished},  // again over the earlier installation
  };
  for (const auto& [folder, exitCode] : cases) {
    EXPECT_EQ(RunSilent(folder.string()), exitCode) << folder;
    EXPECT_EQ(fs::exists(folder / "qel"), exitCode == kExitFinished) << folder;
  }
  EXPECT_EQ(ReadText(foreign / "notes.txt"), "the user's notes");
}

TEST_F(SetupWizardTest, ARelativeTargetLiesInTheCurrentFolder) {
  const fs::path previous = fs::current_path();
  fs::create_directories(root / "started here");
  fs::current_path(root / "started here");
  // The current folder is put back before the destination is read, so the result shows that the
  // path was resolved while the wizard was built. The current folder belongs to the whole process,
  // so later tests need it restored too.
  const TSetupWizard wizard(*payload, system, true, std::string("Apps/Corvanta"));
  fs::current_path(previous);
  EXPECT_EQ(wizard.DestinationText(), (root / "started here" / "Apps" / "Corvanta").string());
}

TEST_F(SetupWizardTest, TheDestinationPageRefusesSystemFoldersWithAMessage) {
  platform::TScriptedPrompts prompts;
  TSetupWizard wizard(*payload, system, false, target.string());
  wizard.Start();
  wizard.Next();
  wizard.Next();
  ASSERT_EQ(wizard.Page(), kPageDestination);
  WriteText(root / "foreign" / "notes.txt", "the user's notes");
  // One folder is refused for being the system's, the other for holding files of someone else;
  // both give the same message and keep the page.
  for (const fs::path& folder : {fs::path("/usr/bin"), root / "foreign"}) {
    wizard.SetDestinationText(folder.string());
    wizard.Next();
    EXPECT_EQ(wizard.Page(), kPageDestination) << folder;
    ASSERT_FALSE(prompts.Asked().empty());
    EXPECT_NE(prompts.Asked().back().text.find("cannot be installed to this folder"), std::string::npos);
  }
  // A refused folder is a question to the user and not a failure, so the exit code is untouched
  // and the next folder can succeed.
  EXPECT_EQ(wizard.ExitCode(), kExitFinished);
  wizard.SetDestinationText(target.string());
  wizard.Next();
  EXPECT_EQ(wizard.Page(), kPageComponents);
}

TEST_F(SetupWizardTest, RecordsThatCannotBeWrittenFailASilentRun) {
  // A folder stands where the user's registry file should be saved, so the files can be copied but
  // the records cannot.
  fs::create_directories(root / "user.reg" / "in the way");
  EXPECT_EQ(RunSilent(), kExitWriteFailed);
  EXPECT_TRUE(fs::exists(target / "qel"));
}

// Goes through RunSetup, since reading the payload happens before there is a wizard. The variable
// names the payload file to use.
TEST_F(SetupWizardTest, DamagedOrMissingPayloadsEndTheRunWithCode2) {
  WriteText(root / "damaged.payload", "not a payload");
  setenv("CORVANTA_SETUP_PAYLOAD", (root / "damaged.payload").c_str(), 1);
  EXPECT_EQ(RunSetup({"-S", "-D" + target.string()}, system), kExitWriteFailed);
  std::vector<TPayloadEntry> escaping = FullPayloadEntries();
  // One entry that points out of its folder spoils the whole payload: the run ends before the
  // target is created, so none of the good entries are installed either.
  escaping.push_back({"..\\..\\outside", EntryTime(), Bytes("x")});
  const std::vector<uint8_t> bytes = BuildPayload(escaping);
  WriteText(root / "escaping.payload", std::string(bytes.begin(), bytes.end()));
  setenv("CORVANTA_SETUP_PAYLOAD", (root / "escaping.payload").c_str(), 1);
  EXPECT_EQ(RunSetup({"-S", "-D" + target.string()}, system), kExitWriteFailed);
  EXPECT_FALSE(fs::exists(root / "outside"));
  // A named payload that does not exist is an error of its own; the run does not go on without it.
  setenv("CORVANTA_SETUP_PAYLOAD", (root / "missing.payload").c_str(), 1);
  EXPECT_EQ(RunSetup({"-S", "-D" + target.string()}, system), kExitWriteFailed);
  unsetenv("CORVANTA_SETUP_PAYLOAD");
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(SetupWizardTest, DestinationRules) {
  // The stick is listed as a volume, which is what sets it apart from an ordinary folder: its root
  // gets the program's folder appended, while root / "x" is kept as typed.
  volumes = {"/", root / "stick"};
  TSetupWizard wizard(*payload, system, false, target.string());
  const std::pair<std::string, std::string> cases[] = {
      {"  " + (root / "x").string() + "/  ", (root / "x").string()},
      {"relative/folder", "/Corvanta"},
      {"", "/Corvanta"},
      {"/", "/Corvanta"},
      {(root / "stick").string(), (root / "stick" / "Corvanta").string()},
      {"/opt", "/opt/corvanta"},
      {"/OPT/", "/opt/corvanta"},
  };
  // One wizard takes all cases in turn. Blanks and a closing slash are trimmed and /opt is
  // recognised in any case. Empty or relative text falls back to the program's folder on the
  // current volume, unlike a relative path on the command line, which is resolved against the
  // current folder.
  for (const auto& [typed, normalized] : cases) {
    wizard.SetDestinationText(typed);
    wizard.NormalizeDestination();
    EXPECT_EQ(wizard.DestinationText(), normalized) << typed;
  }
}

TEST_F(SetupWizardTest, MediaThatComeAndGoMoveTheDestination) {
  TSetupWizard wizard(*payload, system, false, target.string());
  wizard.Start();
  const fs::path stick = root / "stick";
  removable = true;
  // Changed after Start, so that TrackVolumes finds a medium that was not there before. Being
  // removable, it becomes the destination and turns the portable choice on.
  volumes = {"/", stick};
  wizard.TrackVolumes();
  EXPECT_EQ(wizard.DestinationText(), (stick / "Corvanta").string());
  EXPECT_TRUE(wizard.Portable());
  EXPECT_EQ(wizard.CurrentVolume(), stick);

  volumes = {"/"};
  // With its medium gone the destination cannot stay, so the default folder returns.
  wizard.TrackVolumes();
  EXPECT_EQ(wizard.DestinationText(), "/opt/corvanta");

  const fs::path other = root / "other";
  // Gives the second medium the same folders that are chosen on the stick further down.
  fs::create_directories(other / "Apps" / "Corvanta");
  volumes = {"/", other, stick};
  wizard.TrackVolumes();  // two new media: the first one is proposed
  EXPECT_EQ(wizard.CurrentVolume(), other);
  // Changing the volume carries the path below it over, so Apps/Corvanta on the stick becomes
  // Apps/Corvanta on the other medium. Going back to the system's volume proposes the default
  // folder instead.
  wizard.ChooseFolder(stick / "Apps" / "Corvanta");
  wizard.ChangeVolume(other);
  EXPECT_EQ(wizard.DestinationText(), (other / "Apps" / "Corvanta").string());
  wizard.ChangeVolume("/");
  EXPECT_EQ(wizard.DestinationText(), "/opt/corvanta");
}

TEST_F(SetupWizardTest, PagesCheckTheLicenceThePortableTargetAndTheDiskSpace) {
  platform::TScriptedPrompts prompts;
  TSetupWizard wizard(*payload, system, false, target.string());
  wizard.Start();
  EXPECT_EQ(wizard.Page(), kPageWelcome);
  EXPECT_FALSE(wizard.Buttons().backVisible);

  // The running program is noticed when the welcome page is left: one message is shown and the
  // page stays, so the user can close the program and press Next again.
  programRunning = true;
  wizard.Next();
  EXPECT_EQ(wizard.Page(), kPageWelcome);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "Please close any running instance(s) of Corvanta Word Zozavadiz, then click OK in this dialog.");
  programRunning = false;
  wizard.Next();
  EXPECT_EQ(wizard.Page(), kPageLicense);
  EXPECT_EQ(wizard.Title(), "License Agreement");
  EXPECT_NE(wizard.LicenseText().find("content of License.txt"), std::string::npos);
  // The licence is unpacked to a temporary file to be read, and that file must be gone once the
  // text is shown.
  EXPECT_FALSE(fs::exists(root / "tmp" / "~CorvantaWordZozavadizSetup0.tmp"));

  wizard.SetLicenseAccepted(false);
  wizard.Next();
  EXPECT_EQ(wizard.Page(), kPageLicense);
  EXPECT_EQ(prompts.Asked().back().text, "Please accept the terms of the License Agreement to continue.");
  wizard.SetLicenseAccepted(true);
  wizard.Next();
  EXPECT_EQ(wizard.Page(), kPageDestination);

  // Back to the licence does not unpack it again, so a running copy is not asked about.
  programRunning = true;
  wizard.Back();
  EXPECT_EQ(wizard.Page(), kPageLicense);
  programRunning = false;
  wizard.Next();

  // Folders below the default program folder are refused for portable copies too, not just that
  // folder itself.
  wizard.SetDestinationText("/opt/corvanta/portable");
  wizard.SetPortable(true);
  wizard.Next();
  EXPECT_EQ(wizard.Page(), kPageDestination);
  EXPECT_EQ(prompts.Asked().back().text, "A portable copy cannot be installed to this folder.");
  wizard.SetPortable(false);
  wizard.SetDestinationText(target.string());

  // Chosen to lie between the 8192 bytes of the required component and the 65536 of all
  // components, so that the choice of components decides whether Next is enabled.
  freeSpace = 10000;
  wizard.Next();
  EXPECT_EQ(wizard.Page(), kPageComponents);
  // The program and the licence take one cluster each. Component 1 has 11 proofing entries; the
  // British cache made during the installation is not counted.
  EXPECT_EQ(wizard.ComponentBytes(0), 8192u);
  EXPECT_EQ(wizard.ComponentBytes(1), 11 * 4096u);
  // 2 + 11 + 2 + 1 files make 16 clusters, or 65536 bytes, which is more than the 10000 free.
  EXPECT_EQ(wizard.RequiredSpace(), (2 + 11 + 2 + 1) * 4096u);
  EXPECT_FALSE(wizard.Buttons().nextEnabled);
  // Starts at 1 because component 0 cannot be unchecked.
  for (int i = 1; i < kComponentCount; ++i) wizard.SetComponentChecked(i, false);
  EXPECT_EQ(wizard.RequiredSpace(), 8192u);
  EXPECT_TRUE(wizard.Buttons().nextEnabled);
  EXPECT_EQ(wizard.ExitCode(), kExitFinished);
}

TEST_F(SetupWizardTest, IgnoredFilesAreListedOnTheFinishPageAndLaunchIsNeverAsRoot) {
  WriteText(target / "Install.log", "");  // an earlier installation's folder
  fs::create_directories(target / "License.txt" / "in the way");
  // Both passes use the same folder: the second installs over the first, and the licence is
  // blocked again. Only the pass without administrator rights may start the program.
  for (bool asAdministrator : {true, false}) {
    administrator = asAdministrator;
    platform::TScriptedPrompts prompts;
    // Answers the question about the licence that cannot be written; the wizard then goes on and
    // keeps the file in its list of problems.
    prompts.PushChoice("&Ignore");
    TSetupWizard wizard(*payload, system, false, target.string());
    wizard.Start();
    while (wizard.Page() < kPageFinish && !wizard.Closed()) wizard.Next();
    ASSERT_EQ(wizard.Page(), kPageFinish);
    EXPECT_FALSE(wizard.Buttons().cancelEnabled);
    EXPECT_EQ(wizard.Buttons().nextCaption, "&Finish");
    EXPECT_EQ(wizard.Problems(), std::vector<std::string>{"Skipped: " + (target / "License.txt").string()});
    EXPECT_NE(wizard.FinishText().find("Skipped: " + (target / "License.txt").string()), std::string::npos);
    EXPECT_EQ(wizard.LaunchEnabled(), !asAdministrator);
    // On the last page Next finishes: it closes the wizard and starts the program if that is
    // allowed. The skipped file does not change the exit code.
    wizard.Next();
    EXPECT_TRUE(wizard.Closed());
    EXPECT_EQ(wizard.ExitCode(), kExitFinished);
  }
  // Gathered over both passes, so a single entry proves that the administrator's pass started
  // nothing.
  EXPECT_EQ(started, std::vector<fs::path>{target / "qel"});
}

TEST_F(SetupWizardTest, ACancelledWizardEndsWithCode4AfterTheQuestion) {
  platform::TScriptedPrompts prompts;
  TSetupWizard wizard(*payload, system, false, target.string());
  wizard.Start();
  // The answer No keeps the wizard open, so the same request can be made again with Yes.
  prompts.PushChoice("&No");
  EXPECT_FALSE(wizard.RequestClose());
  EXPECT_EQ(prompts.Asked().back().text, "Setup is not complete. Do you wish to quit this setup program?");
  prompts.PushChoice("&Yes");
  EXPECT_TRUE(wizard.RequestClose());
  EXPECT_TRUE(wizard.Closed());
  EXPECT_EQ(wizard.ExitCode(), kExitCancelled);
  // After a cancelled run the closing records write nothing, so the choices of an unfinished
  // installation are not offered next time.
  wizard.WriteClosingRecords();
  EXPECT_FALSE(fs::exists(root / "user.reg"));
}

TEST_F(SetupWizardTest, TheWordProcessorsUninstallerRemovesWhatTheLogLists) {
  ASSERT_EQ(RunSilent(), kExitFinished);
  WriteText(root / "share" / "Corvanta" / "Public" / "Templates" / "Mine.rtf", "the user's own template");
  // UninstallProgram takes no arguments; the program path tells it which installation is meant.
  // The setting holds for the whole process and is put back at the end.
  SetProgramPath(target / "qel");
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Yes");
  const fs::path menuShortcut = root / "share" / "applications" / kShortcutFile;
  const fs::path desktopShortcut = root / "home" / "Desktop" / kShortcutFile;
  ASSERT_TRUE(fs::exists(menuShortcut));
  ASSERT_TRUE(fs::exists(desktopShortcut));
  // Entries of the log outside the program's folders that are no shortcuts of it stay.
  const fs::path notes = root / "home" / "notes.txt";
  const fs::path otherLauncher = root / "share" / "applications" / "other.desktop";
  WriteText(notes, "the user's notes");
  WriteText(otherLauncher, "[Desktop Entry]\nType=Application\nExec=/usr/bin/other %F\n");
  // Appended after a real installation, so the uninstaller meets two logged files it must not
  // delete: one outside the program's folders and one shortcut whose Exec line starts another
  // program.
  std::ofstream(target / "Install.log", std::ios::app) << "File Copy: " << notes.string() << "\r\nFile Copy: "
                                                      << otherLauncher.string() << "\r\n";
  UninstallProgram();
  EXPECT_FALSE(fs::exists(target / "qel"));
  EXPECT_FALSE(fs::exists(target / "License.txt"));
  EXPECT_FALSE(fs::exists(target / "Install.log"));
  EXPECT_FALSE(fs::exists(menuShortcut));
  EXPECT_FALSE(fs::exists(desktopShortcut));
  EXPECT_TRUE(fs::exists(notes));
  EXPECT_TRUE(fs::exists(otherLauncher));
  // The installation was made for all users, so its uninstall entry was in the machine's hive.
  EXPECT_FALSE(TRegistryFile(TRegistryHive::LocalMachine).KeyExists(kUninstallKey));
  // The closing message says what was removed and what is left, and nothing else.
  const std::string said = prompts.Asked().back().text;
  EXPECT_NE(said.find("shortcuts were removed:\n" + menuShortcut.string() + "\n" + desktopShortcut.string()),
            std::string::npos) << said;
  // The menu folder was made by the installer and is logged, but it stays because the other
  // launcher still lies in it. The two foreign files follow it in the list.
  EXPECT_NE(said.find("left in place:\n" + Sep(root / "share" / "applications") + "\n" + notes.string() + "\n" +
                      otherLauncher.string()),
            std::string::npos) << said;
  // The shared data folder holds files the log does not list, and the message must not mention it,
  // neither as removed nor as left.
  EXPECT_EQ(said.find(Common().string()), std::string::npos) << said;
  SetProgramPath("/usr/bin/qel");
}
