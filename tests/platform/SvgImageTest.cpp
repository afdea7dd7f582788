/*
 * Checks how an SVG image takes its size, renders to bitmaps, falls back to a message picture, and
 * hands out its bytes plain, compressed and as PNG. The tests build small pictures in memory and
 * load them under one shared pixel limit. Address comparisons prove that a rendering is kept and
 * not made again. Pixel colours are read with red in the low byte, so the fill #ff0000 is expected
 * as 0x0000FF.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/PngCodec.h"
#include "platform/Screen.h"
#include "platform/SvgImage.h"

using platform::TBitmap;
using platform::TSVGImage;

namespace {

// A million pixels is enough for the small pictures here, while 5000 x 5000 (25 million) and 2000
// x 2000 (4 million) go over it.
const platform::TDecodeLimits kLimits{1'000'000};

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The red square covers just 20 x 20 units at the origin, so a wider picture has an unpainted part
// where the background can be checked.
std::string Svg(const std::string& size) {
  return "<svg xmlns='http://www.w3.org/2000/svg' " + size + "><rect x='0' y='0' width='20' height='20' fill='#ff0000'/></svg>";
}

// The message is 200 pixels square at 96 dpi and grows with the screen: 120 dpi gives 200 * 120 /
// 96 = 250.
int MessageSide() { return 200 * platform::ScreenDpi() / 96; }

TEST(SvgImage, SizeComesFromTheRootElement) {
  // Absolute units convert at 96 per inch whatever the screen: 2in is 192, and 3pt is 3 * 96 / 72
  // = 4. A side that is absent or counts as absent becomes 100, independently of the other side.
  const struct {
    std::string name;
    std::string bytes;
    int width;
    int height;
    bool drawable;
  } cases[] = {
      {"whole pixels", Svg("width='40' height='20'"), 40, 20, true},
      {"no width or height", Svg("viewBox='0 0 300 50'"), 100, 100, true},
      {"fractions are cut off", Svg("width='12.7' height='30'"), 12, 30, true},
      {"below 1 counts as absent", Svg("width='0.5' height='30'"), 100, 30, true},
      {"absolute units", Svg("width='2in' height='3pt'"), 192, 4, true},
      {"relative units count as absent", Svg("width='50%' height='2em'"), 100, 100, true},
      {"not an SVG", "<html>not a picture</html>", MessageSide(), MessageSide(), false},
      {"cut short", Svg("width='40' height='20'").substr(0, 30), MessageSide(), MessageSide(), false},
      {"beyond the pixel limit", Svg("width='5000' height='5000'"), MessageSide(), MessageSide(), false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TSVGImage image;
    image.LoadFromStream(Bytes(test.bytes), kLimits);
    // A failed load still leaves the image non-empty, because it holds bytes and shows the message
    // in place of a picture.
    EXPECT_FALSE(image.IsEmpty());
    EXPECT_EQ(image.IsDrawable(), test.drawable);
    EXPECT_EQ(image.GetWidth(), test.width);
    EXPECT_EQ(image.GetHeight(), test.height);
    const TBitmap& natural = image.GetPngImage();
    EXPECT_EQ(natural.Width(), test.width);
    EXPECT_EQ(natural.Height(), test.height);
  }
}

TEST(SvgImage, RendersOnWhiteAndKeepsItsRenderings) {
  TSVGImage image;
  image.LoadFromStream(Bytes(Svg("width='40' height='20'")), kLimits);
  const TBitmap& natural = image.GetPngImage();
  EXPECT_EQ(natural.Format(), platform::TPixelFormat::Bits24);
  EXPECT_EQ(natural.PixelColor(5, 5), 0x0000FFu);
  EXPECT_EQ(natural.PixelColor(30, 5), 0xFFFFFFu);
  // Asking for the natural size must return the very same bitmap, not an equal second one.
  EXPECT_EQ(&image.GetPngImageSized(40, 20), &natural);
  const TBitmap& doubled = image.GetPngImageSized(80, 40);
  EXPECT_EQ(doubled.Width(), 80);
  // At double size the square reaches pixel 39, so (35, 35) is red here; it would be white if only
  // the canvas had grown.
  EXPECT_EQ(doubled.PixelColor(35, 35), 0x0000FFu);
  EXPECT_EQ(&image.GetPngImageSized(80, 40), &doubled);
  // Four million pixels exceed the limit given at load, and an oversized rendering comes back
  // empty instead of as the message.
  EXPECT_TRUE(image.GetPngImageSized(2000, 2000).IsEmpty());
}

TEST(SvgImage, APictureThatCannotBeDrawnShowsTheMessage) {
  TSVGImage image;
  image.LoadFromStream(Bytes("<svg><unclosed"), kLimits);
  const TBitmap& shown = image.GetPngImage();
  ASSERT_EQ(shown.Width(), MessageSide());
  // The bounds start inside out, so the first inked pixel sets all four and inkBottom stays -1
  // when nothing was drawn.
  int inkTop = shown.Height(), inkBottom = -1, inkLeft = shown.Width(), inkRight = -1;
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x)
      if (shown.PixelColor(x, y) != 0xFFFFFFu) {
        inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
        inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
      }
  ASSERT_GE(inkBottom, 0) << "no text drawn";
  // Three lines, centred both ways.
  EXPECT_NEAR(inkTop + inkBottom, shown.Height(), shown.Height() / 10);
  // For centred text the left and right margins match, so the two edges add up to about the width.
  // Comparing sums avoids halving.
  EXPECT_NEAR(inkLeft + inkRight, shown.Width(), shown.Width() / 10);
  // The text must be taller than two fifths of its width, which a single line of words would not
  // be.
  EXPECT_GT(inkBottom - inkTop, 2 * (inkRight - inkLeft) / 5);
}

std::string Inflated(const std::vector<uint8_t>& stream) {
  // The zlib stream does not tell its unpacked size, so the buffer is simply larger than these
  // texts; uncompress then writes the true length into size.
  std::string text(1 << 16, '\0');
  uLongf size = text.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(text.data()), &size, stream.data(), stream.size()), Z_OK);
  text.resize(size);
  return text;
}

TEST(SvgImage, SavesTheBytesItHoldsAndDropsItsCopiesWithThem) {
  const std::string first = Svg("width='40' height='20'");
  const std::string second = Svg("width='8' height='6'");
  TSVGImage image;
  // Loading reads what remains of the stream from its position.
  const std::vector<uint8_t> stream = Bytes("head" + first);
  // Skipping four bytes drops "head"; the saved bytes below must not contain it.
  image.LoadFromStream(std::span(stream).subspan(4), kLimits);
  std::vector<uint8_t> saved = Bytes("x");
  image.SaveToStream(saved);
  // Saving appends, so the "x" already in the vector stays in front.
  EXPECT_EQ(saved, Bytes("x" + first));

  EXPECT_EQ(Inflated(image.GetCompressedSvg()), first);
  TBitmap png;
  ASSERT_EQ(platform::DecodePng(image.GetPngStream(), kLimits, png), platform::TDecodeStatus::Ok);
  EXPECT_EQ(png.Width(), 40);
  EXPECT_EQ(&image.GetPngStream(), &image.GetPngStream());

  // The PNG, the compressed copy and the bitmap were made from the first picture. A second load
  // has to drop them, or the width would still read 40.
  image.LoadFromStream(Bytes(second), kLimits);
  EXPECT_EQ(Inflated(image.GetCompressedSvg()), second);
  ASSERT_EQ(platform::DecodePng(image.GetPngStream(), kLimits, png), platform::TDecodeStatus::Ok);
  EXPECT_EQ(png.Width(), 8);
  EXPECT_EQ(image.GetPngImage().Width(), 8);

  TSVGImage copy;
  copy.Assign(image);
  saved.clear();
  copy.SaveToStream(saved);
  EXPECT_EQ(saved, Bytes(second));
  EXPECT_EQ(copy.GetWidth(), 8);

  // An image never loaded differs from a failed load: it saves nothing and gives an empty bitmap,
  // not the message.
  TSVGImage empty;
  EXPECT_TRUE(empty.IsEmpty());
  saved.clear();
  empty.SaveToStream(saved);
  EXPECT_TRUE(saved.empty());
  EXPECT_TRUE(empty.GetPngImage().IsEmpty());
}

}  // namespace
