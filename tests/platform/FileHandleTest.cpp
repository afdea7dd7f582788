/*
 * Tests opening, reading and sharing of files, the status read from the file system, and copying
 * into private files, on real files in the temporary folder. MakeFile supplies the contents and
 * OpenError turns a refused opening into its error kind. A handle holds its file until it is
 * closed or destroyed, so the scope of a handle decides what later openings in the same test meet.
 */
#include "platform/FileHandle.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "platform/FileStatus.h"
#include "platform/PrivateFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnwritableFile.h"

using namespace platform;

namespace {

// Replaces what the file held before. The temporary stream is closed at the end of its statement,
// so the text is on disk when the path is returned.
std::filesystem::path MakeFile(const char* name, const std::string& text) {
  const auto path = testsupport::TempDir() / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The handle is dropped as soon as it is opened, so probing leaves no hold on the file.
TFileErrorKind OpenError(const std::filesystem::path& path, TFileAccess access) {
  try {
    (void)TFileHandle::Open(path, access);
  } catch (const EFileError& e) {
    return e.Kind();
  }
  return TFileErrorKind::Other;  // opened: no error kind stands for success here
}

}  // namespace

TEST(FileHandle, ReadsSeeksAndReportsTheSize) {
  const auto path = MakeFile("handle.txt", "0123456789");
  TFileHandle handle = TFileHandle::Open(path, TFileAccess::ReadWrite);
  EXPECT_EQ(handle.Size(), 10u);
  uint8_t bytes[16] = {};
  EXPECT_EQ(handle.Read(bytes, 4), 4u);
  handle.Seek(8);
  // Asks for 16 bytes at position 8 of 10, so two are left. They land at the start of the buffer,
  // over the "0" that the first read put there.
  EXPECT_EQ(handle.Read(bytes, sizeof bytes), 2u) << "a short read only at the end";
  EXPECT_EQ(bytes[0], '8');
  handle.Close();
  EXPECT_FALSE(handle.IsOpen());
}

TEST(FileHandle, SizesBeyondFourGigabytesAreKept) {
  const auto path = MakeFile("sparse.bin", "");
  // This is 5,368,709,123 bytes. Kept in 32 bits it would shrink to 1,073,741,827, so a cut-off
  // size cannot pass by chance.
  const uint64_t size = (uint64_t{5} << 30) + 3;
  std::filesystem::resize_file(path, size);  // sparse: takes no space
  EXPECT_EQ(TFileHandle::Open(path, TFileAccess::Read).Size(), size);
  EXPECT_EQ(QueryFileStatus(path)->size, size);
}

TEST(FileHandle, FileTimesBeyondTheClockStopAtItsEnd) {
  const auto path = MakeFile("far-future.txt", "x");
  // 2400-01-01: past the nanosecond clock's end in 2262, within what ext4 and tmpfs keep.
  const timespec times[2] = {{13569465600, 0}, {13569465600, 0}};
  // Sets both times, access and then modification. If the file system refuses, the check below
  // would say nothing, so the test stops here.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  const auto status = QueryFileStatus(path);
  ASSERT_TRUE(status);
  // The clock counts nanoseconds in 64 bits and ends about 9.2 billion seconds after 1970, while
  // the file's time is 13.6 billion. A plain conversion would overflow; the time must stop near
  // the end instead. The two seconds leave room for rounding to whole seconds.
  EXPECT_GT(status->modified, std::chrono::system_clock::time_point::max() - std::chrono::seconds(2));
}

// Another holder of the file stands in for another program: read-write holders exclude every
// other holder, read-only holders only writers.
TEST(FileHandle, HoldersOfOneFileExcludeEachOtherLikeShareModes) {
  const auto path = MakeFile("shared.txt", "x");
  struct Case {
    TFileAccess held, wanted;
    bool opens;
  };
  const Case cases[] = {
      {TFileAccess::ReadWrite, TFileAccess::ReadWrite, false},
      {TFileAccess::ReadWrite, TFileAccess::Read, false},
      {TFileAccess::Read, TFileAccess::ReadWrite, false},
      {TFileAccess::Read, TFileAccess::Read, true},
  };
  for (const Case& c : cases) {
    // Lives until the end of this pass, so the next case finds the file released.
    TFileHandle held = TFileHandle::Open(path, c.held);
    if (c.opens) EXPECT_NO_THROW((void)TFileHandle::Open(path, c.wanted));
    else EXPECT_EQ(OpenError(path, c.wanted), TFileErrorKind::SharingViolation);
  }
  EXPECT_NO_THROW((void)TFileHandle::Open(path, TFileAccess::ReadWrite)) << "closing releases the file";
}

TEST(FileHandle, RefusedWritingIsAccessDeniedAndReadingStillWorks) {
  const auto path = MakeFile("unwritable.txt", "x");
  testsupport::TUnwritableFile unwritable(path);
  // Whether writing can be refused depends on the user and the file system, so the test is skipped
  // where it cannot.
  if (!unwritable.Usable()) GTEST_SKIP() << "this file system cannot refuse writing to this user";
  EXPECT_EQ(OpenError(path, TFileAccess::ReadWrite), TFileErrorKind::AccessDenied);
  EXPECT_NO_THROW((void)TFileHandle::Open(path, TFileAccess::Read));
  // The status looks at the mode bits only. A file can refuse writing, as above, and still not
  // count as read-only.
  EXPECT_FALSE(QueryFileStatus(path)->readOnly) << "a write bit is set";
}

TEST(FileHandle, MissingFilesAndFoldersAreNotOpened) {
  EXPECT_EQ(OpenError(testsupport::TempDir() / "absent.txt", TFileAccess::Read), TFileErrorKind::NotFound);
  EXPECT_EQ(OpenError(testsupport::TempDir(), TFileAccess::Read), TFileErrorKind::Other);
}

TEST(FileStatus, ReadOnlyMeansNoWriteBitAtAll) {
  const auto path = MakeFile("modes.txt", "x");
  // A write bit for the group alone is enough to make the file not read-only, even though its
  // owner has none.
  const std::pair<std::filesystem::perms, bool> cases[] = {
      {std::filesystem::perms::owner_read, true},
      {std::filesystem::perms::owner_read | std::filesystem::perms::others_read, true},
      {std::filesystem::perms::owner_read | std::filesystem::perms::group_write, false},
      {std::filesystem::perms::owner_all, false},
  };
  for (const auto& [perms, readOnly] : cases) {
    // Replaces the whole mode rather than adding to it, so the cases do not affect each other.
    std::filesystem::permissions(path, perms);
    EXPECT_EQ(QueryFileStatus(path)->readOnly, readOnly) << static_cast<int>(perms);
  }
}

TEST(PrivateFiles, CopiesIntoAPrivateFileThatStaysWritable) {
  const auto source = MakeFile("locked-source.txt", std::string(70000, 'q'));
  std::filesystem::permissions(source, std::filesystem::perms::owner_read);
  TFileHandle holder = TFileHandle::Open(source, TFileAccess::ReadWrite);  // another program's hold
  const auto copy = testsupport::TempDir() / "copy.tmp";
  // The target exists, still empty, before the copy fills it.
  ASSERT_TRUE(CreateExclusiveFile(copy));
  ASSERT_TRUE(CopyIntoPrivateFile(source, copy));
  EXPECT_EQ(std::filesystem::file_size(copy), 70000u);
  // The source has only the owner's read bit; the copy must not take over that mode.
  EXPECT_FALSE(QueryFileStatus(copy)->readOnly);

  const auto link = testsupport::TempDir() / "copy-link.tmp";
  std::filesystem::create_symlink(copy, link);
  // The link leads to the very file that was accepted as a target above, so only the link itself
  // can be the reason for the refusal.
  EXPECT_FALSE(CopyIntoPrivateFile(source, link)) << "never written through a link";
  EXPECT_FALSE(CopyIntoPrivateFile(testsupport::TempDir() / "absent", copy));
}
