// The copy of public files after an update, on temporary folders: blocks older than the user's
// stamp, files the user keeps, the stamp itself, and listed paths that would leave the public
// folder or pass through links.

#include "shell/PostUpdateCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Copies the double's memory unchanged, so a stamp written through WriteTextFile can be compared
// for exact equality with what ReadInstallStamp returns.
std::string StampBytes(double time) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &time, 8);  // the test machine is little-endian, as the format
  return bytes;
}

// A block's header line for the log: "*" and the stamp's eight bytes in memory order, two
// upper-case hex digits each, high half first. 45000.0 is 0x40E5F90000000000, so its header is
// "*0000000000F9E540".
std::string Header(double time) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string header = "*";
  for (char byte : StampBytes(time)) {
    // Where char is signed, a byte such as 0xF9 is negative and would index before the digits; the
    // cast keeps it at 249, giving 15 and 9, "F9".
    header += kDigits[static_cast<uint8_t>(byte) >> 4];
    header += kDigits[static_cast<uint8_t>(byte) & 15];
  }
  return header;
}

class PostUpdateCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder for each test name. Nothing is removed after a test, so what an earlier run left
    // must go first.
    m_base = testsupport::TempDir() / "post-update" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(m_base);
    // The members are filled by position, so this order has to follow the declaration of
    // TUpdateCopyFolders.
    folders = {m_base / "Common", m_base / "Common" / "Hidden", m_base / "Common" / "Public", m_base / "UserData",
               m_base / "User"};
    for (const fs::path& folder : {folders.hidden, folders.publicRoot, folders.userData, folders.user})
      fs::create_directories(folder);
    // The installed stamp is later than the user's, so each test starts with an update waiting to
    // be copied.
    testsupport::WriteTextFile(folders.hidden / "install_stamp", StampBytes(kInstalled));
    testsupport::WriteTextFile(folders.userData / "install_stamp", StampBytes(kUsersCopy));
  }

  // Returns the full path, since the log lists files by their full paths.
  fs::path Public(const fs::path& relative, const std::string& text) {
    testsupport::WriteTextFile(folders.publicRoot / relative, text);
    return folders.publicRoot / relative;
  }
  // Replaces the whole log; a second call doesn't append. WriteTextFile opens in binary, so the
  // CRLF line ends reach the file as written.
  void Log(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    testsupport::WriteTextFile(folders.commonData / "Update.log", text);
  }
  // A missing file reads as an empty string, so comparing with some text also proves that the file
  // was copied.
  std::string User(const fs::path& relative) const { return testsupport::ReadTextFile(folders.user / relative); }

  // The tests need kOlder < kUsersCopy < kInstalled. The fractions .5 and .25 are exact in binary.
  static constexpr double kOlder = 45000.0;
  static constexpr double kUsersCopy = 45100.5;
  static constexpr double kInstalled = 45200.25;
  fs::path m_base;
  TUpdateCopyFolders folders;
};

TEST_F(PostUpdateCopyTest, StampsDecideWhetherAnUpdateWasInstalled) {
  EXPECT_EQ(ReadInstallStamp(folders.hidden), kInstalled);
  EXPECT_TRUE(UpdateInstalledSinceLastCopy(folders));
  // Five bytes instead of eight: a stamp of the wrong length reads as 0.0, the same as a missing
  // one.
  testsupport::WriteTextFile(folders.userData / "install_stamp", "short");
  EXPECT_EQ(ReadInstallStamp(folders.userData), 0.0);
  fs::remove(folders.userData / "install_stamp");
  EXPECT_EQ(ReadInstallStamp(folders.userData), 0.0);
  // Equal stamps mean that nothing is waiting; only a difference makes the copy due.
  testsupport::WriteTextFile(folders.userData / "install_stamp", StampBytes(kInstalled));
  EXPECT_FALSE(UpdateInstalledSinceLastCopy(folders));
}

