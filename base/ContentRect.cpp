/*
 * Trims background-coloured edges off a bitmap, moving one side of the rectangle at a time. The
 * view is checked once up front, and after that pixels are indexed without bounds checks. The
 * order of the sides matters: columns are scanned between the top and bottom already found.
 */
#include "base/ContentRect.h"

namespace {

constexpr int kMargin = 5;

class TBackgroundTest {
 public:
  TBackgroundTest(const TPixelView& bitmap, uint32_t background)
      : m_bitmap(bitmap), m_background(background & 0xFFFFFF) {}

  bool IsBackground(int x, int y) const {
    const auto index = static_cast<size_t>(y) * static_cast<size_t>(m_bitmap.stride) + static_cast<size_t>(x);
    return (m_bitmap.pixels[index] & 0xFFFFFF) == m_background;
  }
  // Pixels [first, last) of row y.
  bool RowIsBackground(int y, int first, int last) const {
    for (int x = first; x < last; ++x) {
      if (!IsBackground(x, y)) return false;
    }
    return true;
  }
  // Pixels [first, last) of column x.
  bool ColumnIsBackground(int x, int first, int last) const {
    for (int y = first; y < last; ++y) {
      if (!IsBackground(x, y)) return false;
    }
    return true;
  }

 private:
  const TPixelView& m_bitmap;
  uint32_t m_background;
};

// IsBackground relies on this check for its unchecked index. The last row needs its width but not
// a full stride, so a 3 by 2 view with stride 4 needs 4 + 3 = 7 pixels.
bool CoversItsPixels(const TPixelView& bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.stride < bitmap.width) return false;
  const auto needed = static_cast<size_t>(bitmap.height - 1) * static_cast<size_t>(bitmap.stride) +
                      static_cast<size_t>(bitmap.width);
  return bitmap.pixels.size() >= needed;
}

}  // namespace

TPixelRect FindContentRect(const TPixelView& bitmap, uint32_t background) {
  TPixelRect rect{0, 0, bitmap.width, bitmap.height};
  if (!CoversItsPixels(bitmap)) return rect;
  const TBackgroundTest test(bitmap, background);
  // The row tested lies 5 below the edge, so content starting in row 20 stops top at 15. On an
  // all-background bitmap 100 high, top stops at 95, still inside the bitmap.
  while (rect.top < rect.bottom - kMargin && test.RowIsBackground(rect.top + kMargin, 0, rect.right - 2 * kMargin))
    ++rect.top;
  while (rect.top + 2 * kMargin < rect.bottom &&
         test.RowIsBackground(rect.bottom - kMargin, 0, rect.right - 2 * kMargin))
    --rect.bottom;
  while (rect.left < rect.right - kMargin && test.ColumnIsBackground(rect.left + kMargin, kMargin, rect.bottom - kMargin))
    ++rect.left;
  while (rect.left + 2 * kMargin < rect.right &&
         test.ColumnIsBackground(rect.right - kMargin, kMargin, rect.bottom - kMargin))
    --rect.right;
  return rect;
}
