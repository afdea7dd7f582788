/*
 * Checks picture resources, conversions between bitmaps and metafiles, and the cached layout
 * previews. Small two-colour bitmaps are wrapped as EMF and rendered back, so single pixels show
 * whether size, colour and transparency survived. Glyphs are compared pixel by pixel with the
 * strip they are cut from. ScreenDpi and the colour manager's scheme are shared state, so the
 * tests that change them put the usual values back before they end.
 */
#include "base/PictureConversions.h"

#include <gtest/gtest.h>

#include "base/ColorManager.h"
#include "base/LayoutPreviews.h"
#include "base/ScreenMeasures.h"
#include "platform/ByteOrder.h"
#include "platform/EmfWriter.h"
#include "platform/JpegCodec.h"
#include "platform/MetafilePlayer.h"
#include "platform/PainterCanvas.h"

using platform::TBitmap;
using platform::TPixelFormat;

namespace {

// The left half is red, since 0x0000FF has red in its low byte, and the right half is white. A
// pixel from each half is then enough to spot a flipped or wrongly scaled picture.
TBitmap TwoColours(int width, int height) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, TPixelFormat::Bits24));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixelColor(x, y, x < width / 2 ? 0x0000FF : 0xFFFFFF);
  return bitmap;
}

platform::TMetafile MetafileOf(const TBitmap& bitmap) {
  platform::TMetafile metafile;
  EXPECT_TRUE(metafile.LoadFromBytes(platform::WriteBitmapEmf(bitmap)));
  return metafile;
}

}  // namespace

TEST(PictureConversions, SharedGlyphsComeFromTheirPlaceInTheStrip) {
  const TBitmap strip = LoadPngResource("SHAREDGLYPHS");
  EXPECT_EQ(strip.Height(), kSharedGlyphHeight);
  EXPECT_EQ(SharedGlyphLeft(22), 352);
  EXPECT_EQ(SharedGlyphLeft(23), 368);
  EXPECT_GE(strip.Width(), SharedGlyphLeft(33) + 21);
  // Glyphs up to index 22 are 16 pixels wide and those from 23 on are 21, so the left edge has two
  // slopes: 22 * 16 = 352 and 23 * 16 = 368, then 368 + 10 * 21 = 578 for index 33.
  const struct {
    int index;
    int left;
    int width;
  } cases[] = {{0, 0, 16}, {22, 352, 16}, {23, 368, 21}, {33, 578, 21}};
  for (const auto& c : cases) {
    const TBitmap glyph = GetSharedGlyph(c.index, 0x123456);
    ASSERT_EQ(glyph.Width(), c.width) << c.index;
    ASSERT_EQ(glyph.Height(), 16);
    int drawn = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const uint32_t source = strip.PixelColor(c.left + x, y);
        // The strip's olive is transparent: the background shows there.
        EXPECT_EQ(glyph.PixelColor(x, y), source == 0x008080 ? 0x123456u : source) << c.index << " " << x << "," << y;
        drawn += source != 0x008080;
      }
    }
    // Guards against a blank cell, which would pass the comparison above with background alone.
    EXPECT_GT(drawn, 0) << c.index;
  }
  // 144 dpi is 1.5 times 96. The height becomes 24, and the width 21 * 1.5 = 31.5 is cut to 31.
  // The global goes back to 96 straight after the call, before any check.
  ScreenDpi = 144;
  const TBitmap scaled = GetSharedGlyph(23, 0xFFFFFF);
  ScreenDpi = 96;
  EXPECT_EQ(scaled.Width(), 31);
  EXPECT_EQ(scaled.Height(), 24);
  EXPECT_THROW(LoadPngResource("NOSUCHPICTURE"), EResourceError);
  EXPECT_THROW(LoadJpegResource("CAT"), EResourceError);
}

