#pragma once
// The part of a page picture that holds content: the bitmap less its margins of background
// colour, keeping 5 pixels around the content.

#include <cstdint>
#include <span>

// 32-bit pixels, row after row; only the low 24 bits (the colour) count.
struct TPixelView {
  std::span<const uint32_t> pixels;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels from one row to the next
};

struct TPixelRect {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive
  bool operator==(const TPixelRect&) const = default;
};

// The content rectangle of a page picture whose background is the given colour. A view whose
// pixels do not cover its width, height and stride gives the whole bitmap.
TPixelRect FindContentRect(const TPixelView& bitmap, uint32_t background);
