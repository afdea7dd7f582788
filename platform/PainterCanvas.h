#pragma once
// TPainterCanvas: a canvas that draws into a bitmap through the system's rasteriser, the way the
// program's off-screen painting and picture rendering draw.

#include <memory>

#include "platform/Canvas.h"

class QPaintDevice;

namespace platform {

class TPainterCanvas : public TCanvas {
 public:
  // Draws into the bitmap, which must outlive the canvas and keep its size meanwhile; a 1-, 4-
  // or 8-bit bitmap is converted to 24 bits first. Lines and fills are drawn without smoothing.
  explicit TPainterCanvas(TBitmap& bitmap);
  // Draws on a device of the platform layer (a printer's pages); it must outlive the canvas.
  explicit TPainterCanvas(QPaintDevice& device);
  ~TPainterCanvas() override;
  // False when drawing could not start (a device that refused it, an empty bitmap).
  bool IsActive() const;
  // Ends drawing (on a printer: the job is sent); false when the device reports a failure.
  [[nodiscard]] bool Finish();
  // What is drawn next is scaled, turned a quarter turn anticlockwise when asked, and placed
  // with its (0, 0) at (x, y); scale 1 without a turn at (0, 0) draws as is.
  void SetPlacement(double scale, bool quarterTurn, int32_t x, int32_t y);
  TPainterCanvas(const TPainterCanvas&) = delete;
  TPainterCanvas& operator=(const TPainterCanvas&) = delete;

  void SetPen(const TPen& pen) override;
  void SetBrush(const TBrush& brush) override;
  void SetFont(const TCanvasFont& font) override;
  void SetTextBackground(bool opaque, uint32_t color) override;
  void FillRect(const TRect& rect, uint32_t color) override;
  void FrameRect(const TRect& rect, uint32_t color) override;
  void Rectangle(const TRect& rect) override;
  void Ellipse(const TRect& rect) override;
  void Polyline(std::span<const TPoint> points) override;
  void PolyPolygon(std::span<const std::vector<TPoint>> polygons, TFillRule rule) override;
  void TextOut(int32_t x, int32_t y, std::u16string_view text) override;
  TTextExtent TextExtent(std::u16string_view text) override;
  void TextOutRotated(int32_t x, int32_t y, std::u16string_view text, int32_t angle) override;
  void TextOutAdvances(int32_t x, int32_t baseline, std::u16string_view text, std::span<const int32_t> advances) override;
  void TextOutInCell(const TRect& cell, int32_t x, int32_t baseline, std::u16string_view text, int32_t advance) override;
  void InvertRect(const TRect& rect) override;
  void DrawFocusRect(const TRect& rect) override;
  void DottedLine(int32_t x1, int32_t x2, int32_t y, int32_t thickness, int32_t on, int32_t off,
                  uint32_t color) override;
  void DottedVertLine(int32_t x, int32_t y1, int32_t y2, int32_t thickness, int32_t on, int32_t off,
                      uint32_t color) override;
  void DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source, TStretchMode mode) override;
  using TCanvas::DrawBitmap;
  void BlendBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source, TRasterOp op) override;
  void FillMask(const TRect& dest, const TBitmap& mask, uint32_t color) override;
  void IntersectClip(const TRect& rect) override;
  std::optional<TRegion> ClipRegion() const override;
  void SetClipRegion(const std::optional<TRegion>& region) override;
  void Save() override;
  void Restore() override;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> m_impl;
};

}  // namespace platform
