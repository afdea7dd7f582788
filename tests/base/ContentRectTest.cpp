/*
 * Checks the search for the rectangle around all pixels that differ from a background colour, with
 * a margin that is cut off at the bitmap's edges.
 */
#include "base/ContentRect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

struct TTestBitmap {
  int width;
  int height;
  std::vector<uint32_t> pixels;

  // The pixels start white with a top byte of 0xFF, while kWhite has 0 there, so comparing whole
  // values would take a blank page for content.
  TTestBitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), 0xFF000000 | kWhite) {}
  void Fill(int left, int top, int right, int bottom, uint32_t color) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) pixels[static_cast<size_t>(y * width + x)] = color;
  }
  TPixelView View() const { return {pixels, width, height, width}; }
};

}  // namespace

TEST(ContentRect, KeepsAFivePixelMarginAroundContent) {
  TTestBitmap page(100, 80);
  page.Fill(30, 20, 60, 50, 0x000000);
  // The content covers x 30 to 59 and y 20 to 49. The margin counts from the outermost content
  // pixels: 30 - 5 = 25 and 59 + 5 = 64 across, 15 and 54 down.
  EXPECT_EQ(FindContentRect(page.View(), kWhite), (TPixelRect{25, 15, 64, 54}));

  TTestBitmap blank(100, 80);
  const TPixelRect empty = FindContentRect(blank.View(), 0xAB000000 | kWhite);  // only the colour counts
  EXPECT_LE(empty.bottom - empty.top, 10);
  EXPECT_LE(empty.right - empty.left, 10);

  TTestBitmap full(40, 30);
  full.Fill(0, 0, 40, 30, 0x123456);
  EXPECT_EQ(FindContentRect(full.View(), kWhite), (TPixelRect{0, 0, 40, 30}));

  TTestBitmap tiny(3, 2);
  EXPECT_EQ(FindContentRect(tiny.View(), kWhite), (TPixelRect{0, 0, 3, 2}));

  // A view that claims more pixels than it has is not read.
  TPixelView lying = page.View();
  lying.height = 500;
  // Only 100 * 80 pixels exist, so the claimed area is returned whole.
  EXPECT_EQ(FindContentRect(lying, kWhite), (TPixelRect{0, 0, 100, 500}));
}
