/*
 * Paints a border model into a bitmap and reads single pixels back. The cells have to be placed
 * before painting, and a hit on a border shows in the next picture. Colors keep red in the low
 * byte, so 0x0000FF is red.
 */
#include "dialogs/BorderPreview.h"

#include <gtest/gtest.h>

#include "base/Colors.h"
#include "dialogs/BordersDialogModel.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr TBorderPreviewColors kColors{0xFFFFFF, 0xD77800, 0x6D6D6D};

platform::TBitmap Painted(const TBorderModel& model) {
  platform::TBitmap picture;
  EXPECT_TRUE(picture.SetSize(176, 145, platform::TPixelFormat::Bits32));
  PaintBorderPreview(picture, model, kColors);
  return picture;
}

}  // namespace

TEST(BorderPreview, TintTurnsWhiteIntoTheHighlightAndKeepsDarkDark) {
  struct TCase {
    uint32_t pixel, tinted;
  };
  // Each channel is the highlight's less two thirds of the pixel's distance from white, but at
  // least 0. For 0x80 that is 127 * 2 / 3 = 84, so blue is 215 - 84 = 131 and green 120 - 84 = 36.
  const TCase cases[] = {{0xFFFFFF, 0xD77800}, {0x000000, RgbColor(0, 0, 45)}, {0x808080, RgbColor(0, 36, 131)}};
  for (const TCase& c : cases) EXPECT_EQ(TintedPixel(c.pixel, kColors.highlight), c.tinted) << std::hex << c.pixel;
}

TEST(BorderPreview, BordersShadingAndTheHotBorderShowInThePicture) {
  TBorderModel bare(kUnsetBorderSet, kMixedShading, 0);
  bare.PlaceCells(BorderPreviewTopLeft(), BorderPreviewBottomRight(176, 145));
  platform::TBitmap picture = Painted(bare);
  EXPECT_EQ(picture.PixelColor(25, 60), kColors.window) << "no border drawn for unset styles";
  EXPECT_EQ(picture.PixelColor(0, 60), kColors.grayText) << "the frame";

  TBorderModel boxed(kUnsetBorderSet, kGreen, 0);
  boxed.ChooseColor(kRed);
  boxed.ChooseWidth(30);
  boxed.SetAllBorders();
  boxed.PlaceCells(BorderPreviewTopLeft(), BorderPreviewBottomRight(176, 145));
  picture = Painted(boxed);
  EXPECT_EQ(picture.PixelColor(25, 60), kRed) << "the left border";
  EXPECT_EQ(picture.PixelColor(88, 72), kRed) << "the between border";
  EXPECT_EQ(picture.PixelColor(60, 50), kGreen) << "the shading inside the cells";
  EXPECT_EQ(picture.PixelColor(10, 60), kColors.window) << "outside the cells";

  ASSERT_TRUE(boxed.HitTest(platform::TPoint{22, 60}));
  picture = Painted(boxed);
  // This pixel lies beside the line and was white, so the tint gives exactly the highlight.
  EXPECT_EQ(picture.PixelColor(21, 60), kColors.highlight) << "the hot border's rectangle tinted";
  EXPECT_EQ(picture.PixelColor(10, 60), kColors.window);
}
