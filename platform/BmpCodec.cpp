/*
 * Turns BMP files and DIBs into TBitmap and back. DecodeBmp and DecodePackedDib find where the
 * header part ends and the pixels begin, then hand both spans to DecodeDib. There ReadHeader
 * gathers either header layout into one TDibHeader, ValidFormat rejects unsupported combinations,
 * and the pixels are run-length decoded, copied by rows or unpacked through channel masks.
 * EncodeBmp goes the other way, joining a file header with the results of EncodeDibHeader and
 * EncodeDibPixels, which must agree on bit depth and row order.
 */
#include "platform/BmpCodec.h"

#include <bit>
#include <cstring>

#include "platform/ByteOrder.h"

namespace platform {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kCoreHeaderSize = 12;

// Both header layouts in one form, so later steps need not know which was read. The defaults serve
// the 12-byte header, which has no compression field or masks.
struct TDibHeader {
  int64_t width = 0;
  int64_t height = 0;  // negative: rows from the top
  int bitCount = 0;
  uint32_t compression = kBiRgb;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  std::vector<TPaletteEntry> palette;
};

// One channel of a bit-field pixel scaled to 0..255.
uint8_t MaskedChannel(uint32_t pixel, uint32_t mask) {
  // A missing mask gives 0 and keeps the division below from dividing by zero.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t value = (pixel & mask) >> shift;
  const uint32_t maximum = mask >> shift;
  // Adding half the maximum rounds to nearest. With mask 0x7C00 the shift is 10 and the maximum
  // 31, so a value of 16 gives (4080 + 15) / 31 = 132, and 31 gives 255.
  return static_cast<uint8_t>((value * 255 + maximum / 2) / maximum);
}

// Fills the header from the info part and fails when a field, mask or palette entry would lie past
// its end. Whether the bit count and compression fit together is left to ValidFormat, which must
// run afterwards.
bool ReadHeader(std::span<const uint8_t> info, TDibHeader& header) {
  if (info.size() < 4) return false;
  const uint32_t size = ReadU32LE(info.data());
  const uint8_t* p = info.data();
  size_t tableOffset = 0;
  size_t entrySize = 4;
  uint32_t colorsUsed = 0;
  if (size == kCoreHeaderSize) {
    if (info.size() < kCoreHeaderSize) return false;
    header.width = ReadU16LE(p + 4);
    header.height = ReadU16LE(p + 6);
    header.bitCount = ReadU16LE(p + 10);
    tableOffset = kCoreHeaderSize;
    // Colour entries after this header are three bytes, without the fourth filler byte of the
    // larger layout.
    entrySize = 3;
  } else {
    if (size < kInfoHeaderSize || size > info.size()) return false;
    header.width = ReadI32LE(p + 4);
    header.height = ReadI32LE(p + 8);
    header.bitCount = ReadU16LE(p + 14);
    header.compression = ReadU32LE(p + 16);
    colorsUsed = ReadU32LE(p + 32);
    tableOffset = size;
    if (header.compression == kBiBitfields || header.compression == kBiAlphaBitfields) {
      const int maskCount = header.compression == kBiAlphaBitfields ? 4 : 3;
      // Small headers keep the masks after themselves; larger ones inside.
      const size_t maskOffset = kInfoHeaderSize;
      // Masks that follow a 40-byte header push the colour table back: three of them move it from
      // 40 to 52.
      if (size == kInfoHeaderSize) tableOffset += 4 * static_cast<size_t>(maskCount);
      if (info.size() < maskOffset + 4 * static_cast<size_t>(maskCount)) return false;
      for (int i = 0; i < maskCount; ++i) header.masks[i] = ReadU32LE(p + maskOffset + 4 * i);
    } else if (size >= 56) {
      header.masks[3] = ReadU32LE(p + 52);  // the alpha mask of the larger headers
    }
  }
  if (header.bitCount <= 8) {
    const uint32_t maximum = 1u << header.bitCount;
    // Zero or an oversized count means a full palette. At 4 bits, 0 and 300 both give 16 entries,
    // while 10 gives 10.
    const uint32_t count = colorsUsed == 0 || colorsUsed > maximum ? maximum : colorsUsed;
    // The offset is compared first so that the unsigned subtraction cannot wrap.
    if (tableOffset > info.size() || (info.size() - tableOffset) / entrySize < count) return false;
    header.palette.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* entry = p + tableOffset + i * entrySize;
      header.palette[i] = {entry[2], entry[1], entry[0]};
    }
  }
  return true;
}

