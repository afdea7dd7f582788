#include "base/ColorReduction.h"

#include <gtest/gtest.h>
#include <set>

#include "base/ColorQuantizer.h"
#include "base/Ditherer.h"

using platform::TBitmap;
using platform::TPaletteEntry;
using platform::TPixelFormat;

namespace {

// A 24-bit bitmap of the colours (colour values), one pixel each, in rows of width.
TBitmap OfColors(const std::vector<uint32_t>& colors, int width) {
  TBitmap bitmap;
  const int height = (static_cast<int>(colors.size()) + width - 1) / width;
  EXPECT_TRUE(bitmap.SetSize(width, height, TPixelFormat::Bits24));
  for (size_t i = 0; i < colors.size(); ++i) bitmap.SetPixelColor(static_cast<int>(i) % width, static_cast<int>(i) / width, colors[i]);
  return bitmap;
}

struct TScopedNoFourBit {
  explicit TScopedNoFourBit(bool value) { NoFourBitPalettes = value; }
  ~TScopedNoFourBit() { NoFourBitPalettes = false; }
};

}  // namespace

TEST(ColorReduction, CensusAndExactPalettes) {
  // One colour: 1 bit, the colour first and black after it.
  TBitmap one = OfColors(std::vector<uint32_t>(6, 0x00336699), 3);
  EXPECT_EQ(ConvertToPalettedBitmap(one), 1);
  EXPECT_EQ(one.Format(), TPixelFormat::Bits1);
  EXPECT_EQ(one.Palette(), (std::vector<TPaletteEntry>{{0x99, 0x66, 0x33}, {0, 0, 0}}));
  EXPECT_EQ(one.PixelColor(2, 1), 0x00336699u);

  const std::vector<uint32_t> five = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0xFFFFFF};
  TBitmap four = OfColors(five, 5);
  EXPECT_EQ(ConvertToPalettedBitmap(four), 5);
  EXPECT_EQ(four.Format(), TPixelFormat::Bits4);
  ASSERT_EQ(four.Palette().size(), 16u);
  for (size_t i = 0; i < five.size(); ++i) EXPECT_EQ(four.PixelColor(static_cast<int>(i), 0), five[i]);
  // Sorted as pixel values 0xRRGGBB: blue 0000FF first, white last.
  EXPECT_EQ(four.Palette()[0], (TPaletteEntry{0, 0, 255}));
  EXPECT_EQ(four.Palette()[4], (TPaletteEntry{255, 255, 255}));

  {
    TScopedNoFourBit noFourBit(true);
    TBitmap eight = OfColors(five, 5);
    EXPECT_EQ(ConvertToPalettedBitmap(eight), 17);
    EXPECT_EQ(eight.Format(), TPixelFormat::Bits8);
    // The lowest values fill the palette up to 17: 0, 1, ... 11, then the five colours.
    EXPECT_EQ(eight.Palette()[0], (TPaletteEntry{0, 0, 0}));
    EXPECT_EQ(eight.Palette()[11], (TPaletteEntry{0, 0, 11}));
    EXPECT_EQ(eight.Palette()[12], (TPaletteEntry{0, 0, 255}));
    EXPECT_EQ(eight.Palette()[17], (TPaletteEntry{0, 0, 0}));
    for (size_t i = 0; i < five.size(); ++i) EXPECT_EQ(eight.PixelColor(static_cast<int>(i), 0), five[i]);
  }

  std::vector<uint32_t> many;
  for (uint32_t i = 0; i < 257; ++i) many.push_back(i);
  TBitmap rich = OfColors(many, 16);
  EXPECT_EQ(ConvertToPalettedBitmap(rich), 0);
  EXPECT_EQ(rich.Format(), TPixelFormat::Bits24);
  TColorList colors;
  CollectBitmapColors(rich, colors);
  EXPECT_GT(colors.size(), 256u);

  // A transparent colour is written as white.
  TBitmap keyed = OfColors({0x008080, 0x000000, 0x0000FF}, 3);
  keyed.SetTransparentColor(true, 0x008080);
  colors.clear();
  CollectBitmapColors(keyed, colors);
  EXPECT_EQ(colors.size(), 4u);  // with white
  EXPECT_EQ(ConvertToPalettedBitmap(keyed), 4);
  EXPECT_EQ(keyed.PixelColor(0, 0), 0xFFFFFFu);
  EXPECT_FALSE(keyed.Transparent());
}

