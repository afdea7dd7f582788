/*
 * Checks two separate stores of interface text. The first two tests read the built-in table, in
 * which texts and numbers share one run of positions, through UiTextGroups, UiText, UiValue and
 * IsUiValue. The last two build small id-text resources in memory with MakeResource and pass them,
 * whole or damaged, to FindIdTableText and LoadIdTableStrings. Both stores answer a bad position
 * or a damaged entry with an empty text rather than an error. The tests share no state, so their
 * order does not matter.
 */
#include "base/TextTable.h"

#include <gtest/gtest.h>
#include <string>

#include "base/IdTextResource.h"
#include "platform/ByteOrder.h"

// The groups lie back to back: each position is the one before plus its count, as in 0 + 4 = 4 and
// 4 + 11 = 15, up to 1848 + 2 = 1850. A text added to one group therefore moves every later row
// here and the positions used in the next test.
TEST(TextTable, GroupsStandAtTheirPositions) {
  const struct {
    int position;
    int count;
  } expected[] = {
      {0, 4},      {4, 11},     {15, 2},     {17, 2},     {19, 2},     {21, 2},     {23, 2},     {25, 2},
      {27, 5},     {32, 4},     {36, 6},     {42, 7},     {49, 16},    {65, 4},     {69, 14},    {83, 4},
      {87, 32},    {119, 3},    {122, 2},    {124, 34},   {158, 15},   {173, 3},    {176, 18},   {194, 4},
      {198, 26},   {224, 10},   {234, 14},   {248, 14},   {262, 278},  {540, 34},   {574, 15},   {589, 2},
      {591, 6},    {597, 5},    {602, 3},    {605, 6},    {611, 144},  {755, 8},    {763, 2},    {765, 68},
      {833, 96},   {929, 100},  {1029, 92},  {1121, 18},  {1139, 5},   {1144, 23},  {1167, 22},  {1189, 7},
      {1196, 33},  {1229, 4},   {1233, 2},   {1235, 110}, {1345, 6},   {1351, 17},  {1368, 4},   {1372, 10},
      {1382, 5},   {1387, 8},   {1395, 16},  {1411, 11},  {1422, 124}, {1546, 2},   {1548, 240}, {1788, 17},
      {1805, 6},   {1811, 20},  {1831, 9},   {1840, 5},   {1845, 3},   {1848, 2},
  };
  const auto groups = UiTextGroups();
  // Has to stop the test on a mismatch, because the loop below indexes expected by the number of
  // groups.
  ASSERT_EQ(groups.size(), std::size(expected));
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(groups[i].position, expected[i].position) << groups[i].name;
    EXPECT_EQ(groups[i].count, expected[i].count) << groups[i].name;
  }
  EXPECT_EQ(UiText(kTextTableSize), "");
  EXPECT_EQ(UiText(-1), "");
}

