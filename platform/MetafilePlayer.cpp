/*
 * Replays the records of an EMF or WMF on a canvas, scaled into a destination rectangle.
 * PlayMetafile makes a TPlayer for one run; PlayEnhanced or PlayWindows sets up the mapping and
 * the object table, then PlayRecords walks the records and hands them to EnhancedRecord or
 * WindowsRecord. Those change the drawing state in m_state or call the shared drawing methods,
 * which get coordinates through ToDest and either draw at once or, inside a path, collect figures.
 * Saved states and canvas saves must move in step, as must the figures and their closed flags.
 */
#include "platform/MetafilePlayer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "platform/BmpCodec.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"

namespace platform {

namespace {

// Enhanced metafile records.
enum : uint32_t {
  kEmrPolyBezier = 2,
  kEmrPolygon = 3,
  kEmrPolyline = 4,
  kEmrPolyBezierTo = 5,
  kEmrPolylineTo = 6,
  kEmrPolyPolyline = 7,
  kEmrPolyPolygon = 8,
  kEmrSetWindowExtEx = 9,
  kEmrSetWindowOrgEx = 10,
  kEmrSetViewportExtEx = 11,
  kEmrSetViewportOrgEx = 12,
  kEmrSetMapMode = 17,
  kEmrSetBkMode = 18,
  kEmrSetPolyFillMode = 19,
  kEmrSetTextAlign = 22,
  kEmrSetTextColor = 24,
  kEmrSetBkColor = 25,
  kEmrMoveToEx = 27,
  kEmrExcludeClipRect = 29,
  kEmrIntersectClipRect = 30,
  kEmrScaleViewportExtEx = 31,
  kEmrScaleWindowExtEx = 32,
  kEmrSaveDc = 33,
  kEmrRestoreDc = 34,
  kEmrSetWorldTransform = 35,
  kEmrModifyWorldTransform = 36,
  kEmrSelectObject = 37,
  kEmrCreatePen = 38,
  kEmrCreateBrushIndirect = 39,
  kEmrDeleteObject = 40,
  kEmrEllipse = 42,
  kEmrRectangle = 43,
  kEmrRoundRect = 44,
  kEmrLineTo = 54,
  kEmrBeginPath = 59,
  kEmrEndPath = 60,
  kEmrCloseFigure = 61,
  kEmrFillPath = 62,
  kEmrStrokeAndFillPath = 63,
  kEmrStrokePath = 64,
  kEmrSelectClipPath = 67,
  kEmrAbortPath = 68,
  kEmrExtSelectClipRgn = 75,
  kEmrBitBlt = 76,
  kEmrStretchBlt = 77,
  kEmrExtCreateFontIndirectW = 82,
  kEmrExtTextOutW = 84,
  kEmrPolyBezier16 = 85,
  kEmrPolygon16 = 86,
  kEmrPolyline16 = 87,
  kEmrPolyBezierTo16 = 88,
  kEmrPolylineTo16 = 89,
  kEmrPolyPolyline16 = 90,
  kEmrPolyPolygon16 = 91,
  kEmrExtCreatePen = 95,
};

// Windows metafile records.
enum : uint16_t {
  kMetaEof = 0x0000,
  kMetaSaveDc = 0x001E,
  kMetaSetBkMode = 0x0102,
  kMetaSetMapMode = 0x0103,
  kMetaSetPolyFillMode = 0x0106,
  kMetaSelectObject = 0x012D,
  kMetaSetTextAlign = 0x012E,
  kMetaRestoreDc = 0x0127,
  kMetaDeleteObject = 0x01F0,
  kMetaSetBkColor = 0x0201,
  kMetaSetTextColor = 0x0209,
  kMetaSetWindowOrg = 0x020B,
  kMetaSetWindowExt = 0x020C,
  kMetaLineTo = 0x0213,
  kMetaMoveTo = 0x0214,
  kMetaCreatePenIndirect = 0x02FA,
  kMetaCreateFontIndirect = 0x02FB,
  kMetaCreateBrushIndirect = 0x02FC,
  kMetaPolygon = 0x0324,
  kMetaPolyline = 0x0325,
  kMetaEllipse = 0x0418,
  kMetaIntersectClipRect = 0x0416,
  kMetaRectangle = 0x041B,
  kMetaTextOut = 0x0521,
  kMetaPolyPolygon = 0x0538,
  kMetaRoundRect = 0x061C,
  kMetaDibBitBlt = 0x0940,
  kMetaExtTextOut = 0x0A32,
  kMetaDibStretchBlt = 0x0B41,
  kMetaStretchDib = 0x0F43,
  // Records that make objects this player does not draw with; they still take a slot.
  kMetaCreatePalette = 0x00F7,
  kMetaCreatePatternBrush = 0x01F9,
  kMetaDibCreatePatternBrush = 0x0142,
  kMetaCreateRegion = 0x06FF,
};

constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr uint32_t kSrcAnd = 0x008800C6;
constexpr uint32_t kSrcPaint = 0x00EE0086;
constexpr uint32_t kSrcInvert = 0x00660046;
// This one and the next two need no source bitmap, so Bitmap handles them before it decodes
// anything.
constexpr uint32_t kPatCopy = 0x00F00021;
constexpr uint32_t kBlackness = 0x00000042;
constexpr uint32_t kWhiteness = 0x00FF0062;
// Set in an EMF object index to name a built-in object: 0x80000007 is stock object 7, the black
// pen, and not slot 7 of the table.
constexpr uint32_t kStockObject = 0x80000000;
constexpr int kMapText = 1;
constexpr int kMapIsotropic = 7;
constexpr int kMapAnisotropic = 8;
constexpr uint32_t kEtoOpaque = 0x02;
constexpr uint32_t kEtoClipped = 0x04;
constexpr int kBezierSteps = 16;
constexpr int kEllipseSteps = 32;
constexpr size_t kMaxObjects = 65535;

// Coordinates stay in double through the mapping steps and are rounded only at the end, so
// rounding errors do not add up.
struct TPointD {
  double x = 0;
  double y = 0;
};

struct TLogFont {
  int32_t height = 0;
  int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int32_t charset = 0;
  std::u16string face = u"Arial";
};

struct TLogPen {
  uint32_t color = 0;
  int32_t width = 0;  // logical; 0 is one pixel
  TPenStyle style = TPenStyle::Solid;
};

// Empty marks a free slot that AddObject may fill; Other marks a slot taken by an object that is
// not drawn with, so the indexes of later objects stay right.
enum class TObjectKind : uint8_t { Empty, Pen, Brush, Font, Other };
struct TGdiObject {
  TObjectKind kind = TObjectKind::Empty;
  TLogPen pen;
  TBrush brush;
  TLogFont font;
};

// Everything that SaveDc copies and RestoreDc brings back. Pen, brush and font are copies of the
// selected objects, not slot numbers, so deleting or reusing a slot leaves the current drawing
// tools alone.
struct TDcState {
  int mapMode = kMapText;
  TPointD windowOrg;
  TPointD windowExt{1, 1};
  TPointD viewportOrg;
  TPointD viewportExt{1, 1};
  double xform[6] = {1, 0, 0, 1, 0, 0};  // m11, m12, m21, m22, dx, dy
  TLogPen pen;
  TBrush brush;
  TLogFont font;
  uint32_t textColor = 0;
  uint32_t backgroundColor = 0xFFFFFF;
  bool opaqueBackground = true;
  uint32_t textAlign = 0;
  TFillRule fillRule = TFillRule::Alternate;
  // The current point in logical units, so a mapping change between a move and a line also moves
  // the line's start.
  TPointD position;
};

// A record's bytes with reads that never leave it.
class TRecord {
 public:
  explicit TRecord(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  size_t Size() const { return m_bytes.size(); }
  // Compares by subtraction because offset + count could wrap around for sizes taken from a file.
  // For 20 bytes, offset 16 with count 4 passes and count 5 fails.
  bool Has(size_t offset, size_t count) const { return offset <= m_bytes.size() && count <= m_bytes.size() - offset; }
  // A field beyond the record's end reads as 0, here and in the readers below, so callers test Has
  // only where a 0 would mislead them.
  uint32_t U32(size_t offset) const { return Has(offset, 4) ? ReadU32LE(m_bytes.data() + offset) : 0; }
  int32_t I32(size_t offset) const { return Has(offset, 4) ? ReadI32LE(m_bytes.data() + offset) : 0; }
  uint16_t U16(size_t offset) const { return Has(offset, 2) ? ReadU16LE(m_bytes.data() + offset) : 0; }
  int16_t I16(size_t offset) const { return Has(offset, 2) ? ReadI16LE(m_bytes.data() + offset) : 0; }
  uint8_t U8(size_t offset) const { return Has(offset, 1) ? m_bytes[offset] : 0; }
  float F32(size_t offset) const { return std::bit_cast<float>(U32(offset)); }
  std::span<const uint8_t> Span(size_t offset, size_t count) const {
    return Has(offset, count) ? m_bytes.subspan(offset, count) : std::span<const uint8_t>();
  }

 private:
  std::span<const uint8_t> m_bytes;
};

// Only the low four bits hold the dash style; an extended pen keeps flags such as the geometric
// bit above them. Style 0x00010001 is thus a dashed pen.
TPenStyle PenStyleOf(uint32_t style) {
  switch (style & 0x0F) {
    case 1:
      return TPenStyle::Dash;
    case 2:
      return TPenStyle::Dot;
    case 3:
      return TPenStyle::DashDot;
    case 4:
      return TPenStyle::DashDotDot;
    case 5:
      return TPenStyle::Clear;
    default:
      return TPenStyle::Solid;
  }
}

TBrush BrushOf(uint32_t style, uint32_t color) {
  // Hatched and pattern brushes are drawn as their colour.
  return {color & 0xFFFFFF, style == 1 ? TBrushStyle::Clear : TBrushStyle::Solid};
}

// Takes a slot without being drawable: SelectObject ignores this kind, and AddObject does not
// reuse its slot until a delete record empties it.
TGdiObject OtherObject() {
  TGdiObject object;
  object.kind = TObjectKind::Other;
  return object;
}

// The stock objects by index.
TGdiObject StockObject(uint32_t index) {
  TGdiObject object;
  switch (index) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: {
      static constexpr uint32_t kGreys[5] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
      object.kind = TObjectKind::Brush;
      object.brush = {kGreys[index], TBrushStyle::Solid};
      break;
    }
    case 5:
      object.kind = TObjectKind::Brush;
      object.brush = {0, TBrushStyle::Clear};
      break;
    case 6:
    case 7:
      object.kind = TObjectKind::Pen;
      object.pen = {index == 6 ? 0xFFFFFFu : 0u, 0, TPenStyle::Solid};
      break;
    case 8:
      object.kind = TObjectKind::Pen;
      object.pen = {0, 0, TPenStyle::Clear};
      break;
    case 10:
    case 11:
    case 16:
      object.kind = TObjectKind::Font;
      object.font.face = u"Courier New";
      object.font.height = 16;
      break;
    case 12:
    case 13:
    case 14:
    case 17:
      object.kind = TObjectKind::Font;
      object.font.height = 16;
      break;
    default:
      break;
  }
  return object;
}

// The name field has a fixed length and ends at the first zero or at the field's end, so a full
// field without a zero is read whole.
std::u16string FaceNameOf(std::span<const uint8_t> bytes, bool wide, int codePage) {
  if (wide) {
    std::u16string face;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
      if (unit == 0) break;
      face += unit;
    }
    return face;
  }
  std::string face;
  for (uint8_t byte : bytes) {
    if (byte == 0) break;
    face += static_cast<char>(byte);
  }
  return DecodeCodePage(face, codePage);
}

// Plays one metafile. The constructor fixes canvas, destination and limits; the two Play methods
// fill in the rest and expect a fresh object, since they do not reset the whole drawing state or
// the figures that a run leaves behind.
class TPlayer {
 public:
  TPlayer(TCanvas& canvas, const TRect& dest, const TDecodeLimits& limits) : m_canvas(canvas), m_dest(dest), m_limits(limits) {}

