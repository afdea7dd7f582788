/*
 * Carries out canvas calls with a QPainter that works either on an image taken from a bitmap or on
 * another paint device. Drawing on a canvas whose painter did not start does nothing. Text colour
 * and background are kept beside the painter, and Save and Restore move them in step with the
 * painter's own state stack. Plain and rotated text is drawn with the painter's font, while text
 * with given advances becomes glyph runs of a raw face. Operations that combine with pixels
 * already there work directly on 32-bit images and otherwise through a 32-bit copy that is drawn
 * back.
 */
#include "platform/PainterCanvas.h"

#include <cassert>

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include "platform/QtBitmap.h"

namespace platform {

namespace {

// Red sits in the low byte, then green, then blue: 0x0000FF is red and 0xFF0000 is blue. The top
// byte is dropped, so the result is always opaque.
QColor ToQColor(uint32_t color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF), static_cast<int>((color >> 16) & 0xFF));
}

// Built from a size and not from corners, because QRect's own right and bottom name the last pixel
// inside it.
QRect ToQRect(const TRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

Qt::PenStyle ToQtPenStyle(TPenStyle style) {
  switch (style) {
    case TPenStyle::Solid:
      return Qt::SolidLine;
    case TPenStyle::Dash:
      return Qt::DashLine;
    case TPenStyle::Dot:
      return Qt::DotLine;
    case TPenStyle::DashDot:
      return Qt::DashDotLine;
    case TPenStyle::DashDotDot:
      return Qt::DashDotDotLine;
    case TPenStyle::Clear:
      return Qt::NoPen;
  }
  return Qt::SolidLine;
}

QFont ToQFont(const TCanvasFont& font) {
  QFont qfont(QString::fromStdU16String(font.face.family));
  // QFont takes whole pixels, at least one: 13.4 gives 13, 13.5 gives 14 and 0.2 gives 1. The raw
  // face later gets the exact size from TImpl::pixelSize.
  qfont.setPixelSize(std::max(1, static_cast<int>(font.face.pixelSize + 0.5)));
  qfont.setBold(font.face.bold);
  qfont.setItalic(font.face.italic);
  qfont.setUnderline(font.underline);
  qfont.setStrikeOut(font.strikeOut);
  // A percentage of the normal width. Zero, negative values and 100 leave the font as it is; the
  // clamp is the range Qt accepts.
  if (font.stretch > 0 && font.stretch != 100) qfont.setStretch(std::clamp(font.stretch, 1, 4000));
  // The same antialiasing and hinting as the faces layout measures with.
  SetFontRendering(qfont, font.face.rendering);
  return qfont;
}

// Kept apart from the painter's pen, so that text can borrow the pen for its colour without losing
// the colour of lines.
struct TTextState {
  uint32_t color = 0;
  bool opaque = false;
  uint32_t background = 0xFFFFFF;
};

}  // namespace

// The image must stay declared before the painter: members are destroyed in reverse order, and a
// painter must not outlive what it draws on. For a canvas on another device the image stays null.
struct TPainterCanvas::TImpl {
  QImage image;
  QPainter painter;
  TTextState text;
  // One entry for each Save still open; it must stay as deep as the painter's own stack.
  std::vector<TTextState> saved;
  // The raw face of the painter's font, made on the first text drawn with it.
  QRawFont raw;
  QFont rawFor;
  double pixelSize = 16;  // the exact size asked for; QFont keeps whole pixels
  double horizontalScale = 1;

  // Gives the cached raw face, made again when the painter's font has changed or SetFont has
  // dropped it. The stretch is taken out of the face and kept as a factor, 150 becoming 1.5, which
  // DrawGlyphs applies through the transform.
  const QRawFont& RawFont() {
    if (!raw.isValid() || rawFor != painter.font()) {
      rawFor = painter.font();
      QFont unstretched = rawFor;
      unstretched.setStretch(QFont::AnyStretch);
      raw = QRawFont::fromFont(unstretched);
      if (raw.isValid() && pixelSize > 0) raw.setPixelSize(pixelSize);
      horizontalScale = rawFor.stretch() > 0 && rawFor.stretch() != 100 ? rawFor.stretch() / 100.0 : 1;
    }
    return raw;
  }

