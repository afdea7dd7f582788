/*
 * Checks the compressed payload that the setup carries: splitting it into entries, refusing
 * damaged data and unsuitable names, adding up component sizes, queuing files and writing them to
 * disk. Payloads are built in memory, either whole by BuildPayload or as a single hand-made entry
 * by RawEntry that Deflate then compresses. Several tests pick entries by position, so they rely
 * on the order of FullPayloadEntries. Tests that touch the disk use the SetupRoot fixture and stay
 * below its root folder.
 */
#include "setup/AttachedFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/UserPrompt.h"
#include "setup/SetupLog.h"
#include "tests/setup/SetupTestRoot.h"

namespace fs = std::filesystem;
using namespace setuptest;

namespace {

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
  // compressBound gives the largest size the result can take. compress then stores the real length
  // in size, and the resize drops the unused tail.
  uLongf size = compressBound(raw.size());
  std::vector<uint8_t> out(size);
  compress(out.data(), &size, raw.data(), raw.size());
  out.resize(size);
  return out;
}

// One raw entry, with a size field that may lie about the data that follows.
std::vector<uint8_t> RawEntry(std::string_view name, uint32_t size, std::string_view data) {
  // The layout is one byte for the length of the name, the name, eight zero bytes, four bytes of
  // size and then the data. A name must therefore stay within 255 bytes.
  std::vector<uint8_t> raw = {static_cast<uint8_t>(name.size())};
  raw.insert(raw.end(), name.begin(), name.end());
  raw.insert(raw.end(), 8, 0);
  // The size goes in with its lowest byte first: 100 becomes 100, 0, 0, 0.
  for (int i = 0; i < 4; ++i) raw.push_back(static_cast<uint8_t>(size >> (8 * i)));
  raw.insert(raw.end(), data.begin(), data.end());
  return raw;
}

}  // namespace

TEST(AttachedFiles, SplitsEntriesInPayloadOrder) {
  const TAttachedFiles payload(BuildPayload(FullPayloadEntries()));
  ASSERT_EQ(payload.Entries().size(), FullPayloadEntries().size());
  const TAttachedFile& memo = payload.Entries()[12];
  EXPECT_EQ(memo.name, "Templates\\Memo.rtf");
  // The name keeps the backslash of the payload, while relativePath is split into real folders, so
  // the file lands in a subfolder on systems where a backslash is an ordinary character.
  EXPECT_EQ(memo.relativePath, fs::path("Templates") / "Memo.rtf");
  EXPECT_DOUBLE_EQ(memo.time, EntryTime());
  const auto data = payload.Data(memo);
  EXPECT_EQ(std::string(data.begin(), data.end()), "content of Templates\\Memo.rtf");
  // The lookup ignores case and returns a pointer to the payload's own entry, not to a copy.
  EXPECT_EQ(payload.FindEntry("LICENSE.TXT"), &payload.Entries()[1]);
  EXPECT_EQ(payload.FindEntry("missing"), nullptr);
}

TEST(AttachedFiles, DamagedPayloadsAndNamesLeavingTheTargetAreRefused) {
  // These rows are compressed properly, so unpacking succeeds and the refusal has to come from
  // reading the entries. The names cover climbing out with "..", absolute paths, a drive letter,
  // an empty part and a "." part, with backslashes as well as forward slashes.
  const std::vector<std::vector<uint8_t>> damaged = {
      RawEntry("qel", 100, "short"),              // size beyond the data
      {5, 'q', 'e'},                              // name cut short
      [] {
        // An entry without data ends in its four size bytes, so taking three away leaves a single
        // one.
        std::vector<uint8_t> entry = RawEntry("qel", 0, "");
        entry.resize(entry.size() - 3);  // size field cut short
        return entry;
      }(),
      RawEntry("..\\evil", 1, "x"),
      RawEntry("Templates\\..\\..\\evil", 1, "x"),
      RawEntry("\\etc\\passwd", 1, "x"),
      RawEntry("C:\\evil", 1, "x"),
      RawEntry("Templates\\\\x", 1, "x"),
      RawEntry(".\\x", 1, "x"),
      RawEntry("a/../../x", 1, "x"),
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    EXPECT_THROW(TAttachedFiles{Deflate(damaged[i])}, EPayloadDamaged) << i;
  }
  // Now the compressed stream itself is broken: first one that stops halfway, then bytes that
  // never were such a stream.
  std::vector<uint8_t> cut = BuildPayload(FullPayloadEntries());
  cut.resize(cut.size() / 2);
  EXPECT_THROW(TAttachedFiles{cut}, EPayloadDamaged);
  EXPECT_THROW(TAttachedFiles{Bytes("not zlib at all")}, EPayloadDamaged);
}

TEST(AttachedFiles, ComponentSizesRoundEachEntryToClusters) {
  // A component is a list of names separated by \r, and a name ending in a backslash stands for
  // the files below that folder. Each file is rounded up on its own, so two small files take 2 x
  // 4096 = 8192 bytes, not one shared cluster.
  const TAttachedFiles payload(BuildPayload(FullPayloadEntries()));
  EXPECT_EQ(payload.ComponentSize("qel\rLicense.txt", 4096), 8192u);
  EXPECT_EQ(payload.ComponentSize("templates\\", 4096), 8192u);
  EXPECT_EQ(payload.ComponentSize("Templates\\Letters\\", 512), 512u);
  // The British cache is no entry of its own: only the American one counts.
  EXPECT_EQ(payload.ComponentSize("English (American).cache\rEnglish (British).cache", 4096), 4096u);
  EXPECT_EQ(payload.ComponentSize("", 4096), 0u);
}