  bool PlayEnhanced(const TMetafile& metafile);
  bool PlayWindows(const TMetafile& metafile);

 private:
  // Plays the records from the offset inside the destination's clip; false at a record whose
  // length is impossible.
  bool PlayRecords(std::span<const uint8_t> bytes, size_t offset, bool enhanced);
  // Coordinates.
  TPointD PageScale() const;
  TPointD ToDevice(double x, double y) const;
  TPoint ToDest(double x, double y) const;
  TRect ToDestRect(double left, double top, double right, double bottom) const;
  double LengthScale() const;

  // The settings both kinds of metafile set by one value.
  enum class TSetting { MapMode, BackgroundMode, FillMode, TextAlign, TextColor, BackgroundColor };
  void SetState(TSetting setting, uint32_t value);

  // State into the canvas.
  void SelectPen(const TLogPen& pen);
  void SelectBrush(const TBrush& brush);
  void SelectFont(const TLogFont& font);
  void SaveDc();
  void RestoreDc(int32_t relative);
  void RestoreAll();

  // Drawing.
  void Polyline(const std::vector<TPoint>& points);
  void Polygons(const std::vector<std::vector<TPoint>>& polygons);
  void Rectangle(const TRect& rect);
  void Ellipse(const TRect& rect);
  void LineTo(double x, double y);
  void BezierPoints(std::vector<TPoint>& out, const std::vector<TPointD>& points) const;
  void Text(double x, double y, const std::u16string& text, uint32_t options, const TRect* opaqueRect);
  void Bitmap(const TRect& destRect, std::span<const uint8_t> info, std::span<const uint8_t> bits, int32_t srcX,
              int32_t srcY, int32_t srcWidth, int32_t srcHeight, uint32_t rop);
  void FillPath(bool fill, bool stroke);

  // Objects.
  void SetObject(size_t index, TGdiObject object);
  size_t AddObject(TGdiObject object);
  void SelectObject(uint32_t index);
  void DeleteObject(uint32_t index);

  void EnhancedRecord(uint32_t type, const TRecord& record);
  void EnhancedPoints(uint32_t type, const TRecord& record, bool small);
  void EnhancedPolyPoints(uint32_t type, const TRecord& record, bool small);
  void WindowsRecord(uint16_t function, const TRecord& record);

