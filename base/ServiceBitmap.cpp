/*
 * Owns the off-screen bitmap and writes pixels straight into its rows, beside a canvas drawing on
 * the same pixels. Fills and frames all end in FillArea, and dashed lines in DashLine; both cut
 * their range to the part of Clip inside the bitmap before touching memory. The size is taken from
 * the screen values at construction, so those must be set first, and AllocateDib must run before
 * any drawing. One program-wide instance is created on demand.
 */
#include "base/ServiceBitmap.h"

#include <algorithm>

#include "base/InterfaceMetrics.h"
#include "base/ScreenMeasures.h"
#include "platform/ByteOrder.h"
#include "platform/PainterCanvas.h"

namespace {

constexpr int kScreenMargin = 32;

// Only the first length entries count; they repeat along the line.
struct TDashPattern {
  int length;
  bool on[8];
};

constexpr TDashPattern kDashPatterns[kDashPatternCount] = {
    {2, {true, false}},
    {3, {true, false, false}},
    {5, {true, false, false, false, false}},
    {8, {true, false, false, true, false, false, false, false}},
    {8, {true, true, false, true, true, false, false, false}},
};

std::unique_ptr<TServiceBitmap>& ProgramServiceBitmap() {
  static std::unique_ptr<TServiceBitmap> bitmap;
  return bitmap;
}

}  // namespace

TServiceBitmap::TServiceBitmap() : m_width(ScreenWidth + kScreenMargin), m_height(ScreenHeight + kScreenMargin) {}

TServiceBitmap::~TServiceBitmap() = default;

// The canvas is built over m_dib, so it goes before the pixels are replaced and is made anew
// afterwards; a reference obtained from DC() earlier is no longer valid. The size stays the one
// the constructor took.
void TServiceBitmap::AllocateDib() {
  m_dc.reset();
  if (!m_dib.SetSize(m_width, m_height, platform::TPixelFormat::Bits32)) {
    // With a size of 0 the clip becomes empty, so the direct writes do nothing instead of reaching
    // for missing rows.
    m_width = 0;
    m_height = 0;
  }
  m_dc = std::make_unique<platform::TPainterCanvas>(m_dib);
  m_dc->SetTextBackground(false, 0xFFFFFF);
  ResetClip();
}

void TServiceBitmap::ResetClip() { Clip = {0, 0, m_width, m_height}; }

platform::TRect TServiceBitmap::WritableClip() const {
  // A clip set beyond the bitmap must not let a write leave it.
  return {std::max(Clip.left, 0), std::max(Clip.top, 0), std::min(Clip.right, m_width), std::min(Clip.bottom, m_height)};
}

// Mind the argument order: the colour stands in the middle and bottom comes before right. An empty
// or inverted rectangle, or one outside the clip, paints nothing.
void TServiceBitmap::FillArea(int left, int top, uint32_t color, int bottom, int right) {
  const platform::TRect clip = WritableClip();
  left = std::max(left, clip.left);
  top = std::max(top, clip.top);
  right = std::min(right, clip.right);
  bottom = std::min(bottom, clip.bottom);
  if (right <= left || bottom <= top) return;
  const uint32_t pixel = ColorToPixel(color);
  for (int y = top; y < bottom; ++y) {
    uint8_t* row = m_dib.ScanLine(y);
    for (int x = left; x < right; ++x) platform::WriteU32LE(row + 4 * x, pixel);
  }
}

// Height comes before width: left 10, top 20, height 5, width 30 fills columns 10 to 39 and rows
// 20 to 24.
void TServiceBitmap::FillBounds(int left, int top, uint32_t color, int height, int width) {
  FillArea(left, top, color, top + height, left + width);
}

void TServiceBitmap::FillRect(const platform::TRect& rect, uint32_t color) {
  FillArea(rect.left, rect.top, color, rect.bottom, rect.right);
}

