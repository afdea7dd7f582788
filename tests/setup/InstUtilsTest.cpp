/*
 * Checks the small helpers the setup is built on: size texts, cluster rounding, paths, dates, the
 * log, folders, temporary files, text lines and the command line. The pure functions are tried
 * with tables of values. Those that work on the disk run in the SetupRoot fixture, below a folder
 * of their own. The log is shared by several helpers, so its rule of one line per text and the
 * suppression of lines are covered as well.
 */
#include "setup/InstUtils.h"

#include <gtest/gtest.h>

#include "setup/SetupLog.h"
#include "setup/SetupProgram.h"
#include "tests/setup/SetupTestRoot.h"

namespace fs = std::filesystem;
using setuptest::SetupRoot;

TEST(InstUtils, SizeTextRoundsMegabytesAndKilobytes) {
  // Below 16777215 bytes, MB appears for a whole number of megabytes and KB otherwise, with the
  // fraction dropped: 1500000 / 1024 = 1464.8 gives "1 464 KB". From 16777215 on, megabytes are
  // rounded to the nearest: 20000000 / 1048576 = 19.07 gives "19 MB". Zero stays in KB, and a
  // space separates the thousands.
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0 KB"},          {1048576, "1 MB"},          {1500000, "1 464 KB"},
      {20000000, "19 MB"},  {16777214, "16 383 KB"},    {16777215, "16 MB"},
      {3 * 1048576 + 1, "3 072 KB"},
      {17 * 1048576 + 524288, "18 MB"},  // an exact half goes to the even number
      {18 * 1048576 + 524288, "18 MB"},
      {uint64_t{1234567} * 1048576, "1 234 567 MB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes), text) << bytes;
}

TEST(InstUtils, RoundToClustersRoundsUpAndTreatsUnknownClusterAs4096) {
  EXPECT_EQ(RoundToClusters(4096, 0), 0u);
  EXPECT_EQ(RoundToClusters(4096, 1), 4096u);
  EXPECT_EQ(RoundToClusters(4096, 8192), 8192u);
  // One byte over a cluster costs a whole further one: 513 bytes take 2 x 512.
  EXPECT_EQ(RoundToClusters(512, 513), 1024u);
  EXPECT_EQ(RoundToClusters(0, 5000), 8192u);
}

TEST(InstUtils, PathsAndCaseInsensitiveTexts) {
  EXPECT_EQ(AddBackslash(""), "");
  EXPECT_EQ(AddBackslash("/a/b"), "/a/b/");
  EXPECT_EQ(AddBackslash("/a/b/"), "/a/b/");
  // A closing backslash is replaced by the slash, not followed by one.
  EXPECT_EQ(AddBackslash("/a/b\\"), "/a/b/");
  EXPECT_EQ(JoinPath("/a", "qel"), "/a/qel");
  // Case is ignored beyond ASCII as well, so the umlauts have to match.
  EXPECT_TRUE(TextEquals("Templates\\Ä", "TEMPLATES\\ä"));
  EXPECT_TRUE(PathBegins("templates\\letters\\x.rtf", "Templates\\"));
  // The text is shorter than the prefix, which has to give false and not a match on the common
  // part.
  EXPECT_FALSE(PathBegins("Temp", "Templates\\"));
}

TEST(InstUtils, DatesKeepTwoSecondPrecision) {
  const double time = setuptest::EntryTime();
  const int64_t unix = UnixTimeOfDateTime(time);
  EXPECT_DOUBLE_EQ(DateTimeOfUnixTime(unix), time);
  // The odd second is rounded down, never up.
  EXPECT_EQ(DosPrecision(unix + 1), unix);  // 10:20:31 is written as 10:20:30
  EXPECT_EQ(DosPrecision(unix), unix);
  // The whole part counts days and the fraction is the time of day, so .5 means noon.
  EXPECT_DOUBLE_EQ(DateTimeOfUnixTime(UnixTimeOfDateTime(25569.5)), 25569.5);  // 1970-01-01 12:00 local
}

TEST(SetupLogTest, AddLogLineKeepsOneLinePerCaseInsensitiveTextAndHonoursSuppression) {
  TSetupLog log;
  log.AddLogLine("File Copy: /opt/corvanta/qel");
  log.AddLogLine("FILE COPY: /OPT/CORVANTA/QEL");
  {
    // Suppression lasts as long as this object lives. The inner block ends it, so the folder line
    // after it is logged again.
    TLogSuppression suppressed(log);
    log.AddLogLine("File Copy: /opt/corvanta/english.zlx");
  }
  log.AddLogLine("Made Dir: /opt/corvanta/");
  // Of two texts that differ in case alone, the first spelling is the one that stays.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"File Copy: /opt/corvanta/qel", "Made Dir: /opt/corvanta/"}));
}

TEST_F(SetupRoot, ForceFolderLogsEachCreatedFolderOutermostFirst) {
  fs::create_directories(root / "A");
  TSetupLog log;
  // The empty last part gives the path a closing slash, which must not lead to an extra log line.
  // "A" already exists and is therefore not logged either.
  ForceFolder(root / "A" / "B" / "C" / "", log);
  EXPECT_TRUE(fs::is_directory(root / "A" / "B" / "C"));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Made Dir: " + (root / "A" / "B").string() + "/",
                                                   "Made Dir: " + (root / "A" / "B" / "C").string() + "/"}));
  ForceFolder(root / "A" / "B" / "C", log);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SetupRoot, SetupTempFilesSkipExistingNamesAndAreDeletedTogether) {
  EXPECT_EQ(SetupTempPrefix(), "~CorvantaWordZozavadizSetup");
  EXPECT_EQ(SetupTempFileName(), root / "tmp" / "~CorvantaWordZozavadizSetup0.tmp");
  // With number 0 taken, the next call has to move on to 1.
  setuptest::WriteText(root / "tmp" / "~CorvantaWordZozavadizSetup0.tmp", "left over");
  EXPECT_EQ(SetupTempFileName(), root / "tmp" / "~CorvantaWordZozavadizSetup1.tmp");
  // Deleting goes by the prefix and includes folders with their contents; keep.tmp lacks the
  // prefix and has to survive.
  fs::create_directories(root / "tmp" / "~CorvantaWordZozavadizSetupDir" / "x");
  setuptest::WriteText(root / "tmp" / "keep.tmp", "");
  DeleteSetupTempFiles();
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "tmp"), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists(root / "tmp" / "keep.tmp"));
}

