/*
 * Stores pixels in padded rows and reads, writes and converts them at several depths. Colours pass
 * between the methods as one number with red in the low byte, while 24- and 32-bit rows hold blue
 * first. SetSize allocates the zeroed rows the other methods work on; ConvertTo builds a second
 * bitmap through it and takes that over only once it is complete. Palette pixels can be read as
 * colours, but colour writing, filling and conversion produce only 24 or 32 bits.
 */
#include "platform/Bitmap.h"

#include <cstring>

namespace platform {

namespace {

constexpr uint32_t Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) | (static_cast<uint32_t>(blue) << 16);
}

uint8_t OverWhite(uint8_t channel, uint8_t alpha) {
  // Adding 127 rounds to the nearest value: black at alpha 128 gives 32512 / 255, so 127.
  return static_cast<uint8_t>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

}  // namespace

uint64_t BitmapRowBytes(int64_t width, int bitsPerPixel) {
  if (width < 0 || width > (int64_t{1} << 32)) return 0;
  // Rows are padded to whole 32-bit units: three pixels of 24 bits are 72 bits, which take 12
  // bytes.
  return ((static_cast<uint64_t>(width) * static_cast<uint64_t>(bitsPerPixel) + 31) / 32) * 4;
}

bool TBitmap::SetSize(int width, int height, TPixelFormat format) {
  *this = TBitmap();
  // Set before the checks, so a refused size leaves an empty bitmap that already has the new
  // format.
  m_format = format;
  if (width < 0 || height < 0) return false;
  const uint64_t rowBytes = BitmapRowBytes(width, static_cast<int>(format));
  // Dividing the limit instead of multiplying the size cannot overflow; the height test keeps zero
  // out of the divisor.
  if (height > 0 && rowBytes > kMaxBitmapBytes / static_cast<uint64_t>(height)) return false;
  m_width = width;
  m_height = height;
  m_rowBytes = static_cast<size_t>(rowBytes);
  m_pixels.assign(m_rowBytes * static_cast<size_t>(height), 0);
  return true;
}

void TBitmap::SetTransparentColor(bool transparent, uint32_t color) {
  m_transparent = transparent;
  m_transparentColor = color & 0xFFFFFF;
}

uint8_t PaletteIndexAt(const uint8_t* row, int x, int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default:
      return row[x];
  }
}

void SetPaletteIndexAt(uint8_t* row, int x, int bitsPerPixel, uint8_t index) {
  switch (bitsPerPixel) {
    case 1: {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = static_cast<uint8_t>((index & 1) ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      break;
    }
    case 4:
      row[x >> 1] = (x & 1) ? static_cast<uint8_t>((row[x >> 1] & 0xF0) | (index & 0x0F))
                            : static_cast<uint8_t>((row[x >> 1] & 0x0F) | (index << 4));
      break;
    default:
      row[x] = index;
  }
}

uint32_t TBitmap::PixelColor(int x, int y) const {
  const uint8_t* row = ScanLine(y);
  switch (m_format) {
    case TPixelFormat::Bits24:
      return Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case TPixelFormat::Bits32:
      return Rgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    default: {
      const uint8_t index = PaletteIndexAt(row, x, BitsPerPixel());
      // An index past the end of the palette reads as black.
      if (index >= m_palette.size()) return 0;
      const TPaletteEntry& entry = m_palette[index];
      return Rgb(entry.red, entry.green, entry.blue);
    }
  }
}

void TBitmap::SetPixelColor(int x, int y, uint32_t color) {
  uint8_t* row = ScanLine(y);
  const int size = m_format == TPixelFormat::Bits32 ? 4 : m_format == TPixelFormat::Bits24 ? 3 : 0;
  if (size == 0) return;
  uint8_t* pixel = row + size * x;
  pixel[0] = static_cast<uint8_t>(color >> 16);
  pixel[1] = static_cast<uint8_t>(color >> 8);
  pixel[2] = static_cast<uint8_t>(color);
  if (size == 4) pixel[3] = 255;
}

void TBitmap::Fill(uint32_t color) {
  if (m_format != TPixelFormat::Bits24 && m_format != TPixelFormat::Bits32) return;
  if (IsEmpty()) return;
  for (int x = 0; x < m_width; ++x) SetPixelColor(x, 0, color);
  // Only the first row is set pixel by pixel; the others are copies of it, padding included.
  for (int y = 1; y < m_height; ++y) std::memcpy(ScanLine(y), ScanLine(0), m_rowBytes);
}

void TBitmap::ConvertTo(TPixelFormat format) {
  if (format != TPixelFormat::Bits24 && format != TPixelFormat::Bits32) return;
  if (format == m_format && !(format == TPixelFormat::Bits24 && m_hasAlpha)) return;
  TBitmap result;
  // When the new size is refused, this bitmap stays as it was.
  if (!result.SetSize(m_width, m_height, format)) return;
  const int size = format == TPixelFormat::Bits32 ? 4 : 3;
  for (int y = 0; y < m_height; ++y) {
    uint8_t* out = result.ScanLine(y);
    const uint8_t* in = ScanLine(y);
    for (int x = 0; x < m_width; ++x, out += size) {
      uint32_t color = PixelColor(x, y);
      uint8_t alpha = 255;
      if (m_hasAlpha) alpha = in[4 * x + 3];
      uint8_t blue = static_cast<uint8_t>(color >> 16);
      uint8_t green = static_cast<uint8_t>(color >> 8);
      uint8_t red = static_cast<uint8_t>(color);
      // 24-bit pixels have no room for alpha, so the colour is blended over white before alpha is
      // dropped.
      if (m_hasAlpha && size == 3) {
        blue = OverWhite(blue, alpha);
        green = OverWhite(green, alpha);
        red = OverWhite(red, alpha);
      }
      out[0] = blue;
      out[1] = green;
      out[2] = red;
      if (size == 4) out[3] = alpha;
    }
  }
  result.m_hasAlpha = m_hasAlpha && size == 4;
  result.m_transparent = m_transparent;
  result.m_transparentColor = m_transparentColor;
  *this = std::move(result);
}

}  // namespace platform