  // Draws the glyphs of the units at their x offsets from x, baseline at y.
  void DrawGlyphs(int32_t x, int32_t y, std::u16string_view units, const std::vector<double>& offsets) {
    const QRawFont& font = RawFont();
    if (!font.isValid() || units.empty()) return;
    const QString qtext = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
    QList<quint32> glyphs = font.glyphIndexesForString(qtext);
    // A surrogate pair gives one glyph, placed at its first unit.
    QList<QPointF> positions;
    // Walks glyphs and units side by side, stepping over both halves of a surrogate pair. For "A",
    // a pair and "B" the units visited are 0, 1 and 3, so "B" takes the fourth offset.
    for (qsizetype i = 0, unit = 0; i < glyphs.size() && unit < static_cast<qsizetype>(units.size()); ++i) {
      // Offsets are in canvas units, but the scaling below multiplies them too. At a factor of 1.5
      // an offset of 30 is stored as 20 and lands at 30 again.
      positions.push_back(QPointF(offsets[static_cast<size_t>(unit)] / horizontalScale, 0));
      unit += QChar::isHighSurrogate(units[static_cast<size_t>(unit)]) ? 2 : 1;
    }
    // A glyph run pairs glyphs with positions, so glyphs left without a position are cut off.
    glyphs.resize(positions.size());
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.save();
    painter.setPen(ToQColor(text.color));
    painter.translate(x, y);
    // Scaling comes after the translation, so x itself is not stretched, only what is drawn from
    // there.
    if (horizontalScale != 1) painter.scale(horizontalScale, 1);
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.restore();
  }
};

TPainterCanvas::TPainterCanvas(TBitmap& bitmap) : m_impl(std::make_unique<TImpl>()) {
  // QPainter cannot paint on palette images. The conversion has to come before the image is taken
  // from the bitmap, because it changes the pixel layout.
  if (bitmap.Format() != TPixelFormat::Bits24 && bitmap.Format() != TPixelFormat::Bits32)
    bitmap.ConvertTo(TPixelFormat::Bits24);
  m_impl->image = BitmapPaintImage(bitmap);
  if (m_impl->image.isNull()) return;
  m_impl->painter.begin(&m_impl->image);
  m_impl->painter.setRenderHint(QPainter::Antialiasing, false);
  // Width 0 makes a cosmetic pen, one device pixel wide under any scale.
  m_impl->painter.setPen(QPen(Qt::black, 0));
  m_impl->painter.setBrush(Qt::white);
  // Fonts need a QGuiApplication. Without one, shapes can still be drawn, while the text methods
  // return early and TextExtent gives an empty extent.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) m_impl->painter.setFont(QFont());
}

TPainterCanvas::TPainterCanvas(QPaintDevice& device) : m_impl(std::make_unique<TImpl>()) {
  if (!m_impl->painter.begin(&device)) return;
  m_impl->painter.setRenderHint(QPainter::Antialiasing, false);
  m_impl->painter.setPen(QPen(Qt::black, 0));
  m_impl->painter.setBrush(Qt::white);
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) m_impl->painter.setFont(QFont());
}

bool TPainterCanvas::IsActive() const { return m_impl->painter.isActive(); }

// Replaces the earlier placement and does not add to it. Qt applies the last call to the
// coordinates first: scale, turn, move. With scale 2, a turn and (100, 500), the point (10, 0)
// becomes (20, 0), then (0, -20), and lands at (100, 480).
void TPainterCanvas::SetPlacement(double scale, bool quarterTurn, int32_t x, int32_t y) {
  if (!m_impl->painter.isActive()) return;
  m_impl->painter.resetTransform();
  m_impl->painter.translate(x, y);
  if (quarterTurn) m_impl->painter.rotate(-90);
  m_impl->painter.scale(scale, scale);
}

