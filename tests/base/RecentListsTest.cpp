/*
 * Tests the recent lists and the system data file against real files in a temporary folder. The
 * list tests install a stub of the shell services that supplies the list length and flags, and
 * then compare the entries or the saved text. The system data tests write records, load them again
 * and also feed in damaged bytes. Both groups change program-wide state (shell services, drive
 * sources, settings version, interface scale), which the tests put back at their end.
 */
#include "base/FileList.h"

#include <fstream>
#include <gtest/gtest.h>

#include "base/Folders.h"
#include "base/IniFile.h"
#include "base/ShellServices.h"
#include "base/SysData.h"
#include "platform/ByteOrder.h"
#include "platform/Drives.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the program's options. A test changes the two fields before it adds entries, and
// the lists see them through the overrides.
class TOptions : public TNullShellServices {
 public:
  uint32_t flags = 0;
  int length = 3;
  uint32_t FlagsDOff() const override { return flags; }
  int RecentListLength() const override { return length; }
};

// Records as the file holds them: [tag][length][data].
std::string Record(uint32_t tag, const std::string& data) {
  // The tag and the length take four bytes each, low byte first, so a record is eight bytes longer
  // than its data.
  uint8_t header[8];
  platform::WriteU32LE(header, tag);
  platform::WriteU32LE(header + 4, static_cast<uint32_t>(data.size()));
  return std::string(reinterpret_cast<char*>(header), 8) + data;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(RecentLists, AddingMovesToTheTopAndLockingFreezes) {
  TOptions options;
  // The services are held by address and this object lives on the stack, so the pointer is reset
  // to null before the test returns.
  SetShellServices(&options);
  TFileList list(TFileListKind::Files);
  for (const char* path : {"/d/a.rtf", "/d/b.rtf", "/d/c.rtf"}) list.AddToTop(path);
  // Paths match without regard to case. The list c, b, a becomes A, c, b: the old entry goes and
  // the new spelling is kept.
  list.AddToTop("/D/A.RTF");
  EXPECT_EQ(list.Entries(), (std::vector<fs::path>{"/D/A.RTF", "/d/c.rtf", "/d/b.rtf"}));
  // A fourth different path exceeds the length of 3, so the oldest entry, "/d/b.rtf", drops out.
  list.AddToTop("/d/e.rtf");
  EXPECT_EQ(list.Entries().size(), 3u);

  list.SetLocked(true);
  list.AddToTop("/d/f.rtf");
  // A locked list refuses to be trimmed and says so with false; the entries added before locking
  // stay as they were.
  EXPECT_FALSE(list.Trim(1));
  EXPECT_EQ(list.Entries().size(), 3u);
  EXPECT_EQ(list.Entries()[0], "/d/e.rtf");
  list.SetLocked(false);
  EXPECT_TRUE(list.Trim(1));
  EXPECT_EQ(list.Entries().size(), 1u);
  SetShellServices(nullptr);
}

TEST(RecentLists, MissingEntriesGoExceptFoldersOnAbsentMedia) {
  const fs::path root = testsupport::TempDir() / "recent";
  fs::create_directories(root / "here");
  // The mount table names the root file system alone. Paths below the media folder therefore lie
  // on a drive that is not mounted, which is different from a folder that was deleted.
  std::ofstream(root / "mountinfo") << "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n";
  platform::SetDriveSources(root / "mountinfo", root / "sys", {root / "media"});
  TOptions options;
  options.length = 10;
  options.flags = kFlagsDOffDropMissingRecent;
  SetShellServices(&options);

  TFileList folders(TFileListKind::Folders);
  folders.AddToTop(root / "gone");
  folders.AddToTop(root / "media/me/STICK/Docs");
  folders.AddToTop(root / "here");
  // "gone" is dropped because its drive is present and the folder is not. The folder on the stick
  // is kept, since it may return with the drive.
  EXPECT_EQ(folders.Entries(), (std::vector<fs::path>{root / "here", root / "media/me/STICK/Docs"}));

  TFileList files(TFileListKind::Files);
  files.AddToTop(root / "here");  // a folder is no file
  EXPECT_TRUE(files.Entries().empty());
  SetShellServices(nullptr);
  platform::SetDriveSources({}, {}, {});
}

TEST(RecentLists, SavedAsNumberedPathsAndReadInBothLayouts) {
  const fs::path path = testsupport::TempDir() / "recent.ini";
  {
    // The block ends the writer's life before the file is read back, because this test relies on
    // the destructor to write the file.
    TIniFile ini(path, TIniFileMode::Write);
    TFileList list(TFileListKind::Folders);
    list.AddToTop("/b");
    list.AddToTop("/a");
    list.SetLocked(true);
    list.Save("DocPaths", ini);
    TFileList files(TFileListKind::Files);
    files.Save("RecentDocs", ini);
  }
  // The newest entry gets number 1. The Locked line appears for the locked list, and the empty
  // unlocked list leaves just its section header.
  EXPECT_EQ(ReadFile(path), "[DocPaths]\r\n1=/a\r\n2=/b\r\nLocked=1\r\n\r\n[RecentDocs]");
  TIniFile ini(path, TIniFileMode::Read);
  TFileList list(TFileListKind::Folders);
  list.Load("DocPaths", ini);
  EXPECT_EQ(list.Entries(), (std::vector<fs::path>{"/a", "/b"}));
  EXPECT_TRUE(list.Locked());

  // The older layout has a count and lettered names. B is empty and is skipped, and D lies beyond
  // the count of 3, so x and z remain.
  std::ofstream(testsupport::TempDir() / "old-recent.ini") << "[OpenDoc_Files]\r\nCount=3\r\nA=/x\r\nB=\r\nC=/z\r\nD=/not\r\n";
  TIniFile old(testsupport::TempDir() / "old-recent.ini", TIniFileMode::Read);
  // The version is program-wide and has to be set before Load; it is put back right after it.
  SettingsVersion = 40200003;
  TFileList oldList(TFileListKind::Files);
  oldList.Load("OpenDoc_Files", old);
  SettingsVersion = kCurrentSettingsVersion;
  EXPECT_EQ(oldList.Entries(), (std::vector<fs::path>{"/x", "/z"}));
}

TEST(SysData, RecordsKeepTheirOrderAndDamageIsCutOff) {
  const fs::path file = testsupport::TempDir() / "sysdata" / "qel.dat";
  TSysData data(file);
  data.Load();  // no file yet
  EXPECT_EQ(data.GetLastSaveTime(), 0);
  data.SetEntry(kSysDataUserFolder, "/home/me/Docs");
  data.SetEntry(kSysDataRequestedUserFolder, "/home/me/New");
  data.SetEntry(kSysDataUserFolder, "/home/me/Elsewhere");  // another length: moves to the end
  data.SetEntry(kSysDataRequestedUserFolder, "/home/me/Old");  // same length: stays in place
  data.SetEntry(42, "");
  ASSERT_TRUE(data.Save());
  const std::string bytes = ReadFile(file);
  // The user folder was entered first, but its longer replacement moved it behind the requested
  // folder, which kept its place.
  EXPECT_LT(bytes.find("/home/me/Old"), bytes.find("/home/me/Elsewhere"));

  TSysData back(file);
  back.Load();
  EXPECT_EQ(back.GetEntry(kSysDataUserFolder), "/home/me/Elsewhere");
  EXPECT_EQ(back.GetEntry(0x106), "/home/me/Elsewhere");  // only the low byte names the record
  EXPECT_EQ(back.GetEntry(42), "");
  // Times are counted in days, so this allows five seconds.
  EXPECT_NEAR(back.GetLastSaveTime(), Now(), 5.0 / 86400);

  // A last record claiming more bytes than remain is dropped with everything after it.
  std::string damaged = Record(6, "/kept") + Record(8, "120");
  // The explicit length 13 is needed because the text contains zero bytes. The record has tag 7
  // and claims 0x50, that is 80 bytes, but five follow.
  damaged += std::string("\x07\x00\x00\x00\x50\x00\x00\x00short", 13);
  std::ofstream(file, std::ios::binary) << damaged;
  TSysData cut(file);
  cut.Load();
  // The two whole records take 8 + 5 and 8 + 3 bytes, so 24 bytes are kept.
  EXPECT_EQ(cut.Length(), static_cast<int32_t>(Record(6, "/kept").size() + Record(8, "120").size()));
  EXPECT_EQ(cut.GetEntry(6), "/kept");
}

TEST(SysData, InterfaceScaleComesFromRecord8) {
  const fs::path file = testsupport::TempDir() / "scale.dat";
  const struct {
    std::string data;
    int scale;
  } cases[] = {{"120", 120}, {"175", 100}, {"abc", 100}, {"99", 100}, {"150", 150}, {"", 100}};
  for (const auto& c : cases) {
    // The empty case writes a file without any record. The temporary stream closes at the end of
    // this statement, so the data is on disk before it is loaded.
    std::ofstream(file, std::ios::binary) << (c.data.empty() ? std::string() : Record(8, c.data));
    LoadSystemData(file);
    EXPECT_EQ(InterfaceScale, c.scale) << c.data;
  }
  EXPECT_EQ(SystemData().FileName(), file);
  InterfaceScale = 100;
}

TEST(SysData, FailedSaveKeepsTheOldFileAndReportsOnce) {
  const fs::path blocked = testsupport::TempDir() / "blocked.dat";
  // A folder with something in it occupies the file's place, so the new file cannot replace it.
  fs::create_directories(blocked / "inside");
  platform::TScriptedPrompts prompts;
  TSysData data(blocked);
  data.SetEntry(6, "/x");
  EXPECT_FALSE(data.Save());
  EXPECT_FALSE(data.Save());
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  // Both saves returned false, but the second one failed silently.
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Error writing file"), std::string::npos);
}