TEST(ColorReduction, ReducingToFewerColours) {
  // Two colours at level 7: a 256-entry palette, the colours first (in tree order), then black.
  TBitmap two = OfColors({0x0000FF, 0xFF0000, 0x0000FF, 0xFF0000}, 2);
  TBitmap reduced = ReduceBitmapColors(two, 7, false);
  ASSERT_EQ(reduced.Format(), TPixelFormat::Bits8);
  ASSERT_EQ(reduced.Palette().size(), 256u);
  EXPECT_EQ(reduced.Palette()[0], (TPaletteEntry{0, 0, 255}));  // blue's top bit is in the lowest child index
  EXPECT_EQ(reduced.Palette()[1], (TPaletteEntry{255, 0, 0}));
  for (size_t i = 2; i < 256; ++i) EXPECT_EQ(reduced.Palette()[i], TPaletteEntry{}) << i;
  EXPECT_EQ(reduced.PixelColor(0, 0), 0x0000FFu);
  EXPECT_EQ(reduced.PixelColor(1, 1), 0xFF0000u);

  // Level 0: black and white, without diffusion.
  TBitmap greys = OfColors({0x202020, 0xE0E0E0, 0x7F7F7F}, 3);
  reduced = ReduceBitmapColors(greys, 0, false);
  EXPECT_EQ(reduced.Palette(), (std::vector<TPaletteEntry>{{0, 0, 0}, {255, 255, 255}}));
  EXPECT_EQ(reduced.ScanLine(0)[0], 0);
  EXPECT_EQ(reduced.ScanLine(0)[1], 1);

  std::vector<uint32_t> spread;
  for (uint32_t i = 0; i < 300; ++i) spread.push_back(i * 0x00050301);
  for (int level : {1, 5}) {
    reduced = ReduceBitmapColors(OfColors(spread, 20), level, false);
    EXPECT_EQ(reduced.Palette().size(), size_t{1} << (level + 1));
  }

  // Diffusion mixes the neighbours of a grey that lies between two entries; without it one of
  // them is taken everywhere.
  TBitmap blackWhite = OfColors(std::vector<uint32_t>(32 * 8, 0x000000), 32);
  for (int x = 0; x < 32; ++x) blackWhite.SetPixelColor(x, 7, 0xFFFFFF);
  TColorQuantizer quantizer(2);
  quantizer.AddBitmap(blackWhite);
  TColorLookup lookup(quantizer.GetPalette(2));
  TDitherer ditherer(32, false, lookup);
  std::set<int> indexes;
  for (int y = 0; y < 8; ++y) {
    for (int i = 0; i < 32; ++i) indexes.insert(ditherer.DitherPixel(0x60, 0x60, 0x60));
    ditherer.NextRow();
  }
  EXPECT_EQ(indexes.size(), 2u);
  TDitherer plain(32, true, lookup);
  indexes.clear();
  for (int i = 0; i < 32; ++i) indexes.insert(plain.DitherPixel(0x60, 0x60, 0x60));
  EXPECT_EQ(indexes.size(), 1u);
}

TEST(ColorReduction, QuantiserLookupAndDitherer) {
  TColorQuantizer quantizer(4);
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15) quantizer.AddColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), 40);
  EXPECT_LE(quantizer.LeafCount(), 4);
  const std::vector<TPaletteEntry> palette = quantizer.GetPalette(8);
  EXPECT_EQ(palette.size(), 8u);
  EXPECT_EQ(palette[7], TPaletteEntry{});

  // A cell keeps the answer found for the first colour that reached it.
  TColorLookup lookup({{0, 0, 0}, {10, 0, 0}, {200, 200, 200}});
  EXPECT_EQ(lookup.Find(0, 0, 0), 0);
  EXPECT_EQ(lookup.Find(9, 1, 1), 1);  // cell of (8..15, 0..7, 0..7): entry 1 marked it
  EXPECT_EQ(lookup.Find(190, 190, 190), 2);
  EXPECT_EQ(lookup.Find(191, 191, 191), 2);

  // Rows alternate direction.
  TDitherer ditherer(5, true, lookup);
  EXPECT_EQ(ditherer.Direction(), 1);
  for (int i = 0; i < 5; ++i) ditherer.DitherPixel(0, 0, 0);
  ditherer.NextRow();
  EXPECT_EQ(ditherer.Direction(), -1);
  EXPECT_EQ(ditherer.Column(), 4);
  ditherer.DitherPixel(0, 0, 0);
  EXPECT_EQ(ditherer.Column(), 3);
}

TEST(ColorReduction, RotatingLeft) {
  // 3 wide, 2 high: a b c / d e f.
  const std::vector<uint32_t> colors = {0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};
  for (TPixelFormat format : {TPixelFormat::Bits24, TPixelFormat::Bits8, TPixelFormat::Bits32, TPixelFormat::Bits4}) {
    TBitmap bitmap;
    ASSERT_TRUE(bitmap.SetSize(3, 2, format));
    if (bitmap.BitsPerPixel() <= 8) {
      for (uint8_t i = 0; i < 6; ++i) bitmap.Palette().push_back({0, 0, static_cast<uint8_t>(i + 1)});
      for (int i = 0; i < 6; ++i) platform::SetPaletteIndexAt(bitmap.ScanLine(i / 3), i % 3, bitmap.BitsPerPixel(), static_cast<uint8_t>(i));
    } else {
      for (int i = 0; i < 6; ++i) bitmap.SetPixelColor(i % 3, i / 3, colors[static_cast<size_t>(i)] << 16);
    }
    RotateBitmapLeft(bitmap);
    ASSERT_EQ(bitmap.Width(), 2);
    ASSERT_EQ(bitmap.Height(), 3);
    // Top-left is the source's top-right, bottom-left the source's top-left.
    EXPECT_EQ(bitmap.PixelColor(0, 0), 0x030000u) << bitmap.BitsPerPixel();
    EXPECT_EQ(bitmap.PixelColor(0, 2), 0x010000u) << bitmap.BitsPerPixel();
    EXPECT_EQ(bitmap.PixelColor(1, 2), 0x040000u) << bitmap.BitsPerPixel();
    EXPECT_EQ(bitmap.PixelColor(1, 0), 0x060000u) << bitmap.BitsPerPixel();
  }
}