// Also false when drawing never started or has already ended. Afterwards the painter is inactive,
// so further drawing is ignored and the destructor does not end it again.
bool TPainterCanvas::Finish() { return m_impl->painter.isActive() && m_impl->painter.end(); }

// Ends drawing that Finish did not end, but a failure can no longer be reported, so callers that
// care must call Finish.
TPainterCanvas::~TPainterCanvas() {
  if (m_impl->painter.isActive()) m_impl->painter.end();
}

void TPainterCanvas::SetPen(const TPen& pen) {
  if (!m_impl->painter.isActive()) return;
  QPen qpen(ToQColor(pen.color));
  qpen.setStyle(ToQtPenStyle(pen.style));
  // Wide pens end and join round, as the original platform's geometric pens do.
  qpen.setWidth(pen.width <= 1 ? 0 : pen.width);
  qpen.setCapStyle(pen.width <= 1 ? Qt::SquareCap : Qt::RoundCap);
  qpen.setJoinStyle(pen.width <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
  m_impl->painter.setPen(qpen);
}

void TPainterCanvas::SetBrush(const TBrush& brush) {
  if (!m_impl->painter.isActive()) return;
  m_impl->painter.setBrush(brush.style == TBrushStyle::Clear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush.color)));
}

void TPainterCanvas::SetFont(const TCanvasFont& font) {
  if (!m_impl->painter.isActive()) return;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) m_impl->painter.setFont(ToQFont(font));
  m_impl->text.color = font.color;
  // Sizes such as 13.1 and 13.3 give equal QFonts of 13 pixels, so RawFont would not notice the
  // change. Dropping the face makes it pick up the new exact size.
  if (m_impl->pixelSize != font.face.pixelSize) m_impl->raw = QRawFont();
  m_impl->pixelSize = font.face.pixelSize;
}

void TPainterCanvas::SetTextBackground(bool opaque, uint32_t color) {
  m_impl->text.opaque = opaque;
  m_impl->text.background = color;
}

void TPainterCanvas::FillRect(const TRect& rect, uint32_t color) {
  if (!m_impl->painter.isActive() || rect.IsEmpty()) return;
  m_impl->painter.fillRect(ToQRect(rect), ToQColor(color));
}

