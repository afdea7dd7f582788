/*
 * Checks how a list of path records survives being turned into a hex string and back. The tests
 * fill one list with Set, write it with Encode and load the text into a second list with Decode,
 * then look at its Entries. Encode takes the current day and checks the disk, so records are dated
 * relative to today and their files are created first.
 */
#include "shell/PathRecords.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/SettingsStorage.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Builds twelve bytes: three 32-bit values, low byte first, the day last. A first value of 5
// becomes 5, 0, 0, 0.
std::vector<uint8_t> WritingRecord(uint32_t first, uint32_t second, int32_t day) {
  std::vector<uint8_t> data;
  for (uint32_t value : {first, second, static_cast<uint32_t>(day)}) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  return data;
}

// The file must really exist, because Encode leaves out a record whose file is missing.
fs::path MakeFile(const std::string& name) {
  const fs::path path = testsupport::TempDir() / "path-records" / name;
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
  return path;
}

TEST(PathRecordsTest, PathsSharingTheirStartRoundTripSorted) {
  TPathRecords records(TPathRecordKind::EbookMeta);
  const fs::path b = MakeFile("Chapter two.rtf"), a = MakeFile("Chapter one.rtf"), c = MakeFile("Appendix.rtf");
  // Set in the order two, one, Appendix, so the sorted result below has to come from the list
  // itself.
  records.Set(b.u16string(), {1, 2, 3});
  records.Set(a.u16string(), {});
  // 300 bytes is more than a single length byte could express.
  records.Set(c.u16string(), std::vector<uint8_t>(300, 7));
  const std::string hex = records.Encode(TodayDayNumber());
  ASSERT_FALSE(hex.empty());
  TPathRecords read(TPathRecordKind::EbookMeta);
  read.Decode(hex);
  ASSERT_EQ(read.Entries().size(), 3u);
  EXPECT_EQ(read.Entries()[0].path, c.u16string());
  EXPECT_EQ(read.Entries()[1].path, a.u16string());
  EXPECT_EQ(read.Entries()[2].data, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(read.Entries()[0].data.size(), 300u);
}

TEST(PathRecordsTest, SavingDropsMissingFilesAndWritingDataOf181Days) {
  const int32_t today = TodayDayNumber();
  const fs::path fresh = MakeFile("fresh.rtf"), old = MakeFile("old.rtf");
  TPathRecords records(TPathRecordKind::WritingData);
  records.Set(fresh.u16string(), WritingRecord(5, 6, today - 180));
  records.Set(old.u16string(), WritingRecord(5, 6, today - 181));
  records.Set((testsupport::TempDir() / "gone.rtf").u16string(), WritingRecord(5, 6, today));
  // No file is made for this name, yet it must outlast the check for missing files.
  records.Set(kZoridaVuroRecordName, WritingRecord(1, 1, today));
  TPathRecords read(TPathRecordKind::WritingData);
  read.Decode(records.Encode(today));
  ASSERT_EQ(read.Entries().size(), 2u);
  EXPECT_EQ(read.Entries()[0].path, fresh.u16string());
  EXPECT_EQ(read.Entries()[0].data, WritingRecord(5, 6, today - 180));
  EXPECT_EQ(read.Entries()[1].path, kZoridaVuroRecordName);

  TPathRecords none(TPathRecordKind::WritingData);
  // Age removes this name too, and with no record left the result is an empty string.
  none.Set(kZoridaVuroRecordName, WritingRecord(1, 1, today - 400));
  EXPECT_EQ(none.Encode(today), "");
}

TEST(PathRecordsTest, DamagedValuesEmptyTheList) {
  const fs::path file = MakeFile("kept.rtf");
  TPathRecords good(TPathRecordKind::WritingData);
  good.Set(file.u16string(), WritingRecord(1, 2, TodayDayNumber()));
  const std::string hex = good.Encode(TodayDayNumber());
  const char* damaged[] = {
      "zz",                                      // no hex
      "789c",                                    // a stream cut short
      "789ce36138e1e8e40c0004f8019b",            // a path longer than the bytes left
      "789ce3616016717462400200092e00a7",  // a shared start longer than the path before
      "789ce3610000001a000d",                    // a record size and no entries
  };
  for (const char* text : damaged) {
    TPathRecords read(TPathRecordKind::WritingData);
    // An entry put in beforehand shows that Decode clears the list, not just that it adds nothing.
    read.Set(u"before", {});
    read.Decode(text);
    EXPECT_TRUE(read.Entries().empty()) << text;
  }
  TPathRecords cut(TPathRecordKind::WritingData);
  cut.Decode(hex.substr(0, hex.size() - 6));
  EXPECT_TRUE(cut.Entries().empty());
  TPathRecords ebook(TPathRecordKind::EbookMeta);
  ebook.Decode(hex);  // a record size read as a path length and data length
  EXPECT_LE(ebook.Entries().size(), 1u);
}

}  // namespace
