/*
 * Checks whole-file reading and atomic replacement against a real temporary folder, using POSIX
 * calls to set up locks, owners and modes. The replacing path is driven two ways: in one call
 * through WriteFileAtomically, and step by step through TOutputFile, where CreateReplacing, Write
 * and Commit run in that order. After a write, the tests look at the target and often at the names
 * left in the folder, because a leftover temporary file counts as a failure too.
 * AllowUnnamedReplacingFiles is state that outlives a test, so the tests that switch it set it
 * back to true.
 */
#include "platform/FileIo.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an empty
  // string, just as an empty file does.
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(FileIo, WritesAndReadsBack) {
  const auto path = testsupport::TempDir() / "bytes.bin";
  // The zero byte and 0xFF would show a write that stops at a terminator or converts text.
  const uint8_t bytes[] = {0, 1, 2, 0xFF};
  WriteFileAtomically(path, bytes, sizeof bytes);
  EXPECT_EQ(ReadWholeFile(path), std::vector<uint8_t>(bytes, bytes + 4));
}

TEST(FileIo, MissingFileIsReportedAsNotFound) {
  try {
    (void)ReadWholeFile(testsupport::TempDir() / "absent");
    FAIL() << "expected an error";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Kind(), TFileErrorKind::NotFound);
    EXPECT_EQ(e.Path().filename(), "absent");
  }
}

TEST(FileIo, FileLockedForWritingIsASharingViolation) {
  const auto path = testsupport::TempDir() / "locked.txt";
  // The unnamed stream is destroyed at the end of the statement, so the byte is flushed and the
  // file closed before it is opened again below.
  std::ofstream(path) << "x";
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // flock ties the lock to this open file, not to the process, so a second open in the same
  // process meets it and no helper process is needed.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  try {
    (void)ReadWholeFile(path);
    // Unlike FAIL, this does not return from the test, so the descriptor is still closed below.
    ADD_FAILURE() << "expected a sharing violation";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Kind(), TFileErrorKind::SharingViolation);
  }
  ::close(fd);
}

TEST(FileIo, FailedReplaceKeepsTheTargetAndLeavesNoTemporaryFile) {
  // A folder cannot be replaced by a file, whatever rights the test runs with.
  const auto target = testsupport::TempDir() / "target";
  std::filesystem::create_directory(target);
  std::ofstream(target / "inside.txt") << "good";
  const uint8_t bytes[] = {'b', 'a', 'd'};
  EXPECT_THROW(WriteFileAtomically(target, bytes, sizeof bytes), EFileError);
  EXPECT_EQ(ReadText(target / "inside.txt"), "good");
  // The folder "target" itself has no dot and does not match. A temporary file would be named
  // after the target with ".~tmp" behind it, and would.
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::TempDir()))
    EXPECT_EQ(entry.path().filename().string().find("target."), std::string::npos) << entry.path();
}

