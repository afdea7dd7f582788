/*
 * Painting and geometry helpers without state of their own; line thickness and sample sizes follow
 * FrameWidth and ScreenDpi. Rectangles exclude their right and bottom edges, so one pixel is a
 * rectangle from x to x + 1. DrawUnderlineSample is the largest routine: it sorts the style codes
 * into texts, solid bars, waves drawn by DrawWaveLine, and bar patterns repeated across the
 * rectangle. DrawFrame3D leaves its last pen selected on the canvas, while the wave works inside a
 * state scope.
 */
#include "base/DrawingRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/InterfaceMetrics.h"
#include "base/ScreenMeasures.h"
#include "platform/SystemColors.h"

namespace {

// Underline codes with a sample of their own.
enum TUnderline : int {
  ulNone = 0,
  ulSingle = 1,
  ulWords = 2,
  ulDouble = 3,
  ulDotted = 4,
  ulThick = 6,
  ulDash = 7,
  ulDashDot = 9,
  ulDashDotDot = 10,
  ulWave = 11,
  ulThickDotted = 20,
  ulThickDash = 23,
  ulThickDashDot = 25,
  ulThickDashDotDot = 26,
  ulHeavyWave = 27,
  ulLongDash = 39,
  ulDoubleWave = 43,
  ulThickLongDash = 55,
};

// A repeated bar pattern: the period and its bars (start and width), in frame widths.
struct TBarPattern {
  int period;
  int bars[3][2];
  // How many of the three bars are in use; the others stay zero and are not drawn.
  int barCount;
};

// Pixels at the screen's resolution of n pixels at 96 dots per inch.
int ScreenScaled(int n) { return n * ScreenDpi / 96; }

void DrawSampleText(platform::TCanvas& canvas, const platform::TRect& rect, std::u16string_view text, bool centred) {
  const platform::TTextExtent extent = canvas.TextExtent(text);
  // A centred text wider than the rectangle starts left of it: 40 pixels of text in 0 to 30 start
  // at -5.
  const int x = centred ? (rect.left + rect.right - extent.width) / 2 : rect.left;
  canvas.SetTextBackground(false, 0xFFFFFF);
  canvas.TextOut(x, (rect.top + rect.bottom - extent.height) / 2, text);
}

// A bar from x over width pixels, clipped at the rectangle's right edge.
void SampleBar(platform::TCanvas& canvas, const platform::TRect& rect, int x, int width, int top, int height, uint32_t color) {
  canvas.FillRect({x, top, std::min(x + width, rect.right), top + height}, color);
}

}  // namespace

void AddPixelToRegion(int x, int y, platform::TRegion& region) { region.Unite(platform::TRect{x, y, x + 1, y + 1}); }

void AddRectToRegion(const platform::TRect& rect, platform::TRegion& region) { region.Unite(rect); }

void ExcludeRectFromRegion(const platform::TRect& rect, platform::TRegion& region) { region.Subtract(rect); }

// Rectangles that only touch do not overlap: 0 to 10 clipped to 10 to 20 leaves left and right
// both 10, and the answer is false. The rectangle has been changed by then, so a caller needing
// the old one must keep a copy.
bool ClipRect(platform::TRect& rect, const platform::TRect& clip) {
  rect.left = std::max(rect.left, clip.left);
  rect.right = std::min(rect.right, clip.right);
  if (rect.left >= rect.right) return false;
  rect.top = std::max(rect.top, clip.top);
  rect.bottom = std::min(rect.bottom, clip.bottom);
  return rect.top < rect.bottom;
}

bool SamePoint(platform::TPoint a, platform::TPoint b) { return a == b; }

bool IsPointNearSegment(platform::TPoint point, platform::TPoint p1, platform::TPoint p2, double tolerance) {
  // Converted before subtracting, so that coordinates far apart cannot overflow an int.
  const double dx = double(p2.x) - p1.x;
  const double dy = double(p2.y) - p1.y;
  const double lengthSquared = dx * dx + dy * dy;
  // t is where the point projects onto the line, 0 at p1 and 1 at p2. A segment without length
  // takes -1, which avoids the division by zero and picks p1 below. For a segment from (0, 0) to
  // (10, 0) and the point (13, 4), t is 1.3, so p2 is nearest and the distance is 5.
  const double t = lengthSquared == 0 ? -1 : ((double(point.x) - p1.x) * dx + (double(point.y) - p1.y) * dy) / lengthSquared;
  double nearestX = p1.x + t * dx;
  double nearestY = p1.y + t * dy;
  if (t < 0) {
    nearestX = p1.x;
    nearestY = p1.y;
  } else if (t > 1) {
    nearestX = p2.x;
    nearestY = p2.y;
  }
  return std::hypot(point.x - nearestX, point.y - nearestY) <= tolerance;
}

