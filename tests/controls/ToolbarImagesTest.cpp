#include "controls/ToolbarImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/PictureConversions.h"
#include "base/ScreenMeasures.h"
#include "resources/Resources.h"

namespace {

// The default command lists of the tool bands and the classic toolbar, as the toolbar layouts
// give them (150100 a separator, 150101 a row break).
const std::map<std::string, std::vector<int32_t>> kDefaultBars = {
    {"File", {100, 120, 180, 1260, 200, 300, 240, 260, 290, 280, 125, 265, 12310, 123, 231, 230, 202, 220, 1311, 1312, 233, 160}},
    {"Edit", {3840, 3860, 3640, 3420, 3340, 3360, 3200, 3740, 8050, 3920, 3500, 3680, 3925, 3745, 5250, 4040, 3930, 3931, 3880,
              3900, 4500, 6400, 3440, 3445, 3460, 3480, 3485}},
    {"Font", {212100, 212200, 12120, 12140, 12160, 12170, 704, 705, 702, 12180, 12200, 12380, 12400, 12215, 12210, 12150, 12171,
              12360, 12340, 12240, 12220, 12020, 12040, 12320, 12000}},
    {"Paragraph", {209050, 9080, 9081, 9082, 9083, 9320, 9321, 9322, 9120, 9100, 9170, 9235, 9180, 9200, 9220, 9300, 9270, 9271,
                   9272, 9310, 9020, 9040, 9260, 9285, 9000}},
    {"Insert", {3580, 3540, 3560, 3620, 3600, 15600, 5050, 4540, 4531, 15900, 3520, 4600, 5300, 5295, 5051, 5052, 3630, 5000, 3590,
                15750, 5100, 3595}},
    {"View", {6000, 7000, 6500, 7200, 6060, 6065, 6020, 8120, 90400, 90000, 90020, 90040, 8125, 8110}},
    {"Tools", {800, 12440, 870, 850, 863, 600, 880, 890, 1200, 4120}},
    {"Hyperlink History", {4546, 4547, 4548}},
    {"Hyperlink", {4541, 4545, 4550, 4555, 4560, 4565, 4561}},
    {"Table of Contents", {4601, 4650, 4640, 4645, 4620, 4655, 4630}},
    {"Index", {5330, 5334, 5332, 5333, 5331, 5335}},
    {"Document Project", {1313, 1314, 1316, 1315}},
    {"Header & Footer", {7400, 7401, 7350, 3570, 3571, 15700, 7340, 7300, 7410}},
    {"Bulleted List", {9560, 9562, 9564, 9370, 9371, 9380, 9340, 9341, 9535, 9530, 9531, 9532}},
    {"Numbered List", {9561, 9563, 9565, 9372, 9373, 9381, 9342, 9343, 9536, 9350, 9351}},
    {"View Side By Side", {90405, 90401, 90402, 90403, 90406, 90407}},
    {"Table", {16000, 15950, 16100, 16170, 16110, 15940, 16180, 16111, 16150, 16156, 16155, 16190, 16112, 16160}},
    {"Picture", {15001, 3700, 15045, 15046, 15049, 15047, 15092, 15093}},
    {"Horizontal Line", {15110, 15115, 15120}},
    {"Footnote", {5074, 5075, 5080, 5085, 5058, 5063}},
    {"Endnote", {5074, 5076, 5081, 5086, 5057, 5064}},
    {"Footnote & Endnote", {5074, 5059, 5080, 5085, 5081, 5086, 5062}},
    {"Section Break", {15640, 15641, 15642, 15643}},
    {"Spotlight", {8121, 8122}},
    {"Split", {8126, 8127, 8128}},
    {"Drop Cap", {15130, 15131, 15132}},
    {"Print Preview", {703, 291}},
    {"Help", {100000, 101120, 640}},
    {"Classic", {100,    120,   180,   300,   1260,   150100, 280,    290,    800,   150100, 3420,  3340,
                 3360,   702,   150100, 3840, 3860,   150100, 3580,   4540,   15900, 15600,  150100, 6000,
                 100000, 150101, 209050, 212100, 212200, 150100, 12120, 12140, 12160, 150100, 9080, 9081,
                 9082,   9083,  150100, 9321,  9320,   9120,   9100,   150100, 704,   705}},
};

std::vector<int32_t> CellCommands() {
  const std::span<const uint8_t> bytes = FindResource("TOOLBARIMAGECOMMANDS", "TOOLBARIMAGECOMMANDS");
  std::vector<int32_t> ids;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    ids.push_back(static_cast<int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | uint32_t{bytes[i + 3]} << 24));
  }
  return ids;
}

platform::TBitmap ResourceStrip() {
  platform::TBitmap strip = LoadPngResource("TOOLBARIMAGES");
  strip.ConvertTo(platform::TPixelFormat::Bits24);
  return strip;
}

// The pixels of a square at x of the bitmap, row by row.
std::vector<uint32_t> Pixels(const platform::TBitmap& bitmap, int x, int side) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < side; ++y)
    for (int dx = 0; dx < side; ++dx) pixels.push_back(bitmap.PixelColor(x + dx, y));
  return pixels;
}

class ToolbarImagesTest : public ::testing::Test {
 protected:
  void SetUp() override { ScreenDpi = 96; }
  void TearDown() override {
    ScreenDpi = 96;
    FreeToolbarImageStrip();
  }
};