TEST(FileIo, ReplacingKeepsThePermissionsOfTheOldFile) {
  const auto path = testsupport::TempDir() / "mode.txt";
  std::ofstream(path) << "old";
  // Mode 0600 differs from the 0644 a new file gets under the common umask 022, so a replacement
  // that merely took the default would show.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const uint8_t bytes[] = {'n', 'e', 'w'};
  WriteFileAtomically(path, bytes, sizeof bytes);
  EXPECT_EQ(ReadText(path), "new");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

namespace {

namespace fs = std::filesystem;

const uint8_t kNewBytes[] = {'n', 'e', 'w'};

// A fresh folder holding one file "old" (and what the test adds).
fs::path FolderWithOldFile(const std::string& name) {
  const fs::path folder = testsupport::TempDir() / name;
  // The long-names test asks for the same folder in each pass, so whatever the pass before left
  // must go first.
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "file.txt") << "old";
  return folder;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order; sorting lets callers compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(FileIo, ReplacingALinkReplacesWhatItLeadsTo) {
  const fs::path folder = FolderWithOldFile("links");
  fs::create_directory(folder / "sub");
  // A relative link counts from the folder it lies in. Reached through sub/chained.lnk, "file.txt"
  // must still mean the one beside relative.lnk, not sub/file.txt.
  fs::create_symlink("file.txt", folder / "relative.lnk");
  fs::create_symlink(folder / "relative.lnk", folder / "sub" / "chained.lnk");
  fs::create_symlink("absent.txt", folder / "dangling.lnk");
  for (const char* link : {"relative.lnk", "sub/chained.lnk", "dangling.lnk"}) {
    WriteFileAtomically(folder / link, kNewBytes, sizeof kNewBytes);
    // A bare rename onto the link's name would put a regular file in place of the link.
    EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
    EXPECT_EQ(ReadText(folder / link), "new") << link;
  }
  EXPECT_EQ(ReadText(folder / "file.txt"), "new");
  EXPECT_EQ(ReadText(folder / "absent.txt"), "new");
}

TEST(FileIo, AFileWithoutWritePermissionIsNotReplaced) {
  const fs::path folder = FolderWithOldFile("read-only");
  // rename asks for write permission on the folder, not on the file, so on its own it would
  // replace this 0440 file. The ReadOnly error has to come from a look at the file itself.
  fs::permissions(folder / "file.txt", fs::perms::owner_read | fs::perms::group_read);
  try {
    WriteFileAtomically(folder / "file.txt", kNewBytes, sizeof kNewBytes);
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Kind(), TFileErrorKind::ReadOnly);
  }
  EXPECT_EQ(ReadText(folder / "file.txt"), "old");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"file.txt"});
}

TEST(FileIo, ReplacingKeepsOwnerAndGroupWhereTheUserMay) {
  const fs::path folder = FolderWithOldFile("owner");
  const fs::path path = folder / "file.txt";
  // The superuser may give the file to anyone; others only to a group of their own.
  uid_t owner = ::geteuid();
  gid_t group = ::getegid();
  // chown takes plain numbers, so these ids need not belong to any account.
  if (owner == 0) {
    owner = 4321;
    group = 4322;
  } else {
    gid_t groups[64];
    // With more than 64 groups getgroups returns -1; the loop then does not run and the test is
    // skipped.
    const int count = ::getgroups(64, groups);
    // Stops at the first group that differs from the effective one: with effective group 1000 and
    // the list 1000, 27 it takes 27.
    for (int i = 0; i < count && group == ::getegid(); ++i) group = groups[i];
    if (group == ::getegid()) GTEST_SKIP() << "the user belongs to no second group";
  }
  ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  WriteFileAtomically(path, kNewBytes, sizeof kNewBytes);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, owner);
  EXPECT_EQ(st.st_gid, group);
  // The mask covers the set-user, set-group and sticky bits as well, so a stray one fails the
  // comparison.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadText(path), "new");
}

TEST(FileIo, ReplacingRemovesTheTemporaryFilesOfKilledSavesOnly) {
  for (const bool unnamed : {true, false}) {
    AllowUnnamedReplacingFiles(unnamed);
    const fs::path folder = FolderWithOldFile(unnamed ? "stale-unnamed" : "stale-named");
    // Just the first is stale: six characters follow ".~tmp" and nobody locks it. "Locked" also
    // has six but is locked below, "short" has five, and the last belongs to another target.
    for (const char* name : {"file.txt.~tmpAbC123", "file.txt.~tmpLocked", "file.txt.~tmpshort", "other.txt.~tmpAbC123"})
      std::ofstream(folder / name) << "partial";
    // A save still running holds its file locked.
    const int running = ::open((folder / "file.txt.~tmpLocked").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    {
      TOutputFile file = TOutputFile::CreateReplacing(folder / "file.txt");
      file.Write(kNewBytes, sizeof kNewBytes);
      // Until it is complete an unnamed file shows nowhere.
      EXPECT_EQ(Names(folder).size(), unnamed ? 4u : 5u);
      file.Commit();
    }
    ::close(running);
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{"file.txt", "file.txt.~tmpLocked", "file.txt.~tmpshort", "other.txt.~tmpAbC123"}))
        << unnamed;
    EXPECT_EQ(ReadText(folder / "file.txt"), "new");
  }
  // Later tests in the same process would otherwise run with the loop's last value, false.
  AllowUnnamedReplacingFiles(true);
}

