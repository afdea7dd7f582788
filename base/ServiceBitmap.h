#pragma once
// TServiceBitmap: the off-screen 32-bit bitmap that document painting draws into, a little
// larger than the screen, with a canvas for drawing and direct pixel writes (fills, frames,
// pixels and patterned lines) clipped to a rectangle of its own.

#include <cstdint>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Geometry.h"

// The pixel value of a colour value: red and blue exchanged (the fourth byte opaque).
constexpr uint32_t ColorToPixel(uint32_t color) {
  return 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Dash patterns of DashHLine and DashVLine.
constexpr int kDashPatternCount = 5;

class TServiceBitmap {
 public:
  // Takes the size of the screen plus 32 pixels each way; AllocateDib makes the pixels.
  TServiceBitmap();
  ~TServiceBitmap();
  TServiceBitmap(const TServiceBitmap&) = delete;
  TServiceBitmap& operator=(const TServiceBitmap&) = delete;

  // Makes the pixels (again, after the display changed): a new bitmap and canvas, clip reset.
  void AllocateDib();
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  platform::TBitmap& Dib() { return m_dib; }
  const platform::TBitmap& Dib() const { return m_dib; }
  // The canvas over the pixels: text drawn transparently.
  platform::TCanvas& DC() { return *m_dc; }

  // The rectangle direct pixel writes are clipped to (right and bottom exclusive).
  platform::TRect Clip;
  void ResetClip();

  // Fills the rectangle (right and bottom exclusive), clipped to Clip.
  void FillArea(int left, int top, uint32_t color, int bottom, int right);
  void FillBounds(int left, int top, uint32_t color, int height, int width);
  void FillRect(const platform::TRect& rect, uint32_t color);
  // One-pixel outlines along the inside of the rectangle.
  void FrameArea(int left, int top, uint32_t color, int bottom, int right);
  void FrameBounds(int left, int top, uint32_t color, int height, int width);
  void FrameRect(const platform::TRect& rect, uint32_t color);
  // FrameWidth outlines, each one pixel further in.
  void DrawThickFrame(const platform::TRect& rect, uint32_t color);
  // One pixel; nothing outside the bitmap (the clip does not apply).
  void SetPixel(int x, int y, uint32_t color);
  // Rows y .. y + FrameWidth - 1 from x1 to x2 (inclusive) in the dash pattern repeated from x1;
  // DashVLine the same down a column.
  void DashHLine(int x1, int x2, int pattern, uint32_t color, int y);
  void DashVLine(int x, int y1, int pattern, uint32_t color, int y2);

 private:
  platform::TRect WritableClip() const;
  bool PatternOn(int pattern, int offset) const;
  void DashLine(int from, int to, int across, int pattern, uint32_t color, bool vertical);

  int m_width;
  int m_height;
  platform::TBitmap m_dib;
  std::unique_ptr<platform::TCanvas> m_dc;
};

// The program's off-screen bitmap, made with the drawing managers (or on first use).
TServiceBitmap& ServiceBitmap();
void CreateServiceBitmap();
void FreeServiceBitmap();
// True while it is made and not freed.
bool ServiceBitmapExists();
