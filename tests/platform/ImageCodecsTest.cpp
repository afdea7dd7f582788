/*
 * Runs the BMP, PNG, JPEG and GIF codecs on small pictures whose pixels can be worked out by hand.
 * Some tests encode a TBitmap and decode it again; others build the file bytes directly, or
 * through giflib and libjpeg, to reach layouts the encoders are not asked for here. Decoders
 * answer with a TDecodeStatus: Damaged for broken input, TooLarge for pictures above the pixel
 * limit. Colours are compared as numbers with red in the low byte and blue in the high one, so
 * 0x0000FF is red.
 */
#include <cstring>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <string>

#include "platform/BmpCodec.h"
#include "platform/ByteOrder.h"
#include "platform/GifCodec.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"

using platform::TBitmap;
using platform::TDecodeStatus;
using platform::TPixelFormat;

namespace {

// The limit counts pixels, not bytes: further down a 6 by 4 picture, 24 pixels, is refused at a
// limit of 23.
const platform::TDecodeLimits kLimits{1'000'000};

// Neighbouring pixels are red and cyan, which differ in all three channels, so a shifted row or
// swapped channels show at once.
TBitmap Checker(int width, int height) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, TPixelFormat::Bits24));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixelColor(x, y, (x + y) % 2 ? 0x0000FF : 0xFFFF00);
  return bitmap;
}

// Compares colours and not storage, so a palette picture can equal a 24-bit one.
bool SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.PixelColor(x, y) != b.PixelColor(x, y)) return false;
  return true;
}

