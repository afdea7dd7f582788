// Install a copy: the destination rules, the checks of Install, the copy list of both
// directions, the worker with its shared status, and a portable and a non-portable copy made
// into temporary roots with their log, shortcuts, uninstall entry and settings.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "dialogs/InstallCopyFinish.h"
#include "dialogs/InstallCopyModel.h"
#include "dialogs/InstallThread.h"
#include "dialogs/InstallToForm.h"
#include "platform/KnownFolders.h"
#include "platform/RegistryFile.h"
#include "platform/UserPrompt.h"
#include "setup/SetupTexts.h"
#include "tests/support/FileContents.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Runs the worker to its end, answering its questions with the given buttons.
TInstallState RunWorker(std::vector<TInstallCopyEntry> entries, std::vector<int> answers = {},
                        std::vector<fs::path>* ignored = nullptr) {
  // Worker and test share this status, so it is declared before the thread and outlives it.
  TInstallStatus status;
  TInstallThread thread(std::move(entries), status);
  status.Start();
  thread.Start();
  for (;;) {
    const TInstallState state = status.State();
    if (state == TInstallState::Done || state == TInstallState::Aborted) break;
    // Only a message really taken gets an answer, so a single question cannot use up two of them.
    if (state == TInstallState::AsksMessage && status.TakeMessage()) {
      // Answers are used from front to back. Once they run out, Abort is given, which ends the
      // worker; a test that expects Done then fails on an unexpected question instead of hanging.
      status.Answer(answers.empty() ? kResultAbort : answers.front());
      if (!answers.empty()) answers.erase(answers.begin());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The ignored list is read only after the join, when the worker can no longer change it.
  thread.Join();
  if (ignored) *ignored = thread.Ignored();
  return status.State();
}

// Each test works in its own folder tree: HOME, the known folders and both registry hives are
// pointed into it, so that shortcuts, settings and uninstall entries do not reach the real user's
// account.
class InstallCopyTest : public testing::Test {
 protected:
  void SetUp() override {
    m_root = testsupport::TempDir() / "install-copy";
    fs::remove_all(m_root);
    for (const char* folder : {"home/Desktop", "data", "share", "etc", "documents"}) fs::create_directories(m_root / folder);
    // The value is copied into a string because the pointer from getenv may become invalid with
    // the setenv below.
    m_oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", (m_root / "home").c_str(), 1);
    platform::SetKnownFolderPath(platform::TKnownFolder::CommonAppData, m_root / "share");
    platform::SetKnownFolderPath(platform::TKnownFolder::UserAppData, m_root / "data");
    platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, m_root / "user.reg");
    platform::SetRegistryHivePath(platform::TRegistryHive::LocalMachine, m_root / "etc" / "machine.reg");
  }
  void TearDown() override {
    // These paths are set for the whole process, so they are cleared before the folder they point
    // into is deleted.
    for (auto folder : {platform::TKnownFolder::CommonAppData, platform::TKnownFolder::UserAppData})
      platform::SetKnownFolderPath(folder, {});
    platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, {});
    platform::SetRegistryHivePath(platform::TRegistryHive::LocalMachine, {});
    setenv("HOME", m_oldHome.c_str(), 1);
    fs::remove_all(m_root);
  }

  // A non-portable copy: program and data apart from the user folder.
  TInstallPlaces InstalledPlaces() {
    TInstallPlaces places;
    places.programFolder = m_root / "opt/Corvanta";
    places.programFile = places.programFolder / "qel";
    places.userFolder = m_root / "documents/Corvanta";
    places.userDataFolder = m_root / "data/Corvanta";
    testsupport::WriteFileBytes(places.programFile, "program");
    testsupport::WriteFileBytes(places.userFolder / "Templates/Normal.rtf", "{\\rtf1 }");
    testsupport::WriteFileBytes(places.userFolder / "Custom.dic", "words");
    // A folder without files shows that the copy list carries folders themselves, not just the
    // files in them.
    fs::create_directories(places.userFolder / "Empty");
    testsupport::WriteFileBytes(places.userDataFolder / "qel.dat", "data");
    return places;
  }
  // A portable copy: everything in its home folder.
  TInstallPlaces PortablePlaces() {
    TInstallPlaces places;
    places.programFolder = m_root / "stick/Corvanta";
    places.programFile = places.programFolder / "qel";
    testsupport::WriteFileBytes(places.programFile, "program");
    testsupport::WriteFileBytes(places.programFolder / "qel.dat", "data");
    testsupport::WriteFileBytes(places.programFolder / "Corvanta.ini", "[General]");
    testsupport::WriteFileBytes(places.programFolder / "Templates/Normal.rtf", "{\\rtf1 }");
    // This file must not reach the new copy; the non-portable test checks that no Temp folder
    // arrives.
    testsupport::WriteFileBytes(places.programFolder / "Temp/scratch.tmp", "x");
    places.newDataFolder = m_root / "data/Corvanta";
    // The user folder is worked out from the new data folder, so that one has to be set first.
    // Here the result is documents/Corvanta under the test root.
    places.newUserFolder = NewCopyUserFolder(places.newDataFolder, m_root / "documents");
    return places;
  }

  fs::path m_root;
  std::string m_oldHome;
};

