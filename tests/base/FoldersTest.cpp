/*
 * Checks where the program keeps its data, when it counts as portable, how paths are abbreviated,
 * and how folders are listed, copied and moved. The fixture builds a small imitation of the system
 * below one root: known folders, installed program roots, a mount table and device entries for a
 * USB stick. SetProgramPath then sets PortableMode from the program's location, and the folder
 * lookups follow from that. These settings are global and lookups are remembered, so tests reset
 * the folders or the drive cache after changing what an answer depends on.
 */
#include "base/Folders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "base/AbbreviatedPaths.h"
#include "base/Files.h"
#include "base/MessageBox.h"
#include "platform/Drives.h"
#include "platform/KnownFolders.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Injected system folders and media below a test root; restores everything afterwards.
class Folders : public testing::Test {
 protected:
  fs::path root = testsupport::TempDir() / "folders";

  void SetUp() override {
    // Every test uses the same root, so whatever an earlier one left has to go before anything is
    // built.
    fs::remove_all(root);
    using platform::TKnownFolder;
    platform::SetKnownFolderPath(TKnownFolder::CommonAppData, root / "common");
    platform::SetKnownFolderPath(TKnownFolder::UserAppData, root / "appdata");
    platform::SetKnownFolderPath(TKnownFolder::Documents, root / "documents");
    platform::SetInstalledProgramRoots({root / "usr", root / "opt"});
    // One USB stick is mounted at <root>/media/me/STICK.
    fs::create_directories(root / "sys/devices/usb1/1-1/block/sdb/sdb1");
    // The disk denies being removable, so this flag alone can't make the stick count as such. The
    // path of the device, which runs through usb1, is there to tell.
    std::ofstream(root / "sys/devices/usb1/1-1/block/sdb/removable") << "0";
    std::ofstream(root / "sys/devices/usb1/1-1/block/sdb/sdb1/partition") << "1";
    fs::create_directories(root / "sys/dev/block");
    // The lookup goes from a mount point to its device number in mountinfo, then through this link
    // to the partition and from there to its disk.
    fs::create_directory_symlink(root / "sys/devices/usb1/1-1/block/sdb/sdb1", root / "sys/dev/block/8:17");
    // The third field is the device number and the fifth the mount point. The root row takes in
    // every path outside the stick, and its device 8:1 has no entry in the imitated sysfs.
    std::ofstream(root / "mountinfo") << "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                      << "2 1 8:17 / " << (root / "media/me/STICK").string() << " rw - vfat x rw\n";
    platform::SetDriveSources(root / "mountinfo", root / "sys", {root / "media"});
    // The cache outlives a test, so without this an answer from earlier drive sources could be
    // used for the new ones.
    ResetRemovableDriveCache();
    UserFolder.clear();
  }

  void TearDown() override {
    using platform::TKnownFolder;
    // An empty path ends the injection for that kind.
    for (auto kind : {TKnownFolder::CommonAppData, TKnownFolder::UserAppData, TKnownFolder::Documents}) {
      platform::SetKnownFolderPath(kind, {});
    }
    platform::SetInstalledProgramRoots({"/usr", "/opt"});
    platform::SetDriveSources({}, {}, {});
    ResetRemovableDriveCache();
    UserFolder.clear();
    // This comes after the roots and drives are restored, because the call works out PortableMode
    // from them.
    SetProgramPath("/usr/bin/qel");
  }

  // A program file in a folder, optionally with the settings file beside it.
  fs::path Program(const fs::path& folder, bool withIni) {
    // Only the presence of the files counts, so the settings file is left empty.
    fs::create_directories(folder);
    std::ofstream(folder / "qel") << "program";
    if (withIni) std::ofstream(folder / kSettingsFileName) << "";
    return folder / "qel";
  }
};

}  // namespace

TEST_F(Folders, PortableOnRemovableMediaOrWithTheSettingsFileOutsideInstalledPrograms) {
  // The stick is portable without a settings file, and an installed program isn't portable even
  // with one. Elsewhere the settings file decides, as the two folders under home show.
  const struct {
    fs::path folder;
    bool withIni;
    bool portable;
  } cases[] = {
      {root / "media/me/STICK/Corvanta", false, true},
      {root / "usr/lib/corvanta", true, false},
      {root / "opt/corvanta", true, false},
      {root / "home/me/corvanta", true, true},
      {root / "home/me/plain", false, false},
  };
  for (const auto& c : cases) {
    SetProgramPath(Program(c.folder, c.withIni));
    EXPECT_EQ(PortableMode, c.portable) << c.folder;
  }
}