// Run-length data needs a positive height because DecodeRle places rows from the bottom. Bit-field
// pictures need all three colour masks; the alpha mask may be zero.
bool ValidFormat(const TDibHeader& header) {
  switch (header.compression) {
    case kBiRgb:
      return header.bitCount == 1 || header.bitCount == 4 || header.bitCount == 8 || header.bitCount == 16 ||
             header.bitCount == 24 || header.bitCount == 32;
    case kBiRle8:
      return header.bitCount == 8 && header.height > 0;
    case kBiRle4:
      return header.bitCount == 4 && header.height > 0;
    case kBiBitfields:
    case kBiAlphaBitfields:
      return (header.bitCount == 16 || header.bitCount == 32) && header.masks[0] && header.masks[1] && header.masks[2];
    default:
      return false;
  }
}

// Run-length encoded rows, from the bottom; what the runs leave out stays index 0.
bool DecodeRle(std::span<const uint8_t> data, int bits, TBitmap& bitmap) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  int x = 0;
  int row = 0;  // from the bottom
  size_t i = 0;
  // x moves on even when the pixel is dropped, so a run that is too long is cut at the right edge
  // instead of wrapping into the next row.
  auto put = [&](uint8_t index) {
    if (x < width && row < height) SetPaletteIndexAt(bitmap.ScanLine(height - 1 - row), x, bits, index);
    ++x;
  };
  while (i + 1 < data.size()) {
    const uint8_t count = data[i];
    const uint8_t value = data[i + 1];
    i += 2;
    if (count > 0) {
      // At 4 bits the two nibbles alternate, high one first: count 3 with value 0x3A writes 3, 10,
      // 3.
      for (int k = 0; k < count; ++k) put(bits == 8 ? value : static_cast<uint8_t>(k & 1 ? value & 0x0F : value >> 4));
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // delta
      // A delta whose two distance bytes are cut off counts as damage, whereas data that merely
      // stops without an end mark is accepted.
      if (i + 1 >= data.size()) return false;
      x += data[i];
      row += data[i + 1];
      i += 2;
    } else {  // a literal run, padded to 16 bits
      // Two 4-bit pixels share a byte, so a run of 5 takes 3 bytes.
      const size_t bytes = bits == 8 ? value : (value + 1u) / 2;
      if (data.size() - i < bytes) return false;
      for (int k = 0; k < value; ++k) {
        const uint8_t byte = data[i + (bits == 8 ? k : k / 2)];
        put(bits == 8 ? byte : static_cast<uint8_t>(k & 1 ? byte & 0x0F : byte >> 4));
      }
      // Skips the pad byte of an odd run, 3 bytes becoming 4. If the final pad byte is missing, i
      // passes the end and the loop stops.
      i += (bytes + 1) & ~size_t{1};
    }
    if (row >= height) return true;
  }
  return true;
}

}  // namespace

// Adds up header, masks and colour table to find where the pixels start. An 8-bit picture with a
// 40-byte header and a used count of 0 gives 40 + 4 * 256 = 1064. An unknown header size leaves
// the sum at 0, which callers take as failure.
size_t PackedDibInfoSize(std::span<const uint8_t> packed) {
  if (packed.size() < 4) return 0;
  const uint32_t headerSize = ReadU32LE(packed.data());
  size_t infoSize = 0;
  if (headerSize == 12 && packed.size() >= 12) {
    const uint16_t bits = ReadU16LE(packed.data() + 10);
    infoSize = 12 + (bits <= 8 ? 3 * (size_t{1} << bits) : 0);
  } else if (headerSize >= 40 && packed.size() >= 40) {
    const uint16_t bits = ReadU16LE(packed.data() + 14);
    const uint32_t compression = ReadU32LE(packed.data() + 16);
    const uint32_t used = ReadU32LE(packed.data() + 32);
    // Above 8 bits a colour table may still stand before the pixels, so its stated length has to
    // be skipped even though ReadHeader does not load it.
    size_t colors = bits <= 8 ? (used == 0 || used > (1u << bits) ? size_t{1} << bits : used) : used;
    if (colors > 256) colors = 0;
    infoSize = size_t{headerSize} + 4 * colors + (headerSize == 40 && compression == 3 ? 12 : 0);
  }
  return infoSize <= packed.size() ? infoSize : 0;
}

