#pragma once
// TRecordingCanvas: a canvas that draws nothing and writes every call as a line of text, so
// tests can read back what painting code did. Text is measured as if every character were half
// the font's pixel size wide and the cell as high as the pixel size (ascent four fifths).
//
// Lines: "Pen #RRGGBB w<width> <style>", "Brush #RRGGBB solid|clear", "Font <family> <px>px
// [bold] [italic] #RRGGBB", "TextBackground opaque|transparent #RRGGBB", "FillRect l,t,r,b
// #RRGGBB", "FrameRect l,t,r,b #RRGGBB", "Rectangle l,t,r,b", "Ellipse l,t,r,b", "Polyline x,y
// x,y ...", "PolyPolygon winding|alternate x,y ... | x,y ...", "TextOut x,y <text>", "TextOutRotated
// x,y r<angle> <text>", "DrawBitmap
// l,t,r,b <- l,t,r,b <w>x<h> fast|smooth", "BlendBitmap l,t,r,b <- l,t,r,b <w>x<h> and|or|xor", "FillMask l,t,r,b #RRGGBB", "IntersectClip l,t,r,b",
// "SetClipRegion none|l,t,r,b ...", "Save", "Restore", "InvertRect l,t,r,b", "FocusRect l,t,r,b",
// "DottedLine x1-x2,y h<thickness> <on>/<off> #RRGGBB", "DottedVertLine x,y1-y2 w<thickness>
// <on>/<off> #RRGGBB", "TextOutAdvances x,y <text>",
// "TextOutInCell l,t,r,b x,y a<advance> <text>". The two text calls are also kept whole with
// their font, colour and clip (Texts).

#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace platform {

// One text call as drawn: baseline position, units, advances (one per unit), font, colour and
// the clip in force; cell is the leader cell of TextOutInCell, else empty.
struct TRecordedText {
  int32_t x = 0;
  int32_t baseline = 0;
  std::u16string text;
  std::vector<int32_t> advances;
  TCanvasFont font;
  std::optional<TRegion> clip;
  TRect cell;
};

class TRecordingCanvas : public TCanvas {
 public:
  const std::vector<std::string>& Lines() const { return m_lines; }
  // The lines that start with the word.
  std::vector<std::string> LinesOf(std::string_view word) const;
  const std::vector<TRecordedText>& Texts() const { return m_texts; }
  void Clear() {
    m_lines.clear();
    m_texts.clear();
  }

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
  std::optional<TRegion> ClipRegion() const override { return m_clip; }
  void SetClipRegion(const std::optional<TRegion>& region) override;
  void Save() override;
  void Restore() override;

 private:
  struct TState {
    TCanvasFont font;
    std::optional<TRegion> clip;
  };

  std::vector<std::string> m_lines;
  std::vector<TRecordedText> m_texts;
  TCanvasFont m_font;
  std::optional<TRegion> m_clip;
  std::vector<TState> m_saved;
};

// "l,t,r,b" and "#RRGGBB" as the recording writes them.
std::string RectText(const TRect& rect);
std::string ColorText(uint32_t color);

}  // namespace platform
