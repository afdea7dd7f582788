/*
 * Drives platform::DecodePng and platform::EncodePng with PNG files built in memory. Tables of
 * cases pair pictures with the expected format and colours, or with the expected failure. For
 * encoding, Sample makes a bitmap, Chunks cuts the written file apart again, and Inflated unpacks
 * its image data so that the filter bytes can be read. The round trip is judged by the codec's own
 * decoder and by Qt's reader, so a mistake shared by both halves of the codec still shows.
 */
#include <QImage>
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/PngCodec.h"
#include "tests/support/PngBytes.h"

using platform::TBitmap;
using platform::TDecodeStatus;
using platform::TPixelFormat;
using testsupport::PngData;
using testsupport::PngFile;
using testsupport::PngHeader;
using testsupport::TPngChunk;
using TRows = std::vector<std::vector<uint8_t>>;

namespace {

const platform::TDecodeLimits kLimits{1'000'000};

constexpr uint8_t kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6;

// Red sits in the low byte, so red is 0x0000FF. QRgb has red and blue the other way round, so Qt's
// pixels are taken apart and passed through here before a comparison.
constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) { return red | (green << 8) | (blue << 16); }

struct TPixel {
  int x;
  int y;
  uint32_t color;
};

struct TDecodeCase {
  std::string name;
  std::vector<uint8_t> png;
  TPixelFormat format;
  std::vector<TPixel> pixels;
};

// A 2 x 1 RGB picture, red then blue, whose image data is split into pieces.
std::vector<uint8_t> SplitImageData(bool badCrc) {
  // One scanline: filter byte 0, then six bytes for two pixels. It is compressed as a whole before
  // it is cut, so the pieces make sense only when joined.
  const std::vector<uint8_t> stream = testsupport::ZlibStream({{0, 255, 0, 0, 0, 0, 255}});
  const size_t third = stream.size() / 3;
  std::vector<TPngChunk> chunks = {PngHeader(2, 1, 8, kRgb)};
  chunks.push_back({"IDAT", {stream.begin(), stream.begin() + third}, badCrc});
  // A text chunk between two IDAT chunks must be stepped over without ending the image data.
  chunks.push_back({"tEXt", {'a', 0, 'b'}, badCrc});
  chunks.push_back({"IDAT", {stream.begin() + third, stream.begin() + 2 * third}, badCrc});
  chunks.push_back({"IDAT", {stream.begin() + 2 * third, stream.end()}, badCrc});
  chunks.front().badCrc = badCrc;
  return PngFile(chunks);
}

// 3 x 3 grey pixels 10y + x + 1, interlaced: of the seven passes only 1, 4, 5, 6 and 7 have pixels.
std::vector<uint8_t> InterlacedGrey() {
  // The value tells where a pixel belongs: 23 is column 2 of row 2. A misplaced pixel shows as a
  // wrong grey.
  auto v = [](int x, int y) { return static_cast<uint8_t>(10 * y + x + 1); };
  // Each inner list is one scanline of one pass, led by its own filter byte. Pass 2 starts at
  // column 4 and pass 3 at row 4, both outside the picture, so they add no bytes; expecting a
  // filter byte there would shift the rest.
  const TRows rows = {{0, v(0, 0)},                 // pass 1: row 0, column 0
                      {0, v(2, 0)},                 // pass 4: row 0, column 2
                      {0, v(0, 2), v(2, 2)},        // pass 5: row 2, columns 0 and 2
                      {0, v(1, 0)},                 // pass 6: rows 0 and 2, column 1
                      {0, v(1, 2)},                 //
                      {0, v(0, 1), v(1, 1), v(2, 1)}};  // pass 7: row 1
  return PngFile({PngHeader(3, 3, 8, kGrey, 1), PngData(rows)});
}

std::vector<TPixel> InterlacedGreyPixels() {
  std::vector<TPixel> pixels;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const auto grey = static_cast<uint32_t>(10 * y + x + 1);
      pixels.push_back({x, y, Rgb(grey, grey, grey)});
    }
  return pixels;
}