// A BMP file around a DIB header of the given fields and the pixel bytes.
std::vector<uint8_t> BmpFile(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                             const std::vector<uint8_t>& palette, const std::vector<uint8_t>& pixels) {
  // 14 bytes of file header and 40 of BITMAPINFOHEADER. Fields not set below stay zero.
  std::vector<uint8_t> file(14 + 40, 0);
  file[0] = 'B';
  file[1] = 'M';
  // Offset of the pixels from the start of the file: 66 with a palette of three entries.
  platform::WriteU32LE(&file[10], static_cast<uint32_t>(14 + 40 + palette.size()));
  platform::WriteU32LE(&file[14], 40);
  platform::WriteI32LE(&file[18], width);
  // A negative height means that the rows are stored from the top down.
  platform::WriteI32LE(&file[22], height);
  platform::WriteU16LE(&file[26], 1);
  platform::WriteU16LE(&file[28], bits);
  platform::WriteU32LE(&file[30], compression);
  // Number of colours used, four bytes to an entry: 12 bytes give 3. Zero stands for the full
  // table of the bit depth.
  if (bits <= 8) platform::WriteU32LE(&file[46], static_cast<uint32_t>(palette.size() / 4));
  file.insert(file.end(), palette.begin(), palette.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

struct TGifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  // Must hold width × height entries, since GifFile copies that many without checking.
  std::vector<uint8_t> indexes;  // rows in the order they are written
};

// Output callback of giflib, which hands back through UserData the vector given to EGifOpen. A
// return value other than the length counts as a failed write.
int WriteToVector(GifFileType* file, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(file->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// A GIF of four colours (black, red, green, blue) with one image, written by giflib.
std::vector<uint8_t> GifFile(int screenWidth, int screenHeight, const TGifFrame& frame, int transparentIndex) {
  std::vector<uint8_t> bytes;
  int error = 0;
  GifFileType* file = EGifOpen(&bytes, WriteToVector, &error);
  // True selects GIF89a, the version that knows the transparency extension.
  EGifSetGifVersion(file, true);
  const GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // The number of colours in a GIF map must be a power of two, or giflib returns no map.
  ColorMapObject* map = GifMakeMapObject(4, colors);
  EGifPutScreenDesc(file, screenWidth, screenHeight, 2, 0, map);
  // A negative index means no transparency. The extension applies to the image that follows it, so
  // it has to be written before the image descriptor.
  if (transparentIndex >= 0) {
    GraphicsControlBlock control{};
    control.TransparentColor = transparentIndex;
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, block);
  }
  EGifPutImageDesc(file, frame.left, frame.top, frame.width, frame.height, frame.interlaced, nullptr);
  // EGifPutLine takes a row it may change, so each one is copied out of the const frame. For
  // interlaced images it writes rows in the order of the calls and leaves the arranging to the
  // caller.
  std::vector<GifPixelType> line(static_cast<size_t>(frame.width));
  for (int y = 0; y < frame.height; ++y) {
    std::memcpy(line.data(), frame.indexes.data() + static_cast<size_t>(y) * frame.width, line.size());
    EGifPutLine(file, line.data(), frame.width);
  }
  // Writes the end of the file and releases the giflib object. The map made above remains ours to
  // free.
  EGifCloseFile(file, &error);
  GifFreeMapObject(map);
  return bytes;
}

}  // namespace

TEST(BmpCodec, RoundTripsEveryFormatItWrites) {
  // Five pixels of three bytes make 15, so each row needs a padding byte to reach a multiple of
  // four.
  const TBitmap checker = Checker(5, 3);
  TBitmap decoded;
  ASSERT_EQ(platform::DecodeBmp(platform::EncodeBmp(checker), kLimits, decoded), TDecodeStatus::Ok);
  EXPECT_TRUE(SamePixels(decoded, checker));

  for (TPixelFormat format : {TPixelFormat::Bits1, TPixelFormat::Bits4, TPixelFormat::Bits8}) {
    TBitmap indexed;
    // Seven pixels leave the last byte partly used at one and at four bits.
    ASSERT_TRUE(indexed.SetSize(7, 2, format));
    indexed.Palette() = {{10, 20, 30}, {200, 100, 0}};
    // ScanLine(1) alone is filled with 0 1 0 1 0 1 0, so rows put back in the wrong order would
    // show.
    for (int x = 0; x < 7; ++x) platform::SetPaletteIndexAt(indexed.ScanLine(1), x, indexed.BitsPerPixel(), x % 2);
    ASSERT_EQ(platform::DecodeBmp(platform::EncodeBmp(indexed), kLimits, decoded), TDecodeStatus::Ok);
    EXPECT_EQ(decoded.Format(), format);  // palette pictures stay palette pictures
    EXPECT_TRUE(SamePixels(decoded, indexed)) << indexed.BitsPerPixel();
    // Three different channel values reveal swapped red and blue.
    EXPECT_EQ(decoded.Palette()[1], (platform::TPaletteEntry{200, 100, 0}));
  }
}

TEST(BmpCodec, ReadsOtherLayoutsAndRefusesDamage) {
  // Palette entries are stored blue, green, red and a reserved byte, so 0, 0, 255, 0 is red.
  const std::vector<uint8_t> palette = {0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};  // black, red, blue
  TBitmap decoded;
  // Top-down 24 bits: the first row is the top row.
  ASSERT_EQ(platform::DecodeBmp(BmpFile(1, -2, 24, 0, {}, {0, 0, 255, 0, 255, 0, 0, 0}), kLimits, decoded), TDecodeStatus::Ok);
  // Each row is one pixel plus one byte of padding: 0, 0, 255 is red and comes first, 255, 0, 0 is
  // blue.
  EXPECT_EQ(decoded.PixelColor(0, 0), 0x0000FFu);
  EXPECT_EQ(decoded.PixelColor(0, 1), 0xFF0000u);
  // 16 bits, 5-5-5: pure green.
  ASSERT_EQ(platform::DecodeBmp(BmpFile(1, 1, 16, 0, {}, {0xE0, 0x03, 0, 0}), kLimits, decoded), TDecodeStatus::Ok);
  // 0xE0, 0x03 read low byte first is 0x03E0: the five green bits are full and widen from 31 to
  // 255.
  EXPECT_EQ(decoded.PixelColor(0, 0), 0x00FF00u);
  // Run-length encoded 8 bits: a run of three red, a literal red-blue-red, end of line, end.
  const std::vector<uint8_t> rle8 = {3, 1, 0, 3, 1, 2, 1, 0, 0, 0, 0, 1};
  // 3, 1 is three times index 1. 0, 3 announces three literal indexes, 1, 2, 1, and a zero evens
  // out their count. 0, 0 ends the line and 0, 1 the picture. That fills six pixels, with blue at
  // x = 4.
  ASSERT_EQ(platform::DecodeBmp(BmpFile(6, 1, 8, 1, palette, rle8), kLimits, decoded), TDecodeStatus::Ok);
  EXPECT_EQ(decoded.Format(), TPixelFormat::Bits8);
  for (int x : {0, 1, 2, 3, 5}) EXPECT_EQ(decoded.PixelColor(x, 0), 0x0000FFu) << x;
  EXPECT_EQ(decoded.PixelColor(4, 0), 0xFF0000u);
  // Run-length encoded 4 bits: four pixels alternating red and blue.
  ASSERT_EQ(platform::DecodeBmp(BmpFile(4, 1, 4, 2, palette, {4, 0x12, 0, 1}), kLimits, decoded), TDecodeStatus::Ok);
  // A run of 4 with 0x12 takes the two halves of the byte in turn: indexes 1, 2, 1, 2.
  EXPECT_EQ(decoded.PixelColor(0, 0), 0x0000FFu);
  EXPECT_EQ(decoded.PixelColor(1, 0), 0xFF0000u);
  EXPECT_EQ(decoded.PixelColor(3, 0), 0xFF0000u);

  // Each entry breaks one thing. The 4 by 4 picture needs 48 bytes and has 3; compression 4
  // announces JPEG data; two palette bytes give a colour count of 0, which asks for all 256
  // entries. The last has 10,000,000,000 pixels, more than 32 bits can count.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    TDecodeStatus status;
  } damaged[] = {
      {"not a bitmap", {'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, TDecodeStatus::Damaged},
      {"pixels cut short", BmpFile(4, 4, 24, 0, {}, {1, 2, 3}), TDecodeStatus::Damaged},
      {"no width", BmpFile(0, 4, 24, 0, {}, {}), TDecodeStatus::Damaged},
      {"odd bit count", BmpFile(1, 1, 7, 0, {}, {0, 0, 0, 0}), TDecodeStatus::Damaged},
      {"JPEG inside", BmpFile(1, 1, 24, 4, {}, {0, 0, 0, 0}), TDecodeStatus::Damaged},
      {"palette cut short", BmpFile(1, 1, 8, 0, {0, 0}, {}), TDecodeStatus::Damaged},
      // Refused from the header alone: no pixels exist for it.
      {"over the limit", BmpFile(100000, 100000, 24, 0, {}, {}), TDecodeStatus::TooLarge},
  };
  for (const auto& c : damaged) EXPECT_EQ(platform::DecodeBmp(c.bytes, kLimits, decoded), c.status) << c.what;
}

TEST(BmpCodec, PackedDibsFindTheirPixelsAfterTheColourTable) {
  const std::vector<uint8_t> palette = {0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};  // black, red, blue
  // A packed DIB is the file without its 14-byte header. The pixel offset is lost with it, so the
  // decoder has to work it out from the header and colour table.
  const auto packed = [](std::vector<uint8_t> file) { return std::vector<uint8_t>(file.begin() + 14, file.end()); };
  TBitmap decoded;
  // Three colours used of 256: the pixels follow the three entries.
  const std::vector<uint8_t> indexed = packed(BmpFile(2, 1, 8, 0, palette, {1, 2, 0, 0}));
  // 40 bytes of header and 3 × 4 of colours. Assuming a full table of 256 would look for the
  // pixels beyond the data.
  EXPECT_EQ(platform::PackedDibInfoSize(indexed), 40u + 12);
  ASSERT_EQ(platform::DecodePackedDib(indexed, kLimits, decoded), TDecodeStatus::Ok);
  EXPECT_EQ(decoded.PixelColor(0, 0), 0x0000FFu);
  EXPECT_EQ(decoded.PixelColor(1, 0), 0xFF0000u);
  const std::vector<uint8_t> direct = packed(BmpFile(1, 1, 24, 0, {}, {0, 255, 0, 0}));
  EXPECT_EQ(platform::PackedDibInfoSize(direct), 40u);
  ASSERT_EQ(platform::DecodePackedDib(direct, kLimits, decoded), TDecodeStatus::Ok);
  EXPECT_EQ(decoded.PixelColor(0, 0), 0x00FF00u);
  // A header or colour table longer than the bytes leaves nothing to decode.
  EXPECT_EQ(platform::PackedDibInfoSize(std::vector<uint8_t>(indexed.begin(), indexed.begin() + 45)), 0u);
  // 20 bytes do not even hold the 40-byte header.
  EXPECT_EQ(platform::DecodePackedDib(std::vector<uint8_t>(direct.begin(), direct.begin() + 20), kLimits, decoded),
            TDecodeStatus::Damaged);
}

TEST(PngCodec, RoundTripsAndChecksTheHeaderFirst) {
  const TBitmap checker = Checker(6, 4);
  const std::vector<uint8_t> png = platform::EncodePng(checker);
  ASSERT_TRUE(platform::HasPngSignature(png));
  int64_t width = 0, height = 0;
  ASSERT_TRUE(platform::ReadPngSize(png, width, height));
  EXPECT_EQ(width, 6);
  EXPECT_EQ(height, 4);
  TBitmap decoded;
  ASSERT_EQ(platform::DecodePng(png, kLimits, decoded), TDecodeStatus::Ok);
  EXPECT_TRUE(SamePixels(decoded, checker));
  // 6 × 4 = 24 pixels, one above the limit.
  EXPECT_EQ(platform::DecodePng(png, {23}, decoded), TDecodeStatus::TooLarge);

  // Palette bitmaps survive; alpha is laid over white.
  TBitmap indexed;
  ASSERT_TRUE(indexed.SetSize(3, 1, TPixelFormat::Bits4));
  // Three of the 16 entries that four bits allow, so the encoder must cope with a palette that is
  // not full.
  indexed.Palette() = {{1, 2, 3}, {250, 0, 0}, {0, 0, 0}};
  platform::SetPaletteIndexAt(indexed.ScanLine(0), 1, 4, 1);
  ASSERT_EQ(platform::DecodePng(platform::EncodePng(indexed), kLimits, decoded), TDecodeStatus::Ok);
  EXPECT_TRUE(SamePixels(decoded, indexed));
  TBitmap alpha;
  ASSERT_TRUE(alpha.SetSize(2, 1, TPixelFormat::Bits32));
  // Pixel 0 is left fully transparent and must come out white, while SetPixelColor makes pixel 1
  // opaque.
  alpha.SetHasAlpha(true);
  alpha.SetPixelColor(1, 0, 0x00FF00);
  ASSERT_EQ(platform::DecodePng(platform::EncodePng(alpha), kLimits, decoded), TDecodeStatus::Ok);
  // The transparency has already been laid over white, so the result carries none.
  EXPECT_FALSE(decoded.HasAlpha());
  EXPECT_EQ(decoded.PixelColor(0, 0), 0xFFFFFFu);
  EXPECT_EQ(decoded.PixelColor(1, 0), 0x00FF00u);

  // A header that promises a huge picture is refused before anything is decoded.
  std::vector<uint8_t> huge = png;
  // Width and height follow 8 bytes of signature, 4 of length and 4 of chunk type, high byte
  // first. 65536 × 65536 is 2^32, which wraps to 0 in 32 bits, so the product needs a wider type.
  huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00;  // 65536 wide
  huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x00, huge[23] = 0x00;
  // The checksum of the header chunk was not adjusted, so this answer also shows that the size is
  // judged before the checksum.
  EXPECT_EQ(platform::DecodePng(huge, kLimits, decoded), TDecodeStatus::TooLarge);
  // Signature and header chunk take 33 bytes, so the size can still be read and decoding fails in
  // what follows.
  std::vector<uint8_t> cut(png.begin(), png.begin() + 40);
  EXPECT_EQ(platform::DecodePng(cut, kLimits, decoded), TDecodeStatus::Damaged);
  EXPECT_EQ(platform::DecodePng(std::vector<uint8_t>{'G', 'I', 'F', '8'}, kLimits, decoded), TDecodeStatus::Damaged);
}

TEST(JpegCodec, DecodesWhatItEncodesAndCmykPictures) {
  TBitmap flat;
  ASSERT_TRUE(flat.SetSize(16, 8, TPixelFormat::Bits24));
  // Red 0xC0, green 0x40, blue 0x20: three different values, so swapped channels cannot pass.
  flat.Fill(0x2040C0);
  const std::vector<uint8_t> jpeg = platform::EncodeJpeg(flat, 95);
  ASSERT_GT(jpeg.size(), 100u);
  TBitmap decoded;
  ASSERT_EQ(platform::DecodeJpeg(jpeg, kLimits, decoded), TDecodeStatus::Ok);
  ASSERT_EQ(decoded.Width(), 16);
  ASSERT_EQ(decoded.Height(), 8);
  const uint32_t color = decoded.PixelColor(7, 3);
  // JPEG is lossy even for a flat picture, so the channels are compared with a tolerance.
  EXPECT_NEAR(color & 0xFF, 0xC0, 4);
  EXPECT_NEAR((color >> 8) & 0xFF, 0x40, 4);
  EXPECT_NEAR((color >> 16) & 0xFF, 0x20, 4);
  // 16 × 8 = 128 pixels against a limit of 100.
  EXPECT_EQ(platform::DecodeJpeg(jpeg, {100}, decoded), TDecodeStatus::TooLarge);
  // After a refusal the picture from the previous decode must not remain in the result.
  EXPECT_TRUE(decoded.IsEmpty());
  const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + 30);
  EXPECT_EQ(platform::DecodeJpeg(cut, kLimits, decoded), TDecodeStatus::Damaged);
  // The start looks right, but the segment announces 0x0102 = 258 bytes and the data ends almost
  // at once.
  EXPECT_EQ(platform::DecodeJpeg(std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3}, kLimits, decoded), TDecodeStatus::Damaged);

  // Adobe CMYK, stored inverted: pure red.
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error handler has to be in place before jpeg_create_compress, which may already report
  // through it.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer with malloc and sets out and size when compression finishes, so
  // the test frees it.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = 8;
  info.image_height = 8;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  // The defaults depend on in_color_space, so that must be set first; the quality comes after, or
  // the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(32);
  for (int x = 0; x < 8; ++x) {
    // Inverted, 255 means no ink: no cyan, full magenta, full yellow and no black, which makes
    // red.
    row[4 * x] = 255, row[4 * x + 1] = 0, row[4 * x + 2] = 0, row[4 * x + 3] = 255;
  }
  // Eight equal lines, so one row buffer serves them all.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Copied before the buffer is freed on the next line.
  const std::vector<uint8_t> cmyk(out, out + size);
  free(out);
  ASSERT_EQ(platform::DecodeJpeg(cmyk, kLimits, decoded), TDecodeStatus::Ok);
  const uint32_t red = decoded.PixelColor(3, 3);
  // Wide bounds because of the lossy coding, yet reading the inks without inverting them would
  // fall far outside.
  EXPECT_GT(red & 0xFF, 240u);
  EXPECT_LT((red >> 8) & 0xFF, 16u);
  EXPECT_LT((red >> 16) & 0xFF, 16u);
}

