/*
 * Loads and saves small PNG streams with TPNGImage and checks formats, single pixels and the
 * refusal of damaged or oversized pictures. Input for loading is built in memory, while the saving
 * test fills a picture, writes it behind a leading byte and loads the result again. Saving can
 * change the picture itself, so expected values are taken before the call.
 */
#include "controls/PNG.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/PictureOptions.h"
#include "tests/support/PngBytes.h"
#include "tests/support/ScopedOptions.h"

using platform::TPixelFormat;
using testsupport::PngData;
using testsupport::PngFile;
using testsupport::PngHeader;

namespace {

// 2 x 1 RGB: red, then green.
std::vector<uint8_t> RedGreen() { return PngFile({PngHeader(2, 1, 8, 2), PngData({{0, 255, 0, 0, 0, 255, 0}})}); }

TEST(PNGImage, LoadsAndLeavesAnEmptyPictureWhenItCannot) {
  TPNGImage picture;
  ASSERT_TRUE(picture.LoadFromStream(RedGreen()));
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_EQ(picture.PixelColor(1, 0), 0x00FF00u);

  std::vector<uint8_t> damaged = RedGreen();
  // The end chunk takes 12 bytes and the checksum of the image data 4, so cutting 22 also removes
  // 6 bytes of the data. The failed load must drop the earlier picture.
  damaged.resize(damaged.size() - 22);  // into the image data
  EXPECT_FALSE(picture.LoadFromStream(damaged));
  EXPECT_TRUE(picture.IsEmpty());

  // The picture limit of the options applies.
  testsupport::TScopedOptions options(PictureOptions());
  // The picture has 2 pixels, so a limit of 1 refuses the same bytes that loaded before.
  options->maxPixels = 1;
  EXPECT_FALSE(picture.LoadFromStream(RedGreen()));
  EXPECT_TRUE(picture.IsEmpty());
}

TEST(PNGImage, SavesPaletteBitmapsAsTheyAreAndOthersAsRgb) {
  const struct {
    TPixelFormat format;
    bool alpha;
    TPixelFormat saved;   // the picture's format after saving
    uint8_t colorType;    // in the PNG header
  } cases[] = {
      {TPixelFormat::Bits4, false, TPixelFormat::Bits4, 3},
      {TPixelFormat::Bits8, false, TPixelFormat::Bits8, 3},
      {TPixelFormat::Bits24, false, TPixelFormat::Bits24, 2},
      {TPixelFormat::Bits32, false, TPixelFormat::Bits24, 2},
      {TPixelFormat::Bits32, true, TPixelFormat::Bits24, 2},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.format));
    TPNGImage picture;
    ASSERT_TRUE(picture.SetSize(3, 2, test.format));
    if (picture.BitsPerPixel() <= 8) {
      picture.Palette() = {{1, 2, 3}, {200, 100, 50}};
      platform::SetPaletteIndexAt(picture.ScanLine(1), 2, picture.BitsPerPixel(), 1);
    } else {
      picture.Fill(0x3366CC);
      picture.SetHasAlpha(test.alpha);
      if (test.alpha) picture.ScanLine(1)[4 * 2 + 3] = 0;  // clear: white once laid over white
    }
    const uint32_t expected = test.alpha ? 0xFFFFFF : picture.PixelColor(2, 1);
    std::vector<uint8_t> stream = {'x'};
    picture.SaveToStream(stream);
    EXPECT_EQ(picture.Format(), test.saved);
    ASSERT_GT(stream.size(), 30u);
    EXPECT_EQ(stream[0], 'x');
    // The colour type follows 8 signature bytes, 8 of chunk length and name, 8 of width and height
    // and 1 of depth, hence offset 25. The leading 'x' adds 1 and shows that saving appends.
    EXPECT_EQ(stream[1 + 25], test.colorType);

    TPNGImage loaded;
    ASSERT_TRUE(loaded.LoadFromStream(std::span(stream).subspan(1)));
    EXPECT_EQ(loaded.Format(), test.saved);
    EXPECT_EQ(loaded.PixelColor(2, 1), expected);
    EXPECT_EQ(loaded.PixelColor(0, 0), picture.PixelColor(0, 0));
  }
}

}  // namespace