// 9 x 2 one-bit palette picture, interlaced, pixels alternating from the first.
std::vector<uint8_t> InterlacedBits() {
  // Row 0: 1 0 1 0 1 0 1 0 1, row 1: 0 1 0 1 0 1 0 1 0.
  const TRows rows = {{0, 0xC0},  // pass 1: columns 0 and 8 of row 0
                      {0, 0x80},  // pass 2: column 4
                      {0, 0xC0},  // pass 4: columns 2 and 6
                      {0, 0x00},  // pass 6: columns 1, 3, 5, 7
                      {0, 0x55, 0x00}};  // pass 7: row 1, all nine columns
  // Palette entry 0 is black and entry 1 white. Bits fill a byte from the top, so 0x55 is 0 1 0 1
  // 0 1 0 1, and the ninth column needs a second byte.
  return PngFile({PngHeader(9, 2, 1, kPalette, 1), {"PLTE", {0, 0, 0, 255, 255, 255}}, PngData(rows)});
}

// gAMA holds the gamma times 100000. The pixel is the same for every value, so results differ only
// through the gamma. For 100000 the expected red is 255 * (100 / 255)^(1 / 2.2), about 167; for
// 45455 the exponent is nearly 1.
std::vector<uint8_t> Gamma(uint32_t gamma) {
  std::vector<uint8_t> value;
  testsupport::AppendBigEndian(value, gamma);
  return PngFile({PngHeader(1, 1, 8, kRgb), {"gAMA", value}, PngData({{0, 100, 150, 200}})});
}

