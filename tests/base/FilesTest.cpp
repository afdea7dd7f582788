/*
 * Checks the small file services (sizes, times, names, shortened paths) and the program's
 * temporary files. The file tests work in a test folder of their own, while the TempFiles tests
 * share the program's real temporary folder and its running number. They therefore compare numbers
 * relative to a name made just before and expect no particular start value. Cleaning up and the
 * membership test are tried with links and stray files, because both must keep to what belongs to
 * the program.
 */
#include "base/Files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <cctype>
#include <sys/stat.h>

#include "base/Folders.h"
#include "base/TempFiles.h"
#include "tests/support/TestSupport.h"

namespace {

// Takes the first run of digits in the file name: "~Cor12.tmp" gives 12, because stoi stops at the
// dot. A name without digits gives -1.
int NumberIn(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const size_t first = name.find_first_of("0123456789");
  return first == std::string::npos ? -1 : std::stoi(name.substr(first));
}

}  // namespace

TEST(Files, FileSizesReadAsPeopleWriteThem) {
  // The limits matter here: 65534 still prints as bytes, while 65535 already rounds to 64 KB.
  // 1536000 is 1500 x 1024, a whole number of KB but not of MB, so it stays in KB. The sizes from
  // 16777215 up print as MB with two decimals: 1234567890 / 1048576 = 1177.376, shown as 1 177.38.
  const struct {
    uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},          {65534, "65 534 bytes"},     {65535, "64 KB"},
      {1048576, "1 MB"},       {1536000, "1 500 KB"},       {3145728, "3 MB"},
      {16777215, "16.00 MB"},  {16777216, "16.00 MB"},      {1234567890, "1 177.38 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.bytes), c.text) << c.bytes;
}

TEST(Files, MissingFilesAreNotFound) {
  const auto absent = testsupport::TempDir() / "absent.rtf";
  EXPECT_FALSE(GetFileSizeByName(absent));
  EXPECT_FALSE(GetFileModifiedTime(absent));
  EXPECT_FALSE(GetFileCreationTime(absent));
  // An absent file gives an empty text, which differs from the "0 bytes" of an empty file.
  EXPECT_EQ(FormatFileSizeOfFile(absent), "");

  const auto present = testsupport::TempDir() / "present.txt";
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // size below is final: 3 bytes of mark and 5 letters make 8.
  std::ofstream(present) << "\xEF\xBB\xBFhello";
  EXPECT_EQ(GetFileSizeByName(present), 8u);
  const auto modified = GetFileModifiedTime(present);
  ASSERT_TRUE(modified);
  // Times count in days, so 3.0 / 86400 is three seconds. The margin has to cover the two-second
  // steps that the next check expects.
  EXPECT_NEAR(*modified, Now(), 3.0 / 86400);
  EXPECT_EQ(DecodeDateTime(*modified).second % 2, 0);
  EXPECT_TRUE(HasUtf8Bom(present));
  EXPECT_FALSE(HasUtf8Bom(absent));

  const auto copy = testsupport::TempDir() / "copy.txt";
  std::filesystem::copy_file(present, copy);
  EXPECT_TRUE(SameFiles(present, copy));
  // The copy now has 9 bytes against 8. The eight bytes of the first file still match, so only the
  // comparison that looks at the whole files notices.
  std::ofstream(copy, std::ios::app) << "!";
  EXPECT_FALSE(SameFiles(present, copy));
  EXPECT_TRUE(FilesHaveSameBytes(present, copy));  // as many bytes as the first has
}

TEST(Files, SmallServices) {
  EXPECT_EQ(RemoveInvalidFileNameChars(u"a\"b*c/d:e<f>g?h\\i|j"), u"abcdefghij");
  // 1 January 1900 is day 2 in this count, so the result is 2 x 86400 + 30 = 172830; the 500
  // milliseconds are dropped.
  EXPECT_EQ(DateTimeToSeconds(EncodeDateTime({1900, 1, 1, 0, 0, 30, 500})), 2 * 86400 + 30);
  const std::string guid = NewGuidText();
  ASSERT_EQ(guid.size(), 36u);
  for (size_t i = 0; i < guid.size(); ++i) {
    // Dashes at these four places divide the 36 characters into groups of 8, 4, 4, 4 and 12.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    EXPECT_TRUE(dash ? guid[i] == '-' : std::isxdigit(static_cast<unsigned char>(guid[i])) != 0) << guid;
  }
  // Position 14 opens the third group and holds the version digit; 4 marks a randomly generated
  // GUID.
  EXPECT_EQ(guid[14], '4');
  EXPECT_NE(NewGuidText(), guid);
  EXPECT_FALSE(GetUserName().empty());

  const auto start = GetCurrentFolder();
  // The current folder belongs to the whole process, so it has to be back in place before later
  // tests use relative paths.
  PushCurrentFolder();
  std::filesystem::current_path(testsupport::TempDir());
  PopCurrentFolder();
  EXPECT_EQ(GetCurrentFolder(), start);
  PopCurrentFolder();  // nothing kept: nothing happens
  EXPECT_EQ(GetCurrentFolder(), start);

  const auto file = testsupport::TempDir() / "saved.txt";
  ASSERT_TRUE(SaveStringToFile(file, "abc"));
  EXPECT_EQ(GetFileSizeByName(file), 3u);
  // Missing parent folders aren't created; the save reports failure instead.
  EXPECT_FALSE(SaveStringToFile(testsupport::TempDir() / "no" / "such" / "x.txt", "abc"));
}

TEST(Files, FitPathToWidthKeepsTheRootAndTheName) {
  // One pixel per character.
  const TTextWidth width = [](std::u16string_view text) { return static_cast<int>(text.size()); };
  // The path has 56 characters: 34 for the folders and 22 for the name.
  const std::u16string path = u"/home/user/Documents/Letters/2024/letter-to-the-bank.rtf";
  EXPECT_EQ(FitPathToWidth(path, width, 200, TPathDisplay::NameOnly), u"letter-to-the-bank.rtf");
  EXPECT_EQ(FitPathToWidth(path, width, 200, TPathDisplay::Full), path);
  // Folders are given up from the middle, and those nearest the name stay longest. This result has
  // 6 + 4 + 5 + 22 = 37 characters; keeping "Letters/" as well would make 45, over the limit of
  // 40.
  EXPECT_EQ(FitPathToWidth(path, width, 40, TPathDisplay::Full), u"/home/.../2024/letter-to-the-bank.rtf");
  // The result is exactly 32 characters long, so a text as wide as the limit still fits.
  EXPECT_EQ(FitPathToWidth(path, width, 32, TPathDisplay::Full), u"/home/.../letter-to-the-bank.rtf");
  // Even the shortest form above needs 32, so at 16 the name itself is cut. The root, the dots and
  // the extension must survive.
  const std::u16string shortened = FitPathToWidth(path, width, 16, TPathDisplay::Full);
  EXPECT_EQ(shortened.substr(0, 1), u"/");
  EXPECT_NE(shortened.find(u"..."), std::u16string::npos);
  EXPECT_EQ(shortened.substr(shortened.size() - 4), u".rtf");
}

TEST(TempFiles, NamesCountUpAcrossKindsAndSkipExistingFiles) {
  const auto folder = GetTempFolder();
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  // The mask removes the file type bits. What is left lets only the owner list or enter the
  // folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(folder.parent_path().filename().string().rfind("corvanta-", 0), 0u);

  const auto first = MakeTempFileOfKind(TTempKind::SafeCopy);
  const auto second = MakeTempFileOfKind(TTempKind::Rtf);
  EXPECT_EQ(first.extension(), ".cvd");
  EXPECT_EQ(second.extension(), ".rtf");
  EXPECT_EQ(first.filename().string().substr(0, 4), "~Cor");
  // Different kinds share one counter, so the number goes up by one although the extension
  // changes.
  EXPECT_EQ(NumberIn(second), NumberIn(first) + 1);
  // The file exists as soon as its name is handed out, and only its owner can read or write it.
  ASSERT_EQ(stat(second.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A file in the way of the next number is skipped.
  std::ofstream(folder / ("~Cor" + std::to_string(NumberIn(second) + 1) + ".tmp")) << "x";
  const auto third = MakeTempFileName(".tmp");
  // The stray file occupies the next number, so the counter moves past it and lands two further
  // on.
  EXPECT_EQ(NumberIn(third), NumberIn(second) + 2);
  EXPECT_EQ(MakeTempNameNoTilde(".bmp").filename().string().substr(0, 3), "Cor");

  const auto sub = CreateTempSubfolder();
  EXPECT_TRUE(std::filesystem::is_directory(sub));
  EXPECT_TRUE(CanCreateTempFile("probe.txt"));
  // The probe must not leave its file behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "probe.txt"));
}

TEST(TempFiles, CleanUpRemovesOnlyTheProgramsEntries) {
  const auto folder = GetTempFolder();
  const auto mine = MakeTempFileName(".tmp");
  const auto sub = CreateTempSubfolder();
  const auto outside = testsupport::TempDir() / "outside-temp";
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "keep") << "keep";
  // The link sits in a folder that will be deleted with its contents. Deletion has to remove the
  // link itself and not follow it, or the file outside would be lost.
  std::filesystem::create_directory_symlink(outside, sub / "link");
  // This name lacks the program's prefix, so the file must stay although it lies in the same
  // folder.
  std::ofstream(folder / "other.txt") << "not ours";

  DeleteTemporaryFiles();
  EXPECT_FALSE(std::filesystem::exists(mine));
  EXPECT_FALSE(std::filesystem::exists(sub));
  EXPECT_TRUE(std::filesystem::exists(folder / "other.txt"));
  EXPECT_TRUE(std::filesystem::exists(outside / "keep"));
}

TEST(TempFiles, OnlyEntriesInsideTheTemporaryFolderCountAsTheProgramsOwn) {
  const auto folder = GetTempFolder();
  const auto made = MakeTempFileName(".tmp");
  const auto sub = CreateTempSubfolder();
  std::ofstream(sub / "image1.png") << "x";
  const auto outside = testsupport::TempDir() / "mine.png";
  std::ofstream(outside) << "users";
  // The link has the program's prefix and lies directly in the folder, so neither its name nor its
  // location gives it away; only resolving it does.
  std::filesystem::create_symlink(outside, folder / "~Corlink.png");
  // The ".." row begins with the folder's own path yet leads out of it, so comparing the beginning
  // of the text isn't enough. The folder itself and an empty path don't count as inside either.
  const struct {
    std::filesystem::path path;
    bool inside;
  } cases[] = {
      {made, true},
      {sub / "image1.png", true},
      {outside, false},
      {folder / ".." / "mine.png", false},
      {folder / "~Corlink.png", false},  // a link that leads out
      {folder, false},
      {{}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsInTempFolder(c.path), c.inside) << c.path;
}
