/*
 * Takes the file classes through their lifetimes: output files that are dropped or committed,
 * files created below a folder that must not be left, input files read in pieces, and memory
 * mappings. An output file becomes visible under its name through Commit; going out of scope
 * without it discards what was written. The blocks inside the tests therefore matter, since their
 * closing brace is the step under test. Random bytes are checked at the end by comparing two
 * fills.
 */
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/FileIo.h"
#include "platform/MappedFile.h"
#include "platform/SecureRandom.h"
#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Gives just the address, so callers pass the length themselves, and the viewed text must outlive
// the use. The literals used here do.
const uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

TEST(FileStream, OutputFilesExistOnlyOnceCommitted) {
  const fs::path folder = testsupport::TempDir() / "out";
  fs::create_directories(folder);
  {
    TOutputFile file = TOutputFile::Create(folder / "dropped.txt");
    file.Write(Bytes("abc"), 3);
  }
  EXPECT_FALSE(fs::exists(folder / "dropped.txt"));
  {
    TOutputFile file = TOutputFile::Create(folder / "kept.txt");
    file.Write(Bytes("hello"), 5);
    // WriteAt patches bytes already written without moving the end: the position stays 5, and a
    // further Write would follow "Jello".
    file.WriteAt(0, Bytes("J"), 1);
    EXPECT_EQ(file.Position(), 5u);
    file.Commit();
  }
  EXPECT_EQ(ReadText(folder / "kept.txt"), "Jello");

  std::ofstream(folder / "target.txt") << "old";
  {
    TOutputFile file = TOutputFile::CreateReplacing(folder / "target.txt");
    file.Write(Bytes("new"), 3);
    EXPECT_EQ(ReadText(folder / "target.txt"), "old");
  }
  EXPECT_EQ(ReadText(folder / "target.txt"), "old");
  TOutputFile file = TOutputFile::CreateReplacing(folder / "target.txt");
  file.Write(Bytes("new"), 3);
  file.Commit();
  EXPECT_EQ(ReadText(folder / "target.txt"), "new");
  // kept.txt and target.txt remain; a third entry would be a leftover temporary file or
  // dropped.txt.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST(FileStream, FilesBelowAFolderStayInsideIt) {
  const fs::path folder = testsupport::TempDir() / "below";
  const fs::path outside = testsupport::TempDir() / "outside";
  fs::create_directories(folder);
  fs::create_directories(outside);
  {
    // The folders a and a/b do not exist yet; CreateBelow makes them.
    TOutputFile file = TOutputFile::CreateBelow(folder, "a/b/c.txt");
    file.Write(Bytes("deep"), 4);
    file.Commit();
  }
  EXPECT_EQ(ReadText(folder / "a" / "b" / "c.txt"), "deep");
  fs::create_directory_symlink(outside, folder / "link");
  fs::create_symlink(outside / "target.txt", folder / "file-link.txt");
  // In turn: a folder link leading out, a link as the last part, climbing at the start, climbing
  // from inside, an absolute path, a "." part and no name at all.
  for (const char* relative : {"link/x.txt", "file-link.txt", "../x.txt", "a/../../x.txt", "/etc/x.txt", "./x.txt", ""})
    EXPECT_THROW((void)TOutputFile::CreateBelow(folder, relative), EFileError) << relative;
  // An exception alone would not show that nothing was created through a link before it was
  // thrown.
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST(FileStream, InputFilesReadInChunksAndKnowTheirDosStamp) {
  const fs::path path = testsupport::TempDir() / "in.txt";
  std::ofstream(path) << "0123456789";
  struct tm moment {};
  // tm_mon counts from 0, so 2 is March. The -1 in tm_isdst lets mktime find out whether daylight
  // saving time applies.
  moment.tm_year = 2024 - 1900, moment.tm_mon = 2, moment.tm_mday = 15;
  moment.tm_hour = 13, moment.tm_min = 45, moment.tm_sec = 31, moment.tm_isdst = -1;
  const time_t when = mktime(&moment);
  fs::last_write_time(path, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when)));
  fs::permissions(path, fs::perms::owner_read);

  TInputFile file = TInputFile::Open(path, TFileShare::DenyWrite);
  EXPECT_EQ(file.Size(), 10u);
  uint8_t buffer[4];
  EXPECT_EQ(file.Read(buffer, 4), 4u);
  // Two of the ten bytes lie at or after offset 8, so the read comes back short instead of
  // failing.
  EXPECT_EQ(file.ReadAt(8, buffer, 4), 2u);
  EXPECT_EQ(std::string(buffer, buffer + 2), "89");
  const TDosFileStamp stamp = file.DosStamp();
  // The year counts from 1980: 2024 - 1980 = 44.
  EXPECT_EQ(stamp.date, (44 << 9) | (3 << 5) | 15);
  // DOS keeps seconds in steps of two, so 31 is stored as 15.
  EXPECT_EQ(stamp.time, (13 << 11) | (45 << 5) | 15);
  EXPECT_EQ(stamp.attributes, 0x21u);  // archive, read-only
  // DOS dates begin on 1 January 1980, and an earlier time is raised to that day: year 0, month 1,
  // day 1.
  EXPECT_EQ(DosStampOfTime(0).date, (1 << 5) | 1);  // before 1980
  EXPECT_THROW((void)TInputFile::Open(testsupport::TempDir(), TFileShare::ReadWrite), EFileError);
}

TEST(FileStream, MappedFilesAndRandomBytes) {
  const fs::path path = testsupport::TempDir() / "mapped.bin";
  std::ofstream(path) << "mapped bytes";
  TMappedFile mapped;
  ASSERT_TRUE(mapped.Map(path));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.Data()), mapped.Size()), "mapped bytes");
  std::ofstream(testsupport::TempDir() / "empty.bin");
  // An empty file cannot be mapped and gives false, the same answer as for a missing one.
  EXPECT_FALSE(mapped.Map(testsupport::TempDir() / "empty.bin"));
  EXPECT_FALSE(mapped.Map(testsupport::TempDir() / "absent.bin"));

  uint8_t a[32] = {};
  uint8_t b[32] = {};
  FillSecureRandom(a, sizeof a);
  FillSecureRandom(b, sizeof b);
  // Two fills of 256 random bits practically never agree, while buffers left untouched would both
  // still be zero.
  EXPECT_NE(std::string(a, a + 32), std::string(b, b + 32));
  EXPECT_NE(std::string(a, a + 32), std::string(32, '\0'));
}
