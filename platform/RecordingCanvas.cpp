/*
 * Turns drawing calls into lines of text appended to m_lines, so the order of the lines is the
 * order of the calls. The font and the clip are also kept as state, because TextExtent measures
 * with the font, and TextOutAdvances and TextOutInCell copy both into a TRecordedText. Save and
 * Restore push that pair on a stack and take it back, while pen, brush and text background exist
 * only as lines. RectText and ColorText fix how rectangles and colours are spelled, so a change
 * there alters the lines that readers compare.
 */
#include "platform/RecordingCanvas.h"

#include <cassert>
#include <cmath>
#include <cstdio>

#include "platform/Utf.h"

namespace platform {

namespace {

const char* PenStyleName(TPenStyle style) {
  switch (style) {
    case TPenStyle::Solid:
      return "solid";
    case TPenStyle::Dash:
      return "dash";
    case TPenStyle::Dot:
      return "dot";
    case TPenStyle::DashDot:
      return "dashdot";
    case TPenStyle::DashDotDot:
      return "dashdotdot";
    case TPenStyle::Clear:
      return "clear";
  }
  // A style without a case above is written as solid.
  return "solid";
}

std::string PointsText(std::span<const TPoint> points) {
  std::string text;
  // Every point brings its own leading space, so callers append the result straight to the word:
  // points 1,2 and 3,4 give " 1,2 3,4", and an empty span adds nothing.
  for (const TPoint& point : points) text += " " + std::to_string(point.x) + "," + std::to_string(point.y);
  return text;
}

}  // namespace

std::string RectText(const TRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

// The lowest byte is written first and the third byte last, so 0x00112233 becomes #332211; the top
// byte is ignored.
std::string ColorText(uint32_t color) {
  // Room for the hash sign, six digits and the closing zero. Masking each part to one byte keeps
  // it at two digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return text;
}

std::vector<std::string> TRecordingCanvas::LinesOf(std::string_view word) const {
  std::vector<std::string> lines;
  for (const std::string& line : m_lines) {
    // The word must end at a space or at the end of the line, so TextOut finds "TextOut 1,2 a" but
    // no TextOutRotated line, and Save finds the line that is that word alone.
    if (line.size() >= word.size() && line.compare(0, word.size(), word) == 0 &&
        (line.size() == word.size() || line[word.size()] == ' '))
      lines.push_back(line);
  }
  return lines;
}

void TRecordingCanvas::SetPen(const TPen& pen) {
  m_lines.push_back("Pen " + ColorText(pen.color) + " w" + std::to_string(pen.width) + " " + PenStyleName(pen.style));
}

void TRecordingCanvas::SetBrush(const TBrush& brush) {
  m_lines.push_back("Brush " + ColorText(brush.color) + (brush.style == TBrushStyle::Clear ? " clear" : " solid"));
}

void TRecordingCanvas::SetFont(const TCanvasFont& font) {
  // Stored whole, since TextExtent and the text records read it later. The line shows only a
  // rounded size: 13.6 is written as 14px.
  m_font = font;
  std::string line = "Font " + Utf16ToUtf8(font.face.family) + " " + std::to_string(std::lround(font.face.pixelSize)) + "px";
  if (font.face.bold) line += " bold";
  if (font.face.italic) line += " italic";
  m_lines.push_back(line + " " + ColorText(font.color));
}

void TRecordingCanvas::SetTextBackground(bool opaque, uint32_t color) {
  m_lines.push_back(std::string("TextBackground ") + (opaque ? "opaque " : "transparent ") + ColorText(color));
}

void TRecordingCanvas::FillRect(const TRect& rect, uint32_t color) {
  m_lines.push_back("FillRect " + RectText(rect) + " " + ColorText(color));
}

void TRecordingCanvas::FrameRect(const TRect& rect, uint32_t color) {
  m_lines.push_back("FrameRect " + RectText(rect) + " " + ColorText(color));
}

void TRecordingCanvas::Rectangle(const TRect& rect) { m_lines.push_back("Rectangle " + RectText(rect)); }

void TRecordingCanvas::Ellipse(const TRect& rect) { m_lines.push_back("Ellipse " + RectText(rect)); }

void TRecordingCanvas::Polyline(std::span<const TPoint> points) { m_lines.push_back("Polyline" + PointsText(points)); }

void TRecordingCanvas::PolyPolygon(std::span<const std::vector<TPoint>> polygons, TFillRule rule) {
  std::string line = rule == TFillRule::Winding ? "PolyPolygon winding" : "PolyPolygon alternate";
  // The bar goes before every polygon but the first, and PointsText supplies the space after it,
  // as in "PolyPolygon winding 0,0 4,0 4,4 | 1,1 2,1 2,2".
  for (size_t i = 0; i < polygons.size(); ++i) line += (i > 0 ? " |" : "") + PointsText(polygons[i]);
  m_lines.push_back(line);
}

// Leaves a line only; unlike TextOutAdvances and TextOutInCell it adds nothing to m_texts.
void TRecordingCanvas::TextOut(int32_t x, int32_t y, std::u16string_view text) {
  m_lines.push_back("TextOut " + std::to_string(x) + "," + std::to_string(y) + " " + Utf16ToUtf8(text));
}

void TRecordingCanvas::TextOutRotated(int32_t x, int32_t y, std::u16string_view text, int32_t angle) {
  m_lines.push_back("TextOutRotated " + std::to_string(x) + "," + std::to_string(y) + " r" + std::to_string(angle) + " " +
                    Utf16ToUtf8(text));
}

TTextExtent TRecordingCanvas::TextExtent(std::u16string_view text) {
  // Three units at 15 pixels measure 45 / 2 = 22 wide, 15 high and 60 / 5 = 12 of ascent, as the
  // integer divisions drop the remainder. UTF-16 units are counted, so a surrogate pair is as wide
  // as two letters.
  const auto size = static_cast<int32_t>(std::lround(m_font.face.pixelSize));
  return {static_cast<int32_t>(text.size()) * size / 2, size, size * 4 / 5};
}

void TRecordingCanvas::TextOutAdvances(int32_t x, int32_t baseline, std::u16string_view text,
                                       std::span<const int32_t> advances) {
  m_lines.push_back("TextOutAdvances " + std::to_string(x) + "," + std::to_string(baseline) + " " + Utf16ToUtf8(text));
  TRecordedText& recorded = m_texts.emplace_back();
  recorded.x = x;
  recorded.baseline = baseline;
  recorded.text = text;
  recorded.advances.assign(advances.begin(), advances.end());
  // Keeps one advance for each unit of text: a shorter span is filled up with zeros and a longer
  // one is cut, so readers can index both by the same number.
  recorded.advances.resize(text.size(), 0);
  recorded.font = m_font;
  recorded.clip = m_clip;
}

void TRecordingCanvas::TextOutInCell(const TRect& cell, int32_t x, int32_t baseline, std::u16string_view text,
                                     int32_t advance) {
  m_lines.push_back("TextOutInCell " + RectText(cell) + " " + std::to_string(x) + "," + std::to_string(baseline) + " a" +
                    std::to_string(advance) + " " + Utf16ToUtf8(text));
  TRecordedText& recorded = m_texts.emplace_back();
  recorded.x = x;
  recorded.baseline = baseline;
  recorded.text = text;
  // The one advance is repeated for each unit, which gives these records the same shape as those
  // of TextOutAdvances.
  recorded.advances.assign(text.size(), advance);
  recorded.font = m_font;
  recorded.clip = m_clip;
  recorded.cell = cell;
}

void TRecordingCanvas::InvertRect(const TRect& rect) { m_lines.push_back("InvertRect " + RectText(rect)); }

void TRecordingCanvas::DrawFocusRect(const TRect& rect) { m_lines.push_back("FocusRect " + RectText(rect)); }

void TRecordingCanvas::DottedLine(int32_t x1, int32_t x2, int32_t y, int32_t thickness, int32_t on, int32_t off,
                                  uint32_t color) {
  m_lines.push_back("DottedLine " + std::to_string(x1) + "-" + std::to_string(x2) + "," + std::to_string(y) + " h" +
                    std::to_string(thickness) + " " + std::to_string(on) + "/" + std::to_string(off) + " " +
                    ColorText(color));
}

void TRecordingCanvas::DottedVertLine(int32_t x, int32_t y1, int32_t y2, int32_t thickness, int32_t on, int32_t off,
                                      uint32_t color) {
  m_lines.push_back("DottedVertLine " + std::to_string(x) + "," + std::to_string(y1) + "-" + std::to_string(y2) +
                    " w" + std::to_string(thickness) + " " + std::to_string(on) + "/" + std::to_string(off) + " " +
                    ColorText(color));
}

void TRecordingCanvas::DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source, TStretchMode mode) {
  m_lines.push_back("DrawBitmap " + RectText(dest) + " <- " + RectText(source) + " " + std::to_string(bitmap.Width()) +
                    "x" + std::to_string(bitmap.Height()) + (mode == TStretchMode::Smooth ? " smooth" : " fast"));
}

void TRecordingCanvas::BlendBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source, TRasterOp op) {
  // An operation that is neither And nor Or is written as xor.
  const char* name = op == TRasterOp::And ? " and" : op == TRasterOp::Or ? " or" : " xor";
  m_lines.push_back("BlendBitmap " + RectText(dest) + " <- " + RectText(source) + " " + std::to_string(bitmap.Width()) +
                    "x" + std::to_string(bitmap.Height()) + name);
}