TEST_F(SetupRoot, QueuingKeepsOrReplacesExistingFilesByMode) {
  TAttachedFiles payload(BuildPayload(FullPayloadEntries()));
  const fs::path target = root / "portable";
  const int64_t entryTime = UnixTimeOfDateTime(EntryTime());
  WriteText(target / "userdicen.tlx", "the user's words");
  WriteText(target / "us.zlx", "same time");
  // One second off still counts as the same time, because times are compared with two-second
  // precision. An exact comparison would put us.zlx in the queue.
  fs::last_write_time(target / "us.zlx", fs::file_time_type::clock::from_sys(
                                             std::chrono::system_clock::from_time_t(entryTime + 1)));
  WriteText(target / "uk.zlx", "other time");
  payload.SetPublicFolder(target);
  // The existing dictionary is kept by its mode and us.zlx matches in time, so neither is queued.
  // uk.zlx has the time of its writing just now, and english.zlx does not exist yet, so both are.
  for (const char* name : {"userdicen.tlx", "us.zlx", "uk.zlx", "english.zlx"}) {
    const bool keep = std::string_view(name) == "userdicen.tlx";
    payload.QueueFile(name, target, keep ? TOverwriteMode::Keep : TOverwriteMode::WhenTimeDiffers, 1, false);
  }
  std::vector<std::string> queued;
  for (const TFileToInstall& file : payload.Queue(1)) queued.push_back(file.targetPath.filename().string());
  EXPECT_EQ(queued, (std::vector<std::string>{"uk.zlx", "english.zlx"}));

  payload.ClearQueues();
  // This setting outranks the Keep mode: the dictionary that was passed over above is now queued.
  payload.SetAlwaysOverwrite(true);
  EXPECT_TRUE(payload.QueueFile("userdicen.tlx", target, TOverwriteMode::Keep, 1, false));
  EXPECT_TRUE(payload.QueueFile("Templates\\", target, TOverwriteMode::Keep, 2, true));
  // The result is false when no entry of the payload matches the name.
  EXPECT_FALSE(payload.QueueFile("Nothing\\", target, TOverwriteMode::Keep, 2, true));
  EXPECT_EQ(payload.Queue(1).size(), 1u);
  ASSERT_EQ(payload.Queue(2).size(), 2u);
  // A folder is queued file by file in payload order, with its subfolders kept below the target.
  EXPECT_EQ(payload.Queue(2)[0].targetPath, target / "Templates" / "Letters" / "Formal.rtf");
  // uk.zlx and english.zlx were queued before ClearQueues and must not turn up here any more.
  EXPECT_EQ(payload.PublicFiles(),
            (std::vector<std::string>{(target / "userdicen.tlx").string() + "\t!",
                                      (target / "Templates" / "Letters" / "Formal.rtf").string() + "\t!",
                                      (target / "Templates" / "Memo.rtf").string() + "\t!"}));
}

TEST_F(SetupRoot, ExtractFileWritesDataAndTimeAndLogsIt) {
  const TAttachedFiles payload(BuildPayload(FullPayloadEntries()));
  TSetupLog log;
  const fs::path target = root / "t" / "Templates" / "Memo.rtf";
  ASSERT_EQ(payload.ExtractFile(payload.Entries()[12], target, log, true), TExtractResult::Written);
  EXPECT_EQ(ReadText(target), "content of Templates\\Memo.rtf");
  // The expected time is cut to two-second precision too, since that is how the file's time is
  // written.
  EXPECT_EQ(FileWriteTime(target), DosPrecision(UnixTimeOfDateTime(EntryTime())));
  EXPECT_EQ(log.Lines().back(), "File Copy: " + target.string());
  EXPECT_EQ(log.Lines().size(), 3u);  // two folders made, one file
}

TEST_F(SetupRoot, AFailedWriteAsksAbortRetryIgnoreAndLeavesNoPartialFile) {
  const TAttachedFiles payload(BuildPayload(FullPayloadEntries()));
  const TAttachedFile& program = payload.Entries()[0];
  const fs::path blocked = root / "t" / "qel";
  // A folder that is not empty stands where the file should go, so the file can neither be created
  // there nor moved over it.
  fs::create_directories(blocked / "in the way");
  TSetupLog log;

  EXPECT_EQ(payload.ExtractFile(program, blocked, log, true), TExtractResult::Failed);  // silent: no question

  platform::TScriptedPrompts prompts;
  // Retry runs into the same obstacle and so brings up a second question, which Ignore answers.
  // That accounts for exactly two prompts.
  prompts.PushChoice("&Retry");
  prompts.PushChoice("&Ignore");
  EXPECT_EQ(payload.ExtractFile(program, blocked, log, false), TExtractResult::Ignored);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].choices, (std::vector<std::string>{"&Abort", "&Retry", "&Ignore"}));
  EXPECT_NE(prompts.Asked()[0].text.find("Cannot create file \"" + blocked.string() + "\"."), std::string::npos);
  // The blocking folder is the single thing allowed in "t"; a temporary file left by the failed
  // write would raise the count to 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "t"), fs::directory_iterator()), 1);  // no leftover
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("File Copy"), std::string::npos);

  // Abort gives the same result as a failure in silent mode, so the caller stops in both cases.
  prompts.PushChoice("&Abort");
  EXPECT_EQ(payload.ExtractFile(program, blocked, log, false), TExtractResult::Failed);
  EXPECT_EQ(prompts.Remaining(), 0u);
}
