#pragma once
// TBitmap: a device-independent pixel bitmap as the drawing and picture code keeps it: rows from
// the top, each padded to whole 32-bit words, 1, 4 or 8 bits per pixel through a palette
// (first pixel in the highest bits), or 24 and 32 bits per pixel in blue, green, red order (the
// fourth byte of a 32-bit pixel is unused, or straight alpha when the bitmap says so).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class TPixelFormat : uint8_t { Bits1 = 1, Bits4 = 4, Bits8 = 8, Bits24 = 24, Bits32 = 32 };

struct TPaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

// No bitmap holds more pixel bytes than this.
constexpr uint64_t kMaxBitmapBytes = uint64_t{1} << 31;

// The bytes of one row of width pixels at that many bits, padded to whole 32-bit words; 0 when
// the width is negative or the row would be absurdly long.
uint64_t BitmapRowBytes(int64_t width, int bitsPerPixel);

class TBitmap {
 public:
  TBitmap() = default;

  // Makes pixels of that size and format, all bytes 0 (a palette format gets an empty palette);
  // false, leaving an empty bitmap, when a side is negative or the pixels exceed kMaxBitmapBytes.
  [[nodiscard]] bool SetSize(int width, int height, TPixelFormat format);
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  TPixelFormat Format() const { return m_format; }
  int BitsPerPixel() const { return static_cast<int>(m_format); }
  bool IsEmpty() const { return m_width == 0 || m_height == 0; }
  size_t RowBytes() const { return m_rowBytes; }

  // Row y, counted from the top.
  uint8_t* ScanLine(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_rowBytes; }
  const uint8_t* ScanLine(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_rowBytes; }

  // The palette of a 1-, 4- or 8-bit bitmap; indexes beyond it read as black.
  std::vector<TPaletteEntry>& Palette() { return m_palette; }
  const std::vector<TPaletteEntry>& Palette() const { return m_palette; }

  // A 32-bit bitmap whose fourth bytes are straight alpha (0 transparent, 255 opaque).
  bool HasAlpha() const { return m_hasAlpha; }
  void SetHasAlpha(bool alpha) { m_hasAlpha = alpha && m_format == TPixelFormat::Bits32; }
  // A bitmap drawn with one colour left out (what GIF pictures and masks carry).
  bool Transparent() const { return m_transparent; }
  uint32_t TransparentColor() const { return m_transparentColor; }
  void SetTransparentColor(bool transparent, uint32_t color);

  // The colour value (red in bits 0-7) of a pixel in any format; alpha is ignored.
  uint32_t PixelColor(int x, int y) const;
  // Writes a colour value into a 24- or 32-bit pixel (alpha becomes opaque).
  void SetPixelColor(int x, int y, uint32_t color);
  // Sets every pixel of a 24- or 32-bit bitmap to the colour (alpha opaque).
  void Fill(uint32_t color);

  // Converts the pixels to 24 or 32 bits per pixel; palette colours are looked up, alpha is laid
  // over white for 24 bits. Other target formats are left to the colour reduction.
  void ConvertTo(TPixelFormat format);

 private:
  int m_width = 0;
  int m_height = 0;
  TPixelFormat m_format = TPixelFormat::Bits24;
  size_t m_rowBytes = 0;
  std::vector<uint8_t> m_pixels;
  std::vector<TPaletteEntry> m_palette;
  bool m_hasAlpha = false;
  bool m_transparent = false;
  uint32_t m_transparentColor = 0;
};

// The palette index of a pixel of a 1-, 4- or 8-bit row.
uint8_t PaletteIndexAt(const uint8_t* row, int x, int bitsPerPixel);
// Stores a palette index into a 1-, 4- or 8-bit row.
void SetPaletteIndexAt(uint8_t* row, int x, int bitsPerPixel, uint8_t index);

}  // namespace platform
