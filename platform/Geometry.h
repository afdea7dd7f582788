#pragma once
// Points and rectangles in device pixels as the drawing code passes them: right and bottom are
// exclusive, so a rectangle is empty when right <= left or bottom <= top.

#include <cstdint>

namespace platform {

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(TPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// The rectangle of a top-left corner and a size.
inline TRect BoundsRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {left, top, left + width, top + height};
}

// Calls dot(x, y) for every other pixel along a focus rectangle's outline, counted from its
// top-left corner, each pixel once.
template <typename TDot>
void ForEachFocusRectDot(const TRect& rect, TDot dot) {
  auto every = [&](int32_t x, int32_t y) {
    if ((x - rect.left + y - rect.top) % 2 == 0) dot(x, y);
  };
  for (int32_t x = rect.left; x < rect.right; ++x) {
    every(x, rect.top);
    if (rect.bottom - 1 > rect.top) every(x, rect.bottom - 1);
  }
  for (int32_t y = rect.top + 1; y < rect.bottom - 1; ++y) {
    every(rect.left, y);
    if (rect.right - 1 > rect.left) every(rect.right - 1, y);
  }
}

}  // namespace platform
