#include "document/model/WrapOutline.h"

#include <gtest/gtest.h>

#include "platform/Region.h"

using platform::TBitmap;
using platform::TPoint;

namespace {

TBitmap White(int width, int height) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits24));
  bitmap.Fill(0xFFFFFF);
  return bitmap;
}

void Ink(TBitmap& bitmap, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) bitmap.SetPixelColor(x, y, 0x202020);
}

// A pixel of the picture in the outline's 0..21600 square.
TPoint Scaled(const TBitmap& bitmap, int x, int y) {
  return {x * 21600 / bitmap.Width(), y * 21600 / bitmap.Height()};
}

}  // namespace

TEST(WrapOutline, ShrinksOntoTheFigure) {
  // A dark square in the middle: the outline is about that square.
  TBitmap square = White(100, 80);
  Ink(square, 30, 20, 70, 60);
  const std::vector<TPoint> outline = TraceWrapOutline(square);
  ASSERT_GE(outline.size(), 4u);
  const platform::TRegion region = platform::TRegion::FromPolygon(outline, platform::TFillRule::Winding);
  EXPECT_TRUE(region.Contains(Scaled(square, 50, 40)));
  EXPECT_TRUE(region.Contains(Scaled(square, 32, 22)));
  EXPECT_FALSE(region.Contains(Scaled(square, 10, 10)));
  EXPECT_FALSE(region.Contains(Scaled(square, 90, 70)));
  const platform::TRect bounds = region.Bounds();
  EXPECT_NEAR(bounds.left, 30 * 216, 1000);
  EXPECT_NEAR(bounds.right, 70 * 216, 1000);

  // An L shape: the outline follows the notch instead of closing it.
  TBitmap corner = White(100, 100);
  Ink(corner, 10, 10, 30, 90);
  Ink(corner, 10, 70, 90, 90);
  const platform::TRegion l = platform::TRegion::FromPolygon(TraceWrapOutline(corner), platform::TFillRule::Winding);
  EXPECT_TRUE(l.Contains(Scaled(corner, 20, 20)));
  EXPECT_TRUE(l.Contains(Scaled(corner, 80, 80)));
  EXPECT_FALSE(l.Contains(Scaled(corner, 70, 30)));

  // Dark all over: the rectangle; light all over: nothing.
  TBitmap dark = White(31, 17);
  Ink(dark, 0, 0, 31, 17);
  const std::vector<TPoint> rectangle = TraceWrapOutline(dark);
  ASSERT_GE(rectangle.size(), 4u);
  for (const TPoint& point : rectangle) EXPECT_TRUE(point.x == 0 || point.y == 0 || point.x == 21600 || point.y == 21600);
  EXPECT_TRUE(TraceWrapOutline(White(40, 40)).empty());
  EXPECT_TRUE(TraceWrapOutline(TBitmap()).empty());
  // Odd sizes and single pixels work too.
  TBitmap tiny = White(3, 1);
  Ink(tiny, 1, 0, 2, 1);
  for (const TPoint& point : TraceWrapOutline(tiny)) {
    EXPECT_GE(point.x, 0);
    EXPECT_LE(point.x, 21600);
  }
}