// Four strips one unit thick, all inside the rectangle. They are filled and not stroked, so the
// current pen and brush play no part.
void TPainterCanvas::FrameRect(const TRect& rect, uint32_t color) {
  if (rect.IsEmpty()) return;
  FillRect({rect.left, rect.top, rect.right, rect.top + 1}, color);
  FillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
  FillRect({rect.left, rect.top, rect.left + 1, rect.bottom}, color);
  FillRect({rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

void TPainterCanvas::Rectangle(const TRect& rect) {
  if (!m_impl->painter.isActive() || rect.IsEmpty()) return;
  QPainter& painter = m_impl->painter;
  // Without an outline the fill must reach the right and bottom edges itself, so the full size is
  // used here and not the reduced one below.
  if (painter.pen().style() == Qt::NoPen) {
    if (painter.brush().style() != Qt::NoBrush) painter.fillRect(ToQRect(rect), painter.brush());
    return;
  }
  // Qt strokes the right and bottom edges at left + width and top + height. For a rectangle from 0
  // to 10, width 9 puts the right edge on pixel 9, the last one inside.
  painter.drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
}

void TPainterCanvas::Ellipse(const TRect& rect) {
  if (!m_impl->painter.isActive() || rect.IsEmpty()) return;
  // One less in each direction for the same reason as in Rectangle: the outline would otherwise
  // fall outside.
  m_impl->painter.drawEllipse(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
}

void TPainterCanvas::Polyline(std::span<const TPoint> points) {
  if (!m_impl->painter.isActive() || points.size() < 2) return;
  QPolygon polygon;
  for (const TPoint& point : points) polygon.append(QPoint(point.x, point.y));
  m_impl->painter.drawPolyline(polygon);
}

void TPainterCanvas::PolyPolygon(std::span<const std::vector<TPoint>> polygons, TFillRule rule) {
  if (!m_impl->painter.isActive()) return;
  // All polygons go into one path so that the fill rule sees them together: under the odd-even
  // rule a polygon within another leaves a hole. Drawn one by one they would cover each other.
  QPainterPath path;
  path.setFillRule(rule == TFillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  for (const std::vector<TPoint>& points : polygons) {
    if (points.size() < 2) continue;
    QPolygon polygon;
    for (const TPoint& point : points) polygon.append(QPoint(point.x, point.y));
    // A path does not close a polygon by itself; repeating the first point makes the pen draw the
    // last edge too.
    polygon.append(polygon.front());
    path.addPolygon(polygon);
  }
  m_impl->painter.drawPath(path);
}

void TPainterCanvas::TextOut(int32_t x, int32_t y, std::u16string_view text) {
  if (!m_impl->painter.isActive() || text.empty()) return;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QPainter& painter = m_impl->painter;
  const QString qtext = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics(painter.font());
  if (m_impl->text.opaque) {
    painter.fillRect(QRect(x, y, metrics.horizontalAdvance(qtext), metrics.height()), ToQColor(m_impl->text.background));
  }
  // The pen is put back afterwards, so the text colour does not leak into lines drawn later.
  const QPen pen = painter.pen();
  painter.setPen(ToQColor(m_impl->text.color));
  // The given y is the top of the text, but Qt draws from the baseline, hence the ascent.
  painter.drawText(QPoint(x, y + metrics.ascent()), qtext);
  painter.setPen(pen);
}

void TPainterCanvas::TextOutRotated(int32_t x, int32_t y, std::u16string_view text, int32_t angle) {
  if (!m_impl->painter.isActive() || text.empty()) return;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QPainter& painter = m_impl->painter;
  painter.save();
  painter.translate(x, y);
  // The angle counts tenths of a degree anticlockwise, while Qt turns clockwise: 900 becomes -90.
  // With the origin moved first, the text turns about its top left corner.
  painter.rotate(-angle / 10.0);
  const QString qtext = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics(painter.font());
  if (m_impl->text.opaque)
    painter.fillRect(QRect(0, 0, metrics.horizontalAdvance(qtext), metrics.height()), ToQColor(m_impl->text.background));
  painter.setPen(ToQColor(m_impl->text.color));
  painter.drawText(QPoint(0, metrics.ascent()), qtext);
  painter.restore();
}

void TPainterCanvas::TextOutAdvances(int32_t x, int32_t baseline, std::u16string_view text,
                                     std::span<const int32_t> advances) {
  if (!m_impl->painter.isActive() || text.empty()) return;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  std::vector<double> offsets(text.size(), 0);
  int32_t sum = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A unit stands at the sum of the advances before it: 7, 5 and 6 give offsets 0, 7 and 12 and
    // a background 18 wide. Units beyond the end of the advances all stand at the total.
    offsets[i] = sum;
    if (i < advances.size()) sum += advances[i];
  }
  if (m_impl->text.opaque) {
    const QRawFont& font = m_impl->RawFont();
    // Measured on the raw face, since that is what DrawGlyphs draws with. Both parts are rounded
    // up so that the background does not cut into a fractional ascent or descent.
    const int ascent = static_cast<int>(std::ceil(font.ascent()));
    const int height = ascent + static_cast<int>(std::ceil(font.descent()));
    m_impl->painter.fillRect(QRect(x, baseline - ascent, sum, height), ToQColor(m_impl->text.background));
  }
  m_impl->DrawGlyphs(x, baseline, text, offsets);
}

void TPainterCanvas::TextOutInCell(const TRect& cell, int32_t x, int32_t baseline, std::u16string_view text,
                                   int32_t advance) {
  if (!m_impl->painter.isActive() || text.empty() || cell.IsEmpty()) return;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  std::vector<double> offsets(text.size(), 0);
  for (size_t i = 0; i < text.size(); ++i) offsets[i] = static_cast<double>(i) * advance;
  QPainter& painter = m_impl->painter;
  painter.save();
  // The cell can only narrow a clip that is already set. Glyphs wider than the cell are cut at its
  // edge, and restore brings the former clip back.
  painter.setClipRect(ToQRect(cell), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  m_impl->DrawGlyphs(x, baseline, text, offsets);
  painter.restore();
}

void TPainterCanvas::InvertRect(const TRect& rect) {
  if (!m_impl->painter.isActive() || rect.IsEmpty()) return;
  QPainter& painter = m_impl->painter;
  if (m_impl->image.format() == QImage::Format_RGB32 || m_impl->image.format() == QImage::Format_ARGB32) {
    // This operation ignores the source colour; the black fill only says which pixels to invert.
    // The usual mode must be set again afterwards, or all later drawing would invert as well.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(ToQRect(rect), Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }
  // Raster operations need 32-bit pixels: invert a 32-bit copy and put it back.
  const QRect target = ToQRect(rect).intersected(m_impl->image.rect());
  // Also the end for a canvas on another device, whose null image has an empty rectangle.
  if (target.isEmpty()) return;
  QImage inverted = m_impl->image.copy(target).convertToFormat(QImage::Format_RGB32);
  inverted.invertPixels();
  painter.drawImage(target.topLeft(), inverted);
}

void TPainterCanvas::DrawFocusRect(const TRect& rect) {
  if (rect.IsEmpty()) return;
  // Inverting the dots and not painting them makes the frame removable: a second call with the
  // same rectangle brings the old pixels back.
  ForEachFocusRectDot(rect, [&](int32_t x, int32_t y) { InvertRect({x, y, x + 1, y + 1}); });
}

void TPainterCanvas::DottedLine(int32_t x1, int32_t x2, int32_t y, int32_t thickness, int32_t on, int32_t off,
                                uint32_t color) {
  if (!m_impl->painter.isActive() || x2 <= x1 || thickness <= 0 || on <= 0) return;
  const QColor qcolor = ToQColor(color);
  // A negative gap counts as none, so the step is at least the dash length and the loop moves on.
  // From 0 to 9 with dashes of 4 and gaps of 2, dashes start at 0 and 6, and the second is cut to
  // 3.
  for (int32_t x = x1; x < x2; x += on + std::max(off, 0))
    m_impl->painter.fillRect(QRect(x, y, std::min(on, x2 - x), thickness), qcolor);
}

void TPainterCanvas::DottedVertLine(int32_t x, int32_t y1, int32_t y2, int32_t thickness, int32_t on, int32_t off,
                                    uint32_t color) {
  if (!m_impl->painter.isActive() || y2 <= y1 || thickness <= 0 || on <= 0) return;
  const QColor qcolor = ToQColor(color);
  // The same pattern downwards, counted from y1: lines that start at different heights have their
  // dashes shifted against each other.
  for (int32_t y = y1; y < y2; y += on + std::max(off, 0))
    m_impl->painter.fillRect(QRect(x, y, thickness, std::min(on, y2 - y)), qcolor);
}

// Measures with the same font and metrics as TextOut, so the width equals that of the background
// TextOut fills.
TTextExtent TPainterCanvas::TextExtent(std::u16string_view text) {
  if (!m_impl->painter.isActive() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  const QFontMetrics metrics(m_impl->painter.font());
  const QString qtext = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  return {metrics.horizontalAdvance(qtext), metrics.height(), metrics.ascent()};
}

void TPainterCanvas::DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source, TStretchMode mode) {
  if (!m_impl->painter.isActive() || dest.IsEmpty() || source.IsEmpty()) return;
  const QImage image = BitmapImageView(bitmap);
  if (image.isNull()) return;
  QPainter& painter = m_impl->painter;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, mode == TStretchMode::Smooth);
  painter.drawImage(ToQRect(dest), image, ToQRect(source));
  // Switched off again so that other scaled images, such as FillMask's stencil, keep hard edges.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void TPainterCanvas::BlendBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source, TRasterOp op) {
  if (!m_impl->painter.isActive() || dest.IsEmpty() || source.IsEmpty()) return;
  // Raster operations need 32-bit pixels on both sides.
  const QImage image = BitmapImageView(bitmap).convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return;
  QPainter& painter = m_impl->painter;
  // With And, white source pixels leave the destination and black ones blacken it; with Or it is
  // the other way round. An operation other than these two is drawn as Xor.
  const QPainter::CompositionMode mode = op == TRasterOp::And  ? QPainter::RasterOp_SourceAndDestination
                                         : op == TRasterOp::Or ? QPainter::RasterOp_SourceOrDestination
                                                               : QPainter::RasterOp_SourceXorDestination;
  // Other formats, an image with alpha included, take the way through the copy below.
  if (m_impl->image.format() == QImage::Format_RGB32) {
    painter.setCompositionMode(mode);
    painter.drawImage(ToQRect(dest), image, ToQRect(source));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }
  // A 24-bit target: combine in a 32-bit copy of the destination, then put it back.
  const QRect target = ToQRect(dest).intersected(m_impl->image.rect());
  if (target.isEmpty()) return;
  QImage combined = m_impl->image.copy(target).convertToFormat(QImage::Format_RGB32);
  {
    // The inner block ends this painter before the copy is drawn; until then the copy is still
    // being painted on.
    QPainter combiner(&combined);
    combiner.setCompositionMode(mode);
    // Moved so that the copy's corner stands for the target's corner. A destination starting at -5
    // stays at -5 there, so the source is stretched over the whole destination and not squeezed
    // into its visible part.
    combiner.drawImage(ToQRect(dest).translated(-target.topLeft()), image, ToQRect(source));
  }
  painter.drawImage(target.topLeft(), combined);
}

void TPainterCanvas::FillMask(const TRect& dest, const TBitmap& mask, uint32_t color) {
  if (!m_impl->painter.isActive() || dest.IsEmpty() || mask.IsEmpty()) return;
  QImage stencil(mask.Width(), mask.Height(), QImage::Format_ARGB32);
  if (stencil.isNull()) return;
  const QRgb ink = ToQColor(color).rgb();
  for (int y = 0; y < mask.Height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(stencil.scanLine(y));
    // Ink carries full alpha and 0 is fully transparent, so the canvas shows through wherever the
    // mask is not set.
    for (int x = 0; x < mask.Width(); ++x) out[x] = IsMaskPixelSet(mask, x, y) ? ink : 0;
  }
  m_impl->painter.drawImage(ToQRect(dest), stencil);
}

void TPainterCanvas::IntersectClip(const TRect& rect) {
  if (!m_impl->painter.isActive()) return;
  QPainter& painter = m_impl->painter;
  if (!painter.hasClipping()) painter.setClipRect(ToQRect(rect), Qt::ReplaceClip);
  else painter.setClipRect(ToQRect(rect), Qt::IntersectClip);
}

// No value means no clipping, which differs from an empty region that lets nothing through.
// SetClipRegion takes the same form, so a clip read here can be put back later.
std::optional<TRegion> TPainterCanvas::ClipRegion() const {
  if (!m_impl->painter.isActive() || !m_impl->painter.hasClipping()) return std::nullopt;
  return TRegionAccess::Make(m_impl->painter.clipRegion());
}

void TPainterCanvas::SetClipRegion(const std::optional<TRegion>& region) {
  if (!m_impl->painter.isActive()) return;
  if (!region) {
    m_impl->painter.setClipping(false);
    return;
  }
  m_impl->painter.setClipRegion(TRegionAccess::Get(*region), Qt::ReplaceClip);
}

// The painter's state and the text state are pushed together; Restore relies on finding both.
void TPainterCanvas::Save() {
  if (!m_impl->painter.isActive()) return;
  m_impl->painter.save();
  m_impl->saved.push_back(m_impl->text);
}

void TPainterCanvas::Restore() {
  if (!m_impl->painter.isActive()) return;
  assert(!m_impl->saved.empty() && "a canvas restored that was never saved");
  // With assertions compiled out, an unmatched call leaves both states alone.
  if (m_impl->saved.empty()) return;
  m_impl->painter.restore();
  m_impl->text = m_impl->saved.back();
  m_impl->saved.pop_back();
}

}  // namespace platform