// Ampersands, carriage returns and caret codes belong to the stored texts and must come back
// unprocessed. The sampled positions often sit at the edges of a group, where a shift by one would
// show.
TEST(TextTable, QuotedTextsAreExact) {
  const struct {
    int position;
    const char* text;
  } cases[] = {
      {0, "Warning"}, {3, "Confirm"}, {4, "&Yes"}, {6, "OK"}, {12, "N&o to All"}, {13, "Yes to &All"}, {14, "&Help"},
      {18, "Portable copy"}, {19, "Open as\rread-only"}, {20, "Move file"}, {21, "Normal.rtf"}, {22, "Plain.rtf"},
      {25, "Do not a&sk again"}, {26, "Do not &show this message again"}, {27, "^b%s^d or ^b%s^d"},
      {28, "^b%s^d, ^b%s^d, or ^b%s^d"}, {31, "^b%s^d, ^b%s^d, ^b%s^d, ^b%s^d, ^b%s^d, or ^b%s^d"},
      {32, "Page Width"}, {35, "Two Pages"}, {36, "Page Break"}, {41, "Section Break (Odd Page)"},
      {83, "metafile"}, {86, "SVG"}, {119, "Move to where?   Hold the Ctrl key down to copy."},
      {121, "Insert to where?"}, {122, "Ins"}, {123, "Ovr"}, {173, "R"}, {175, "B"}, {194, "Font (%s)"},
      {198, "Previous Page"}, {211, "Next Page"}, {263, "Black"}, {539, "White"}, {540, "Standard"}, {541, ""},
      {542, "Deep Blue"},
      {543, "00E6D8AD000000800060A4F40080000000E0C1B800F1A99400FFFFE000CC741C00B8941600C4B655000000000000FFFF00808080"},
      {560, "Desert Soul"}, {572, "Plum Aroma"}, {574, "Auto text"}, {588, "Page margin"}, {591, "Plain Text"},
      {597, "Centimeters"}, {601, "Millimeters"}, {605, "Even Page Header"}, {614, "US Letter, ^8 1/2^ x ^11^ in"},
      {754, "custom"}, {765, "operation"}, {832, "drop caps"}, {1029, "Normal"}, {1120, "TOC Title"},
      {1121, "not underline"}, {1138, "thick long dash underline"}, {1139, "%s"}, {1143, "%s bar"},
      {1144, "&Paragraph End Mark"}, {1229, "Fonts"}, {1232, "Highlight Colors"},
      {1235, "there is no active document"}, {1368, "“curly”"}, {1369, "«French»"}, {1370, "„German“"},
      {1371, "»German guillemets«"}, {1382, "Whole document"}, {1386, "Selected sections"}, {1387, "1 column"},
      {1395, "Page"}, {1396, "&Enter page number:"}, {1549, "Basic Latin"}, {1787, "Halfwidth and Fullwidth Forms"},
      {1845, "&None"}, {1846, "&Dropped"}, {1847, "In &margin"}, {1848, "Error\rdisplaying\rSVG."},
      {1849, "SVG support\ris unavailable."},
  };
  for (const auto& c : cases) EXPECT_EQ(UiText(c.position), c.text) << c.position;

  // Records: a colour and its name, a paper size, a Unicode range, the language options.
  EXPECT_TRUE(IsUiValue(262));
  // A colour takes two slots, value then name: 262 holds the value of Black, 263 its name, and 264
  // is the value of the next colour.
  EXPECT_EQ(UiValue(262), 0);              // Black
  EXPECT_EQ(UiValue(264), 0x80);           // Maroon: red in the low byte
  // The width is in twentieths of a point: 8.5 inches * 1440 = 12240.
  EXPECT_EQ(UiValue(611), 12240);          // US Letter width
  // A paper record spans four slots, with its name three after the first value. Record 35 starts
  // at 611 + 35 * 4 = 751 and has its name at 754, just as 611 goes with 614.
  EXPECT_EQ(UiValue(751), -1);             // custom
  // Both ends of the range share one integer, the first code point in the upper 16 bits and the
  // last in the lower: 0x0020 and 0x007F.
  EXPECT_EQ(UiValue(1548), 0x0020007F);    // Basic Latin
  // These four values and the text at 1381 belong to the ten-slot group that starts at 1372; 1382
  // already begins the next group.
  EXPECT_EQ(UiValue(1372), 12);
  EXPECT_EQ(UiValue(1373), 3);
  EXPECT_EQ(UiValue(1377), 10);
  EXPECT_EQ(UiValue(1378), 2);
  EXPECT_EQ(UiText(1381), "");
  // Field names are reached by counting types from 1 at position 834, so type 33 is at 866.
  EXPECT_EQ(UiText(834 + 33 - 1), "Page");  // field type 33
  EXPECT_EQ(UiValue(929), 33);             // the field dialog's first field type
  EXPECT_EQ(UiText(262), "");              // a value slot has no text
  // A text slot answers 0, which is also the real value of Black at 262. Only IsUiValue tells the
  // two cases apart.
  EXPECT_EQ(UiValue(263), 0);
}