TEST(GifCodec, FirstImageOnItsScreen) {
  TBitmap decoded;
  // Plain: two rows of red and green.
  TGifFrame plain{0, 0, 2, 2, false, {1, 2, 2, 1}};
  ASSERT_EQ(platform::DecodeGif(GifFile(2, 2, plain, -1), kLimits, decoded), TDecodeStatus::Ok);
  // Without transparency and with the image covering its screen, no alpha channel is needed.
  EXPECT_EQ(decoded.Format(), TPixelFormat::Bits24);
  EXPECT_EQ(decoded.PixelColor(0, 0), 0x0000FFu);
  EXPECT_EQ(decoded.PixelColor(1, 0), 0x00FF00u);

  // Interlaced: rows stored 0, 4, 2, 1, 3 come back in place.
  TGifFrame interlaced{0, 0, 1, 5, true, {1, 2, 3, 0, 0}};
  ASSERT_EQ(platform::DecodeGif(GifFile(1, 5, interlaced, -1), kLimits, decoded), TDecodeStatus::Ok);
  // Index 1 was written first and belongs to row 0, index 2 to row 4 and index 3 to row 2. The
  // zeros fill rows 1 and 3.
  EXPECT_EQ(decoded.PixelColor(0, 0), 0x0000FFu);
  EXPECT_EQ(decoded.PixelColor(0, 4), 0x00FF00u);
  EXPECT_EQ(decoded.PixelColor(0, 2), 0xFF0000u);
  EXPECT_EQ(decoded.PixelColor(0, 1), 0u);

  // A transparent colour, and an image smaller than its screen: alpha where nothing is drawn.
  TGifFrame offset{1, 1, 2, 1, false, {3, 0}};
  // The screen is 4 by 3 and the image 2 by 1 at (1, 1): blue, then index 0, here the transparent
  // one.
  ASSERT_EQ(platform::DecodeGif(GifFile(4, 3, offset, 0), kLimits, decoded), TDecodeStatus::Ok);
  ASSERT_TRUE(decoded.HasAlpha());
  EXPECT_EQ(decoded.Width(), 4);
  // Four bytes to a pixel with alpha last, so pixel 1 has it at byte 7.
  EXPECT_EQ(decoded.ScanLine(1)[4 * 1 + 3], 255);
  EXPECT_EQ(decoded.PixelColor(1, 1), 0xFF0000u);
  EXPECT_EQ(decoded.ScanLine(1)[4 * 2 + 3], 0);
  // Outside the image nothing is drawn, so the corner stays transparent.
  EXPECT_EQ(decoded.ScanLine(0)[3], 0);

  const std::vector<uint8_t> gif = GifFile(2, 2, plain, -1);
  EXPECT_EQ(platform::DecodeGif(gif, {3}, decoded), TDecodeStatus::TooLarge);
  // Header and screen descriptor take 13 bytes and the colour table 12 more, so the cut at 20
  // falls inside the table.
  EXPECT_EQ(platform::DecodeGif(std::vector<uint8_t>(gif.begin(), gif.begin() + 20), kLimits, decoded), TDecodeStatus::Damaged);
  EXPECT_EQ(platform::DecodeGif(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}, kLimits, decoded), TDecodeStatus::Damaged);
}