TEST_F(ToolbarImagesTest, TheStripIsOnePalettePngRowOf461CellsOverWhite) {
  const std::span<const uint8_t> png = FindResource("PNG", "TOOLBARIMAGES");
  ASSERT_GE(png.size(), 33u);
  EXPECT_EQ(png[25], 3) << "colour type 3: a palette picture";
  const platform::TBitmap strip = ResourceStrip();
  EXPECT_EQ(strip.Width(), kToolbarImageCount * kToolbarImageCellSize);
  EXPECT_EQ(strip.Height(), kToolbarImageCellSize);
  EXPECT_EQ(CellCommands().size(), static_cast<size_t>(kToolbarImageCount));
  EXPECT_EQ(strip.PixelColor(0, 0), 0xFFFFFFu) << "white stays exact: the bars take it for their background";
  // Every cell but the blank one shows something, and no two show the same picture.
  std::set<std::vector<uint32_t>> seen;
  const std::vector<int32_t> ids = CellCommands();
  for (int i = 1; i < kToolbarImageCount; ++i) {
    const std::vector<uint32_t> cell = Pixels(strip, i * kToolbarImageCellSize, kToolbarImageCellSize);
    EXPECT_NE(std::count(cell.begin(), cell.end(), 0xFFFFFFu), static_cast<long>(cell.size())) << "cell " << i << " is blank";
    EXPECT_TRUE(seen.insert(cell).second) << "cell " << i << " (" << ids[static_cast<size_t>(i)] << ") repeats a picture";
  }
}

TEST_F(ToolbarImagesTest, TheFixedCellsHoldTheirIds) {
  const std::vector<int32_t> ids = CellCommands();
  ASSERT_EQ(ids.size(), static_cast<size_t>(kToolbarImageCount));
  const std::map<size_t, int32_t> fixed = {{0, 0},
                                           {410, cmToolbarSeparator},
                                           {411, cmToolbarRowBreak},
                                           {420, cmBandScrollBack},
                                           {421, cmBandScrollForward},
                                           {422, cmBandScrollUp},
                                           {423, cmBandScrollDown},
                                           {424, cmDropDownArrow}};
  for (const auto& [cell, id] : fixed) EXPECT_EQ(ids[cell], id) << "cell " << cell;
  for (int i = 0; i < kToolbarGlyphCount; ++i) {
    EXPECT_EQ(ids[static_cast<size_t>(kFirstToolbarGlyphIndex + i)], kFirstToolbarGlyphId + i);
  }
  EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size()) << "one cell per id";
}

TEST_F(ToolbarImagesTest, LookupFollowsAliases) {
  const struct {
    int32_t command;
    int32_t index;
  } cases[] = {
      {0, 0}, {150100, 410}, {151130, 424}, {1000000000, 425}, {1000000035, 460}, {123456, -1}, {-1, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCommandImageIndex(c.command), c.index) << c.command;
  EXPECT_GT(GetCommandImageIndex(9000), 0);
  EXPECT_EQ(GetCommandImageIndex(9001), GetCommandImageIndex(9000)) << "the find format buttons show the paragraph image";
  EXPECT_EQ(GetCommandImageIndex(291), GetCommandImageIndex(7410));
  EXPECT_EQ(CommandImageSource(150238), 3640);
  EXPECT_EQ(CommandImageSource(100), 100);
}

TEST_F(ToolbarImagesTest, EveryDefaultButtonHasAnImage) {
  for (const auto& [bar, commands] : kDefaultBars) {
    for (const int32_t command : commands) EXPECT_GT(GetCommandImageIndex(command), 0) << bar << " bar, command " << command;
  }
  for (int32_t cell = 16120; cell <= 16128; ++cell) EXPECT_GT(GetCommandImageIndex(cell), 0) << "cell alignment item " << cell;
}

TEST_F(ToolbarImagesTest, SmallButtonsRescaleTheCommandsButNotTheGlyphs) {
  LoadToolbarImageStrip(20);
  const platform::TBitmap& strip = ToolbarImageStrip();
  EXPECT_EQ(strip.Width(), kToolbarImageCount * 20);
  EXPECT_EQ(strip.Height(), 24) << "the glyphs keep 24 pixels";
  EXPECT_EQ(ToolbarIconSize(), 20);
  EXPECT_EQ(ToolbarGlyphSize(), 24);
  const platform::TBitmap open = GetCommandImageBitmap(120);
  EXPECT_EQ(open.Width(), 20);
  EXPECT_EQ(open.Height(), 20);
  EXPECT_NE(Pixels(open, 0, 20), std::vector<uint32_t>(400, 0xFFFFFF));
  const platform::TBitmap close = GetCommandImageBitmap(1000000000);
  EXPECT_EQ(close.Width(), 24);
  EXPECT_TRUE(GetCommandImageBitmap(0).IsEmpty()) << "the blank cell has no picture";
  EXPECT_TRUE(GetCommandImageBitmap(123456).IsEmpty());
}

TEST_F(ToolbarImagesTest, NormalButtonsShowTheResourceCellsAsTheyAre) {
  LoadToolbarImageStrip(24);
  const platform::TBitmap resource = ResourceStrip();
  const int32_t index = GetCommandImageIndex(180);
  EXPECT_EQ(Pixels(GetCommandImageBitmap(180), 0, 24), Pixels(resource, index * 24, 24));
}

TEST_F(ToolbarImagesTest, AtHigherResolutionTheGlyphsGrowWithTheScreen) {
  ScreenDpi = 144;
  LoadToolbarImageStrip(36);
  EXPECT_EQ(ToolbarImageStrip().Width(), kToolbarImageCount * 36);
  EXPECT_EQ(ToolbarGlyphSize(), 36);
  EXPECT_EQ(GetCommandImageBitmap(1000000019).Width(), 36);
  EXPECT_EQ(GetCommandImageBitmap(3640).Width(), 36);
}

}  // namespace