namespace {

// Builds an id-text resource: count, ids, entries, texts.
std::vector<uint8_t> MakeResource(const std::vector<std::pair<uint32_t, std::string>>& items) {
  // With n items the ids start at byte 4, the entries at 4 + 4 * n and the texts at 4 + 8 * n. For
  // four items that is 4, 20 and 36.
  const uint32_t n = static_cast<uint32_t>(items.size());
  std::vector<uint8_t> bytes(4 + 8 * n);
  platform::WriteU32LE(bytes.data(), n);
  uint32_t offset = static_cast<uint32_t>(bytes.size());
  std::string texts;
  for (uint32_t i = 0; i < n; ++i) {
    platform::WriteU32LE(bytes.data() + 4 + 4 * i, items[i].first);
    // An entry packs the offset from the start of the resource above a 10-bit length. "New" as the
    // first of four items gives 36 * 1024 + 3 = 36867. A text longer than 1023 bytes would spill
    // into the offset, so items must stay shorter.
    platform::WriteU32LE(bytes.data() + 4 + 4 * n + 4 * i,
                         (offset + static_cast<uint32_t>(texts.size())) * 1024 + static_cast<uint32_t>(items[i].second.size()));
    // Appended only after its entry is written, since the entry takes the current size of texts as
    // the start of this item.
    texts += items[i].second;
  }
  bytes.insert(bytes.end(), texts.begin(), texts.end());
  return bytes;
}

}  // namespace

// The absent ids lie below, between and above the stored ones, so a search is tried at both ends
// and in a gap. An id stored with no text and an absent id give the same answer.
TEST(IdTextResource, LooksUpTextsByIdentifier) {
  const auto resource = MakeResource({{100, "New"}, {180, "Save"}, {200, ""}, {212200, "Last"}});
  const struct {
    uint32_t id;
    const char* text;
  } cases[] = {{100, "New"}, {180, "Save"}, {200, ""}, {212200, "Last"}, {150, ""}, {99, ""}, {300000, ""}};
  for (const auto& c : cases) EXPECT_EQ(FindIdTableText(resource, c.id), c.text) << c.id;
  // The stale pair shows that loading replaces the list; appending would leave five entries
  // instead of four.
  std::vector<std::pair<uint32_t, std::string>> all{{1, "stale"}};
  LoadIdTableStrings(resource, all);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3], (std::pair<uint32_t, std::string>{212200, "Last"}));
  LoadIdTableStrings(MakeResource({}), all);
  EXPECT_TRUE(all.empty());
}

TEST(IdTextResource, DamagedResourcesGiveEmptyTexts) {
  auto resource = MakeResource({{1, "one"}, {2, "two"}});
  std::vector<std::pair<uint32_t, std::string>> all;
  // A count beyond the data.
  auto hugeCount = resource;
  // The count is chosen so that 8 * 0x40000000 wraps to 0 in 32 bits. A size check done in 32-bit
  // arithmetic would find the resource long enough.
  platform::WriteU32LE(hugeCount.data(), 0x40000000);
  EXPECT_EQ(FindIdTableText(hugeCount, 1), "");
  LoadIdTableStrings(hugeCount, all);
  EXPECT_TRUE(all.empty());
  // An offset and a length past the end.
  auto badOffset = resource;
  // With two items the first entry is at byte 12. It now points to offset 4000 in a resource of 26
  // bytes.
  platform::WriteU32LE(badOffset.data() + 4 + 8, 4000 * 1024 + 3);
  EXPECT_EQ(FindIdTableText(badOffset, 1), "");
  // Damage to one entry must not affect the others.
  EXPECT_EQ(FindIdTableText(badOffset, 2), "two");
  auto badLength = resource;
  // The second entry now starts at byte 25, still inside the data, but claims 1023 bytes. The
  // lookup gives nothing rather than the part that is there.
  platform::WriteU32LE(badLength.data() + 4 + 12, static_cast<uint32_t>(resource.size() - 1) * 1024 + 1023);
  EXPECT_EQ(FindIdTableText(badLength, 2), "");
  // Truncated data.
  EXPECT_EQ(FindIdTableText(std::span<const uint8_t>(resource.data(), 3), 1), "");
  // Twelve bytes hold the count and both ids but no entry, while the three bytes above do not even
  // hold the count.
  EXPECT_EQ(FindIdTableText(std::span<const uint8_t>(resource.data(), 12), 1), "");
  EXPECT_EQ(FindIdTableText({}, 1), "");
}
