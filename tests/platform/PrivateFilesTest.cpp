/*
 * Checks on the real file system that private folders and files get modes for their owner alone,
 * that symbolic links are refused or left unfollowed, and that trashing a file keeps a record of
 * its origin. ModeOf and EntryExists look at an entry itself, so a link is not mistaken for its
 * target.
 */
#include "platform/PrivateFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/KnownFolders.h"
#include "platform/Trash.h"
#include "tests/support/TestSupport.h"

using namespace platform;

namespace {

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  // If lstat fails, st keeps its zeros and the mode reads as 0, which matches neither 0700 nor
  // 0600.
  lstat(path.c_str(), &st);
  return st.st_mode & 0777;
}

}  // namespace

TEST(PrivateFiles, FoldersAndFilesAreTheUsersAlone) {
  const auto folder = testsupport::TempDir() / "private" / "a";
  ASSERT_TRUE(EnsurePrivateFolder(folder));
  EXPECT_EQ(ModeOf(folder), 0700u);
  chmod(folder.c_str(), 0755);
  ASSERT_TRUE(EnsurePrivateFolder(folder));  // an existing one is tightened
  EXPECT_EQ(ModeOf(folder), 0700u);

  const auto file = folder / "f";
  ASSERT_TRUE(CreateExclusiveFile(file));
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_FALSE(CreateExclusiveFile(file));

  // A symbolic link in place of the folder or the file is refused.
  const auto link = testsupport::TempDir() / "private" / "link";
  std::filesystem::create_directory_symlink(folder, link);
  EXPECT_FALSE(EnsurePrivateFolder(link));
  // The target does not exist. An ordinary creating open would follow the link and make it, which
  // the last of these checks looks for.
  std::filesystem::create_symlink(testsupport::TempDir() / "private" / "target", folder / "dangling");
  EXPECT_FALSE(CreateExclusiveFile(folder / "dangling"));
  EXPECT_TRUE(EntryExists(folder / "dangling"));
  EXPECT_FALSE(std::filesystem::exists(testsupport::TempDir() / "private" / "target"));

  const auto temp = PrivateTempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(ModeOf(temp), 0700u);
}

TEST(PrivateFiles, TreesAreDeletedWithoutFollowingLinks) {
  const auto outside = testsupport::TempDir() / "kept-outside-tree";
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "keep.txt") << "keep";
  const auto tree = testsupport::TempDir() / "tree";
  std::filesystem::create_directories(tree / "sub");
  std::ofstream(tree / "sub" / "x.txt") << "x";
  // A delete that went through this link would reach keep.txt outside the tree.
  std::filesystem::create_directory_symlink(outside, tree / "sub" / "link");
  RemoveTreeNoFollow(tree);
  EXPECT_FALSE(EntryExists(tree));
  EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));
}

TEST(PrivateFiles, TrashKeepsTheFileAndWhereItCameFrom) {
  SetKnownFolderPath(TKnownFolder::UserAppData, testsupport::TempDir() / "data");
  const auto file = testsupport::TempDir() / "doc one.rtf";
  // The same name is trashed twice, so the second copy has to take the suffix .2 instead of
  // replacing the first.
  for (int i = 0; i < 2; ++i) {
    std::ofstream(file) << "text" << i;
    ASSERT_TRUE(MoveToTrash(file));
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  const auto trash = testsupport::TempDir() / "data" / "Trash";
  EXPECT_TRUE(std::filesystem::exists(trash / "files" / "doc one.rtf"));
  EXPECT_TRUE(std::filesystem::exists(trash / "files" / "doc one.rtf.2"));
  std::ifstream info(trash / "info" / "doc one.rtf.trashinfo");
  std::string all((std::istreambuf_iterator<char>(info)), {});
  EXPECT_NE(all.find("[Trash Info]\nPath=/"), std::string::npos);
  // The path is percent-encoded, a space becoming %20, and DeletionDate follows on the next line.
  EXPECT_NE(all.find("doc%20one.rtf\nDeletionDate="), std::string::npos);
  EXPECT_FALSE(MoveToTrash(testsupport::TempDir() / "absent"));
  SetKnownFolderPath(TKnownFolder::UserAppData, {});
}
