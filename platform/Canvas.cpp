/*
 * Supplies the canvas operations that need no drawing surface of their own: shorter calls
 * forwarded to the virtual ones, and the mask test.
 */
#include "platform/Canvas.h"

namespace platform {

TCanvas::~TCanvas() = default;

void TCanvas::Polygon(std::span<const TPoint> points, TFillRule rule) {
  const std::vector<TPoint> polygon(points.begin(), points.end());
  PolyPolygon(std::span<const std::vector<TPoint>>(&polygon, 1), rule);
}

void TCanvas::DrawBitmap(const TRect& dest, const TBitmap& bitmap, TStretchMode mode) {
  DrawBitmap(dest, bitmap, TRect{0, 0, bitmap.Width(), bitmap.Height()}, mode);
}

bool IsMaskPixelSet(const TBitmap& mask, int x, int y) {
  if (mask.HasAlpha() && mask.ScanLine(y)[4 * x + 3] < 128) return false;
  const uint32_t color = mask.PixelColor(x, y);
  // 384 is three times 128: grey 127 sums to 381 and is set, grey 128 is not.
  return (color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF) < 384;
}

}  // namespace platform