TDecodeStatus DecodePackedDib(std::span<const uint8_t> packed, const TDecodeLimits& limits, TBitmap& bitmap) {
  const size_t infoSize = PackedDibInfoSize(packed);
  if (infoSize == 0) return TDecodeStatus::Damaged;
  return DecodeDib(packed.subspan(0, infoSize), packed.subspan(infoSize), limits, bitmap);
}

TDecodeStatus DecodeDib(std::span<const uint8_t> info, std::span<const uint8_t> pixels, const TDecodeLimits& limits,
                        TBitmap& bitmap) {
  TDibHeader header;
  if (!ReadHeader(info, header) || !ValidFormat(header)) return TDecodeStatus::Damaged;
  const int64_t width = header.width;
  // The 64-bit type matters here: negating the lowest 32-bit height would not fit in an int.
  const int64_t height = header.height < 0 ? -header.height : header.height;
  if (width <= 0 || height <= 0) return TDecodeStatus::Damaged;
  // Checked before the sizes are narrowed to int and before SetSize allocates, so a small input
  // cannot demand a picture beyond the caller's limit.
  if (!WithinPixelLimit(width, height, limits)) return TDecodeStatus::TooLarge;
  const bool topDown = header.height < 0;
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);

  if (header.compression == kBiRle8 || header.compression == kBiRle4) {
    // SetSize zeroes the pixels, which gives those skipped by the runs index 0. When decoding then
    // fails, the bitmap keeps its size and the rows decoded so far.
    if (!bitmap.SetSize(w, h, header.bitCount == 8 ? TPixelFormat::Bits8 : TPixelFormat::Bits4)) return TDecodeStatus::TooLarge;
    bitmap.Palette() = header.palette;
    return DecodeRle(pixels, header.bitCount, bitmap) ? TDecodeStatus::Ok : TDecodeStatus::Damaged;
  }

  const uint64_t rowBytes = BitmapRowBytes(width, header.bitCount);
  // Dividing avoids the overflow a product of row size and height could cause, and testing for
  // zero first keeps the division defined. The last row must be present with its padding.
  if (rowBytes == 0 || pixels.size() / rowBytes < static_cast<uint64_t>(height)) return TDecodeStatus::Damaged;
  const bool alpha = header.bitCount == 32 && header.masks[3] != 0;
  TPixelFormat format = TPixelFormat::Bits24;
  if (header.bitCount <= 8) format = static_cast<TPixelFormat>(header.bitCount);
  else if (alpha) format = TPixelFormat::Bits32;
  if (!bitmap.SetSize(w, h, format)) return TDecodeStatus::TooLarge;
  bitmap.Palette() = header.palette;
  // Must follow SetSize, since SetHasAlpha accepts true only once the format is Bits32.
  bitmap.SetHasAlpha(alpha);

  uint32_t masks[4] = {header.masks[0], header.masks[1], header.masks[2], header.masks[3]};
  // Uncompressed pixels carry no colour masks, so the fixed layouts are filled in here and share
  // the unpacking loop with bit fields. The alpha mask is left as read.
  if (header.compression == kBiRgb && header.bitCount == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (header.compression == kBiRgb && header.bitCount == 32) {
    masks[0] = 0x00FF0000;
    masks[1] = 0x0000FF00;
    masks[2] = 0x000000FF;
  }
  for (int y = 0; y < h; ++y) {
    // Output rows run from the top. For a bottom-up picture of 3 rows, y = 0 reads stored row 2.
    const uint8_t* in = pixels.data() + (topDown ? y : h - 1 - y) * rowBytes;
    uint8_t* out = bitmap.ScanLine(y);
    if (header.bitCount <= 8 || header.bitCount == 24) {
      // Input and output have the same bit count and the same padding to 32-bit words, so whole
      // rows can be copied.
      std::memcpy(out, in, bitmap.RowBytes());
      continue;
    }
    const int size = alpha ? 4 : 3;
    for (int x = 0; x < w; ++x, out += size) {
      const uint32_t pixel = header.bitCount == 16 ? ReadU16LE(in + 2 * x) : ReadU32LE(in + 4 * x);
      out[0] = MaskedChannel(pixel, masks[2]);
      out[1] = MaskedChannel(pixel, masks[1]);
      out[2] = MaskedChannel(pixel, masks[0]);
      if (alpha) out[3] = MaskedChannel(pixel, masks[3]);
    }
  }
  return TDecodeStatus::Ok;
}

