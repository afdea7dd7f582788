#pragma once
// The installer's own reader of its logo: non-interlaced palette PNG images of 1, 2, 4 or 8 bits
// per pixel. It has no writer.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

// A refused image.
class EPngRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TPaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

class TPNGImage {
 public:
  // Images beyond this many pixels a side are refused.
  static constexpr uint32_t kMaxSide = 8192;

  // Loads the image; throws EPngRefused for anything but a sound palette image.
  void LoadFromStream(std::span<const uint8_t> bytes);

  uint32_t Width() const { return m_width; }
  uint32_t Height() const { return m_height; }
  const std::vector<TPaletteEntry>& Palette() const { return m_palette; }
  // The palette index of a pixel.
  uint8_t PixelIndex(uint32_t x, uint32_t y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

 private:
  uint32_t m_width = 0;
  uint32_t m_height = 0;
  std::vector<TPaletteEntry> m_palette;
  std::vector<uint8_t> m_pixels;  // one palette index per pixel, rows top to bottom
};