// The four strips overlap at the corners, which does no harm because each write stores the same
// opaque pixel.
void TServiceBitmap::FrameArea(int left, int top, uint32_t color, int bottom, int right) {
  FillArea(left, top, color, top + 1, right);
  FillArea(left, top, color, bottom, left + 1);
  FillArea(right - 1, top, color, bottom, right);
  FillArea(left, bottom - 1, color, bottom, right);
}

void TServiceBitmap::FrameBounds(int left, int top, uint32_t color, int height, int width) {
  FrameArea(left, top, color, top + height, left + width);
}

void TServiceBitmap::FrameRect(const platform::TRect& rect, uint32_t color) {
  FrameArea(rect.left, rect.top, color, rect.bottom, rect.right);
}

void TServiceBitmap::DrawThickFrame(const platform::TRect& rect, uint32_t color) {
  for (int i = 0; i < FrameWidth; ++i) FrameArea(rect.left + i, rect.top + i, color, rect.bottom - i, rect.right - i);
}

void TServiceBitmap::SetPixel(int x, int y, uint32_t color) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  platform::WriteU32LE(m_dib.ScanLine(y) + 4 * x, ColorToPixel(color));
}

// Each pattern entry is stretched to FrameWidth pixels, so FrameWidth must not be 0. With a width
// of 2, pattern 1 paints offsets 0 and 1, skips 2 to 5 and starts over at 6. Pattern numbers out
// of range take the nearest valid one.
bool TServiceBitmap::PatternOn(int pattern, int offset) const {
  const TDashPattern& dashes = kDashPatterns[std::clamp(pattern, 0, kDashPatternCount - 1)];
  return dashes.on[(offset / FrameWidth) % dashes.length];
}

void TServiceBitmap::DashLine(int from, int to, int across, int pattern, uint32_t color, bool vertical) {
  // Along and across the line: columns and rows of a horizontal line, rows and columns of a
  // vertical one.
  const platform::TRect clip = WritableClip();
  const int alongStart = vertical ? clip.top : clip.left;
  const int alongEnd = vertical ? clip.bottom : clip.right;
  const int acrossStart = vertical ? clip.left : clip.top;
  const int acrossEnd = vertical ? clip.right : clip.bottom;
  // The line's end is inclusive but the clip's is exclusive, hence the 1 less.
  to = std::min(to, alongEnd - 1);
  if (from >= alongEnd || to < alongStart) return;
  const uint32_t pixel = ColorToPixel(color);
  for (int line = across; line < across + FrameWidth; ++line) {
    if (line < acrossStart || line >= acrossEnd) continue;
    for (int along = std::max(from, alongStart); along <= to; ++along) {
      // The offset counts from the line's own start, not from the clip edge, so a partly clipped
      // line keeps its dashes in place when repainted in pieces.
      if (!PatternOn(pattern, along - from)) continue;
      const int x = vertical ? line : along;
      const int y = vertical ? along : line;
      platform::WriteU32LE(m_dib.ScanLine(y) + 4 * x, pixel);
    }
  }
}

void TServiceBitmap::DashHLine(int x1, int x2, int pattern, uint32_t color, int y) { DashLine(x1, x2, y, pattern, color, false); }

void TServiceBitmap::DashVLine(int x, int y1, int pattern, uint32_t color, int y2) { DashLine(y1, y2, x, pattern, color, true); }

TServiceBitmap& ServiceBitmap() {
  if (!ProgramServiceBitmap()) CreateServiceBitmap();
  return *ProgramServiceBitmap();
}

// The new bitmap is complete before it replaces the old one, whose references from ServiceBitmap()
// then become invalid.
void CreateServiceBitmap() {
  auto bitmap = std::make_unique<TServiceBitmap>();
  bitmap->AllocateDib();
  ProgramServiceBitmap() = std::move(bitmap);
}

// A later call of ServiceBitmap() would create the bitmap again; ServiceBitmapExists asks without
// creating it.
void FreeServiceBitmap() { ProgramServiceBitmap().reset(); }

bool ServiceBitmapExists() { return ProgramServiceBitmap() != nullptr; }
