/*
 * Compares the toolbar picture strip with the resources it is made from: a PNG with one row of
 * cells, and a table of command ids in the same order, so that entry i names the command of cell
 * i. The helpers read both resources directly, and the tests hold the lookup functions and the
 * cut-out bitmaps against them. The loaded strip and ScreenDpi are shared by the whole program, so
 * the fixture resets them around each test. Tests that fetch bitmaps load the strip at a button
 * size first.
 */
#include "controls/ToolbarImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/PictureConversions.h"
#include "controls/BarLayout.h"
#include "base/ScreenMeasures.h"
#include "resources/Resources.h"

namespace {


// Reads the table as four bytes per id, lowest byte first, and leaves out an incomplete group at
// the end. Bytes 78 00 00 00 in hex give 120. The highest byte is widened to unsigned before its
// shift, because 0x80 or more moved up by 24 would not fit a signed int.
std::vector<int32_t> CellCommands() {
  const std::span<const uint8_t> bytes = FindResource("TOOLBARIMAGECOMMANDS", "TOOLBARIMAGECOMMANDS");
  std::vector<int32_t> ids;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    ids.push_back(static_cast<int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | uint32_t{bytes[i + 3]} << 24));
  }
  return ids;
}

// The PNG stores palette entries, so it is brought to 24 bits before its pixels are compared as
// colours.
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
  // Frees the strip as well, so that a size loaded by one test cannot serve the next.
  void TearDown() override {
    ScreenDpi = 96;
    FreeToolbarImageStrip();
  }
};

TEST_F(ToolbarImagesTest, TheStripIsOnePalettePngRowOf461CellsOverWhite) {
  const std::span<const uint8_t> png = FindResource("PNG", "TOOLBARIMAGES");
  // A PNG starts with 8 signature bytes and a 25-byte header chunk, 33 in all. The colour type at
  // offset 25 follows the chunk's length and name, the width, the height and the bit depth.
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
    // The insert reports false when an equal cell is already in the set, which is how a repeated
    // picture is found.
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
  // Glyph ids and glyph cells run in step: 1000000000 is at cell 430, so 1000000035 is at 465.
  for (int i = 0; i < kToolbarGlyphCount; ++i) {
    EXPECT_EQ(ids[static_cast<size_t>(kFirstToolbarGlyphIndex + i)], kFirstToolbarGlyphId + i);
  }
  // A set drops duplicates, so equal sizes prove that no id stands in two cells, which would leave
  // its picture ambiguous.
  EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size()) << "one cell per id";
}

TEST_F(ToolbarImagesTest, LookupFollowsAliases) {
  const struct {
    int32_t command;
    int32_t index;
  } cases[] = {
      {0, 0}, {150100, 410}, {151130, 424}, {1000000000, 430}, {1000000035, 465}, {123456, -1}, {-1, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCommandImageIndex(c.command), c.index) << c.command;
  // Above 0 rules out two results at once: -1 for a command without a picture and 0 for the blank
  // cell.
  EXPECT_GT(GetCommandImageIndex(9000), 0);
  EXPECT_EQ(GetCommandImageIndex(9001), GetCommandImageIndex(9000)) << "the find format buttons show the paragraph image";
  EXPECT_EQ(GetCommandImageIndex(291), GetCommandImageIndex(7410));
  // Gives the command whose picture is borrowed, here 3640 for 150238. A command without an alias,
  // like 100 below, comes back unchanged.
  EXPECT_EQ(CommandImageSource(150238), 3640);
  for (int32_t page = 0; page < 11; ++page) EXPECT_GT(GetCommandImageIndex(150230 + page), 0) << "Control Board page " << page;
  EXPECT_EQ(CommandImageSource(100), 100);
}

TEST_F(ToolbarImagesTest, EveryDefaultButtonHasAnImage) {
  for (const bool classic : {false, true}) {
    for (int bar = 0; bar < kBarCount; ++bar) {
      for (const int32_t command : DefaultBarCommands(bar, classic)) {
        EXPECT_GT(GetCommandImageIndex(command), 0) << (classic ? "classic " : "") << "bar " << bar << ", command " << command;
      }
    }
  }
  for (int32_t cell = 16120; cell <= 16128; ++cell) EXPECT_GT(GetCommandImageIndex(cell), 0) << "cell alignment item " << cell;
}

TEST_F(ToolbarImagesTest, SmallButtonsRescaleTheCommandsButNotTheGlyphs) {
  // Commands shrink to 20 pixels while glyphs stay at 24, so the strip must be as high as the
  // taller of the two.
  LoadToolbarImageStrip(20);
  const platform::TBitmap& strip = ToolbarImageStrip();
  EXPECT_EQ(strip.Width(), kToolbarImageCount * 20);
  EXPECT_EQ(strip.Height(), 24) << "the glyphs keep 24 pixels";
  EXPECT_EQ(ToolbarIconSize(), 20);
  EXPECT_EQ(ToolbarGlyphSize(), 24);
  const platform::TBitmap open = GetCommandImageBitmap(120);
  EXPECT_EQ(open.Width(), 20);
  EXPECT_EQ(open.Height(), 20);
  // A 20 by 20 cell has 400 pixels; all of them white would mean that the picture was lost in
  // scaling.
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
  // At 24 pixels the cells have the resource's own size, so the picture must match pixel for
  // pixel, without traces of scaling.
  EXPECT_EQ(Pixels(GetCommandImageBitmap(180), 0, 24), Pixels(resource, index * 24, 24));
}

TEST_F(ToolbarImagesTest, AtHigherResolutionTheGlyphsGrowWithTheScreen) {
  // Set before the strip is loaded, since the glyph size depends on it: 24 * 144 / 96 = 36.
  ScreenDpi = 144;
  LoadToolbarImageStrip(36);
  EXPECT_EQ(ToolbarImageStrip().Width(), kToolbarImageCount * 36);
  EXPECT_EQ(ToolbarGlyphSize(), 36);
  EXPECT_EQ(GetCommandImageBitmap(1000000019).Width(), 36);
  EXPECT_EQ(GetCommandImageBitmap(3640).Width(), 36);
}

}  // namespace