TEST_F(Folders, RemovableDriveAnswersASecondQueryFromItsCache) {
  // Every open of the stick's device entries in sysfs shows as an event of this watch.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, (root / "sys/devices/usb1/1-1/block/sdb").c_str(), IN_OPEN | IN_ACCESS), 0);
  // Drains the queue, so each call sees only the events since the one before. The result is a
  // number of bytes, not of events; the checks need only zero or more than zero.
  const auto deviceEvents = [watch] {
    alignas(inotify_event) char buffer[4096];
    ssize_t total = 0;
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) total += n;
    return total;
  };
  EXPECT_TRUE(IsRemovableDrive(root / "media/me/STICK/a.rtf"));
  EXPECT_GT(deviceEvents(), 0);
  // Another folder on the same stick gets its answer without touching the device entries, so the
  // cache works by drive and not by path.
  EXPECT_TRUE(IsRemovableDrive(root / "media/me/STICK/Docs/b.rtf"));
  EXPECT_EQ(deviceEvents(), 0);
  EXPECT_FALSE(IsRemovableDrive(root / "home/me/a.rtf"));  // another drive is asked for itself
  // After the reset the same question has to reach the device entries again, which also proves
  // that the watch was still reporting.
  ResetRemovableDriveCache();
  EXPECT_TRUE(IsRemovableDrive(root / "media/me/STICK/a.rtf"));
  EXPECT_GT(deviceEvents(), 0);
  ::close(watch);
}

TEST_F(Folders, KindsInNormalAndPortableMode) {
  SetProgramPath(Program(root / "usr/lib/corvanta", false));
  ASSERT_FALSE(PortableMode);
  // The rows stand in the numeric order of TProgramFolderKind, because the loop turns its index
  // into the kind. The closing slash is part of the expectation: fs::path treats "a/" and "a" as
  // different.
  const fs::path normal[] = {root / "common/Corvanta/",        root / "common/Corvanta/Hidden/",
                             root / "common/Corvanta/Public/", root / "appdata/Corvanta/",
                             root / "documents/Corvanta/",     root / "documents/Corvanta/Spellcheck/"};
  for (int kind = 0; kind < 6; ++kind) {
    EXPECT_EQ(GetProgramFolder(static_cast<TProgramFolderKind>(kind)), normal[kind]) << kind;
    // SetUp creates none of these folders, so they must have been made by the time the lookup
    // returns.
    EXPECT_TRUE(fs::is_directory(normal[kind])) << kind;
  }
  // A chosen user folder counts while it exists.
  UserFolder = root / "mine";
  fs::create_directories(UserFolder);
  // Remembered folders have to be dropped after UserFolder or the files that decide have changed,
  // so that the next lookup looks again.
  ResetProgramFolders();
  EXPECT_EQ(GetProgramFolder(TProgramFolderKind::User), root / "mine/");
  // UserFolder still names the folder, but the folder is gone, so the lookup falls back to the
  // documents folder.
  fs::remove(UserFolder);
  ResetProgramFolders();
  EXPECT_EQ(GetProgramFolder(TProgramFolderKind::User), root / "documents/Corvanta/");

  // A user's own installation kept the shared data in the user's data folder; one for everybody
  // wins once it exists.
  std::ofstream(root / "appdata/Corvanta/Update.log") << "*0000000000000000\r\n";
  ResetProgramFolders();
  EXPECT_EQ(GetProgramFolder(TProgramFolderKind::CommonData), root / "appdata/Corvanta/");
  EXPECT_EQ(GetProgramFolder(TProgramFolderKind::CommonPublic), root / "appdata/Corvanta/Public/");
  // Both places now have a log file, and the common folder takes precedence.
  std::ofstream(root / "common/Corvanta/Update.log") << "*0000000000000000\r\n";
  ResetProgramFolders();
  EXPECT_EQ(GetProgramFolder(TProgramFolderKind::CommonData), root / "common/Corvanta/");

  SetProgramPath(Program(root / "media/me/STICK/Corvanta", false));
  ASSERT_TRUE(PortableMode);
  const fs::path program = root / "media/me/STICK/Corvanta/";
  // In portable mode the common, user data and user folders are all the program's own folder; only
  // Hidden, Public and Spellcheck remain separate below it.
  const fs::path portable[] = {program, program / "Hidden/", program / "Public/", program, program, program / "Spellcheck/"};
  for (int kind = 0; kind < 6; ++kind) {
    EXPECT_EQ(GetProgramFolder(static_cast<TProgramFolderKind>(kind)), portable[kind]) << kind;
  }
  EXPECT_EQ(ProgramDrive, root / "media/me/STICK");
}