TEST(PictureConversions, MetafilesToBitmapsAndBack) {
  const TBitmap source = TwoColours(6, 4);
  const platform::TMetafile metafile = MetafileOf(source);
  TBitmap rendered;
  ASSERT_TRUE(RenderMetafileToBitmap(metafile, rendered));
  EXPECT_EQ(rendered.Width(), 6);
  EXPECT_EQ(rendered.Format(), TPixelFormat::Bits1);  // two colours: a palette bitmap
  EXPECT_EQ(rendered.PixelColor(1, 1), 0x0000FFu);
  EXPECT_EQ(rendered.PixelColor(4, 1), 0xFFFFFFu);
  ASSERT_TRUE(RenderMetafileToBitmap(metafile, rendered, 12, 8));
  EXPECT_EQ(rendered.Width(), 12);
  // At twice the size the red half covers columns 0 to 5, so column 5 in the bottom row is the
  // last red one.
  EXPECT_EQ(rendered.PixelColor(5, 7), 0x0000FFu);

  // A frame of nothing still gives one pixel.
  std::vector<uint8_t> empty = platform::WriteBitmapEmf(source);
  // Bytes 24 to 39 of an EMF header hold the frame rectangle as four 32-bit values; clearing them
  // leaves a frame with no extent.
  for (size_t at = 24; at < 40; at += 4) platform::WriteU32LE(&empty[at], 0);
  platform::TMetafile emptyFrame;
  ASSERT_TRUE(emptyFrame.LoadFromBytes(empty));
  ASSERT_TRUE(RenderMetafileToBitmap(emptyFrame, rendered));
  EXPECT_EQ(rendered.Width(), 1);
  EXPECT_EQ(rendered.Height(), 1);

  EXPECT_NE(MetafileToBitmapHandle(metafile), nullptr);
  // A size of 100000 by 100000 must come back as a null handle, so callers have to check the
  // result.
  EXPECT_EQ(MetafileToBitmapHandle(metafile, 100000, 100000), nullptr);
  TBitmap jpeg;
  ASSERT_EQ(platform::DecodeJpeg(LoadJpegFromMetafile(metafile, 30, 20), {1000000}, jpeg), platform::TDecodeStatus::Ok);
  EXPECT_EQ(jpeg.Width(), 30);

  // A transparent bitmap travels over white.
  TBitmap keyed = source;
  // Red becomes the transparent colour, so the left half, where pixel (0, 0) lies, must come out
  // white instead of red.
  keyed.SetTransparentColor(true, 0x0000FF);
  platform::TMetafile wrapped;
  ASSERT_TRUE(wrapped.LoadFromBytes(BitmapToMetafileStream(keyed)));
  ASSERT_TRUE(RenderMetafileToBitmap(wrapped, rendered));
  EXPECT_EQ(rendered.PixelColor(0, 0), 0xFFFFFFu);
}

TEST(LayoutPreviews, SizesSilhouetteAndColourModes) {
  // Clearing first keeps previews left by earlier code from being measured here.
  FreeLayoutPreviews();
  MakeLayoutPreviews();
  for (int style = 0; style < kWrapPreviewCount; ++style) {
    EXPECT_EQ(WrapPreview(style).Width(), kWrapPreviewSize);
    EXPECT_EQ(WrapPreview(style).Height(), kWrapPreviewSize);
  }
  const TBitmap& position = PositionPreview(4);
  EXPECT_EQ(position.Width(), kPositionPreviewWidth);
  EXPECT_EQ(position.Height(), kPositionPreviewHeight);
  const TColorPalette& palette = ColorManager().ActivePalette();
  EXPECT_EQ(position.PixelColor(0, 0), palette.PaintColor(crPageBorder));
  // The silhouette lies in the middle of the centred positions and of the in-front style.
  EXPECT_EQ(position.PixelColor(20, 28), palette.PaintColor(crAutoText));
  EXPECT_EQ(WrapPreview(6).PixelColor(18, 20), palette.PaintColor(crAutoText));
  EXPECT_EQ(WrapPreview(6).PixelColor(1, 1), palette.PaintColor(crPageBackground));
  // Left-aligned and right-aligned pictures leave the other side to the text.
  EXPECT_NE(PositionPreview(0).PixelColor(10, 10), PositionPreview(6).PixelColor(10, 10));
  // Addresses are compared, not pixels: a second request must return the same stored bitmap.
  const TBitmap* first = &WrapPreview(1);
  EXPECT_EQ(&WrapPreview(1), first);  // kept, not made again

  // A colour mode with a black page: the next previews are made in it.
  TColorScheme dark = AllDefaultColorScheme();
  // Black and yellow are set for the page and the text, so the two pixels read below can only
  // match if the previews were redrawn after the change.
  dark[crPageBackground] = 0x000000;
  dark[crAutoText] = 0x00FFFF;
  ColorManager().ApplyColorMode(dark);
  EXPECT_EQ(WrapPreview(6).PixelColor(1, 1), 0x000000u);
  EXPECT_EQ(WrapPreview(6).PixelColor(18, 20), 0x00FFFFu);
  // The colour manager is shared, so the default scheme is put back here; the next line also
  // proves that the previews follow the change in this direction.
  ColorManager().ApplyColorMode(AllDefaultColorScheme());
  EXPECT_EQ(WrapPreview(6).PixelColor(1, 1), ColorManager().ActivePalette().PaintColor(crPageBackground));
  FreeLayoutPreviews();
}

TEST(PictureConversions, NavButtonsAreSixSquareTwoColourCells) {
  const TBitmap buttons = LoadPngResource("NAVBTNS");
  ASSERT_EQ(buttons.Height(), 16);
  ASSERT_EQ(buttons.Width(), 6 * 16);
  for (int cell = 0; cell < 6; ++cell) {
    int black = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = cell * 16; x < (cell + 1) * 16; ++x) {
        // The mask drops the high byte, so only the colour itself is compared with black and
        // white.
        const uint32_t color = buttons.PixelColor(x, y) & 0xFFFFFF;
        ASSERT_TRUE(color == 0 || color == 0xFFFFFF) << x << "," << y;
        black += color == 0;
      }
    }
    // An all-white cell would pass the two-colour check, so each cell must also hold at least one
    // black pixel.
    EXPECT_GT(black, 0) << "cell " << cell << " shows a figure";
  }
}
