/*
 * Pins packed dates, page number formats, default section values and the bytes of Escher records
 * to literal numbers. The date and mapping tests go both ways, so the two functions of a pair have
 * to change together. The record tests build a small tree, save it to memory and read fields back
 * at fixed offsets, so a change in header size or field order fails here.
 */
#include "formats/word/WordDefaults.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formats/word/EscherRecord.h"
#include "platform/ByteOrder.h"

namespace {

TDateTime At(int year, int month, int day, int hour, int minute) {
  return EncodeDateTime({year, month, day, hour, minute, 0, 0});
}

TEST(WordPackedDate, PacksAndUnpacksCalendarFields) {
  const uint32_t packed = PackDateTime(At(2024, 3, 5, 14, 7));
  // Minutes fill the low six bits, hours start at bit 6, days at bit 11, months at bit 16 and
  // years since 1900 at bit 20, so 2024 is stored as 124.
  EXPECT_EQ(packed, (124u << 20) + (3u << 16) + 5u * 2048 + 14u * 64 + 7);
  EXPECT_DOUBLE_EQ(UnpackDateTime(packed), At(2024, 3, 5, 14, 7));
  // Seconds are not kept.
  EXPECT_EQ(PackDateTime(EncodeDateTime({1999, 12, 31, 23, 59, 58, 0})), PackDateTime(At(1999, 12, 31, 23, 59)));
  EXPECT_EQ(PackDateTime(0), 0u);
  EXPECT_EQ(UnpackDateTime(0), 0);
  // A year before 1900 has no packed form.
  EXPECT_EQ(PackDateTime(At(1850, 1, 1, 0, 0)), 0u);
}

TEST(WordPackedDate, FieldsThatFormNoDateGiveTheCurrentTime) {
  // Each value fits its bit fields yet names no real date or time: six bits hold up to 63, so
  // minute 60 can be stored.
  for (const uint32_t packed : {(124u << 20) + 5u * 2048,                     // month 0
                                (124u << 20) + (2u << 16) + 30u * 2048,       // 30 February
                                (124u << 20) + (3u << 16) + 5u * 2048 + 60}) {  // minute 60
    const TDateTime before = Now();
    const TDateTime value = UnpackDateTime(packed);
    EXPECT_GE(value, before) << packed;
    // A day is 1.0, so the tolerance is one second.
    EXPECT_LE(value - Now(), 1.0 / 86400) << packed;
  }
}

TEST(WordPageNumberFormat, MapsBothWaysInPairs) {
  const int32_t pairs[][2] = {{0, 0}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}, {-1, 0}};
  for (const auto& [program, word] : pairs) {
    EXPECT_EQ(MapPageNumberFormat(program), word) << program;
    // 0, 5 and -1 share the result 0, which therefore has no single way back.
    if (word != 0) {
      EXPECT_EQ(MapWordPageNumberFormat(word), program) << word;
    }
  }
  EXPECT_EQ(MapWordPageNumberFormat(9), 0);
}

TEST(WordFormatDefaults, SectionRecordHoldsLetterPageAndUnsetNotes) {
  const auto& s = WordFormatDefaults().section;
  // Lengths are in twips, 1440 to the inch: 12240 by 15840 is 8.5 by 11 inches.
  const std::pair<int, int32_t> expected[] = {{0, 1},   {1, 12240}, {2, 15840}, {3, 1800}, {4, 1800}, {5, 1440},
                                              {6, 1440}, {7, 720},  {8, 720},   {9, 0},    {10, 0},   {11, 0},
                                              {12, 2},  {13, 1},    {14, 720},  {15, 0},   {16, 0},   {17, 1},
                                              {18, 0},  {19, kWordUnsetValue}, {25, kWordUnsetValue}, {26, 1},
                                              {27, 0},  {28, 0},    {29, 0},    {30, 0}};
  for (const auto& [index, value] : expected) EXPECT_EQ(s[index], value) << index;
  EXPECT_EQ(&WordFormatDefaults(), &WordFormatDefaults());
}

TEST(EscherRecord, ContainersSumTheirChildren) {
  TEscherRecord container(0x000F, 0xF004);
  container.AddChild(0x0002, 0xF00A);
  container.AddChild(0x0000, 0xF010);
  TMemory out;
  container.SaveTo(out);
  // An empty record is just its 8-byte header; the container's length field leaves out its own
  // header and so reads 16, not 24.
  ASSERT_EQ(out.Length(), 24);
  EXPECT_EQ(platform::ReadU16LE(out.Data()), 0x000F);
  EXPECT_EQ(platform::ReadU16LE(out.Data() + 2), 0xF004);
  EXPECT_EQ(platform::ReadU32LE(out.Data() + 4), 16u);
  EXPECT_EQ(platform::ReadU16LE(out.Data() + 8), 0x0002);
  EXPECT_EQ(platform::ReadU32LE(out.Data() + 12), 0u);
  EXPECT_EQ(platform::ReadU16LE(out.Data() + 18), 0xF010);
}

TEST(EscherRecord, PropertiesCountInTheInstanceAndComplexDataFollows) {
  TEscherRecord root(0x000F, 0xF000);
  TEscherRecord& table = root.AddChild(0, 0xF00B);
  table.AddProperty(0x0104, 1);
  table.AddProperty(0x0105, 0xAABBCCDD);
  table.AddProperty(0x8000 | 0x0383, 4);
  // The count 3 sits above the low four bits, which hold the version 3: (3 << 4) + 3 = 0x33.
  EXPECT_EQ(table.VersionInstance(), 0x0033);
  table.Data().AppendInt(0x01020304);  // the complex data of the last property
  // Header 8, three properties of 6 bytes each, then 4 bytes of complex data, which start at
  // offset 34 once the root's header comes first.
  EXPECT_EQ(table.TotalSize(), 8u + 18 + 4);
  EXPECT_EQ(root.TotalSize(), 8u + 30);
  TMemory out;
  root.SaveTo(out);
  ASSERT_EQ(out.Length(), 38);
  EXPECT_EQ(platform::ReadU32LE(out.Data() + 4), 30u);
  EXPECT_EQ(platform::ReadU32LE(out.Data() + 12), 22u);
  EXPECT_EQ(platform::ReadU16LE(out.Data() + 16), 0x0104);
  EXPECT_EQ(platform::ReadU32LE(out.Data() + 24), 0xAABBCCDDu);
  EXPECT_EQ(platform::ReadU32LE(out.Data() + 34), 0x01020304u);
}

}  // namespace