TEST_F(Folders, AbbreviatedPathsFollowTheUserFolderAndTheMedium) {
  SetProgramPath(Program(root / "usr/lib/corvanta", false));
  UserFolder = root / "old-home";
  fs::create_directories(UserFolder);
  ResetProgramFolders();
  const std::u16string stored = AbbreviatePath(root / "old-home/Letters/a.rtf");
  // The percent sign stands for the user folder together with its slash, so the rest begins
  // without one. A path elsewhere is stored in full.
  EXPECT_EQ(stored, u"%Letters/a.rtf");
  EXPECT_EQ(AbbreviatePath("/etc/x.rtf"), u"/etc/x.rtf");
  UserFolder = root / "new-home";
  fs::create_directories(UserFolder);
  ResetProgramFolders();
  // The stored text holds no trace of the old folder, so it leads to the new one as soon as
  // UserFolder changes.
  EXPECT_EQ(ExpandAbbreviatedPath(stored), root / "new-home/Letters/a.rtf");
  EXPECT_EQ(ExpandAbbreviatedPath(u"/plain/path"), fs::path("/plain/path"));

  // Portable: paths on the program's medium outside the user folder keep only the rest.
  SetProgramPath(Program(root / "media/me/STICK/Corvanta", false));
  ASSERT_TRUE(PortableMode);
  // The program's folder is the user folder here. It is tried before the medium, since the path
  // lies on both.
  EXPECT_EQ(AbbreviatePath(root / "media/me/STICK/Corvanta/a.rtf"), u"%a.rtf");
  const std::u16string onDrive = AbbreviatePath(root / "media/me/STICK/Books/b.rtf");
  // Two percent signs stand for the mount point alone, so the slash after it stays in the text.
  EXPECT_EQ(onDrive, u"%%/Books/b.rtf");
  EXPECT_EQ(ExpandAbbreviatedPath(onDrive), root / "media/me/STICK/Books/b.rtf");

  // The same medium under another name: a missing path moves to the program's medium.
  fs::create_directories(root / "media/me/STICK/Books");
  std::ofstream(root / "media/me/STICK/Books/b.rtf") << "b";
  fs::path old = root / "media/me/OLDNAME/Books/b.rtf";
  FixPortableDrive(old);
  EXPECT_EQ(old, root / "media/me/STICK/Books/b.rtf");
  fs::path missing = root / "media/me/OLDNAME/Books/none.rtf";
  // No such file exists on the program's medium either, so the path is left as it was; it is
  // changed only when the new place really has the file.
  FixPortableDrive(missing);
  EXPECT_EQ(missing, root / "media/me/OLDNAME/Books/none.rtf");
}

TEST_F(Folders, EmptinessSizeAndListing) {
  const fs::path tree = root / "tree";
  fs::create_directories(tree / "empty-only/inner");
  // A folder that holds nothing but an empty folder isn't empty itself, while a folder that
  // doesn't exist counts as empty.
  EXPECT_FALSE(IsFolderEmpty(tree / "empty-only"));
  EXPECT_TRUE(IsFolderEmpty(tree / "empty-only/inner"));
  EXPECT_TRUE(IsFolderEmpty(root / "absent"));
  std::ofstream(tree / "one.txt") << "1";
  fs::create_directories(tree / "sub");
  std::ofstream(tree / "sub/two.txt") << "22";
  std::ofstream(tree / "sub/skip.rtf") << "x";
  const uint64_t cluster = GetClusterSize(tree);
  // Three files of one or two bytes each take up a full cluster: one.txt, two.txt and skip.rtf.
  // The folders add nothing.
  EXPECT_EQ(GetFolderSizeOnDisk(tree), 3 * cluster);

  std::vector<fs::path> found;
  FindFilesInTree(tree, "*.txt", found, true);
  // The last argument also asks for empty folders, hence inner, which matches no pattern. Its
  // parent isn't listed because it holds inner. Subfolders come before the files of the folder
  // itself, so one.txt is last.
  EXPECT_EQ(found, (std::vector<fs::path>{tree / "empty-only/inner", tree / "sub/two.txt", tree / "one.txt"}));
  RemoveEmptySubfolders(tree / "empty-only");
  EXPECT_FALSE(fs::exists(tree / "empty-only/inner"));

  EXPECT_EQ(AddTrailingBackslash("/a/b"), fs::path("/a/b/"));
  // An empty path stays empty; adding a slash would turn it into the root.
  EXPECT_EQ(AddTrailingBackslash(""), fs::path(""));
  EXPECT_EQ(ExcludeTrailingBackslash("/a/b/"), fs::path("/a/b"));
  EXPECT_EQ(SplitPathComponents("/a/b/c.txt"), (std::vector<std::string>{"/", "a", "b", "c.txt"}));
  EXPECT_EQ(CompareOrdinalW(u"abc", u"ABC", TCaseMode::Ignore), 0);
  // The order follows the character codes, and 'a' (0x61) comes after 'A' (0x41). The result is
  // reduced to -1, 0 or 1, and a text that begins another sorts before it.
  EXPECT_EQ(CompareOrdinalW(u"abc", u"ABC", TCaseMode::Sensitive), 1);
  EXPECT_EQ(CompareOrdinalW(u"ab", u"abc", TCaseMode::Sensitive), -1);
  const int saved = InterfaceScale;
  InterfaceScale = 150;
  // At 150 percent, 100 would become 150 but is held at the limit of 120. At 110 percent it gives
  // 110, below the limit.
  EXPECT_EQ(ScaleByInterfaceScale(100, 120), 120);
  InterfaceScale = 110;
  EXPECT_EQ(ScaleByInterfaceScale(100, 120), 110);
  InterfaceScale = saved;
}