// Neither the size nor the pixels of the mask reach the line, so two masks filled at the same
// place in one colour read alike.
void TRecordingCanvas::FillMask(const TRect& dest, const TBitmap& /*mask*/, uint32_t color) {
  m_lines.push_back("FillMask " + RectText(dest) + " " + ColorText(color));
}

void TRecordingCanvas::IntersectClip(const TRect& rect) {
  m_lines.push_back("IntersectClip " + RectText(rect));
  // No value in m_clip means unclipped, so the first rectangle becomes the whole clip. An empty
  // rectangle then leaves an empty region, which lets nothing through and differs from having no
  // clip.
  if (m_clip) m_clip->Intersect(rect);
  else m_clip = TRegion(rect);
}

void TRecordingCanvas::SetClipRegion(const std::optional<TRegion>& region) {
  std::string line = "SetClipRegion";
  // An absent region is written as "none", while a region without pixels adds nothing after the
  // word; the two stay distinguishable in the recording.
  if (!region) line += " none";
  else
    for (const TRect& rect : region->Rects()) line += " " + RectText(rect);
  m_lines.push_back(line);
  m_clip = region;
}

void TRecordingCanvas::Save() {
  m_lines.push_back("Save");
  // Copies of font and clip, so later changes do not reach the saved state.
  m_saved.push_back({m_font, m_clip});
}

void TRecordingCanvas::Restore() {
  m_lines.push_back("Restore");
  assert(!m_saved.empty() && "a canvas restored that was never saved");
  // Where assertions are compiled out, an unmatched Restore leaves its line but keeps the current
  // font and clip; back() on an empty stack would be undefined.
  if (m_saved.empty()) return;
  m_font = m_saved.back().font;
  m_clip = m_saved.back().clip;
  m_saved.pop_back();
}

}  // namespace platform