TEST_F(InstallCopyTest, TheDestinationRulesAndTheChecksOfInstall) {
  const fs::path programFiles = "/opt";
  struct Case {
    const char* typed;
    const char* destination;
  };
  // Surrounding blanks are cut, and a relative path gives way to the drive's own Corvanta folder.
  // A bare drive, the root or the program files folder gets Corvanta appended. "/OPT" matches
  // "/opt" whatever the case, yet keeps its typed spelling; a deeper folder such as /opt/other
  // stays as it is.
  const Case cases[] = {
      {"  /media/stick/Corvanta/  ", "/media/stick/Corvanta"},
      {"relative/path", "/media/stick/Corvanta"},
      {"/media/stick", "/media/stick/Corvanta"},
      {"/", "/Corvanta"},
      {"/OPT", "/OPT/Corvanta"},
      {"/opt/other", "/opt/other"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ApplyDestinationRules(c.typed, "/media/stick", programFiles), fs::path(c.destination)) << c.typed;

  const auto portable = TInstallDirection::MakePortable;
  const auto nonPortable = TInstallDirection::MakeNonPortable;
  // The count includes the running program itself, so 2 means one other copy and 1 means none.
  EXPECT_EQ(CheckInstallDestination(portable, 2, "/media/stick/Corvanta", programFiles),
            "Please close other running instances of Corvanta.");
  EXPECT_EQ(CheckInstallDestination(portable, 1, "/opt/Corvanta", programFiles),
            "A portable copy cannot be installed to this folder.");
  // "/optional" begins with the same letters as "/opt" but is a different folder, so the check
  // must compare whole path parts and not just the text.
  EXPECT_EQ(CheckInstallDestination(portable, 1, "/optional/Corvanta", programFiles), "");
  // The program files folder is refused for a portable copy only.
  EXPECT_EQ(CheckInstallDestination(nonPortable, 1, "/opt/Corvanta", programFiles), "");

  platform::TDriveInfo optical{"/media/cd", platform::TDriveType::Optical, false};
  platform::TDriveInfo stick{"/media/stick", platform::TDriveType::Removable, true};
  platform::TDriveInfo disk{"/", platform::TDriveType::Fixed, false};
  // A portable copy is offered the removable drive but not the optical one; a non-portable copy is
  // offered the fixed disk but not the removable drive.
  EXPECT_FALSE(OffersDrive(portable, optical));
  EXPECT_TRUE(OffersDrive(portable, stick));
  EXPECT_FALSE(OffersDrive(nonPortable, stick));
  EXPECT_TRUE(OffersDrive(nonPortable, disk));
}

TEST_F(InstallCopyTest, APortableCopyGetsTheProgramTheUserFolderItsDataAndFreshSettings) {
  const TInstallPlaces places = InstalledPlaces();
  const fs::path destination = m_root / "stick/Corvanta";
  const fs::path settings = m_root / "settings.tmp";
  testsupport::WriteFileBytes(settings, "[General]\r\nFresh=1\r\n");
  // The settings file is a separate source here: its bytes must arrive as Corvanta.ini in the
  // destination, next to the program and the user's files.
  ASSERT_EQ(RunWorker(BuildInstallCopyList(TInstallDirection::MakePortable, places, destination, settings)),
            TInstallState::Done);
  EXPECT_EQ(testsupport::ReadFileBytes(destination / "qel"), "program");
  EXPECT_EQ(testsupport::ReadFileBytes(destination / "Templates/Normal.rtf"), "{\\rtf1 }");
  EXPECT_EQ(testsupport::ReadFileBytes(destination / "Custom.dic"), "words");
  EXPECT_TRUE(fs::is_directory(destination / "Empty"));
  EXPECT_EQ(testsupport::ReadFileBytes(destination / "qel.dat"), "data");
  EXPECT_EQ(testsupport::ReadFileBytes(destination / "Corvanta.ini"), "[General]\r\nFresh=1\r\n");

  // The closing message names the drive and the program; the folder is opened.
  platform::TScriptedPrompts prompts;
  std::vector<fs::path> opened;
  TInstallFinishServices services;
  services.openFolder = [&opened](const fs::path& folder) { opened.push_back(folder); };
  // An empty failure list selects the success message; the non-portable test passes a filled one
  // to the same function.
  ReportInstallation(TInstallDirection::MakePortable, destination, {}, services);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("successfully installed to drive"), std::string::npos);
  EXPECT_NE(prompts.Asked()[0].text.find((destination / "qel").string()), std::string::npos);
  EXPECT_EQ(opened, std::vector<fs::path>{destination});
}