platform::TRect WorkspaceToScreenRect(const platform::TRect& rect) {
  const platform::TScreenRect area = GetWorkArea();
  // The size stays the same; with a work area starting at (0, 40), a top of 100 becomes 140.
  return {rect.left + area.left, rect.top + area.top, rect.right + area.left, rect.bottom + area.top};
}

void FillSolidRect(platform::TCanvas& canvas, const platform::TRect& rect, uint32_t color) { canvas.FillRect(rect, color); }

void DrawWaveLine(platform::TCanvas& canvas, int x1, int x2, uint32_t color, int penWidth, int amplitude, int period,
                  int origin, int y) {
  // A period of zero would divide by zero in the remainders below.
  if (period <= 0) return;
  platform::TCanvasStateScope saved(canvas);
  // Narrowed, not replaced, so that the caller's clip (a table cell) still holds.
  canvas.IntersectClip(platform::TRect{x1, y - 2 * amplitude - penWidth - 1, x2, y + 2 * amplitude + penWidth + 2});
  // The wave keeps its phase from the origin, whatever part of it is drawn.
  const int start = x1 - (x1 + origin) % period;
  // Both ends move outwards to a whole period, and the clip cuts off the excess. With period 6,
  // origin 10, x1 10 and x2 40, the points run from 8 to 44.
  const int end = x2 + period - (origin + x2) % period;
  // A period of 1 would otherwise give a step of 0 and a loop without end.
  const int step = std::max(1, period / 2);
  const bool flatPeaks = penWidth >= 3 && period >= 3 && amplitude >= 3;
  std::vector<platform::TPoint> points;
  for (int x = start; x <= end; x += step) {
    // Multiples of the period are the low points; y grows downwards, so these get y + amplitude.
    const bool low = std::abs(x + origin) % period == 0;
    if (!flatPeaks) {
      points.push_back({x, low ? y + amplitude : y - amplitude});
      continue;
    }
    // A thick pen gets two points per peak, which flattens it, and the peak moves in by half the
    // pen so that the stroke keeps to the amplitude. With y 20 and both pen and amplitude 4, the
    // low peak lies at 20 + 4 - 2 = 22 and runs from x - 1 to x + 3.
    const int peak = low ? y + amplitude - penWidth / 2 : y - amplitude + penWidth / 2;
    points.push_back({x + 1 - penWidth / 2, peak});
    points.push_back({x + penWidth - 1, peak});
  }
  canvas.SetPen({color, penWidth, platform::TPenStyle::Solid});
  canvas.Polyline(points);
}

void DrawEtchedLine(platform::TCanvas& canvas, int x1, int x2, int y) {
  // The dark row above the light one makes the line look sunken.
  canvas.FillRect({x1, y, x2, y + 1}, platform::SystemColor(platform::TSystemColor::ButtonShadow));
  canvas.FillRect({x1, y + 1, x2, y + 2}, platform::SystemColor(platform::TSystemColor::ButtonHighlight));
}

void DrawFrame3D(platform::TCanvas& canvas, const platform::TRect& rect, uint32_t color1, uint32_t color2) {
  // The right and bottom edges lie outside the rectangle, so the last pixels inside are one less.
  const int right = rect.right - 1;
  const int bottom = rect.bottom - 1;
  // Polylines here draw their last point too, so the second one ends on the bottom-left corner.
  canvas.SetPen({color1, 1, platform::TPenStyle::Solid});
  const platform::TPoint topLeft[] = {{rect.left, bottom}, {rect.left, rect.top}, {right, rect.top}};
  canvas.Polyline(topLeft);
  canvas.SetPen({color2, 1, platform::TPenStyle::Solid});
  // This line also covers the top-right and bottom-left corners, which therefore end in color2.
  const platform::TPoint bottomRight[] = {{right, rect.top}, {right, bottom}, {rect.left, bottom}};
  canvas.Polyline(bottomRight);
}