  TCanvas& m_canvas;
  TRect m_dest;
  TDecodeLimits m_limits;
  TMetafileDevice m_device;
  // Reference-device pixels to destination pixels.
  double m_finalScaleX = 1;
  double m_finalScaleY = 1;
  double m_finalOffsetX = 0;
  double m_finalOffsetY = 0;
  bool m_windowsMapping = false;  // the viewport is the destination (Windows metafiles)
  // Follows the selected font's charset through SelectFont; the 8-bit strings of Windows text
  // records are decoded with it.
  int m_textCodePage = kCodePageDefaultAnsi;
  TDcState m_state;
  std::vector<TDcState> m_saved;
  // Slots addressed by the indexes in the records; a slot never shifts, because a delete only
  // empties it.
  std::vector<TGdiObject> m_objects;
  bool m_inPath = false;
  // Figures of the current path, already in destination pixels, so later changes of the mapping do
  // not move them.
  std::vector<std::vector<TPoint>> m_figures;
  // One flag per figure, true for a closed one; the two lists are always filled and cleared
  // together.
  std::vector<bool> m_closed;
};

// Gives device pixels per logical unit for each axis; a negative value flips the axis. Windows
// metafiles always use window and viewport extents, whatever their map mode, because there the
// viewport is the destination.
TPointD TPlayer::PageScale() const {
  if (m_windowsMapping || m_state.mapMode == kMapIsotropic || m_state.mapMode == kMapAnisotropic) {
    const double windowX = m_state.windowExt.x == 0 ? 1 : m_state.windowExt.x;
    const double windowY = m_state.windowExt.y == 0 ? 1 : m_state.windowExt.y;
    TPointD scale{m_state.viewportExt.x / windowX, m_state.viewportExt.y / windowY};
    if (m_state.mapMode == kMapIsotropic && !m_windowsMapping) {
      // The isotropic mode gives both axes the smaller size and keeps their signs: a window of 100
      // by 100 on a viewport of 200 by -100 scales by 2 and -1, which becomes 1 and -1.
      const double smaller = std::min(std::fabs(scale.x), std::fabs(scale.y));
      scale = {std::copysign(smaller, scale.x), std::copysign(smaller, scale.y)};
    }
    return scale;
  }
  // Millimetres per logical unit of the fixed modes; their y axis points up.
  double millimetres = 0;
  switch (m_state.mapMode) {
    case 2:
      millimetres = 0.1;
      break;
    case 3:
      millimetres = 0.01;
      break;
    case 4:
      millimetres = 0.254;
      break;
    case 5:
      millimetres = 0.0254;
      break;
    case 6:
      millimetres = 25.4 / 1440;
      break;
    default:
      return {1, 1};
  }
  // In mode 4 one unit is 0.254 mm; on a device of 960 pixels over 254 mm that is 0.96 pixels
  // across and -0.96 down.
  return {millimetres * m_device.widthPixels / m_device.widthMillimetres,
          -millimetres * m_device.heightPixels / m_device.heightMillimetres};
}

// Applies the world transform first, then takes off the window origin, scales and adds the
// viewport origin. With window origin 10, scale 2 and viewport origin 5, a world x of 30 lands at
// (30 - 10) x 2 + 5 = 45.
TPointD TPlayer::ToDevice(double x, double y) const {
  const double* m = m_state.xform;
  const double worldX = x * m[0] + y * m[2] + m[4];
  const double worldY = x * m[1] + y * m[3] + m[5];
  const TPointD scale = PageScale();
  return {(worldX - m_state.windowOrg.x) * scale.x + m_state.viewportOrg.x,
          (worldY - m_state.windowOrg.y) * scale.y + m_state.viewportOrg.y};
}

// Rounds to the nearest integer within plus or minus 1000000000. The limit leaves room for the sum
// or difference of two results, at most 2000000000, in 32 bits.
int32_t ClampToInt(double value) {
  // Written as a negation so that NaN, for which each comparison is false, ends here and never
  // reaches lround.
  if (!(value > -1e9)) return -1000000000;
  if (!(value < 1e9)) return 1000000000;
  return static_cast<int32_t>(std::lround(value));
}

// The last step from logical to canvas coordinates. For an EMF the final scale and offset fit the
// frame into the destination; for a WMF they stay 1 and 0, since its viewport already is the
// destination.
TPoint TPlayer::ToDest(double x, double y) const {
  const TPointD device = ToDevice(x, y);
  return {ClampToInt(device.x * m_finalScaleX + m_finalOffsetX), ClampToInt(device.y * m_finalScaleY + m_finalOffsetY)};
}

// Maps two opposite corners and sorts them, because a flipped axis or a negative width would
// otherwise give a rectangle with left beyond right.
TRect TPlayer::ToDestRect(double left, double top, double right, double bottom) const {
  const TPoint a = ToDest(left, top);
  const TPoint b = ToDest(right, bottom);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// One factor for lengths that have no direction, such as a pen width: the geometric mean of both
// axes. Page scales of 2 and 8 with no world transform and a final scale of 1 give the square root
// of 16, so 4.
double TPlayer::LengthScale() const {
  const double* m = m_state.xform;
  const TPointD scale = PageScale();
  const double world = std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
  return world * std::sqrt(std::fabs(scale.x * m_finalScaleX * scale.y * m_finalScaleY));
}

void TPlayer::SelectPen(const TLogPen& pen) {
  m_state.pen = pen;
  // A thin line must not vanish: width 3 at a scale of 0.1 rounds to 0 and is raised to 1.
  const int32_t width = pen.width <= 0 ? 1 : std::max(1, ClampToInt(pen.width * LengthScale()));
  m_canvas.SetPen({pen.color, std::min(width, 10000), pen.style});
}

void TPlayer::SelectBrush(const TBrush& brush) {
  m_state.brush = brush;
  m_canvas.SetBrush(brush);
}

// Turns the logical font into a canvas font with its em size in destination pixels; the state
// keeps the logical one so that a restore or a colour change can build it anew.
void TPlayer::SelectFont(const TLogFont& font) {
  m_state.font = font;
  const TPointD scale = PageScale();
  const double height = std::fabs(font.height * scale.y * m_finalScaleY);
  // A positive height is the cell; its em is about a sixth smaller.
  double em = font.height < 0 ? height : font.height > 0 ? height * 0.85 : 16;
  em = std::clamp(em, 1.0, 2000.0);
  TCanvasFont canvasFont;
  canvasFont.face.family = font.face.empty() ? u"Arial" : font.face;
  canvasFont.face.pixelSize = em;
  canvasFont.face.bold = font.weight >= 600;
  canvasFont.face.italic = font.italic;
  canvasFont.color = m_state.textColor;
  canvasFont.underline = font.underline;
  canvasFont.strikeOut = font.strikeOut;
  m_canvas.SetFont(canvasFont);
  // Later 8-bit text has to be decoded by the charset of this font, and the code page is not part
  // of the saved state, so each selection sets it.
  m_textCodePage = CodePageOfCharset(font.charset);
}

void TPlayer::SetState(TSetting setting, uint32_t value) {
  switch (setting) {
    case TSetting::MapMode:
      m_state.mapMode = static_cast<int>(value);
      break;
    case TSetting::BackgroundMode:
      m_state.opaqueBackground = value == 2;
      break;
    case TSetting::FillMode:
      m_state.fillRule = value == 2 ? TFillRule::Winding : TFillRule::Alternate;
      break;
    case TSetting::TextAlign:
      m_state.textAlign = value;
      break;
    case TSetting::TextColor:
      m_state.textColor = value & 0xFFFFFF;
      // The canvas holds the colour inside its font, so the font is set again.
      SelectFont(m_state.font);
      break;
    case TSetting::BackgroundColor:
      m_state.backgroundColor = value & 0xFFFFFF;
      break;
  }
}

// Pushes the state and saves the canvas as a pair, since the clip lives only in the canvas.
// RestoreDc and RestoreAll undo both together.
void TPlayer::SaveDc() {
  m_saved.push_back(m_state);
  m_canvas.Save();
}

void TPlayer::RestoreDc(int32_t relative) {
  // A negative value counts back from the newest state; a positive one names a level.
  size_t keep = 0;
  if (relative < 0) {
    // Widened before the sign change because the negative of the smallest 32-bit value does not
    // fit in 32 bits.
    const size_t back = static_cast<size_t>(-static_cast<int64_t>(relative));
    if (back > m_saved.size()) return;
    keep = m_saved.size() - back;
  } else {
    if (relative == 0 || static_cast<size_t>(relative) > m_saved.size()) return;
    // With three saved levels, 1 leaves none of them, so the oldest state returns; -1 leaves two,
    // so the newest does.
    keep = static_cast<size_t>(relative) - 1;
  }
  // Steps through each level instead of jumping, so the canvas gets one Restore for each Save.
  while (m_saved.size() > keep) {
    m_state = m_saved.back();
    m_saved.pop_back();
    m_canvas.Restore();
  }
  // Selecting again brings the canvas tools and the text code page in line with the restored
  // state.
  SelectPen(m_state.pen);
  SelectBrush(m_state.brush);
  SelectFont(m_state.font);
}

// Takes back the saves that the records left open. PlayRecords needs this before its own Restore,
// which would otherwise undo the wrong level.
void TPlayer::RestoreAll() {
  while (!m_saved.empty()) {
    m_saved.pop_back();
    m_canvas.Restore();
  }
}

// Draws an open line or adds it to the path. Because a line of fewer than two points is dropped,
// an open figure in m_figures is never empty, which LineTo and EnhancedPoints rely on when they
// look at its last point.
void TPlayer::Polyline(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  if (m_inPath) {
    m_figures.push_back(points);
    m_closed.push_back(false);
    return;
  }
  m_canvas.Polyline(points);
}

// Draws all polygons in one call so that the fill rule works across them, for example to leave a
// hole where one lies inside another. In a path they become closed figures.
void TPlayer::Polygons(const std::vector<std::vector<TPoint>>& polygons) {
  if (m_inPath) {
    for (const std::vector<TPoint>& polygon : polygons) {
      m_figures.push_back(polygon);
      m_closed.push_back(true);
    }
    return;
  }
  m_canvas.PolyPolygon(polygons, m_state.fillRule);
}

void TPlayer::Rectangle(const TRect& rect) {
  if (m_inPath) {
    // A path only holds point lists, so the rectangle goes in as its four corners, clockwise from
    // the top left.
    Polygons({{{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}}});
    return;
  }
  m_canvas.Rectangle(rect);
}

// Draws directly outside a path. Inside one the ellipse becomes a polygon of kEllipseSteps points
// around the centre, starting at the rightmost one.
void TPlayer::Ellipse(const TRect& rect) {
  if (!m_inPath) {
    m_canvas.Ellipse(rect);
    return;
  }
  std::vector<TPoint> points;
  const double cx = (rect.left + rect.right) / 2.0;
  const double cy = (rect.top + rect.bottom) / 2.0;
  for (int i = 0; i < kEllipseSteps; ++i) {
    const double angle = 2 * std::numbers::pi * i / kEllipseSteps;
    points.push_back({ClampToInt(cx + rect.Width() / 2.0 * std::cos(angle)), ClampToInt(cy + rect.Height() / 2.0 * std::sin(angle))});
  }
  Polygons({points});
}

void TPlayer::LineTo(double x, double y) {
  const std::vector<TPoint> points = {ToDest(m_state.position.x, m_state.position.y), ToDest(x, y)};
  m_state.position = {x, y};
  // Continues the last figure when it is open and ends where this line starts. A move and three
  // connected lines thus make one figure of four points, which can be filled as one shape.
  if (m_inPath && !m_figures.empty() && !m_closed.back() && m_figures.back().back() == points.front()) {
    m_figures.back().push_back(points.back());
    return;
  }
  Polyline(points);
}

// Cubic Bézier segments (start, two controls, end, sharing ends) as destination points.
void TPlayer::BezierPoints(std::vector<TPoint>& out, const std::vector<TPointD>& points) const {
  if (points.empty()) return;
  out.push_back(ToDest(points[0].x, points[0].y));
  // Neighbouring segments share a point, so the step is 3: seven points give two segments and 1 +
  // 2 x 16 = 33 output points. Points left over at the end that make no full segment are ignored.
  for (size_t i = 0; i + 3 < points.size(); i += 3) {
    const TPointD& p0 = points[i];
    const TPointD& p1 = points[i + 1];
    const TPointD& p2 = points[i + 2];
    const TPointD& p3 = points[i + 3];
    // Starts at 1 because the segment's first point is already in the output, from the first push
    // or from the previous segment; the last step has t = 1 and lands on p3.
    for (int step = 1; step <= kBezierSteps; ++step) {
      const double t = static_cast<double>(step) / kBezierSteps;
      const double u = 1 - t;
      const double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
      const double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
      out.push_back(ToDest(x, y));
    }
  }
}

void TPlayer::Text(double x, double y, const std::u16string& text, uint32_t options, const TRect* opaqueRect) {
  // The background rectangle is filled before the check for empty text, since a record may carry
  // only the rectangle.
  if (opaqueRect && (options & kEtoOpaque)) m_canvas.FillRect(*opaqueRect, m_state.backgroundColor);
  if (text.empty()) return;
  // Declared out here so that the narrowed clip lasts until the text is drawn and ends with the
  // function.
  std::optional<TCanvasStateScope> clip;
  if (opaqueRect && (options & kEtoClipped)) {
    clip.emplace(m_canvas);
    m_canvas.IntersectClip(*opaqueRect);
  }
  const TTextExtent extent = m_canvas.TextExtent(text);
  TPoint at = ToDest(x, y);
  // Two bits choose the side: 0 starts at the point, 2 ends there and 6 centres. With text 100
  // wide at x = 200 the left edge is 200, 100 or 150.
  const uint32_t horizontal = m_state.textAlign & 6;
  if (horizontal == 6) at.x -= extent.width / 2;
  else if (horizontal == 2) at.x -= extent.width;
  // The canvas places text by its top edge, so baseline alignment (24) moves up by the ascent and
  // bottom alignment (8) by the whole height; 0 needs no move.
  const uint32_t vertical = m_state.textAlign & 24;
  if (vertical == 24) at.y -= extent.ascent;
  else if (vertical == 8) at.y -= extent.height;
  m_canvas.SetTextBackground(m_state.opaqueBackground, m_state.backgroundColor);
  m_canvas.TextOut(at.x, at.y, text);
}

void TPlayer::Bitmap(const TRect& destRect, std::span<const uint8_t> info, std::span<const uint8_t> bits, int32_t srcX,
                     int32_t srcY, int32_t srcWidth, int32_t srcHeight, uint32_t rop) {
  if (destRect.IsEmpty()) return;
  // Operations without a source fill with the brush, black or white; others keep what is there.
  if (rop == kPatCopy) {
    if (m_state.brush.style == TBrushStyle::Solid) m_canvas.FillRect(destRect, m_state.brush.color);
    return;
  }
  if (rop == kBlackness || rop == kWhiteness) {
    m_canvas.FillRect(destRect, rop == kBlackness ? 0x000000 : 0xFFFFFF);
    return;
  }
  // Copies, and the combinations that transparent blits are made of; other operations are left out.
  if (info.empty() || (rop != kSrcCopy && rop != kSrcAnd && rop != kSrcPaint && rop != kSrcInvert)) return;
  TBitmap bitmap;
  // A bitmap that cannot be decoded within the limits is left out, and the rest of the picture
  // still plays.
  if (DecodeDib(info, bits, m_limits, bitmap) != TDecodeStatus::Ok) return;
  // Source rows of a bottom-up bitmap count from its bottom.
  const bool bottomUp = info.size() >= 12 && ReadU32LE(info.data()) != 12 && ReadI32LE(info.data() + 8) > 0;
  const int64_t width = std::llabs(int64_t{srcWidth});
  const int64_t height = std::llabs(int64_t{srcHeight});
  // In a bottom-up bitmap 100 rows high, 20 rows from srcY 10 are the decoded rows 70 to 89: 100 -
  // 10 - 20 = 70.
  const int64_t top = bottomUp ? int64_t{bitmap.Height()} - srcY - height : srcY;
  // The source is cut to the bitmap so that the canvas never gets rows or columns outside it; srcX
  // 90 with width 30 in a bitmap 100 wide becomes columns 90 to 99.
  TRect source{std::clamp(srcX, 0, bitmap.Width()), static_cast<int32_t>(std::clamp<int64_t>(top, 0, bitmap.Height())), 0, 0};
  source.right = static_cast<int32_t>(std::clamp<int64_t>(source.left + width, source.left, bitmap.Width()));
  source.bottom = static_cast<int32_t>(std::clamp<int64_t>(top + height, source.top, bitmap.Height()));
  if (source.IsEmpty()) return;
  // Stretched as the original platform stretches by default: pixels repeated or dropped.
  if (rop == kSrcCopy) m_canvas.DrawBitmap(destRect, bitmap, source, TStretchMode::Fast);
  else m_canvas.BlendBitmap(destRect, bitmap, source, rop == kSrcAnd ? TRasterOp::And : rop == kSrcPaint ? TRasterOp::Or : TRasterOp::Xor);
}

// Fills first and strokes second so the outline lies on top, then drops the path: one path serves
// one drawing record.
void TPlayer::FillPath(bool fill, bool stroke) {
  if (m_figures.empty()) return;
  if (fill) {
    {
      TCanvasStateScope saved(m_canvas);
      m_canvas.SetPen({0, 0, TPenStyle::Clear});
      m_canvas.PolyPolygon(m_figures, m_state.fillRule);
    }
    SelectPen(m_state.pen);
  }
  if (stroke) {
    for (size_t i = 0; i < m_figures.size(); ++i) {
      std::vector<TPoint> points = m_figures[i];
      // Polyline does not join its ends, so a closed figure gets its first point again: three
      // corners are stroked as four points.
      if (m_closed[i] && !points.empty()) points.push_back(points.front());
      m_canvas.Polyline(points);
    }
  }
  m_figures.clear();
  m_closed.clear();
}

// EMF records name their slot themselves. The table's size comes from the header, and an index
// beyond it is ignored.
void TPlayer::SetObject(size_t index, TGdiObject object) {
  if (index >= m_objects.size()) return;
  m_objects[index] = std::move(object);
}

size_t TPlayer::AddObject(TGdiObject object) {
  // Windows metafiles put a new object into the lowest free slot.
  for (size_t i = 0; i < m_objects.size(); ++i) {
    if (m_objects[i].kind == TObjectKind::Empty) {
      m_objects[i] = std::move(object);
      return i;
    }
  }
  // A file may create more objects than its header announced; the table then grows up to
  // kMaxObjects, and further objects are dropped.
  if (m_objects.size() < kMaxObjects) m_objects.push_back(std::move(object));
  return m_objects.size() - 1;
}

void TPlayer::SelectObject(uint32_t index) {
  // An index outside the table gives an Empty object, which the switch ignores. Windows indexes
  // have 16 bits and so never reach the stock branch.
  const TGdiObject object = (index & kStockObject) ? StockObject(index & ~kStockObject)
                            : index < m_objects.size() ? m_objects[index] : TGdiObject{};
  switch (object.kind) {
    case TObjectKind::Pen:
      SelectPen(object.pen);
      break;
    case TObjectKind::Brush:
      SelectBrush(object.brush);
      break;
    case TObjectKind::Font:
      SelectFont(object.font);
      break;
    default:
      break;
  }
}

// Frees the slot for AddObject. A tool that is still selected goes on working, because the state
// holds its own copy.
void TPlayer::DeleteObject(uint32_t index) {
  if (index < m_objects.size()) m_objects[index] = TGdiObject{};
}

// ---- Enhanced metafiles ----

bool TPlayer::PlayEnhanced(const TMetafile& metafile) {
  const std::vector<uint8_t>& bytes = metafile.Bytes();
  m_device = metafile.Device();
  m_objects.assign(std::min<size_t>(ReadU16LE(bytes.data() + 56), kMaxObjects), TGdiObject{});
  // The frame, in reference-device pixels, fills the destination.
  const TRect& frame = metafile.Frame();
  const double frameLeft = frame.left / 100.0 * m_device.widthPixels / m_device.widthMillimetres;
  const double frameTop = frame.top / 100.0 * m_device.heightPixels / m_device.heightMillimetres;
  const double frameWidth = metafile.FramePixelWidth();
  const double frameHeight = metafile.FramePixelHeight();
  // FramePixelWidth is at least 1, so this cannot divide by zero. A frame 96 pixels wide in a
  // destination 192 wide gives a scale of 2.
  m_finalScaleX = m_dest.Width() / frameWidth;
  m_finalScaleY = m_dest.Height() / frameHeight;
  // Moves the frame's left edge onto the destination's: with frame left 96, scale 2 and
  // destination left 10 the offset is -182, and 96 x 2 - 182 = 10.
  m_finalOffsetX = m_dest.left - frameLeft * m_finalScaleX;
  m_finalOffsetY = m_dest.top - frameTop * m_finalScaleY;

  // Starts at offset 0, so the header itself runs through the loop as a record; its type has no
  // case and it is skipped by its own size.
  return PlayRecords(bytes, 0, true);
}

bool TPlayer::PlayRecords(std::span<const uint8_t> bytes, size_t offset, bool enhanced) {
  // Pairs with the Restore at the end, so the clip to the destination does not outlast the
  // playing.
  m_canvas.Save();
  m_canvas.IntersectClip(m_dest);
  SelectPen(m_state.pen);
  SelectBrush(m_state.brush);
  SelectFont(m_state.font);
  // Enhanced records: type and size in bytes, 32 bits each; Windows records: size in 16-bit
  // words, then the function.
  const size_t headSize = enhanced ? 8 : 6;
  bool intact = true;
  // Data that ends exactly after a record counts as intact even without an end record.
  for (size_t at = offset; at < bytes.size();) {
    if (bytes.size() - at < headSize) {
      intact = false;
      break;
    }
    const uint8_t* head = bytes.data() + at;
    const uint32_t type = enhanced ? ReadU32LE(head) : ReadU16LE(head + 4);
    const uint64_t size = enhanced ? ReadU32LE(head + 4) : uint64_t{ReadU32LE(head)} * 2;
    // The smallest size also keeps the loop moving: a size of 0 would read the same record for
    // ever. What was drawn before a bad record stays on the canvas.
    if (size < headSize || (enhanced && size % 4 != 0) || size > bytes.size() - at) {
      intact = false;
      break;
    }
    if (type == (enhanced ? uint32_t{kEmrEof} : uint32_t{kMetaEof})) break;
    const TRecord record(bytes.subspan(at, size));
    if (enhanced) EnhancedRecord(type, record);
    else WindowsRecord(static_cast<uint16_t>(type), record);
    at += size;
  }
  RestoreAll();
  m_canvas.Restore();
  return intact;
}

void TPlayer::EnhancedPoints(uint32_t type, const TRecord& record, bool small) {
  // Bounds, count, then the points (32-bit or 16-bit pairs).
  const uint32_t count = record.U32(24);
  const size_t pointSize = small ? 4 : 8;
  // Checked before the vector is made, so a false count cannot ask for more points than the record
  // holds.
  if (!record.Has(28, size_t{count} * pointSize)) return;
  std::vector<TPointD> points(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 28 + i * pointSize;
    points[i] = small ? TPointD{double(record.I16(at)), double(record.I16(at + 2))} : TPointD{double(record.I32(at)), double(record.I32(at + 4))};
  }
  std::vector<TPoint> dest;
  switch (type) {
    case kEmrPolyBezier:
    case kEmrPolyBezier16:
      BezierPoints(dest, points);
      Polyline(dest);
      break;
    case kEmrPolyBezierTo:
    case kEmrPolyBezierTo16: {
      // The To form leaves out its start, which is the current point; three stored points make one
      // full segment of four.
      points.insert(points.begin(), m_state.position);
      BezierPoints(dest, points);
      if (!points.empty()) m_state.position = points.back();
      // Joins the open figure that ends at this curve's start, as LineTo does; dest.begin() + 1
      // skips the shared point.
      if (m_inPath && !m_figures.empty() && !m_closed.back() && m_figures.back().back() == dest.front()) {
        m_figures.back().insert(m_figures.back().end(), dest.begin() + 1, dest.end());
        break;
      }
      Polyline(dest);
      break;
    }
    case kEmrPolylineTo:
    case kEmrPolylineTo16:
      for (const TPointD& point : points) LineTo(point.x, point.y);
      break;
    case kEmrPolygon:
    case kEmrPolygon16:
      for (const TPointD& point : points) dest.push_back(ToDest(point.x, point.y));
      Polygons({dest});
      break;
    default:
      for (const TPointD& point : points) dest.push_back(ToDest(point.x, point.y));
      Polyline(dest);
      break;
  }
}

void TPlayer::EnhancedPolyPoints(uint32_t type, const TRecord& record, bool small) {
  // Bounds, number of polygons, total points, the counts, then the points.
  const uint32_t polygons = record.U32(24);
  const uint32_t total = record.U32(28);
  const size_t pointSize = small ? 4 : 8;
  if (!record.Has(32, size_t{polygons} * 4)) return;
  // With two polygons the counts lie at 32 and 36 and the points start at 40.
  const size_t pointsAt = 32 + size_t{polygons} * 4;
  if (!record.Has(pointsAt, size_t{total} * pointSize)) return;
  std::vector<std::vector<TPoint>> shapes;
  size_t next = 0;
  for (uint32_t k = 0; k < polygons; ++k) {
    const uint32_t count = record.U32(32 + 4 * size_t{k});
    // next never exceeds total, so the subtraction cannot wrap; counts that add up to more than
    // total end the record with nothing drawn.
    if (count > total - next) return;
    std::vector<TPoint> points;
    for (uint32_t i = 0; i < count; ++i, ++next) {
      const size_t at = pointsAt + next * pointSize;
      points.push_back(small ? ToDest(record.I16(at), record.I16(at + 2)) : ToDest(record.I32(at), record.I32(at + 4)));
    }
    shapes.push_back(std::move(points));
  }
  if (type == kEmrPolyPolygon || type == kEmrPolyPolygon16) {
    Polygons(shapes);
    return;
  }
  for (const std::vector<TPoint>& points : shapes) Polyline(points);
}

void TPlayer::EnhancedRecord(uint32_t type, const TRecord& record) {
  // Four 32-bit edges in the order left, top, right, bottom. Record fields start at offset 8,
  // after type and size.
  auto rectAt = [&](size_t offset) {
    return ToDestRect(record.I32(offset), record.I32(offset + 4), record.I32(offset + 8), record.I32(offset + 12));
  };
  switch (type) {
    case kEmrPolyBezier:
    case kEmrPolygon:
    case kEmrPolyline:
    case kEmrPolyBezierTo:
    case kEmrPolylineTo:
      EnhancedPoints(type, record, false);
      break;
    case kEmrPolyBezier16:
    case kEmrPolygon16:
    case kEmrPolyline16:
    case kEmrPolyBezierTo16:
    case kEmrPolylineTo16:
      EnhancedPoints(type, record, true);
      break;
    case kEmrPolyPolyline:
    case kEmrPolyPolygon:
      EnhancedPolyPoints(type, record, false);
      break;
    case kEmrPolyPolyline16:
    case kEmrPolyPolygon16:
      EnhancedPolyPoints(type, record, true);
      break;
    case kEmrSetWindowExtEx:
      m_state.windowExt = {double(record.I32(8)), double(record.I32(12))};
      break;
    case kEmrSetWindowOrgEx:
      m_state.windowOrg = {double(record.I32(8)), double(record.I32(12))};
      break;
    case kEmrSetViewportExtEx:
      m_state.viewportExt = {double(record.I32(8)), double(record.I32(12))};
      break;
    case kEmrSetViewportOrgEx:
      m_state.viewportOrg = {double(record.I32(8)), double(record.I32(12))};
      break;
    case kEmrScaleViewportExtEx:
    case kEmrScaleWindowExtEx: {
      // Numerator and denominator alternate, x at 8 and 12, y at 16 and 20. An extent of 100
      // scaled by 3 / 2 becomes 150.
      const int32_t xDenominator = record.I32(12);
      const int32_t yDenominator = record.I32(20);
      if (xDenominator == 0 || yDenominator == 0) break;
      TPointD& extent = type == kEmrScaleViewportExtEx ? m_state.viewportExt : m_state.windowExt;
      extent = {extent.x * record.I32(8) / xDenominator, extent.y * record.I32(16) / yDenominator};
      break;
    }
    case kEmrSetMapMode:
      SetState(TSetting::MapMode, record.U32(8));
      break;
    case kEmrSetBkMode:
      SetState(TSetting::BackgroundMode, record.U32(8));
      break;
    case kEmrSetPolyFillMode:
      SetState(TSetting::FillMode, record.U32(8));
      break;
    case kEmrSetTextAlign:
      SetState(TSetting::TextAlign, record.U32(8));
      break;
    case kEmrSetTextColor:
      SetState(TSetting::TextColor, record.U32(8));
      break;
    case kEmrSetBkColor:
      SetState(TSetting::BackgroundColor, record.U32(8));
      break;
    case kEmrMoveToEx:
      m_state.position = {double(record.I32(8)), double(record.I32(12))};
      break;
    case kEmrLineTo:
      LineTo(record.I32(8), record.I32(12));
      break;
    case kEmrIntersectClipRect:
      m_canvas.IntersectClip(rectAt(8));
      break;
    case kEmrExcludeClipRect: {
      // A canvas without a clip region is taken as clipped to the destination, so there is
      // something to subtract from.
      TRegion region = m_canvas.ClipRegion().value_or(TRegion(m_dest));
      region.Subtract(rectAt(8));
      m_canvas.SetClipRegion(region);
      break;
    }
    case kEmrExtSelectClipRgn: {
      const uint32_t dataSize = record.U32(8);
      const uint32_t mode = record.U32(12);
      TRegion region;
      // Region data: a 32-byte header (its rectangle count at 8), then rectangles in device units.
      const uint32_t count = dataSize >= 32 ? record.U32(16 + 8) : 0;
      // The rectangles must fit both the record and the announced data size: two of them need a
      // dataSize of at least 32 + 2 x 16 = 64.
      if (dataSize >= 32 && record.Has(48, size_t{count} * 16) && size_t{count} * 16 <= dataSize - 32) {
        for (uint32_t i = 0; i < count; ++i) {
          const size_t at = 48 + size_t{i} * 16;
          // Region rectangles are in device pixels already, so only the final scale applies, not
          // the window, viewport or world transform.
          auto x = [&](int32_t v) { return ClampToInt(v * m_finalScaleX + m_finalOffsetX); };
          auto y = [&](int32_t v) { return ClampToInt(v * m_finalScaleY + m_finalOffsetY); };
          region.Unite(TRect{x(record.I32(at)), y(record.I32(at + 4)), x(record.I32(at + 8)), y(record.I32(at + 12))});
        }
      } else if (mode == 5) {
        m_canvas.SetClipRegion(TRegion(m_dest));  // no region: clipping back to the picture
        break;
      }
      // Drawing must stay inside the destination, and modes 2 and 5 could otherwise widen the clip
      // past it.
      region.Intersect(m_dest);
      TRegion current = m_canvas.ClipRegion().value_or(TRegion(m_dest));
      // 1 intersects, 2 unites and 5 replaces; another mode leaves the clip unchanged.
      if (mode == 1) current.Intersect(region);
      else if (mode == 2) current.Unite(region);
      else if (mode == 5) current = region;
      else break;
      m_canvas.SetClipRegion(current);
      break;
    }
    case kEmrSaveDc:
      SaveDc();
      break;
    case kEmrRestoreDc:
      RestoreDc(record.I32(8));
      break;
    case kEmrSetWorldTransform:
    case kEmrModifyWorldTransform: {
      double xform[6];
      for (int i = 0; i < 6; ++i) xform[i] = record.F32(8 + 4 * static_cast<size_t>(i));
      // One infinite or NaN factor would spread to later coordinates, so such a record is ignored
      // as a whole.
      for (double value : xform)
        if (!std::isfinite(value)) return;
      const uint32_t mode = type == kEmrSetWorldTransform ? 4 : record.U32(32);
      double* m = m_state.xform;
      if (mode == 1) {
        const double identity[6] = {1, 0, 0, 1, 0, 0};
        std::copy(std::begin(identity), std::end(identity), m);
      } else if (mode == 4) {
        std::copy(std::begin(xform), std::end(xform), m);
      } else if (mode == 2 || mode == 3) {
        // Left: the new transform first, then the current one; right: the other way round.
        const double* a = mode == 2 ? xform : m;
        const double* b = mode == 2 ? m : xform;
        // Built apart because a or b is the matrix being replaced. With a current scale of 2 and a
        // new shift of 10, mode 2 gives dx = 10 x 2 = 20 and mode 3 gives dx = 10.
        const double result[6] = {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                                  a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
        std::copy(std::begin(result), std::end(result), m);
      }
      break;
    }
    case kEmrSelectObject:
      SelectObject(record.U32(8));
      break;
    case kEmrCreatePen:
      if (record.Has(8, 20)) {
        TGdiObject pen;
        pen.kind = TObjectKind::Pen;
        pen.pen = {record.U32(24) & 0xFFFFFF, record.I32(16), PenStyleOf(record.U32(12))};
        SetObject(record.U32(8), pen);
      }
      break;
    case kEmrExtCreatePen:
      if (record.Has(28, 16)) {
        TGdiObject pen;
        pen.kind = TObjectKind::Pen;
        pen.pen = {record.U32(40) & 0xFFFFFF, record.I32(32), PenStyleOf(record.U32(28))};
        // A geometric pen's width counts; a cosmetic one is one pixel.
        if ((record.U32(28) & 0x00010000) == 0) pen.pen.width = 0;
        SetObject(record.U32(8), pen);
      }
      break;
    case kEmrCreateBrushIndirect:
      if (record.Has(8, 16)) {
        TGdiObject brush;
        brush.kind = TObjectKind::Brush;
        brush.brush = BrushOf(record.U32(12), record.U32(16));
        SetObject(record.U32(8), brush);
      }
      break;
    case kEmrExtCreateFontIndirectW:
      // The font description is 92 bytes from 12 on: 28 bytes of numbers and flags, then the face
      // name of 32 UTF-16 units at 40.
      if (record.Has(12, 92)) {
        TGdiObject font;
        font.kind = TObjectKind::Font;
        font.font.height = record.I32(12);
        font.font.weight = record.I32(28);
        font.font.italic = record.U8(32) != 0;
        font.font.underline = record.U8(33) != 0;
        font.font.strikeOut = record.U8(34) != 0;
        font.font.charset = record.U8(35);
        font.font.face = FaceNameOf(record.Span(40, 64), true, 0);
        SetObject(record.U32(8), font);
      }
      break;
    case kEmrDeleteObject:
      DeleteObject(record.U32(8));
      break;
    case kEmrRectangle:
      Rectangle(rectAt(8));
      break;
    case kEmrRoundRect:
      Rectangle(rectAt(8));
      break;
    case kEmrEllipse:
      Ellipse(rectAt(8));
      break;
    case kEmrBeginPath:
      m_inPath = true;
      m_figures.clear();
      m_closed.clear();
      break;
    case kEmrEndPath:
      // Only stops collecting. The figures stay for the fill, stroke or clip record that follows.
      m_inPath = false;
      break;
    case kEmrCloseFigure:
      // Marks the last figure; the next line then starts a new one, because LineTo extends only
      // open figures.
      if (!m_closed.empty()) m_closed.back() = true;
      break;
    case kEmrAbortPath:
      m_inPath = false;
      m_figures.clear();
      m_closed.clear();
      break;
    case kEmrFillPath:
      FillPath(true, false);
      break;
    case kEmrStrokePath:
      FillPath(false, true);
      break;
    case kEmrStrokeAndFillPath:
      FillPath(true, true);
      break;
    case kEmrSelectClipPath: {
      // Only the part of the path inside the clip can count: a path far beyond the picture must
      // not cost its full size.
      TRegion current = m_canvas.ClipRegion().value_or(TRegion(m_dest));
      const TRect within = current.Bounds();
      TRegion region;
      for (const std::vector<TPoint>& figure : m_figures)
        region.Unite(TRegion::FromPolygon(figure, m_state.fillRule, within));
      current.Intersect(region);
      m_canvas.SetClipRegion(current);
      m_figures.clear();
      m_closed.clear();
      break;
    }
    case kEmrExtTextOutW: {
      // Bounds, graphics mode and scales, then the text record: reference point, count, string
      // offset, options, rectangle and the offset of the advances.
      const uint32_t count = record.U32(44);
      const uint32_t offset = record.U32(48);
      const uint32_t options = record.U32(52);
      std::u16string text;
      // The string offset counts from the start of the record. A range outside it leaves the text
      // empty, and Text may still fill the rectangle.
      if (count > 0 && record.Has(offset, size_t{count} * 2)) {
        for (uint32_t i = 0; i < count; ++i) text += static_cast<char16_t>(record.U16(offset + 2 * size_t{i}));
      }
      const TRect box = rectAt(56);
      Text(record.I32(36), record.I32(40), text, options, &box);
      break;
    }
    case kEmrBitBlt:
    case kEmrStretchBlt:
    case kEmrStretchDiBits: {
      const bool dibits = type == kEmrStretchDiBits;
      const int32_t x = record.I32(24);
      const int32_t y = record.I32(28);
      // The fields of the three records lie at different offsets.
      const int32_t width = record.I32(dibits ? 72 : 32);
      const int32_t height = record.I32(dibits ? 76 : 36);
      const uint32_t rop = record.U32(dibits ? 68 : 40);
      const int32_t srcX = record.I32(dibits ? 32 : 44);
      const int32_t srcY = record.I32(dibits ? 36 : 48);
      // The plain blit stores no source size, so the destination's logical size is used.
      const int32_t srcWidth = dibits ? record.I32(40) : type == kEmrStretchBlt ? record.I32(100) : width;
      const int32_t srcHeight = dibits ? record.I32(44) : type == kEmrStretchBlt ? record.I32(104) : height;
      const uint32_t infoOffset = record.U32(dibits ? 48 : 84);
      const uint32_t infoSize = record.U32(dibits ? 52 : 88);
      const uint32_t bitsOffset = record.U32(dibits ? 56 : 92);
      const uint32_t bitsSize = record.U32(dibits ? 60 : 96);
      // Added in double, since x + width can exceed 32 bits.
      const TRect destRect = ToDestRect(x, y, double(x) + width, double(y) + height);
      Bitmap(destRect, record.Span(infoOffset, infoSize), record.Span(bitsOffset, bitsSize), srcX, srcY, srcWidth, srcHeight, rop);
      break;
    }
    default:
      break;
  }
}

// ---- Windows metafiles ----

bool TPlayer::PlayWindows(const TMetafile& metafile) {
  const std::vector<uint8_t>& bytes = metafile.Bytes();
  // The destination is the viewport; the window starts as the placeable box when there is one.
  m_windowsMapping = true;
  m_state.viewportOrg = {double(m_dest.left), double(m_dest.top)};
  m_state.viewportExt = {double(m_dest.Width()), double(m_dest.Height())};
  if (metafile.PlaceableUnitsPerInch() > 0) {
    const TRect& box = metafile.PlaceableBox();
    m_state.windowOrg = {double(box.left), double(box.top)};
    // A box 1000 units wide in a destination 500 pixels wide gives half a pixel per unit.
    m_state.windowExt = {double(box.right) - box.left, double(box.bottom) - box.top};
  } else {
    // Without a box one unit is one pixel until a record sets the window extent.
    m_state.windowExt = m_state.viewportExt;
  }
  // The standard header lies right before the records, whether or not a placeable header precedes
  // it: with one, it starts at 40 - 18 = 22.
  const size_t headerAt = metafile.WindowsRecordsOffset() - kWmfHeaderSize;
  m_objects.assign(std::min<size_t>(ReadU16LE(bytes.data() + headerAt + 10), kMaxObjects), TGdiObject{});

  return PlayRecords(bytes, metafile.WindowsRecordsOffset(), false);
}

void TPlayer::WindowsRecord(uint16_t function, const TRecord& record) {
  // Parameters start at 6, mostly 16-bit and in reverse order (y before x, bottom before top).
  auto rectAt = [&](size_t offset) {
    // Stored as bottom, right, top, left, so the offsets run backwards.
    return ToDestRect(record.I16(offset + 6), record.I16(offset + 4), record.I16(offset + 2), record.I16(offset));
  };
  // Points in lists keep the normal order, x then y. On a short record it returns false before it
  // adds a point.
  auto pointsAt = [&](size_t offset, uint32_t count, std::vector<TPoint>& points) {
    if (!record.Has(offset, size_t{count} * 4)) return false;
    for (uint32_t i = 0; i < count; ++i) points.push_back(ToDest(record.I16(offset + 4 * size_t{i}), record.I16(offset + 4 * size_t{i} + 2)));
    return true;
  };
  switch (function) {
    case kMetaSetWindowOrg:
      m_state.windowOrg = {double(record.I16(8)), double(record.I16(6))};
      break;
    case kMetaSetWindowExt:
      m_state.windowExt = {double(record.I16(8)), double(record.I16(6))};
      break;
    case kMetaSetMapMode:
      SetState(TSetting::MapMode, record.U16(6));
      break;
    case kMetaSetBkMode:
      SetState(TSetting::BackgroundMode, record.U16(6));
      break;
    case kMetaSetPolyFillMode:
      SetState(TSetting::FillMode, record.U16(6));
      break;
    case kMetaSetTextAlign:
      SetState(TSetting::TextAlign, record.U16(6));
      break;
    case kMetaSetTextColor:
      SetState(TSetting::TextColor, record.U32(6));
      break;
    case kMetaSetBkColor:
      SetState(TSetting::BackgroundColor, record.U32(6));
      break;
    case kMetaSaveDc:
      SaveDc();
      break;
    case kMetaRestoreDc:
      // Read with its sign, because a negative value counts back from the newest level.
      RestoreDc(record.I16(6));
      break;
    case kMetaCreatePenIndirect: {
      TGdiObject pen;
      pen.kind = TObjectKind::Pen;
      pen.pen = {record.U32(10) & 0xFFFFFF, record.I16(8), PenStyleOf(record.U16(6))};
      AddObject(pen);
      break;
    }
    case kMetaCreateBrushIndirect: {
      TGdiObject brush;
      brush.kind = TObjectKind::Brush;
      brush.brush = BrushOf(record.U16(6), record.U32(8));
      // The record does not say which slot it takes: later records count on the lowest free one
      // being used.
      AddObject(brush);
      break;
    }
    case kMetaCreateFontIndirect: {
      TGdiObject font;
      font.kind = TObjectKind::Font;
      font.font.height = record.I16(6);
      font.font.weight = record.I16(14);
      font.font.italic = record.U8(16) != 0;
      font.font.underline = record.U8(17) != 0;
      font.font.strikeOut = record.U8(18) != 0;
      font.font.charset = record.U8(19);
      // Up to 32 bytes of face name; a record may end earlier, and the guard keeps the subtraction
      // from wrapping below zero.
      font.font.face = FaceNameOf(record.Span(24, std::min<size_t>(32, record.Size() > 24 ? record.Size() - 24 : 0)), false,
                                  CodePageOfCharset(font.font.charset));
      AddObject(font);
      break;
    }
    case kMetaCreatePalette:
    case kMetaCreatePatternBrush:
    case kMetaDibCreatePatternBrush:
    case kMetaCreateRegion:
      // Left out, these would shift the slots of later objects and select the wrong tools.
      AddObject(OtherObject());
      break;
    case kMetaSelectObject:
      SelectObject(record.U16(6));
      break;
    case kMetaDeleteObject:
      DeleteObject(record.U16(6));
      break;
    case kMetaMoveTo:
      m_state.position = {double(record.I16(8)), double(record.I16(6))};
      break;
    case kMetaLineTo:
      LineTo(record.I16(8), record.I16(6));
      break;
    case kMetaPolyline:
    case kMetaPolygon: {
      std::vector<TPoint> points;
      if (!pointsAt(8, record.U16(6), points)) break;
      if (function == kMetaPolygon) Polygons({points});
      else Polyline(points);
      break;
    }
    case kMetaPolyPolygon: {
      const uint16_t polygons = record.U16(6);
      if (!record.Has(8, size_t{polygons} * 2)) break;
      size_t at = 8 + size_t{polygons} * 2;
      std::vector<std::vector<TPoint>> shapes;
      for (uint16_t k = 0; k < polygons; ++k) {
        const uint16_t count = record.U16(8 + 2 * size_t{k});
        std::vector<TPoint> points;
        // A count that runs past the record drops the whole shape, so no partial set of polygons
        // is drawn.
        if (!pointsAt(at, count, points)) return;
        at += size_t{count} * 4;
        shapes.push_back(std::move(points));
      }
      Polygons(shapes);
      break;
    }
    case kMetaRectangle:
    case kMetaRoundRect: {
      // The rounded form has its two corner sizes first, so its edges start four bytes later.
      const size_t offset = function == kMetaRoundRect ? 10 : 6;
      if (record.Has(offset, 8)) Rectangle(rectAt(offset));
      break;
    }
    case kMetaEllipse:
      if (record.Has(6, 8)) Ellipse(rectAt(6));
      break;
    case kMetaIntersectClipRect:
      if (record.Has(6, 8)) m_canvas.IntersectClip(rectAt(6));
      break;
    case kMetaTextOut: {
      const uint16_t count = record.U16(6);
      // The string is padded to an even length: 5 characters take 6 bytes, and y and x follow
      // after those 6.
      const size_t padded = (size_t{count} + 1) & ~size_t{1};
      if (!record.Has(8, padded + 4)) break;
      const std::span<const uint8_t> chars = record.Span(8, count);
      const std::u16string text = DecodeCodePage(std::string(chars.begin(), chars.end()), m_textCodePage);
      Text(record.I16(8 + padded + 2), record.I16(8 + padded), text, 0, nullptr);
      break;
    }
    case kMetaExtTextOut: {
      const int16_t y = record.I16(6);
      const int16_t x = record.I16(8);
      const uint16_t count = record.U16(10);
      const uint16_t options = record.U16(12);
      size_t at = 14;
      TRect box;
      // The rectangle is in the record only when one of these options is set; the string follows
      // at 14 or at 22.
      const bool hasRect = (options & (kEtoOpaque | kEtoClipped)) != 0;
      if (hasRect) {
        if (!record.Has(at, 8)) break;
        // This rectangle is in normal order, left, top, right, bottom, so rectAt would swap its
        // edges.
        box = ToDestRect(record.I16(at), record.I16(at + 2), record.I16(at + 4), record.I16(at + 6));
        at += 8;
      }
      if (!record.Has(at, count)) break;
      const std::span<const uint8_t> chars = record.Span(at, count);
      const std::u16string text = DecodeCodePage(std::string(chars.begin(), chars.end()), m_textCodePage);
      Text(x, y, text, options, hasRect ? &box : nullptr);
      break;
    }
    case kMetaStretchDib:
    case kMetaDibStretchBlt:
    case kMetaDibBitBlt: {
      // The raster operation, (for stretched DIBs the colour usage,) source and destination
      // rectangles in reverse order, then the packed bitmap.
      const uint32_t rop = record.U32(6);
      // The colour usage takes two bytes, so the fields after it start at 12 instead of 10.
      size_t at = function == kMetaStretchDib ? 12 : 10;
      int16_t srcHeight = 0;
      int16_t srcWidth = 0;
      if (function != kMetaDibBitBlt) {
        srcHeight = record.I16(at);
        srcWidth = record.I16(at + 2);
        at += 4;
      }
      const int16_t srcY = record.I16(at);
      const int16_t srcX = record.I16(at + 2);
      const int16_t height = record.I16(at + 4);
      const int16_t width = record.I16(at + 6);
      const int16_t y = record.I16(at + 8);
      const int16_t x = record.I16(at + 10);
      at += 12;
      if (function == kMetaDibBitBlt) {
        srcWidth = width;
        srcHeight = height;
      }
      const TRect destRect = ToDestRect(x, y, double(x) + width, double(y) + height);
      const std::span<const uint8_t> packed = record.Span(at, record.Size() > at ? record.Size() - at : 0);
      // Header and colour table come first and the pixels follow at once, so this size is where
      // the data is split for Bitmap; 0 ends the record with nothing drawn.
      const size_t infoSize = PackedDibInfoSize(packed);
      if (infoSize == 0) break;
      Bitmap(destRect, packed.subspan(0, infoSize), packed.subspan(infoSize), srcX, srcY, srcWidth, srcHeight, rop);
      break;
    }
    default:
      break;
  }
}

}  // namespace

bool PlayMetafile(const TMetafile& metafile, TCanvas& canvas, const TRect& dest, const TDecodeLimits& limits) {
  // Nothing to draw counts as success; it also keeps an empty metafile, which has no header bytes
  // to read, away from the Play methods.
  if (metafile.IsEmpty() || dest.IsEmpty()) return true;
  TPlayer player(canvas, dest, limits);
  return metafile.Kind() == TMetafileKind::Enhanced ? player.PlayEnhanced(metafile) : player.PlayWindows(metafile);
}

}  // namespace platform