TEST_F(InstallCopyTest, ANonPortableCopyGetsTheLogBothShortcutsAndTheUninstallEntry) {
  const TInstallPlaces places = PortablePlaces();
  const fs::path destination = m_root / "home/.local/opt/Corvanta";
  // No settings file is passed in this direction, so the portable copy's own Corvanta.ini goes to
  // the user folder until the finish step writes over it.
  ASSERT_EQ(RunWorker(BuildInstallCopyList(TInstallDirection::MakeNonPortable, places, destination, {})),
            TInstallState::Done);
  const fs::path user = m_root / "documents/Corvanta";
  EXPECT_EQ(places.newUserFolder, user);
  EXPECT_EQ(testsupport::ReadFileBytes(destination / "qel"), "program");
  EXPECT_EQ(testsupport::ReadFileBytes(user / "Templates/Normal.rtf"), "{\\rtf1 }");
  EXPECT_EQ(testsupport::ReadFileBytes(user / "Corvanta.ini"), "[General]");
  EXPECT_FALSE(fs::exists(user / "Temp")) << "the temporary folder stays behind";
  // One home folder is split three ways: the program goes to the destination, qel.dat to the data
  // folder and the rest to the user folder.
  EXPECT_FALSE(fs::exists(user / "qel"));
  EXPECT_EQ(testsupport::ReadFileBytes(m_root / "data/Corvanta/qel.dat"), "data");

  std::vector<fs::path> written;
  TInstallFinishServices services;
  // Without administrator rights the shortcuts go to the user's own menu and desktop and the
  // uninstall entry to the current user's hive, which is where the checks below look.
  services.isAdministrator = [] { return false; };
  services.writeSettings = [&written](const fs::path& file) {
    written.push_back(file);
    testsupport::WriteFileBytes(file, "[General]\r\nNew=1\r\n");
    return true;
  };
  EXPECT_TRUE(FinishNonPortableCopy(destination, user, services).empty());
  const fs::path menuLink = m_root / "data/applications" / std::string(kShortcutFile);
  const fs::path desktopLink = m_root / "home/Desktop" / std::string(kShortcutFile);
  EXPECT_TRUE(fs::exists(menuLink));
  EXPECT_TRUE(fs::exists(desktopLink));
  // The log names both shortcuts before the program, one per line, each line ended by CR LF.
  EXPECT_EQ(testsupport::ReadFileBytes(destination / "Install.log"), "File Copy: " + menuLink.string() + "\r\nFile Copy: " +
                                                       desktopLink.string() + "\r\nFile Copy: " +
                                                       (destination / "qel").string() + "\r\n");
  const platform::TRegistryFile user_(platform::TRegistryHive::CurrentUser);
  EXPECT_EQ(user_.ReadValue(kUninstallKey, "DisplayName")->text, "Corvanta Word Zozavadiz");
  // The quotes enclose the path alone, so a folder name with blanks stays one argument and -ui
  // remains a separate one.
  EXPECT_EQ(user_.ReadValue(kUninstallKey, "UninstallString")->text, "\"" + (destination / "qel").string() + "\" -ui");
  EXPECT_FALSE(user_.ReadValue(kUninstallKey, "DisplayVersion")) << "only the two values";
  EXPECT_EQ(written, std::vector<fs::path>{user / "Corvanta.ini"});
  EXPECT_EQ(testsupport::ReadFileBytes(user / "Corvanta.ini"), "[General]\r\nNew=1\r\n");

  // A second finish adds no line twice; failures are named instead of reported as success.
  services.writeSettings = [](const fs::path&) { return false; };
  // The failing settings writer yields one message, and the rest of the finish step still runs.
  const std::vector<std::string> failures = FinishNonPortableCopy(destination, user, services);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], "Error writing file \"" + (user / "Corvanta.ini").string() + "\".");
  const std::string log = testsupport::ReadFileBytes(destination / "Install.log");
  // Every log line ends in a line feed, so three of them mean the same three entries as after the
  // first finish.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
  platform::TScriptedPrompts prompts;
  ReportInstallation(TInstallDirection::MakeNonPortable, destination, failures, services);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find(failures[0]), std::string::npos);
  EXPECT_EQ(prompts.Asked()[0].text.find("successfully"), std::string::npos);
}

