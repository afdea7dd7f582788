/*
 * Checks colour names, the adaptation of colours to a page background, contrast, lightening and
 * the search for a standard colour. Colour values are 0x00BBGGRR while RgbColor takes red first,
 * so 0x00FF0000 is blue. The functions are called directly with fixed inputs; the bitmap check
 * expects the same results as lightening single colours.
 */
#include "base/Colors.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "platform/Bitmap.h"

TEST(Colors, Names) {
  // A colour without a name is spelt out with red first, so 0x00010203 becomes RGB(3,2,1).
  const std::pair<uint32_t, const char*> cases[] = {
      {0x00FF0000, "Blue"},      {0x00010203, "RGB(3,2,1)"}, {kColorAuto, "Auto"},          {0x00000000, "Black"},
      {0x00FFFFFF, "White"},     {0x000080FF, "RGB(255,128,0)"}, {0x00FFF8F0, "Alice Blue"}, {0x00C0C0C0, "Silver"},
  };
  for (const auto& [color, name] : cases) EXPECT_EQ(GetColorName(color), name) << std::hex << color;
}

TEST(Colors, AdaptingContrastAndLightening) {
  // White paper leaves every colour as it is.
  for (uint32_t color : {0x00000000u, 0x000000FFu, 0x00123456u, 0x00FFFFFFu, 0x00808080u})
    EXPECT_EQ(AdaptColorToBackground(color, kColorWhite), color);
  // Blue and green become 255 with a carry that darkens red in the second pass.
  EXPECT_EQ(AdaptColorToBackground(0x000000FF, 0x00808080), 0x00FFFF00u);
  // On a dark page black ink shows light, and the darkest channels are lifted more.
  EXPECT_EQ(AdaptColorToBackground(kColorBlack, 0x00402010), RgbColor(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(AdaptColorToBackground(RgbColor(0xF0, 0xF0, 0xF0), RgbColor(0x10, 0x40, 0x80)), RgbColor(0x36, 0x4F, 0x8F));

  // The ratio is (lighter + 0.05) / (darker + 0.05) with luminance from 0 to 1, so black on white
  // gives 1.05 / 0.05 = 21.
  EXPECT_NEAR(ContrastRatio(kColorBlack, kColorWhite), 21, 1e-9);
  // A colour that reads well on the background is kept; otherwise black or white replaces it, as
  // for light grey on white and near-black on black.
  EXPECT_EQ(PickContrastingColor(0x00D3D3D3, kColorWhite), kColorBlack);
  EXPECT_EQ(PickContrastingColor(kColorBlack, kColorWhite), kColorBlack);
  EXPECT_EQ(PickContrastingColor(0x00202020, kColorBlack), kColorWhite);
  EXPECT_EQ(PickContrastingColor(0x000000C0, kColorWhite), 0x000000C0u);  // dark red reads on white

  // Each channel moves towards 255 by tenths of the remaining distance. With 4, 100 gains 0.4 *
  // 155 = 62 and becomes 162; the default acts like 7, giving 208.5, cut to 208.
  EXPECT_EQ(LightenColor(kColorBlack), RgbColor(178, 178, 178));
  EXPECT_EQ(LightenColor(RgbColor(100, 200, 255)), RgbColor(208, 238, 255));
  EXPECT_EQ(LightenColor(RgbColor(100, 200, 255), 4), RgbColor(162, 222, 255));

  // Bitmaps lighten the same way, made 24-bit first.
  platform::TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(2, 1, platform::TPixelFormat::Bits8));
  bitmap.Palette() = {{100, 200, 255}, {0, 0, 0}};
  // Only pixel 1 is set; pixel 0 relies on SetSize leaving index 0, the first palette entry.
  platform::SetPaletteIndexAt(bitmap.ScanLine(0), 1, 8, 1);
  LightenBitmap(bitmap, 4);
  EXPECT_EQ(bitmap.Format(), platform::TPixelFormat::Bits24);
  EXPECT_EQ(bitmap.PixelColor(0, 0), RgbColor(162, 222, 255));
  EXPECT_EQ(bitmap.PixelColor(1, 0), LightenColor(kColorBlack, 4));
}

TEST(Colors, StandardColors) {
  const struct {
    uint32_t color;
    uint32_t avoid;
    int nearest;
  } cases[] = {
      {0x000000FE, 0, 6},          {0x000000FE, 0x000000FF, 13}, {0x000000FF, 0x000000FF, 6},
      {kColorAuto, 0, 0},          {0x00000001, 0, 13},         {0x00000001, 0xFFFFFFFF, 1},
      {0x00C8C8C8, 0xFFFFFFFF, 16}, {0x00800000, 0xFFFFFFFF, 9},
  };
  // The avoided colour is passed over unless it matches exactly: 0000FE gives 6, or 13 when 0000FF
  // is avoided, yet 0000FF itself still gives 6. With avoid 0 black is ruled out, so 000001 gives
  // 13 instead of 1.
  for (const auto& c : cases) EXPECT_EQ(NearestStandardColor(c.color, c.avoid), c.nearest) << std::hex << c.color;
  EXPECT_EQ(StandardColor(2), 0x00FF0000u);
  EXPECT_EQ(StandardColor(0), kColorAuto);
  EXPECT_FALSE(IsNonStandardColor(0x00808000));
  EXPECT_FALSE(IsNonStandardColor(kColorAuto));
  // One step off in red is enough, since this asks for an exact match and not the nearest colour.
  EXPECT_TRUE(IsNonStandardColor(0x00808001));
}