TDecodeStatus DecodeBmp(std::span<const uint8_t> bytes, const TDecodeLimits& limits, TBitmap& bitmap) {
  // The 18 bytes cover the file header and the size field of the info header, so the offset read
  // at byte 10 is in range.
  if (bytes.size() < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') return TDecodeStatus::Damaged;
  const uint32_t offset = ReadU32LE(bytes.data() + 10);
  // Both bounds are needed: a smaller offset would make the subtraction below wrap, and a larger
  // one would break subspan.
  if (offset < kFileHeaderSize || offset > bytes.size()) return TDecodeStatus::Damaged;
  return DecodeDib(bytes.subspan(kFileHeaderSize, offset - kFileHeaderSize), bytes.subspan(offset), limits, bitmap);
}

namespace {

// Used by both the header and the pixel encoder, so that the stated depth matches the rows
// written.
int WrittenBits(const TBitmap& bitmap) { return bitmap.BitsPerPixel() == 32 ? 24 : bitmap.BitsPerPixel(); }

}  // namespace

std::vector<uint8_t> EncodeDibHeader(const TBitmap& bitmap) {
  const int bits = WrittenBits(bitmap);
  // The table is written at full length, which fits the used-colours field left at 0. Entries the
  // palette lacks stay black, and surplus ones are dropped.
  const size_t colors = bits <= 8 ? size_t{1} << bits : 0;
  std::vector<uint8_t> header(kInfoHeaderSize + 4 * colors, 0);
  uint8_t* p = header.data();
  WriteU32LE(p, kInfoHeaderSize);
  WriteI32LE(p + 4, bitmap.Width());
  // A positive height declares bottom-up rows, the order EncodeDibPixels writes.
  WriteI32LE(p + 8, bitmap.Height());
  WriteU16LE(p + 12, 1);
  WriteU16LE(p + 14, static_cast<uint16_t>(bits));
  WriteU32LE(p + 20, static_cast<uint32_t>(BitmapRowBytes(bitmap.Width(), bits) * static_cast<uint64_t>(bitmap.Height())));
  for (size_t i = 0; i < colors && i < bitmap.Palette().size(); ++i) {
    const TPaletteEntry& entry = bitmap.Palette()[i];
    p[kInfoHeaderSize + 4 * i] = entry.blue;
    p[kInfoHeaderSize + 4 * i + 1] = entry.green;
    p[kInfoHeaderSize + 4 * i + 2] = entry.red;
  }
  return header;
}

std::vector<uint8_t> EncodeDibPixels(const TBitmap& bitmap) {
  const int bits = WrittenBits(bitmap);
  const auto rowBytes = static_cast<size_t>(BitmapRowBytes(bitmap.Width(), bits));
  std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(bitmap.Height()), 0);
  for (int y = 0; y < bitmap.Height(); ++y) {
    uint8_t* out = pixels.data() + static_cast<size_t>(bitmap.Height() - 1 - y) * rowBytes;
    const uint8_t* in = bitmap.ScanLine(y);
    if (bitmap.BitsPerPixel() != 32) {
      std::memcpy(out, in, rowBytes);
      continue;
    }
    // Keeps blue, green and red and drops the fourth byte without blending. Row padding stays 0
    // from the vector's initial fill.
    for (int x = 0; x < bitmap.Width(); ++x) std::memcpy(out + 3 * x, in + 4 * x, 3);
  }
  return pixels;
}

std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap) {
  const std::vector<uint8_t> header = EncodeDibHeader(bitmap);
  const std::vector<uint8_t> pixels = EncodeDibPixels(bitmap);
  std::vector<uint8_t> file(kFileHeaderSize);
  file[0] = 'B';
  file[1] = 'M';
  WriteU32LE(file.data() + 2, static_cast<uint32_t>(kFileHeaderSize + header.size() + pixels.size()));
  // The pixel offset DecodeBmp reads back: 14 + 40 = 54 for 24 bits, 14 + 40 + 1024 = 1078 for 8
  // bits.
  WriteU32LE(file.data() + 10, static_cast<uint32_t>(kFileHeaderSize + header.size()));
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

}  // namespace platform