TEST_F(Folders, CopyingIntoAFolderOfTheSourceCopiesEachEntryOnce) {
  const fs::path source = root / "src";
  fs::create_directories(source / "a");
  std::ofstream(source / "one.txt") << "1";
  std::ofstream(source / "a/two.txt") << "2";
  // The target lies inside the source. If the copy also walked through what it had just written,
  // it would nest copy within copy.
  ASSERT_TRUE(CopyFolderFiles(source, source / "copy", TCopyOverwrite::Skip, TCopyMode::Copy));
  EXPECT_TRUE(fs::exists(source / "copy/one.txt"));
  EXPECT_TRUE(fs::exists(source / "copy/a/two.txt"));
  EXPECT_FALSE(fs::exists(source / "copy/copy"));
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(source)) files += entry.is_regular_file();
  // Two originals and two copies; any more would mean that copied files had been copied again.
  EXPECT_EQ(files, 4);
}

TEST_F(Folders, MovingKeepsTheFilesThatWereNotCopiedAndNamesThem) {
  const fs::path source = root / "move-src";
  const fs::path target = root / "move-dst";
  fs::create_directories(source / "sub");
  fs::create_directories(target);
  std::ofstream(source / "new.txt") << "new";
  std::ofstream(source / "clash.txt") << "source version";
  std::ofstream(source / "sub/deep.txt") << "deep";
  std::ofstream(target / "clash.txt") << "target version";
  platform::TScriptedPrompts prompts;
  // Skipping a file is no failure, so the move returns true and reports the files left behind
  // afterwards.
  ASSERT_TRUE(CopyFolderFiles(source, target, TCopyOverwrite::Skip, TCopyMode::Move));
  EXPECT_FALSE(fs::exists(source / "new.txt"));
  // Its only file has moved, so the emptied subfolder goes too.
  EXPECT_FALSE(fs::exists(source / "sub"));
  EXPECT_TRUE(fs::exists(source / "clash.txt"));  // skipped, so it stays
  std::ifstream clash(target / "clash.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(clash), {}), "target version");
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("clash.txt"), std::string::npos);

  // A copy that fails offers Retry; Cancel stops and reports it.
  const fs::path blocked = root / "blocked";
  fs::create_directories(blocked / "new.txt");  // a folder where the file should go
  std::ofstream(source / "new.txt") << "again";
  prompts.PushChoice("Cancel");
  // Replace doesn't help against a folder of that name. The source may be removed only after a
  // successful copy, so new.txt has to be there after Cancel.
  EXPECT_FALSE(CopyFolderFiles(source, blocked, TCopyOverwrite::Replace, TCopyMode::Move));
  EXPECT_TRUE(fs::exists(source / "new.txt"));
  // The prompts object counts on from the first move, so this failure is its second question.
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_NE(prompts.Asked()[1].text.find("Cannot create file"), std::string::npos);
}

TEST_F(Folders, BrowseForFolderAsksThroughTheSeam) {
  platform::TScriptedPrompts prompts;
  platform::TPromptAnswer chosen;
  chosen.choice = 0;
  chosen.value = "/chosen";
  prompts.Push(chosen);
  fs::path folder = "/start/";
  ASSERT_TRUE(BrowseForFolder("Pick", folder));
  EXPECT_EQ(folder, fs::path("/chosen"));
  // The start folder reaches the prompt without its closing slash.
  EXPECT_EQ(prompts.Asked()[0].value, "/start");
  // The script has no answer left, which counts as Esc, and the call reports that nothing was
  // chosen.
  EXPECT_FALSE(BrowseForFolder("Pick", folder));  // Esc
}