TEST_F(SetupRoot, TextLinesAreWrittenWithCrLfAndReadEitherWay) {
  ASSERT_TRUE(WriteTextLines(root / "log.txt", {"one", "two"}));
  EXPECT_EQ(setuptest::ReadText(root / "log.txt"), "one\r\ntwo\r\n");
  // Both kinds of line end are mixed here. The empty line is kept, and the last line counts
  // although nothing ends it.
  setuptest::WriteText(root / "lf.txt", "a\nb\r\n\nc");
  EXPECT_EQ(ReadTextLines(root / "lf.txt"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_TRUE(ReadTextLines(root / "missing.txt").empty());
}

TEST(SetupCommandLine, SilentAndTargetSwitches) {
  struct TCase {
    std::vector<std::string> arguments;
    bool silent;
    std::optional<std::string> target;
  };
  // The silent switch has to match exactly apart from case, so "-S1" and "-S " do not count. The
  // target is whatever follows the D, spaces included, and the first one given wins. A bare "-D"
  // yields an empty target, which is not the same as none.
  const TCase cases[] = {
      {{"-S"}, true, std::nullopt},
      {{"/s"}, true, std::nullopt},
      {{"-S1"}, false, std::nullopt},
      {{"-S "}, false, std::nullopt},
      {{"S"}, false, std::nullopt},
      {{"-Da", "-Db"}, false, "a"},
      {{"/d/opt/x y", "-S"}, true, "/opt/x y"},
      {{"-D"}, false, ""},
      {{"other", "-x"}, false, std::nullopt},
  };
  for (const TCase& test : cases) {
    const TSetupCommandLine commandLine = ParseSetupCommandLine(test.arguments);
    // The first argument labels a failing row, so each row needs at least one.
    EXPECT_EQ(commandLine.silent, test.silent) << test.arguments[0];
    EXPECT_EQ(commandLine.target, test.target) << test.arguments[0];
  }
}