TEST_F(InstallCopyTest, TheWorkerAsksThroughTheStatusAndSkipsVanishedSources) {
  testsupport::WriteFileBytes(m_root / "src/a", "a");
  testsupport::WriteFileBytes(m_root / "blocked", "a file, not a folder");
  // The first source does not exist. The second cannot be copied because its target folder
  // "blocked" is a regular file. The third is an ordinary copy that shows whether the worker went
  // on.
  const std::vector<TInstallCopyEntry> entries = {
      {m_root / "src/gone", m_root / "out/gone"},
      {m_root / "src/a", m_root / "blocked/a"},
      {m_root / "src/a", m_root / "out/a"},
  };
  std::vector<fs::path> ignored;
  // Both answers belong to the blocked entry: Retry meets the same obstacle and asks again, then
  // Ignore records the target and moves on. Had the vanished source asked as well, it would have
  // used them up, and the blocked entry would have ended in Abort.
  EXPECT_EQ(RunWorker(entries, {kResultRetry, kResultIgnore}, &ignored), TInstallState::Done);
  EXPECT_EQ(ignored, std::vector<fs::path>{m_root / "blocked/a"});
  EXPECT_FALSE(fs::exists(m_root / "out/gone"));
  EXPECT_EQ(testsupport::ReadFileBytes(m_root / "out/a"), "a");
  // The file from the first run has to go, or its presence would hide whether the aborted run
  // reached the third entry.
  fs::remove(m_root / "out/a");
  EXPECT_EQ(RunWorker(entries, {kResultAbort}), TInstallState::Aborted);
  EXPECT_FALSE(fs::exists(m_root / "out/a")) << "Abort ends the copy";

  // A pause holds the worker until the dialog ends it.
  TInstallStatus status;
  std::vector<TInstallCopyEntry> many;
  // These entries have no source, only a folder as target, and still count as copied.
  for (int i = 0; i < 50; ++i) many.push_back({{}, m_root / ("folders/" + std::to_string(i))});
  TInstallThread thread(many, status);
  status.Start();
  // The pause is requested before the thread starts, so it is already waiting when the worker
  // finishes its first entry. Requested later, it could come after any number of entries.
  ASSERT_TRUE(status.Pause());
  thread.Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // One and not zero, because the worker heeds the pause after an entry and not before it.
  EXPECT_EQ(status.Copied(), 1u) << "the worker waits after its first entry";
  // Passing false lets the worker carry on, and it finishes all 50 entries.
  status.EndPause(false);
  thread.Join();
  EXPECT_EQ(status.State(), TInstallState::Done);
  EXPECT_EQ(status.Copied(), 50u);
}

TEST_F(InstallCopyTest, TheDialogStopsInstallWhileAnotherCopyRunsAndCopiesOtherwise) {
  TInstallCopyServices services;
  services.direction = TInstallDirection::MakePortable;
  services.places = InstalledPlaces();
  services.programFiles = m_root / "opt";
  int running = 2;
  // The count is captured by reference, so changing the variable later plays the other copy being
  // closed while the dialog stays open.
  services.runningInstances = [&running] { return running; };
  services.volumes = [this] { return std::vector<fs::path>{m_root}; };
  services.finish.writeSettings = [](const fs::path& file) {
    testsupport::WriteFileBytes(file, "[General]");
    return true;
  };
  // Replaced by an empty function so that the test opens no file manager.
  services.finish.openFolder = [](const fs::path&) {};
  TInstallToForm form(services);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Install as Portable"));
  EXPECT_EQ(form.DlgButtons()->Button(TDlgButtonKind::Ok)->text(), QStringLiteral("&Next >"));
  // The scripted prompts must exist before the first click, since they record the questions and
  // answer them.
  platform::TScriptedPrompts prompts;
  // The first click only leads to the destination step; the same button then reads Install and
  // starts the checks.
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  EXPECT_TRUE(form.SecondStep());
  EXPECT_EQ(form.DlgButtons()->Button(TDlgButtonKind::Ok)->text(), QStringLiteral("Install"));
  form.DestDirEdt()->setText(QString::fromStdString((m_root / "stick/Corvanta").string()));
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Please close other running instances of Corvanta.");
  EXPECT_EQ(form.Status().State(), TInstallState::Idle) << "it stays in the destination step";

  running = 1;
  // The answer is queued before the click because the confirmation is asked while the click is
  // being handled.
  prompts.PushChoice("OK");
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  ASSERT_GE(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].text, "Corvanta will be installed to " + (m_root / "stick/Corvanta").string() + ".");
  // No event loop runs here, so the test drives the copy by calling the tick itself. The limit of
  // 2000 rounds with 2 ms of sleep each, at least 4 seconds, turns a stuck copy into a failed
  // check instead of an endless wait.
  for (int i = 0; i < 2000 && form.result() != kModalOk; ++i) {
    form.CopyTick();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(form.result(), kModalOk);
  EXPECT_EQ(testsupport::ReadFileBytes(m_root / "stick/Corvanta/qel"), "program");
  EXPECT_EQ(testsupport::ReadFileBytes(m_root / "stick/Corvanta/Corvanta.ini"), "[General]");
}

}  // namespace