// Laying over white gives colour * alpha / 255 + 255 - alpha, so black at alpha 128 becomes 127.
// Palette entries past the end of tRNS count as opaque. Grey of fewer bits is stretched to the
// full range: 2-bit values rise in steps of 85.
std::vector<TDecodeCase> DecodeCases() {
  const uint32_t red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
  auto grey = [](uint32_t g) { return Rgb(g, g, g); };
  // In the filters case the Up row adds 1, 2 and 3 to 10, 15 and 20. The Average row starts with
  // half of 11 rounded down, 5 + 4 = 9, then (9 + 17) / 2 + 4 = 17 and (17 + 23) / 2 + 4 = 24.
  // Paeth picks the byte above each time: 9 + 1, 17 + 1, 24 + 1. The last Sub row wraps, 250 + 10
  // = 260 becoming 4.
  std::vector<TDecodeCase> cases = {
      {"RGB", PngFile({PngHeader(2, 1, 8, kRgb), PngData({{0, 255, 0, 0, 0, 0, 255}})}), TPixelFormat::Bits24,
       {{0, 0, red}, {1, 0, blue}}},
      {"image data split over chunks is one stream", SplitImageData(false), TPixelFormat::Bits24, {{0, 0, red}, {1, 0, blue}}},
      {"wrong CRCs are not checked", SplitImageData(true), TPixelFormat::Bits24, {{0, 0, red}, {1, 0, blue}}},
      {"bytes after the end chunk are ignored", [] {
         std::vector<uint8_t> png = PngFile({PngHeader(2, 1, 8, kRgb), PngData({{0, 255, 0, 0, 0, 0, 255}})});
         // These bytes look like a chunk of 99 bytes cut off inside its type, which would count as
         // damage if the decoder read on past the end chunk.
         png.insert(png.end(), {0, 0, 0, 99, 'j', 'u'});
         return png;
       }(),
       TPixelFormat::Bits24, {{0, 0, red}}},
      // Sub, Up, Average, Paeth and a Sub that wraps around 256, one byte per pixel.
      {"filters", PngFile({PngHeader(3, 5, 8, kGrey),
                           PngData({{1, 10, 5, 5}, {2, 1, 2, 3}, {3, 4, 4, 4}, {4, 1, 1, 1}, {1, 250, 10, 0}})}),
       TPixelFormat::Bits8,
       {{0, 0, grey(10)}, {1, 0, grey(15)}, {2, 0, grey(20)}, {0, 1, grey(11)}, {1, 1, grey(17)}, {2, 1, grey(23)},
        {0, 2, grey(9)}, {1, 2, grey(17)}, {2, 2, grey(24)}, {0, 3, grey(10)}, {1, 3, grey(18)}, {2, 3, grey(25)},
        {0, 4, grey(250)}, {1, 4, grey(4)}, {2, 4, grey(4)}}},
      {"Sub takes the left byte one pixel back", PngFile({PngHeader(2, 1, 8, kRgb), PngData({{1, 10, 20, 30, 1, 1, 1}})}),
       TPixelFormat::Bits24, {{1, 0, Rgb(11, 21, 31)}}},
      {"2-bit palette keeps its four colours",
       PngFile({PngHeader(4, 1, 2, kPalette), {"PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}},
                PngData({{0, 0b00011011}})}),
       TPixelFormat::Bits4, {{0, 0, red}, {1, 0, Rgb(0, 255, 0)}, {2, 0, blue}, {3, 0, Rgb(255, 255, 255)}}},
      {"2-bit grey", PngFile({PngHeader(4, 1, 2, kGrey), PngData({{0, 0b00011011}})}), TPixelFormat::Bits4,
       {{0, 0, grey(0)}, {1, 0, grey(85)}, {2, 0, grey(170)}, {3, 0, grey(255)}}},
      {"1-bit grey", PngFile({PngHeader(9, 1, 1, kGrey), PngData({{0, 0b10100000, 0b10000000}})}), TPixelFormat::Bits1,
       {{0, 0, grey(255)}, {1, 0, grey(0)}, {2, 0, grey(255)}, {7, 0, grey(0)}, {8, 0, grey(255)}}},
      {"4-bit grey", PngFile({PngHeader(2, 1, 4, kGrey), PngData({{0, 0x0F}})}), TPixelFormat::Bits4,
       {{0, 0, grey(0)}, {1, 0, grey(255)}}},
      {"palette transparency is laid over white",
       PngFile({PngHeader(3, 1, 8, kPalette), {"PLTE", {0, 0, 0, 255, 0, 0, 0, 0, 255}}, {"tRNS", {0, 128}},
                PngData({{0, 0, 1, 2}})}),
       TPixelFormat::Bits8, {{0, 0, Rgb(255, 255, 255)}, {1, 0, Rgb(255, 127, 127)}, {2, 0, blue}}},
      {"RGBA is laid over white", PngFile({PngHeader(2, 1, 8, kRgba), PngData({{0, 0, 0, 0, 128, 10, 20, 30, 255}})}),
       TPixelFormat::Bits24, {{0, 0, grey(127)}, {1, 0, Rgb(10, 20, 30)}}},
      {"grey with alpha is laid over white",
       PngFile({PngHeader(3, 1, 8, kGreyAlpha), PngData({{0, 0, 255, 0, 0, 200, 255}})}), TPixelFormat::Bits8,
       {{0, 0, grey(0)}, {1, 0, grey(255)}, {2, 0, grey(200)}}},
      {"16-bit grey with alpha", PngFile({PngHeader(1, 1, 16, kGreyAlpha), PngData({{0, 0, 9, 0x80, 1}})}),
       TPixelFormat::Bits8, {{0, 0, grey(127)}}},
      {"16-bit RGB keeps the high bytes",
       PngFile({PngHeader(1, 1, 16, kRgb), PngData({{0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}})}), TPixelFormat::Bits24,
       {{0, 0, Rgb(0x12, 0x56, 0x9A)}}},
      {"16-bit RGBA", PngFile({PngHeader(1, 1, 16, kRgba), PngData({{0, 0, 1, 0, 2, 0, 3, 0x80, 4}})}),
       TPixelFormat::Bits24, {{0, 0, grey(127)}}},
      {"16-bit grey keeps the high byte", PngFile({PngHeader(1, 1, 16, kGrey), PngData({{0, 0xAB, 0xCD}})}),
       TPixelFormat::Bits8, {{0, 0, grey(0xAB)}}},
      {"gamma 45455 changes almost nothing", Gamma(45455), TPixelFormat::Bits24, {{0, 0, Rgb(100, 150, 200)}}},
      {"gamma 0 is ignored", Gamma(0), TPixelFormat::Bits24, {{0, 0, Rgb(100, 150, 200)}}},
      {"gamma 100000 brightens", Gamma(100000), TPixelFormat::Bits24, {{0, 0, Rgb(167, 200, 228)}}},
      {"interlaced 3 x 3 reads no filter bytes for empty passes", InterlacedGrey(), TPixelFormat::Bits8,
       InterlacedGreyPixels()},
      {"interlaced 1-bit pixels land in their columns", InterlacedBits(), TPixelFormat::Bits1, {}},
  };
  // Fills the pixel list of the last case, the 1-bit interlaced one, so that case has to stay at
  // the end of the table.
  for (int x = 0; x < 9; ++x) {
    cases.back().pixels.push_back({x, 0, x % 2 ? 0u : 0xFFFFFFu});
    cases.back().pixels.push_back({x, 1, x % 2 ? 0xFFFFFFu : 0u});
  }
  return cases;
}

TEST(PngCodec, DecodesEveryKindIntoAnOrdinaryBitmap) {
  for (const TDecodeCase& test : DecodeCases()) {
    SCOPED_TRACE(test.name);
    TBitmap bitmap;
    ASSERT_EQ(platform::DecodePng(test.png, kLimits, bitmap), TDecodeStatus::Ok);
    EXPECT_EQ(bitmap.Format(), test.format);
    EXPECT_FALSE(bitmap.HasAlpha());
    for (const TPixel& pixel : test.pixels)
      EXPECT_EQ(bitmap.PixelColor(pixel.x, pixel.y), pixel.color) << pixel.x << "," << pixel.y;
  }
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

TEST(PngCodec, RefusesDamagedPicturesAndLeavesTheBitmapEmpty) {
  const TPngChunk rgbRow = PngData({{0, 1, 2, 3}});
  const std::vector<uint8_t> good = PngFile({PngHeader(1, 1, 8, kRgb), rgbRow});
  // Two valid rows for a picture one pixel wide. Declared with a height of 3 they run out a row
  // early; cut at half its length, the stream itself ends too soon.
  const std::vector<uint8_t> stream = testsupport::ZlibStream({{0, 1, 2, 3}, {0, 4, 5, 6}});
  // In the largest header, 0xFFFFFFFF squared leaves 1 in 32 bits, which would pass the limit if
  // the product were allowed to wrap. The cut at 35 falls inside the IDAT length: signature and
  // header chunk take 8 + 25 = 33 bytes, so two of the four length bytes remain.
  const struct {
    std::string name;
    std::vector<uint8_t> png;
    TDecodeStatus status;
  } cases[] = {
      {"width 0", PngFile({PngHeader(0, 1, 8, kRgb), rgbRow}), TDecodeStatus::Damaged},
      {"height 0", PngFile({PngHeader(1, 0, 8, kRgb), rgbRow}), TDecodeStatus::Damaged},
      {"more pixels than the limit", PngFile({PngHeader(1001, 1000, 8, kRgb), rgbRow}), TDecodeStatus::TooLarge},
      {"the largest header", PngFile({PngHeader(0xFFFFFFFF, 0xFFFFFFFF, 8, kRgb), rgbRow}), TDecodeStatus::TooLarge},
      {"depth 3 for RGB", PngFile({PngHeader(1, 1, 3, kRgb), rgbRow}), TDecodeStatus::Damaged},
      {"depth 4 for RGB", PngFile({PngHeader(1, 1, 4, kRgb), rgbRow}), TDecodeStatus::Damaged},
      {"depth 16 for a palette", PngFile({PngHeader(1, 1, 16, kPalette), rgbRow}), TDecodeStatus::Damaged},
      {"depth 2 for grey with alpha", PngFile({PngHeader(1, 1, 2, kGreyAlpha), rgbRow}), TDecodeStatus::Damaged},
      {"colour type 5", PngFile({PngHeader(1, 1, 8, 5), rgbRow}), TDecodeStatus::Damaged},
      {"compression method 1", PngFile({PngHeader(1, 1, 8, kRgb, 0, 1), rgbRow}), TDecodeStatus::Damaged},
      {"filter method 1", PngFile({PngHeader(1, 1, 8, kRgb, 0, 0, 1), rgbRow}), TDecodeStatus::Damaged},
      {"header too short", PngFile({{"IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8}}, rgbRow}), TDecodeStatus::Damaged},
      {"image data one row short", PngFile({PngHeader(1, 3, 8, kRgb), {"IDAT", stream}}), TDecodeStatus::Damaged},
      {"image data cut inside the stream",
       PngFile({PngHeader(1, 2, 8, kRgb), {"IDAT", {stream.begin(), stream.begin() + static_cast<ptrdiff_t>(stream.size() / 2)}}}),
       TDecodeStatus::Damaged},
      {"image data not zlib", PngFile({PngHeader(1, 1, 8, kRgb), {"IDAT", {1, 2, 3, 4, 5, 6, 7, 8}}}), TDecodeStatus::Damaged},
      {"filter type 5", PngFile({PngHeader(1, 1, 8, kRgb), PngData({{5, 1, 2, 3}})}), TDecodeStatus::Damaged},
      {"no image data", PngFile({PngHeader(1, 1, 8, kRgb)}), TDecodeStatus::Damaged},
      {"no header", PngFile({rgbRow}), TDecodeStatus::Damaged},
      {"a palette picture without palette", PngFile({PngHeader(1, 1, 8, kPalette), PngData({{0, 0}})}), TDecodeStatus::Damaged},
      {"a palette of 4 bytes", PngFile({PngHeader(1, 1, 8, kPalette), {"PLTE", {1, 2, 3, 4}}, PngData({{0, 0}})}),
       TDecodeStatus::Damaged},
      {"file cut inside a chunk", Cut(good, good.size() - 20), TDecodeStatus::Damaged},
      {"file cut inside a chunk length", Cut(good, 35), TDecodeStatus::Damaged},
      {"no signature", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, TDecodeStatus::Damaged},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TBitmap bitmap;
    // The bitmap starts with a size so that the IsEmpty check proves DecodePng cleared it, rather
    // than finding it as it was made.
    ASSERT_TRUE(bitmap.SetSize(2, 2, TPixelFormat::Bits24));
    EXPECT_EQ(platform::DecodePng(test.png, kLimits, bitmap), test.status);
    EXPECT_TRUE(bitmap.IsEmpty());
  }
}

// Despite the name it owns its bytes, so Chunks can be given a temporary, as in
// Chunks(platform::EncodePng(bitmap)).
struct TChunkView {
  std::string type;
  std::vector<uint8_t> data;
  bool crcMatches;
};

// Skips the 8 signature bytes unchecked; a chunk then takes 12 bytes for length, type and CRC,
// plus its data. A file that ends inside a chunk yields the chunks before it and no error.
std::vector<TChunkView> Chunks(const std::vector<uint8_t>& png) {
  std::vector<TChunkView> chunks;
  size_t pos = 8;
  while (pos + 12 <= png.size()) {
    const uint32_t length = uint32_t{png[pos]} << 24 | uint32_t{png[pos + 1]} << 16 | uint32_t{png[pos + 2]} << 8 | png[pos + 3];
    if (pos + 12 + length > png.size()) break;
    const uint8_t* type = &png[pos + 4];
    const uint8_t* crc = type + 4 + length;
    const uint32_t stored = uint32_t{crc[0]} << 24 | uint32_t{crc[1]} << 16 | uint32_t{crc[2]} << 8 | crc[3];
    // The CRC covers the four type bytes and the data but not the length, hence 4 + length.
    chunks.push_back({std::string(type, type + 4), std::vector<uint8_t>(type + 4, crc), crc32(0, type, 4 + length) == stored});
    pos += 12 + length;
  }
  return chunks;
}

std::vector<uint8_t> Inflated(const std::vector<TChunkView>& chunks) {
  std::vector<uint8_t> stream;
  for (const TChunkView& chunk : chunks)
    if (chunk.type == "IDAT") stream.insert(stream.end(), chunk.data.begin(), chunk.data.end());
  std::vector<uint8_t> raw(1 << 16);
  // uncompress takes size as the room in raw and hands back the bytes written. A picture that
  // unpacks to more than 65536 bytes would fail with Z_BUF_ERROR.
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, stream.data(), stream.size()), Z_OK);
  raw.resize(size);
  return raw;
}

// Seven pixels do not end on a whole byte at 1 or 4 bits, so rows with unused bits are tried too.
// alpha has no effect on palette formats, which return early.
TBitmap Sample(TPixelFormat format, bool alpha) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(7, 3, format));
  if (bitmap.BitsPerPixel() <= 8) {
    bitmap.Palette() = {{250, 0, 0}, {0, 200, 0}, {1, 2, 3}};
    bitmap.Palette().resize(format == TPixelFormat::Bits1 ? 2 : 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x)
        platform::SetPaletteIndexAt(bitmap.ScanLine(y), x, bitmap.BitsPerPixel(),
                                    static_cast<uint8_t>((x + y) % bitmap.Palette().size()));
    return bitmap;
  }
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) bitmap.SetPixelColor(x, y, Rgb(30 * x, 80 * y, 255 - 30 * x));
  bitmap.SetHasAlpha(alpha);
  // Clears pixel (2, 1) alone: at four bytes a pixel with alpha last, its byte is 11. The
  // read-back test names the same spot and must follow if this moves.
  if (alpha) bitmap.ScanLine(1)[4 * 2 + 3] = 0;
  return bitmap;
}

TEST(PngCodec, WritesPaletteRgbAndRgbaPicturesThatReadBack) {
  const struct {
    TPixelFormat format;
    bool alpha;
    uint8_t depth;
    uint8_t colorType;
  } cases[] = {
      {TPixelFormat::Bits1, false, 1, kPalette}, {TPixelFormat::Bits4, false, 4, kPalette},
      {TPixelFormat::Bits8, false, 8, kPalette}, {TPixelFormat::Bits24, false, 8, kRgb},
      {TPixelFormat::Bits32, false, 8, kRgb},    {TPixelFormat::Bits32, true, 8, kRgba},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(test.format)) + (test.alpha ? " with alpha" : ""));
    const TBitmap source = Sample(test.format, test.alpha);
    const std::vector<uint8_t> png = platform::EncodePng(source);
    const std::vector<TChunkView> chunks = Chunks(png);
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.back().type, "IEND");
    for (const TChunkView& chunk : chunks) EXPECT_TRUE(chunk.crcMatches) << chunk.type;
    // The header data is width and height in four bytes each, then depth at 8 and colour type at
    // 9.
    EXPECT_EQ(chunks.front().data[8], test.depth);
    EXPECT_EQ(chunks.front().data[9], test.colorType);
    EXPECT_EQ(chunks[1].type == "PLTE", test.colorType == kPalette);

    // The decoder drops alpha, so its result is compared with a 24-bit copy of the source. For the
    // clear pixel both ways have to give the same colour.
    TBitmap flattened = source;
    flattened.ConvertTo(TPixelFormat::Bits24);
    TBitmap decoded;
    ASSERT_EQ(platform::DecodePng(png, kLimits, decoded), TDecodeStatus::Ok);
    EXPECT_EQ(decoded.Format(), test.colorType == kPalette ? test.format : TPixelFormat::Bits24);
    // Another reader takes the file too, alpha included.
    const QImage other = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
    ASSERT_FALSE(other.isNull());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(decoded.PixelColor(x, y), flattened.PixelColor(x, y)) << x << "," << y;
        const QRgb seen = other.pixel(x, y);
        // Qt keeps the alpha, so it can tell the clear pixel from the others. The colour under
        // full transparency is not compared.
        const bool clear = test.alpha && x == 2 && y == 1;
        EXPECT_EQ(qAlpha(seen), clear ? 0 : 255);
        if (!clear) {
          EXPECT_EQ(Rgb(qRed(seen), qGreen(seen), qBlue(seen)), source.PixelColor(x, y)) << x << "," << y;
        }
      }
  }
}