TEST(FileIo, AWriteThatFailsMidwayCanBeRepeated) {
  const fs::path folder = FolderWithOldFile("repeat");
  const std::vector<uint8_t> block(4096, 'x');
  TOutputFile file = TOutputFile::CreateReplacing(folder / "file.txt");
  {
    // Half of the block fits: the part written must not stay in front of the repeat.
    const testsupport::TFileSizeLimit limit(2048);
    EXPECT_THROW(file.Write(block.data(), block.size()), EFileError);
  }
  // The limit ended with the block above. Had the first 2048 bytes stayed, the file would now hold
  // 6144 bytes instead of 4096.
  file.Write(block.data(), block.size());
  file.Commit();
  EXPECT_EQ(ReadText(folder / "file.txt"), std::string(block.begin(), block.end()));
}

// The temporary file beside a target of the longest names the file system takes must fit its
// limit too: the target's name is cut for it, never inside a character, and the stale files of
// such targets are still found and removed.
TEST(FileIo, TargetsWithNamesUpToTheLimitAreReplaced) {
  // The lengths below are worked out for 255. A result of -1, no limit or an error, skips the test
  // as well.
  const long limit = ::pathconf(testsupport::TempDir().c_str(), _PC_NAME_MAX);
  if (limit != 255) GTEST_SKIP() << "the temporary folder takes names of " << limit << " bytes, not 255";
  // One byte plus 127 characters of two bytes makes exactly 255. The odd start puts a character on
  // offsets 243 and 244, so a cut after 244 bytes would split it.
  std::string accented = "c";
  while (accented.size() < 255) accented += "\xC3\xA9";
  const struct {
    std::string name;
    // 255 less the 5 bytes of ".~tmp" and the 6 random characters leaves 244. The first name fits
    // whole, the second is one byte too long, and the accented one gives up a further byte.
    size_t keptInTemporaryName;
  } cases[] = {
      {std::string(240, 'a') + ".rtf", 244},
      {std::string(241, 'a') + ".rtf", 244},
      {std::string(251, 'b') + ".rtf", 244},
      {accented, 243},  // byte 244 is the middle of a character
  };
  for (const bool unnamed : {true, false}) {
    AllowUnnamedReplacingFiles(unnamed);
    for (const auto& c : cases) {
      const std::string label = std::to_string(c.name.size()) + (unnamed ? " unnamed" : " named");
      const fs::path folder = FolderWithOldFile("long-names");
      std::ofstream(folder / c.name) << "old";
      std::ofstream(folder / (c.name.substr(0, c.keptInTemporaryName) + ".~tmpAbC123")) << "partial";
      {
        // A save given up keeps the old file.
        TOutputFile file = TOutputFile::CreateReplacing(folder / c.name);
        file.Write(kNewBytes, sizeof kNewBytes);
      }
      EXPECT_EQ(ReadText(folder / c.name), "old") << label;
      TOutputFile file = TOutputFile::CreateReplacing(folder / c.name);
      file.Write(kNewBytes, sizeof kNewBytes);
      file.Commit();
      EXPECT_EQ(ReadText(folder / c.name), "new") << label;
      std::vector<std::string> expected = {"file.txt", c.name};
      // The long names begin with a, b or c and sort before "file.txt", the order in which Names
      // returns them.
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(Names(folder), expected) << label;
    }
  }
  AllowUnnamedReplacingFiles(true);
}