TEST_F(PostUpdateCopyTest, OnlyNewerBlocksCopyAndMarkedFilesKeepTheUsers) {
  const fs::path old = Public("Templates/Old.rtf", "old block");
  const fs::path normal = Public("Templates/Normal.rtf", "new normal");
  const fs::path memo = Public("Templates/Memo.rtf", "new memo");
  const fs::path regards = Public("Vavi Dodezoz/Closings/Regards.txt", "regards");
  testsupport::WriteTextFile(folders.user / "Templates" / "Normal.rtf", "user's normal");
  testsupport::WriteTextFile(folders.user / "Templates" / "Memo.rtf", "user's memo");
  // The first block's 45000 lies before the user's 45100.5, so Old.rtf is passed over; the second
  // block's 45200.25 lies after it. A tab and "!" after a path mark a file whose existing user
  // version stays.
  Log({Header(kOlder), old.string(), "", Header(kInstalled), normal.string() + "\t!", memo.string(),
       regards.string() + "\t!", "*broken", memo.string()});
  CopyUpdatedFiles(folders, 40400000);
  EXPECT_FALSE(fs::exists(folders.user / "Templates" / "Old.rtf")) << "a block older than the user's stamp";
  EXPECT_EQ(User("Templates/Normal.rtf"), "user's normal");
  EXPECT_EQ(User("Templates/Memo.rtf"), "new memo");
  // Marked like Normal.rtf, but the user has no such file yet, so it is copied, along with the
  // folders it needs.
  EXPECT_EQ(User("Vavi Dodezoz/Closings/Regards.txt"), "regards");
  EXPECT_EQ(ReadInstallStamp(folders.userData), kInstalled) << "the stamp is copied";
  EXPECT_FALSE(UpdateInstalledSinceLastCopy(folders));
}

// SetUp writes no log. The stamp must still move on, or UpdateInstalledSinceLastCopy would stay
// true at the next check.
TEST_F(PostUpdateCopyTest, AMissingLogStillCopiesTheStamp) {
  CopyUpdatedFiles(folders, 40400000);
  EXPECT_EQ(ReadInstallStamp(folders.userData), kInstalled);
}

TEST_F(PostUpdateCopyTest, PathsLeavingThePublicFolderOrPassingLinksAreNotCopied) {
  testsupport::WriteTextFile(m_base / "Secret" / "keys.txt", "secret");
  fs::create_directory_symlink(m_base / "Secret", folders.publicRoot / "Linked");
  fs::create_symlink(m_base / "Secret" / "keys.txt", folders.publicRoot / "keys link.txt");
  // A folder with a document's name: only regular files may be copied.
  fs::create_directories(folders.publicRoot / "Folder.rtf");
  const fs::path good = Public("Templates/Good.rtf", "good");
  // A link in the user folder is not written through.
  testsupport::WriteTextFile(m_base / "Elsewhere" / "Target.rtf", "untouched");
  fs::create_directories(folders.user / "Templates");
  fs::create_symlink(m_base / "Elsewhere" / "Target.rtf", folders.user / "Templates" / "Linked.rtf");
  Public("Templates/Linked.rtf", "through the link");
  // The good file comes last, so its copy also shows that refused entries don't end the run.
  Log({Header(kInstalled), (folders.publicRoot / ".." / "Secret" / "keys.txt").string(),
       (folders.publicRoot / "Linked" / "keys.txt").string(), (folders.publicRoot / "keys link.txt").string(),
       (folders.publicRoot / "Folder.rtf").string(), folders.publicRoot.string(), (m_base / "Secret" / "keys.txt").string(),
       (folders.publicRoot / "Templates" / "Linked.rtf").string(), good.string()});
  CopyUpdatedFiles(folders, 40400000);
  EXPECT_EQ(User("Templates/Good.rtf"), "good");
  // symlink_status looks at the link itself, so a link copied as a link would count as present
  // even if its target were missing.
  for (const char* name : {"Secret/keys.txt", "keys.txt", "Linked/keys.txt", "keys link.txt", "Folder.rtf"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(folders.user / name))) << name;
  EXPECT_EQ(testsupport::ReadTextFile(m_base / "Elsewhere" / "Target.rtf"), "untouched");
}

}  // namespace