TEST(PngCodec, PaletteCoversEveryIndexThePixelsUse) {
  TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(2, 1, TPixelFormat::Bits8));
  bitmap.Palette() = {{9, 9, 9}};
  // Index 5 lies past the single palette entry. The written palette must reach it, so it has 6
  // entries of 3 bytes, and index 5 reads back as black.
  bitmap.ScanLine(0)[1] = 5;
  const std::vector<uint8_t> png = platform::EncodePng(bitmap);
  EXPECT_EQ(Chunks(png)[1].data.size(), 6u * 3);
  const QImage other = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
  ASSERT_FALSE(other.isNull());
  EXPECT_EQ(other.pixel(0, 0) & 0xFFFFFF, 0x090909u);
  EXPECT_EQ(other.pixel(1, 0) & 0xFFFFFF, 0u);
  EXPECT_TRUE(platform::EncodePng(TBitmap()).empty());
}

// Each row gets the filter under which it has the most runs of five equal bytes, the lower type on
// a tie; Up is never used, so a repeated row goes to Paeth.
TEST(PngCodec, ChoosesTheFilterWithTheMostRuns) {
  TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(16, 3, TPixelFormat::Bits8));
  bitmap.Palette().resize(256);
  for (int x = 0; x < 16; ++x) {
    bitmap.ScanLine(0)[x] = static_cast<uint8_t>(x);  // a ramp: Sub and Paeth both make ones
    bitmap.ScanLine(1)[x] = static_cast<uint8_t>(x);  // the ramp again: Paeth makes zeros
    bitmap.ScanLine(2)[x] = 7;                        // flat: None is best
  }
  // Row 0 becomes a 0 and fifteen ones under Sub; Paeth ties, as the row above counts as zeros, so
  // Sub wins. Row 1 is sixteen zeros under Paeth against fifteen ones under Sub. Row 2 is sixteen
  // 7s as it stands, while Sub would give a 7 and fifteen zeros.
  std::vector<uint8_t> raw = Inflated(Chunks(platform::EncodePng(bitmap)));
  ASSERT_EQ(raw.size(), 3u * 17);
  // A row is one filter byte and 16 pixels, so the filter bytes sit at 0, 17 and 34.
  EXPECT_EQ(raw[0], 1);
  EXPECT_EQ(raw[17], 4);
  EXPECT_EQ(raw[34], 0);
}

}  // namespace
