/*
 * Checks a log of blocks, each a "*" line holding a time and then the paths logged under it. The
 * header encoding and the tidying are tested on plain values, then a write to a real file shows
 * both at work together.
 */
#include "setup/UpdateLog.h"

#include <gtest/gtest.h>

#include "tests/setup/SetupTestRoot.h"

using namespace setuptest;

TEST(UpdateLog, HeaderIsTheTimesBytesInMemoryOrder) {
  // 1.0 is 00 00 00 00 00 00 F0 3F in little-endian memory.
  EXPECT_EQ(UpdateLogHeader(1.0), "*000000000000F03F");
  EXPECT_EQ(InstallStampBytes(1.0), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

TEST(UpdateLog, TidyingMovesRelistedFilesAndKeepsTheEarlierTimeForNewerFiles) {
  struct TCase {
    const char* what;
    std::vector<std::string> old;
    std::vector<std::string> listed;
    std::vector<std::string> tidied;
  };
  // Matching ignores letter case and whatever follows a tab, so "/P/A\t!" takes out "/p/a".
  const TCase cases[] = {
      {"a file listed again leaves its old block", {"*1", "/p/a", "/p/b"}, {"/P/A\t!"}, {"*1", "/p/b"}},
      {"an emptied block's header goes, the later header stays",
       {"*1", "/p/a", "*2", "/p/b"}, {"/p/a"}, {"*2", "/p/b"}},
      {"a header left last goes", {"*1", "/p/a", "*2", "/p/b"}, {"/p/b"}, {"*1", "/p/a"}},
      {"empty lines go", {"*1", "", "/p/a", ""}, {}, {"*1", "/p/a"}},
      {"several emptied headers in a row", {"*1", "/p/a", "*2", "/p/b", "*3", "/p/c"}, {"/p/a", "/p/b"},
       {"*3", "/p/c"}},
  };
  for (const TCase& test : cases) EXPECT_EQ(TidyUpdateLog(test.old, test.listed), test.tidied) << test.what;
}

TEST_F(SetupRoot, WriteUpdateLogAppendsASortedBlockLast) {
  WriteText(root / "Update.log", "*1\r\n/p/x\r\n/p/c\r\n");
  // "/p/c" leaves the block of "*1" and returns in the new one with its tail. The order a, B, c
  // ignores case; byte order would put "/p/B" first.
  ASSERT_TRUE(WriteUpdateLog(root, 2.0, {"/p/c\t!", "/p/B", "/p/a"}));
  EXPECT_EQ(ReadText(root / "Update.log"),
            "*1\r\n/p/x\r\n" + UpdateLogHeader(2.0) + "\r\n/p/a\r\n/p/B\r\n/p/c\t!\r\n");
  ASSERT_TRUE(WriteUpdateLog(root / "none", 3.0, {}));
  EXPECT_FALSE(std::filesystem::exists(root / "none" / "Update.log"));
}