void DrawDottedHLine(platform::TCanvas& canvas, int x1, int x2, uint32_t color, int y) {
  // Unlike a rectangle's right edge, x2 is included: 0 to 10 puts dots at 0, 5 and 10.
  for (int x = x1; x <= x2; x += 5) canvas.FillRect({x, y, x + 1, y + FrameWidth}, color);
}

// The colour stands between y1 and y2; as all are integers, arguments in the wrong order would
// still compile.
void DrawDottedVLine(platform::TCanvas& canvas, int x, int y1, uint32_t color, int y2) {
  for (int y = y1; y <= y2; y += 5) canvas.FillRect({x, y, x + FrameWidth, y + 1}, color);
}

void DrawUnderlineSample(platform::TCanvas& canvas, const platform::TRect& rect, int style, bool centred, uint32_t color) {
  const int u = FrameWidth;
  // Twice the centre line, halved only after a height is taken off: top 10, bottom 31 and height 2
  // give (41 - 2) / 2 = 19.
  const int middle = rect.top + rect.bottom;
  switch (style) {
    case ulNone:
      DrawSampleText(canvas, rect, u"(None)", centred);
      return;
    case ulWords:
      DrawSampleText(canvas, rect, u"Words only", centred);
      return;
    case ulSingle:
    case ulThick: {
      const int height = ScreenScaled(style == ulThick ? 2 : 1);
      canvas.FillRect({rect.left, (middle - height) / 2, rect.right, (middle - height) / 2 + height}, color);
      return;
    }
    case ulDouble: {
      const int height = ScreenScaled(1);
      const int top = (middle - 3 * height) / 2;
      canvas.FillRect({rect.left, top, rect.right, top + height}, color);
      // For heights 1 and 2 the second bar starts 2 and 4 pixels below the first, leaving a gap as
      // high as a bar. The cap keeps the shift within an int.
      const int second = top + (1 << std::min(height, 16));
      canvas.FillRect({rect.left, second, rect.right, second + height}, color);
      return;
    }
    case ulWave:
    case ulHeavyWave:
    case ulDoubleWave: {
      const int penWidth = style == ulHeavyWave ? 2 * u : u;
      int y = (middle - u) / 2;
      // With a frame width of 1 the two waves lie 2 pixels above and 2 below the single wave's
      // line.
      if (style == ulDoubleWave) y -= 2;
      DrawWaveLine(canvas, rect.left, rect.right, color, penWidth, u, 6 * u, rect.left, y);
      if (style == ulDoubleWave) DrawWaveLine(canvas, rect.left, rect.right, color, penWidth, u, 6 * u, rect.left, y + 4 * u);
      return;
    }
    default:
      break;
  }

  TBarPattern pattern{};
  switch (style) {
    case ulDotted:
    case ulThickDotted:
      pattern = {4, {{0, 2}}, 1};
      break;
    case ulDash:
    case ulThickDash:
      pattern = {12, {{0, 8}}, 1};
      break;
    case ulLongDash:
    case ulThickLongDash:
      pattern = {20, {{0, 12}}, 1};
      break;
    case ulDashDot:
    case ulThickDashDot:
      // Bar 8, gap 2, bar 2, gap 2: the period of 14 includes the gap that follows the last bar.
      pattern = {14, {{0, 8}, {10, 2}}, 2};
      break;
    case ulDashDotDot:
    case ulThickDashDotDot:
      pattern = {18, {{0, 8}, {10, 2}, {14, 2}}, 3};
      break;
    default:
      // Codes without a sample leave the rectangle untouched.
      return;
  }
  const bool heavy = style == ulThickDotted || style == ulThickDash || style == ulThickDashDot ||
                     style == ulThickDashDotDot || style == ulThickLongDash;
  const int height = heavy ? 2 * u : u;
  const int top = (middle - height) / 2;
  const int period = pattern.period * u;
  // One repeat more than fits whole, so that the rest of the width is filled too: at width 50 and
  // period 12 the fifth dash starts at 48, and SampleBar cuts it from 8 pixels to 2.
  for (int i = 0; i <= rect.Width() / period; ++i) {
    for (int b = 0; b < pattern.barCount; ++b)
      SampleBar(canvas, rect, rect.left + i * period + pattern.bars[b][0] * u, pattern.bars[b][1] * u, top, height, color);
  }
}
