// Copying, moving and deleting whole files: times kept, targets replaced only when complete,
// moves across file systems, links never followed on deletion.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FileIo.h"
#include "platform/FileTransfer.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The unnamed stream closes at the end of the statement, so the text is on file when the function
// returns.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path FreshFolder(const std::string& name) {
  const fs::path folder = testsupport::TempDir() / name;
  // Removes what an earlier run left, since the tests count entries and expect certain names to be
  // absent.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

}  // namespace

TEST(FileTransfer, CopyKeepsTheLastWriteTimeAndAFailedCopyKeepsTheTarget) {
  const fs::path folder = FreshFolder("transfer-copy");
  const fs::path source = folder / "source.bin";
  const fs::path target = folder / "target.bin";
  // 300 KiB is well above the 100 KiB limit set further down, so the limited copy breaks off
  // partway.
  WriteText(source, std::string(300 * 1024, 'n'));
  // Thirty days back, so a copy stamped with the current time cannot match by chance.
  const auto written = std::chrono::system_clock::now() - 30 * 24h;
  fs::last_write_time(source, std::chrono::file_clock::from_sys(written));
  WriteText(target, "old");

  platform::CopyFileReplacing(source, target);
  EXPECT_EQ(fs::file_size(target), 300u * 1024u);
  EXPECT_EQ(platform::LastWriteTime(target), platform::LastWriteTime(source));

  // The first copy replaced the target, so it gets its old text back before the copy that fails.
  WriteText(target, "old");
  {
    // The limit ends with the block, and the calls after it write normally again.
    const testsupport::TFileSizeLimit limit(100 * 1024);
    EXPECT_THROW(platform::CopyFileReplacing(source, target), platform::EFileError);
  }
  EXPECT_EQ(ReadText(target), "old");
  // Source and target are what may remain; the unfinished copy must not leave a third file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
  EXPECT_THROW(platform::CopyFileReplacing(folder / "missing", target), platform::EFileError);
}

TEST(FileTransfer, MoveReplacesTheTargetAlsoAcrossFileSystems) {
  const fs::path folder = FreshFolder("transfer-move");
  WriteText(folder / "a", "moved");
  WriteText(folder / "b", "replaced");
  platform::MoveFileReplacing(folder / "a", folder / "b");
  EXPECT_FALSE(fs::exists(folder / "a"));
  EXPECT_EQ(ReadText(folder / "b"), "moved");
  // "a" went away with the first move, so this is a move of a missing source.
  EXPECT_THROW(platform::MoveFileReplacing(folder / "a", folder / "c"), platform::EFileError);

  // Shared memory is another file system where the system has one.
  struct stat here {}, shm {};
  // Differing device numbers mean two file systems. rename cannot cross them, so the move below
  // has to copy the data and then delete the source.
  if (::stat(folder.c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
    GTEST_SKIP() << "no second file system to move across";
  // The process id keeps test runs going on at the same time from sharing this name.
  const fs::path other = fs::path("/dev/shm") / ("corvanta-move-" + std::to_string(::getpid()));
  const auto written = std::chrono::system_clock::now() - 48h;
  fs::last_write_time(folder / "b", std::chrono::file_clock::from_sys(written));
  platform::MoveFileReplacing(folder / "b", other);
  EXPECT_FALSE(fs::exists(folder / "b"));
  EXPECT_EQ(ReadText(other), "moved");
  // A rename keeps the time by itself; a copy has to set it, and two days back it cannot be
  // confused with now.
  EXPECT_EQ(fs::last_write_time(other), std::chrono::file_clock::from_sys(written));
  // This file lies outside the test's temporary folder, so the test removes it itself.
  fs::remove(other);
}

TEST(FileTransfer, DeleteRemovesLinksNotWhatTheyPointTo) {
  const fs::path folder = FreshFolder("transfer-delete");
  WriteText(folder / "kept", "kept");
  fs::create_symlink(folder / "kept", folder / "link");
  fs::create_directories(folder / "sub");
  EXPECT_TRUE(platform::DeleteFileNoFollow(folder / "link"));
  // symlink_status looks at the link itself. A plain exists would follow it and report on "kept".
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "link")));
  EXPECT_EQ(ReadText(folder / "kept"), "kept");
  // Folders are refused, even empty ones like this.
  EXPECT_FALSE(platform::DeleteFileNoFollow(folder / "sub"));
  EXPECT_TRUE(fs::is_directory(folder / "sub"));
  // A file that is not there counts as deleted: the wanted state already holds.
  EXPECT_TRUE(platform::DeleteFileNoFollow(folder / "never-there"));
  // Without a file there is no time, and the result tests as false.
  EXPECT_FALSE(platform::LastWriteTime(folder / "never-there"));
}
