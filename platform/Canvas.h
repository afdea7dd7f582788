#pragma once
// TCanvas: the drawing surface of the program's painting code, with exactly the operations it
// uses: pens, brushes and fonts as current state, fills, outlines, polylines and polygons, text,
// bitmap blits with stretching, mask fills, and clipping that can be saved and restored.
// Coordinates are device pixels; colours are colour values (red in bits 0-7).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/FontFace.h"
#include "platform/Geometry.h"
#include "platform/Region.h"

namespace platform {

enum class TPenStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
struct TPen {
  uint32_t color = 0;
  int32_t width = 1;  // pixels; 0 draws as 1
  TPenStyle style = TPenStyle::Solid;
};

enum class TBrushStyle : uint8_t { Solid, Clear };
struct TBrush {
  uint32_t color = 0xFFFFFF;
  TBrushStyle style = TBrushStyle::Solid;
};

struct TCanvasFont {
  TFontFaceRequest face;
  uint32_t color = 0;
  bool underline = false;
  bool strikeOut = false;
  int32_t stretch = 100;  // glyph width in percent of the face's own
};

struct TTextExtent {
  int32_t width = 0;
  int32_t height = 0;
  int32_t ascent = 0;
};

// Fast stretching repeats or drops pixels; smooth stretching filters them.
enum class TStretchMode : uint8_t { Fast, Smooth };

// How a blitted bitmap's pixels combine with those below, channel by channel.
enum class TRasterOp : uint8_t { And, Or, Xor };

class TCanvas {
 public:
  virtual ~TCanvas();

  virtual void SetPen(const TPen& pen) = 0;
  virtual void SetBrush(const TBrush& brush) = 0;
  virtual void SetFont(const TCanvasFont& font) = 0;
  // Text cells are filled with the colour when opaque; new canvases draw text transparently.
  virtual void SetTextBackground(bool opaque, uint32_t color) = 0;

  // Fills the rectangle with the colour, whatever the brush.
  virtual void FillRect(const TRect& rect, uint32_t color) = 0;
  // A one-pixel outline along the inside of the rectangle in the colour.
  virtual void FrameRect(const TRect& rect, uint32_t color) = 0;
  // Turns every pixel of the rectangle into its complement; twice restores it.
  virtual void InvertRect(const TRect& rect) = 0;
  // The dotted frame of keyboard focus, every other pixel of the outline inverted.
  virtual void DrawFocusRect(const TRect& rect) = 0;
  // A horizontal line thickness pixels tall from x1 to x2 (exclusive): on pixels in the colour,
  // then off pixels left alone, repeated from x1.
  virtual void DottedLine(int32_t x1, int32_t x2, int32_t y, int32_t thickness, int32_t on, int32_t off,
                          uint32_t color) = 0;
  // The same down a column: thickness pixels wide from y1 to y2 (exclusive), repeated from y1.
  virtual void DottedVertLine(int32_t x, int32_t y1, int32_t y2, int32_t thickness, int32_t on, int32_t off,
                              uint32_t color) = 0;
  // The rectangle and the ellipse inside it, filled with the brush and outlined with the pen.
  virtual void Rectangle(const TRect& rect) = 0;
  virtual void Ellipse(const TRect& rect) = 0;
  // Lines through the points with the pen.
  virtual void Polyline(std::span<const TPoint> points) = 0;
  // Closed polygons filled together with the brush by the rule, each outlined with the pen.
  virtual void PolyPolygon(std::span<const std::vector<TPoint>> polygons, TFillRule rule) = 0;
  void Polygon(std::span<const TPoint> points, TFillRule rule);

  // Draws the text in the font with the top left of its cell at (x, y).
  virtual void TextOut(int32_t x, int32_t y, std::u16string_view text) = 0;
  virtual TTextExtent TextExtent(std::u16string_view text) = 0;
  // Draws the text turned anticlockwise by the angle (tenths of a degree) about the top left of
  // its cell, which lies at (x, y): at 900 it reads upwards from y with its top to the left.
  virtual void TextOutRotated(int32_t x, int32_t y, std::u16string_view text, int32_t angle) = 0;
  // Draws the text with its baseline at y, each UTF-16 unit's glyph at x plus the advances of
  // the units before it (the layout's own positions, not the font's shaping).
  virtual void TextOutAdvances(int32_t x, int32_t baseline, std::u16string_view text,
                               std::span<const int32_t> advances) = 0;
  // Draws the text with every unit advancing by advance, clipped to the cell (tab leaders).
  virtual void TextOutInCell(const TRect& cell, int32_t x, int32_t baseline, std::u16string_view text,
                             int32_t advance) = 0;

  // Copies the source part of the bitmap into the destination, stretching it as asked; a bitmap
  // with alpha is laid over what is there, a transparent one leaves its transparent colour out.
  virtual void DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source, TStretchMode mode) = 0;
  void DrawBitmap(const TRect& dest, const TBitmap& bitmap, TStretchMode mode);
  // Combines the source part of the bitmap, stretched fast over the destination, with what is
  // there (the masks of transparent blits in metafiles).
  virtual void BlendBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source, TRasterOp op) = 0;
  // Paints the colour where the mask, stretched over the destination, has a dark opaque pixel.
  virtual void FillMask(const TRect& dest, const TBitmap& mask, uint32_t color) = 0;

  // Narrows the clipping to the rectangle.
  virtual void IntersectClip(const TRect& rect) = 0;
  // The clipping region; none when drawing is not clipped.
  virtual std::optional<TRegion> ClipRegion() const = 0;
  virtual void SetClipRegion(const std::optional<TRegion>& region) = 0;
  // Saves and restores the pen, brush, font, text background and clipping (TCanvasStateScope
  // pairs them); a restore without a save is a programming error.
  virtual void Save() = 0;
  virtual void Restore() = 0;
};

// Saves the canvas state for its lifetime and restores it however the scope is left.
class TCanvasStateScope {
 public:
  explicit TCanvasStateScope(TCanvas& canvas) : m_canvas(canvas) { m_canvas.Save(); }
  ~TCanvasStateScope() { m_canvas.Restore(); }
  TCanvasStateScope(const TCanvasStateScope&) = delete;
  TCanvasStateScope& operator=(const TCanvasStateScope&) = delete;

 private:
  TCanvas& m_canvas;
};

// True for the pixels a mask sets: opaque and darker than middle grey.
bool IsMaskPixelSet(const TBitmap& mask, int x, int y);

}  // namespace platform
