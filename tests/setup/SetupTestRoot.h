/*
 * Gives a test a private machine: folders, registry files and system answers that belong to it
 * alone, plus a small payload and helpers to read and write files. SetUp redirects process-wide
 * settings (HOME, the known folders, the registry hives) into a fresh folder and fills system with
 * hooks; TearDown takes the redirections back. The hooks read the fixture's fields at each call,
 * so a test changes the machine by assigning to a field, even after a wizard was built. A derived
 * fixture that overrides SetUp has to call this one first.
 */
#pragma once
// A private machine for one installer test: every folder and registry hive the installer uses
// points into a fresh folder, and the system hooks answer as the test sets them.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/KnownFolders.h"
#include "platform/RegistryFile.h"
#include "setup/AttachedFiles.h"
#include "setup/InstUtils.h"
#include "setup/SetupSystem.h"
#include "tests/support/TestSupport.h"

namespace setuptest {

namespace fs = std::filesystem;

// 2024-03-05 10:20:30 local time as the payload stores it.
inline double EntryTime() {
  // tm counts years from 1900 and months from 0, so 124 and 2 are March 2024. The -1 for tm_isdst
  // leaves it to mktime whether summer time applies.
  struct tm local {};
  local.tm_year = 124;
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 10;
  local.tm_min = 20;
  local.tm_sec = 30;
  local.tm_isdst = -1;
  return DateTimeOfUnixTime(static_cast<int64_t>(std::mktime(&local)));
}

inline std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A payload like the shipped one: the program, the licence, proofing files, a template and a clip.
inline std::vector<TPayloadEntry> FullPayloadEntries() {
  const double time = EntryTime();
  std::vector<TPayloadEntry> entries;
  for (const char* name : {"qel", "License.txt", "English (American).csc", "English (British).csc", "english.zlx",
                           "us.zlx", "uk.zlx", "userdicen.tlx", "English (American).cache",
                           "English (American).hyph", "English (British).hyph", "Templates\\Letters\\Formal.rtf",
                           "Templates\\Memo.rtf", "Vavi Dodezoz\\Closings\\Regards.txt",
                           "English (American).thes", "English Proofing Licenses.txt"}) {
    // The content repeats the entry's name, so a test can tell from an installed file which entry
    // it was made of.
    entries.push_back({name, time, Bytes(std::string("content of ") + name)});
  }
  return entries;
}

// Binary mode keeps the \r\n line ends of the logs. A file that cannot be opened reads as an empty
// string, so absence has to be tested with fs::exists.
inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates missing parent folders and replaces existing content. The temporary stream closes at the
// end of its statement, so the text is in the file when the function returns.
inline void WriteText(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class SetupRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root = testsupport::TempDir() / ("machine" + std::to_string(++counter));
    for (const char* folder : {"home", "share", "data", "tmp", "etc"}) fs::create_directories(root / folder);
    m_oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", (root / "home").c_str(), 1);
    platform::SetKnownFolderPath(platform::TKnownFolder::CommonAppData, root / "share");
    platform::SetKnownFolderPath(platform::TKnownFolder::UserAppData, root / "data");
    platform::SetKnownFolderPath(platform::TKnownFolder::Temp, root / "tmp");
    platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, root / "user.reg");
    platform::SetRegistryHivePath(platform::TRegistryHive::LocalMachine, root / "etc" / "machine.reg");
    system.isAdministrator = [this] { return administrator; };
    system.isProgramRunning = [this] { return programRunning; };
    system.freeSpace = [this](const fs::path&) { return freeSpace; };
    // Every file takes whole clusters of this size, the base of the space figures the wizard tests
    // expect.
    system.clusterSize = [](const fs::path&) { return uint64_t{4096}; };
    system.isRemovable = [this](const fs::path&) { return removable; };
    system.volumes = [this] { return volumes; };
    // Records the program instead of starting it and reports success.
    system.startProgram = [this](const fs::path& program) {
      started.push_back(program);
      return true;
    };
    system.openAddress = [this](const std::string& address) {
      opened.push_back(address);
      return true;
    };
  }
  // The redirections hold for the whole process; left in place, they would send a later test into
  // this folder.
  void TearDown() override {
    for (auto folder : {platform::TKnownFolder::CommonAppData, platform::TKnownFolder::UserAppData,
                        platform::TKnownFolder::Temp}) {
      platform::SetKnownFolderPath(folder, {});
    }
    platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, {});
    platform::SetRegistryHivePath(platform::TRegistryHive::LocalMachine, {});
    setenv("HOME", m_oldHome.c_str(), 1);
  }

  fs::path root;
  TSetupSystem system;
  bool administrator = true;
  bool programRunning = false;
  bool removable = false;
  // One tebibyte, so space is no concern unless a test sets less; nullopt stands for free space
  // that cannot be found out.
  std::optional<uint64_t> freeSpace = uint64_t{1} << 40;
  std::vector<fs::path> volumes = {"/"};
  std::vector<fs::path> started;
  std::vector<std::string> opened;

 private:
  std::string m_oldHome;
};

}  // namespace setuptest
