#include "platform/FileIo.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(FileIo, WritesAndReadsBack) {
  const auto path = testsupport::TempDir() / "bytes.bin";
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
  std::ofstream(path) << "x";
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  try {
    (void)ReadWholeFile(path);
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
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::TempDir()))
    EXPECT_EQ(entry.path().filename().string().find("target."), std::string::npos) << entry.path();
}

TEST(FileIo, ReplacingKeepsThePermissionsOfTheOldFile) {
  const auto path = testsupport::TempDir() / "mode.txt";
  std::ofstream(path) << "old";
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const uint8_t bytes[] = {'n', 'e', 'w'};
  WriteFileAtomically(path, bytes, sizeof bytes);
  EXPECT_EQ(ReadText(path), "new");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
