/*
 * Checks the in-memory bitmap: the sizes it accepts, how its rows are laid out, and how colours
 * are read and converted. The tests write through palette indexes, raw row bytes or colours and
 * read back through PixelColor, so storage and interpretation are checked against each other.
 * Colours are numbers with red in the lowest byte, while 24-bit rows store blue first.
 */
#include "platform/Bitmap.h"

#include <gtest/gtest.h>

#include "platform/ImageCodec.h"

using platform::TBitmap;
using platform::TPixelFormat;

TEST(Bitmap, SizesRowsAndLimits) {
  const struct {
    int width;
    int height;
    TPixelFormat format;
    bool made;
    size_t rowBytes;
  } cases[] = {
      {3, 2, TPixelFormat::Bits24, true, 12},  {5, 1, TPixelFormat::Bits1, true, 4},  {9, 1, TPixelFormat::Bits4, true, 8},
      {33, 1, TPixelFormat::Bits1, true, 8},   {1, 1, TPixelFormat::Bits32, true, 4}, {0, 0, TPixelFormat::Bits24, true, 0},
      {-1, 5, TPixelFormat::Bits24, false, 0}, {5, -1, TPixelFormat::Bits8, false, 0},
      // Pixels beyond the limit are refused before anything is allocated.
      {70000, 70000, TPixelFormat::Bits32, false, 0}, {2147483647, 2, TPixelFormat::Bits24, false, 0},
  };
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits need 9 bytes and take 12, and 33
  // pixels of 1 bit need 5 and take 8.
  for (const auto& c : cases) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.SetSize(c.width, c.height, c.format), c.made) << c.width << "x" << c.height;
    EXPECT_EQ(bitmap.RowBytes(), c.rowBytes) << c.width << "x" << c.height;
    if (!c.made) {
      EXPECT_TRUE(bitmap.IsEmpty());
    }
  }
  const platform::TDecodeLimits limits{1000};
  EXPECT_TRUE(platform::WithinPixelLimit(10, 100, limits));
  EXPECT_FALSE(platform::WithinPixelLimit(10, 101, limits));
  EXPECT_FALSE(platform::WithinPixelLimit(0, 5, limits));
  // The product is 2 to the power 80; in 64 bits it would wrap to 0 and pass even the largest
  // limit.
  EXPECT_FALSE(platform::WithinPixelLimit(int64_t{1} << 40, int64_t{1} << 40, {UINT64_MAX}));
}

TEST(Bitmap, PixelsAcrossFormatsAndConversion) {
  TBitmap indexed;
  ASSERT_TRUE(indexed.SetSize(9, 2, TPixelFormat::Bits4));
  indexed.Palette() = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
  for (int x = 0; x < 9; ++x) platform::SetPaletteIndexAt(indexed.ScanLine(1), x, 4, static_cast<uint8_t>(x % 3));
  platform::SetPaletteIndexAt(indexed.ScanLine(0), 8, 4, 7);  // beyond the palette: black
  EXPECT_EQ(indexed.PixelColor(1, 1), 0x0000FFu);
  EXPECT_EQ(indexed.PixelColor(2, 1), 0xFF0000u);
  EXPECT_EQ(indexed.PixelColor(8, 0), 0u);

  TBitmap mono;
  ASSERT_TRUE(mono.SetSize(10, 1, TPixelFormat::Bits1));
  mono.Palette() = {{255, 255, 255}, {0, 128, 0}};
  platform::SetPaletteIndexAt(mono.ScanLine(0), 0, 1, 1);
  platform::SetPaletteIndexAt(mono.ScanLine(0), 9, 1, 1);
  EXPECT_EQ(mono.ScanLine(0)[0], 0x80);  // the first pixel in the highest bit
  // Pixel 9 lies in the row's second byte.
  EXPECT_EQ(platform::PaletteIndexAt(mono.ScanLine(0), 9, 1), 1);
  mono.ConvertTo(TPixelFormat::Bits24);
  EXPECT_EQ(mono.Format(), TPixelFormat::Bits24);
  EXPECT_EQ(mono.PixelColor(0, 0), 0x008000u);
  EXPECT_EQ(mono.PixelColor(1, 0), 0xFFFFFFu);

  // Alpha is laid over white when the fourth byte goes.
  TBitmap alpha;
  ASSERT_TRUE(alpha.SetSize(2, 1, TPixelFormat::Bits32));
  alpha.SetHasAlpha(true);
  alpha.SetPixelColor(0, 0, 0x0000FF);
  // Cleared after the colour is set, so this pixel is fully transparent red and turns white. Pixel
  // 1 keeps the alpha SetPixelColor leaves it and stays red.
  alpha.ScanLine(0)[3] = 0;
  alpha.SetPixelColor(1, 0, 0x0000FF);
  alpha.ConvertTo(TPixelFormat::Bits24);
  EXPECT_FALSE(alpha.HasAlpha());
  EXPECT_EQ(alpha.PixelColor(0, 0), 0xFFFFFFu);
  EXPECT_EQ(alpha.PixelColor(1, 0), 0x0000FFu);

  TBitmap filled;
  ASSERT_TRUE(filled.SetSize(3, 3, TPixelFormat::Bits24));
  filled.Fill(0x123456);
  EXPECT_EQ(filled.PixelColor(2, 2), 0x123456u);
  EXPECT_EQ(filled.ScanLine(0)[0], 0x12);  // blue first
}