TEST(GifCodec, WritesPaletteBitmapsThatReadBack) {
  for (const TPixelFormat format : {TPixelFormat::Bits1, TPixelFormat::Bits4, TPixelFormat::Bits8}) {
    TBitmap bitmap;
    ASSERT_TRUE(bitmap.SetSize(5, 3, format));
    // One bit can tell just two colours apart, so the third palette entry is dropped for that
    // format.
    const size_t colours = format == TPixelFormat::Bits1 ? 2 : 3;
    bitmap.Palette() = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    bitmap.Palette().resize(colours);
    // Diagonal stripes: with three colours the first row is 0 1 2 0 1 and the next starts at 1, so
    // swapped or shifted rows would differ.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        platform::SetPaletteIndexAt(bitmap.ScanLine(y), x, bitmap.BitsPerPixel(), static_cast<uint8_t>((x + y) % colours));
    const std::vector<uint8_t> gif = platform::EncodeGif(bitmap);
    TBitmap decoded;
    ASSERT_EQ(platform::DecodeGif(gif, kLimits, decoded), TDecodeStatus::Ok);
    ASSERT_EQ(decoded.Width(), 5);
    ASSERT_EQ(decoded.Height(), 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(decoded.PixelColor(x, y), bitmap.PixelColor(x, y)) << x << "," << y;
  }
  TBitmap trueColour;
  ASSERT_TRUE(trueColour.SetSize(2, 2, TPixelFormat::Bits24));
  // GIF needs a palette. A 24-bit picture is not reduced to one but answered with an empty result,
  // which callers have to check for.
  EXPECT_TRUE(platform::EncodeGif(trueColour).empty());
}
