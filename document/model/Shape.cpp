/*
 * Holds a picture or shape of a document and works out its scale, its anchor line and the space it
 * takes from the text. Wrapping starts from placedRect, in twips, and from a polygon whose
 * coordinates are fractions of that rectangle; the resulting rectangles are cached until the valid
 * flag is cleared. Each shape is registered in a shared handle table for as long as it lives.
 * Finding the anchor line can lay out further pages, so that call may change the layout. The
 * functions at the end clone shapes and prepare wrap outlines and resize handles in pixels.
 */
#include "document/model/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/PictureOptions.h"
#include "base/ScreenMeasures.h"
#include "base/ShapePropNames.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/LayoutBox.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "platform/Region.h"

namespace {

constexpr int32_t kMaxNaturalPixels = 4000;
// Wrap distances are stored in EMU, 914400 to the inch; with 1440 twips to the inch, a twip is 635
// of them.
constexpr int32_t kEmuPerTwip = 635;
// Wrap-region units: the polygon square is 21600, a unit 8 twips.
constexpr int64_t kRegionScale = int64_t{kShapeCoordinateRange} * 8;
// Rectangles this close and this thin are merged into their neighbour above.
constexpr int32_t kMergeSlack = 4;
// How many pages one attempt to reach the anchor lays out.
constexpr int32_t kAnchorPaginationStep = 8;

// The rounded percentage part of whole, 100 when whole is 0.
int32_t PercentOf(int32_t part, int32_t whole) {
  if (whole == 0) return 100;
  return static_cast<int32_t>(std::lround(static_cast<double>(part) * 100.0 / whole));
}

// Merges each rectangle with the following ones that continue it downwards.
void MergeRegionRects(std::vector<platform::TRect>& rects) {
  // Runs from the back, so the rectangles after i are already merged among themselves. The rows
  // 0-10 and 10-20 with edges 0 and 100, followed by a sliver 20-23 with edges 2 and 98, become a
  // single rectangle 0-23.
  for (size_t i = rects.size(); i-- > 0;) {
    for (size_t j = i + 1; j < rects.size();) {
      platform::TRect& r = rects[i];
      const platform::TRect& next = rects[j];
      const bool sameEdges = next.left == r.left && next.right == r.right;
      const bool nearThin = std::abs(next.left - r.left) <= kMergeSlack && std::abs(next.right - r.right) <= kMergeSlack &&
                            next.Height() <= kMergeSlack;
      if (next.top <= r.bottom && (sameEdges || nearThin)) {
        // Only the bottom grows; the edges of the upper rectangle stay, even for a sliver that is
        // slightly wider. After the erase, j already points at the next candidate.
        r.bottom = next.bottom;
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
}

// The gaps between rectangles side by side, so that tight wrapping never enters the outline.
void AddHoleFillers(std::vector<platform::TRect>& rects) {
  // The count is taken before fillers are appended, so fillers aren't paired with other
  // rectangles.
  const size_t count = rects.size();
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = 0; j < count; ++j) {
      // Copies, because push_back may move the vector's storage while a and b are in use.
      const platform::TRect a = rects[i];
      const platform::TRect b = rects[j];
      const int32_t top = std::max(a.top, b.top);
      const int32_t bottom = std::min(a.bottom, b.bottom);
      // Rectangles spanning 0-10 and 30-40 sideways that share the rows 5-8 get a filler 10-30
      // over those rows.
      if (i != j && top < bottom && b.left > a.right) rects.push_back({a.right, top, b.left, bottom});
    }
  }
}

}  // namespace

// The graphic and the handle table both receive this object's address, so a shape has to stay at
// one place in memory for its whole life.
TShape::TShape(TDoc* doc) : m_doc(doc), m_graphic(std::make_unique<TDocGraphic>(this)), m_handle(ShapeHandles().Register(this)) {
  m_props.SetProp(kShapePropShapeType, kShapeTypePictureFrame);
}

TShape::~TShape() { ShapeHandles().Unregister(m_handle); }

bool TShape::IsHorizontalRule() const {
  // The mere presence of a rule measure makes the shape a horizontal rule, whatever its value; the
  // flag property has to be above 0.
  if (m_props.HasProp(kShapePropPctHR) || m_props.HasProp(kShapePropDxHeightHR) || m_props.HasProp(kShapePropDxWidthHR))
    return true;
  return m_props.FindProp(kShapePropFHorizRule).value_or(0) > 0;
}

void TShape::GetNaturalPixelSize(int32_t& width, int32_t& height) const {
  // Each side is capped separately: 6000 by 3000 pixels becomes 4000 by 3000.
  width = std::min(TwipsToPixels(m_props.naturalWidth), kMaxNaturalPixels);
  height = std::min(TwipsToPixels(m_props.naturalHeight), kMaxNaturalPixels);
}

void TShape::GetScale(int32_t& x, int32_t& y) const {
  if (m_props.zoomToFitPage) {
    x = y = m_props.zoomToFitScale;
  } else {
    x = m_props.scaleX;
    y = m_props.scaleY;
  }
}

void TShape::ShrinkToFit(int32_t width, int32_t height, bool force) {
  if (!force && !PictureOptions().fitLargePictures) return;
  // The scale comes from the natural size, not the current scale, so repeated calls don't add up.
  // The 100 prevents enlarging. A natural size of 10000 by 4000 in a space of 5000 by 3000 gives
  // min(100, 50, 75) = 50.
  const int32_t scale =
      std::min({100, PercentOf(width, m_props.naturalWidth), PercentOf(height, m_props.naturalHeight)});
  m_props.scaleX = m_props.scaleY = scale;
}

bool TShape::MakeFillColorPicture() {
  const uint32_t color = static_cast<uint32_t>(m_props.GetProp(kShapePropFillColor)) & 0xFFFFFF;
  platform::TBitmap pixel;
  if (!pixel.SetSize(1, 1, platform::TPixelFormat::Bits24)) return false;
  pixel.SetPixelColor(0, 0, color);
  const std::vector<uint8_t> png = platform::EncodePng(pixel);
  m_graphic->SetUnloaded(true);
  // The pixel is handed over as PNG data with no file name; the kind changes only once the data
  // has been accepted.
  if (!m_graphic->SetFile({}, png, false)) return false;
  m_graphic->SetKind(TGraphicKind::Png);
  return true;
}

std::unique_ptr<TDocGraphic> TShape::SwapGraphic(std::unique_ptr<TDocGraphic> graphic) {
  // The shape takes ownership of the given graphic, and the caller receives the former one instead
  // of having it destroyed.
  std::swap(m_graphic, graphic);
  return graphic;
}

void TShape::SetAnchorPosition(TPar* par, int32_t character) {
  m_anchorPar = par;
  m_anchorChar = character;
}

int32_t TShape::AnchorParIndex() const {
  if (!m_doc || !m_anchorPar) return -1;
  // The anchor is kept as a paragraph pointer, so its index is searched for on each call, at a
  // cost that grows with the paragraph count. An anchor paragraph that isn't in the document gives
  // -1.
  for (int32_t i = 0; i < m_doc->ParCount(); ++i)
    if (&m_doc->Par(i) == m_anchorPar) return i;
  return -1;
}

bool TShape::IsAnchorPlaced() const {
  if (!m_anchorPar) return false;
  for (const TLine* line : m_anchorPar->Lines()) {
    // An empty line counts as one character long, so a line starting at 20 with no characters
    // still holds an anchor at 20.
    if (m_anchorChar >= line->FirstChar && m_anchorChar < line->FirstChar + std::max(line->CharCount, 1))
      return line->Box != nullptr;
  }
  return false;
}

platform::TRect TShape::GetPixelRect() const {
  return m_doc ? m_doc->View().TwipsRectToPixels(placedRect) : platform::TRect{};
}

TLine* TShape::GetAnchorLine() {
  if (!m_anchorPar) return nullptr;
  for (;;) {
    if (IsAnchorPlaced()) {
      for (TLine* line : m_anchorPar->Lines())
        if (m_anchorChar >= line->FirstChar && m_anchorChar < line->FirstChar + std::max(line->CharCount, 1)) return line;
    }
    if (!m_doc) return nullptr;
    // Once pagination adds no page the anchor is never shown (a hidden paragraph): no line.
    const auto pages = static_cast<int32_t>(m_doc->Pages().size());
    // Adds up to 8 pages for each pass of the loop until the anchor's line has a box.
    m_doc->Layout().Paginate(*m_doc, pages, pages + kAnchorPaginationStep);
    // The last pass may place the anchor without adding a page, hence the second look; the
    // recursive call then finds the line at once.
    if (static_cast<int32_t>(m_doc->Pages().size()) <= pages) return IsAnchorPlaced() ? GetAnchorLine() : nullptr;
  }
}

int32_t TShape::GetEffectiveWrapKind() const {
  const int32_t kind = m_props.wrapKind;
  // In draft view every kind but top-and-bottom wraps as a square, so the polygon and the tight
  // fillers play no part there.
  if (m_doc && m_doc->View().IsDraft() && kind != swTopAndBottom) return swSquare;
  return kind;
}

bool TShape::IsBehindText() const {
  if (m_props.GetProp(kShapePropBehindDocument) != 0) return true;
  const int32_t kind = GetEffectiveWrapKind();
  return (kind == swTight || kind == swThrough) && m_props.HasWrapPolygon();
}

platform::TRect TShape::GetWrapBounds() const {
  // Polygon points may lie outside the 0 to 21600 square, so the bounds start from the placed
  // rectangle and can only grow. At a width of 3000 twips, an x of -2160 reaches 300 twips to the
  // left of it.
  platform::TRect bounds = placedRect;
  if (!m_props.HasWrapPolygon()) return bounds;
  const int64_t width = placedRect.Width();
  const int64_t height = placedRect.Height();
  for (const platform::TPoint& p : ReadWrapPolygon(m_props.wrapPolygon)) {
    const auto x = static_cast<int32_t>(placedRect.left + p.x * width / kShapeCoordinateRange);
    const auto y = static_cast<int32_t>(placedRect.top + p.y * height / kShapeCoordinateRange);
    bounds.left = std::min(bounds.left, x);
    bounds.right = std::max(bounds.right, x);
    bounds.top = std::min(bounds.top, y);
    bounds.bottom = std::max(bounds.bottom, y);
  }
  return bounds;
}

platform::TRect TShape::GetTextExclusionRect(platform::TRect rect, int32_t boxExtent) const {
  const int32_t kind = GetEffectiveWrapKind();
  const bool sideWrap = kind == swSquare || kind == swTight || kind == swThrough;
  if (sideWrap) {
    rect.left -= m_props.GetProp(kShapePropWrapDistLeft) / kEmuPerTwip;
    rect.right += m_props.GetProp(kShapePropWrapDistRight) / kEmuPerTwip;
  }
  // Square wrapping keeps its distance on all four sides, tight and through only at the left and
  // right, top-and-bottom only above and below.
  if (kind == swTopAndBottom || kind == swSquare) {
    rect.top -= m_props.GetProp(kShapePropWrapDistTop) / kEmuPerTwip;
    rect.bottom += m_props.GetProp(kShapePropWrapDistBottom) / kEmuPerTwip;
  }
  if (kind == swTopAndBottom) {
    rect.left = 0;
    rect.right = boxExtent;
  } else if (sideWrap) {
    switch (m_props.wrapSide) {
      // Stretching the rectangle to the box's edge blocks that side, so text stays to the left for
      // 1 and to the right for 2.
      case 1: rect.right = boxExtent; break;
      case 2: rect.left = 0; break;
      case 3: {
        // Compares the shape's middle with the box's and blocks the narrower side. A shape from
        // 6000 to 8000 in a box of 10000 gives 4000, so the right is blocked. At exactly 0 both
        // sides stay open.
        const int32_t side = placedRect.left + placedRect.right - boxExtent;
        if (side > 0) rect.right = boxExtent;
        else if (side < 0) rect.left = 0;
        break;
      }
      default: break;
    }
  }
  return rect;
}

const std::vector<platform::TRect>& TShape::GetWrapRegion() {
  if (IsWrapRegionValid()) return m_wrapRegion;
  std::vector<platform::TPoint> points = ReadWrapPolygon(m_props.wrapPolygon);
  // Fewer than three points enclose no area, so the default square takes over.
  if (points.size() < 3) {
    TMemory square;
    SetDefaultWrapPolygon(square);
    points = ReadWrapPolygon(square);
  }
  const int64_t width = placedRect.Width();
  const int64_t height = placedRect.Height();
  for (platform::TPoint& p : points) {
    // The points are relative to the shape's own corner, in units of 8 twips: a width of 1600 and
    // an x of 10800 give 100, which is 800 twips.
    p.x = static_cast<int32_t>(width * p.x / kRegionScale);
    p.y = static_cast<int32_t>(height * p.y / kRegionScale);
  }
  m_wrapRegion = platform::TRegion::FromPolygon(points, platform::TFillRule::Winding).Rects();
  MergeRegionRects(m_wrapRegion);
  // Through wrapping keeps the gaps inside the outline open to text; tight wrapping closes them.
  if (GetEffectiveWrapKind() == swTight) AddHoleFillers(m_wrapRegion);
  SetFlag(kWrapRegionValidFlag, true);
  return m_wrapRegion;
}

void TShape::ShiftWithParagraph(int32_t dy) {
  const int32_t reference = m_props.GetProp(kShapePropPosRelV);
  // Only a shape placed relative to its column or character moves with the paragraph, and not
  // while a holding box is set.
  if (holdingBox || (reference != srColumn && reference != srCharacter)) return;
  placedRect.top += dy;
  placedRect.bottom += dy;
  InvalidateWrapRegion();
}

// The factors are ratios of pixel sizes applied to the twip rectangle, so the zoom cancels out.
platform::TRect TShape::CalcResizedRect(int handle, const platform::TRect& startPixels, int32_t newWidth,
                                        int32_t newHeight) const {
  // A zero start size (a damaged picture) keeps the shape at 100 %.
  double fx = startPixels.Width() > 0 ? static_cast<double>(newWidth) / startPixels.Width() : 1.0;
  double fy = startPixels.Height() > 0 ? static_cast<double>(newHeight) / startPixels.Height() : 1.0;
  // With a locked ratio a corner drag follows the larger factor: from 200 by 100 to 300 by 120
  // gives 1.5 and 1.2, so both become 1.5.
  if (IsCornerHandle(handle) && m_props.GetProp(kShapePropLockAspectRatio) != 0) fx = fy = std::max(fx, fy);
  // Halves round to even (the default rounding mode).
  const auto width = std::max(kMinResizedTwips, static_cast<int32_t>(std::nearbyint(placedRect.Width() * fx)));
  const auto height = std::max(kMinResizedTwips, static_cast<int32_t>(std::nearbyint(placedRect.Height() * fy)));
  platform::TRect rect = placedRect;
  // The edge opposite the handle stays fixed, even where the minimum size replaced the computed
  // one.
  if (HandleMovesLeft(handle)) rect.left = rect.right - width;
  else if (HandleMovesRight(handle)) rect.right = rect.left + width;
  if (HandleMovesTop(handle)) rect.top = rect.bottom - height;
  else if (HandleMovesBottom(handle)) rect.bottom = rect.top + height;
  return rect;
}

TShape* CloneShape(TDoc& doc, TShape& source) {
  auto shape = std::make_unique<TShape>(&doc);
  shape->Props().Assign(source.Props());
  TDocGraphic& from = source.Graphic();
  // This changes the source's graphic as well, which is why source isn't const.
  from.SetUnloaded(true);
  TDocGraphic& to = shape->Graphic();
  // On failure the unique_ptr destroys the half-built clone, and the document never lists it.
  if (!from.FileName().empty() && !to.SetFile(from.FileName(), {}, false)) return nullptr;
  to.SetKind(from.Kind());
  to.SourceWidth = from.SourceWidth;
  to.SourceHeight = from.SourceHeight;
  to.FromWindowsMetafile = from.FromWindowsMetafile;
  to.MetafileMappingMode = from.MetafileMappingMode;
  doc.AddShape(shape.get());
  return shape.release();
}

THandleTable<TShape>& ShapeHandles() {
  // Created on first use, so it exists before the first shape's constructor registers itself.
  static THandleTable<TShape> table(THandleKind::Shape);
  return table;
}

std::vector<platform::TPoint> GetShapeWrapPolygon(const TShape& shape, const TWrapPointDrag& drag) {
  const int32_t kind = shape.Props().wrapKind;
  if ((kind != swTight && kind != swThrough) || !shape.IsAnchorPlaced() || !shape.page || !shape.Doc()) return {};
  const TPage& page = *shape.page;
  const TDocView& view = shape.Doc()->View();
  // The page keeps its own copy of the rectangles of the shapes it lists.
  platform::TRect twips = shape.placedRect;
  const auto listed = std::find(page.floatingShapes.begin(), page.floatingShapes.end(), &shape);
  if (listed != page.floatingShapes.end()) {
    const auto index = static_cast<size_t>(listed - page.floatingShapes.begin());
    // The index is checked against the rectangle list separately; without an entry there,
    // placedRect stays in use.
    if (index < page.headerFooterShapeRects.size()) twips = page.headerFooterShapeRects[index];
  }
  platform::TRect pixels = view.TwipsRectToPixels(twips);
  // Moves the rectangle from page coordinates to the window, taking in the page's place and the
  // scroll position.
  const int32_t dx = page.pixelRect.left - view.ScrollPos().x;
  const int32_t dy = page.pixelRect.top - view.ScrollPos().y;
  pixels = {pixels.left + dx, pixels.top + dy, pixels.right + dx, pixels.bottom + dy};

  TMemory square;
  if (!shape.Props().HasWrapPolygon()) SetDefaultWrapPolygon(square);
  const std::vector<platform::TPoint> stored =
      ReadWrapPolygon(shape.Props().HasWrapPolygon() ? shape.Props().wrapPolygon : square);
  const int64_t width = pixels.Width();
  const int64_t height = pixels.Height();
  std::vector<platform::TPoint> points;
  points.reserve(stored.size() + 2);
  for (const platform::TPoint& p : stored)
    points.push_back({static_cast<int32_t>(pixels.left + p.x * width / kShapeCoordinateRange),
                      static_cast<int32_t>(pixels.top + p.y * height / kShapeCoordinateRange)});
  if (drag.active) {
    // An index from 0 up moves that point; a negative one inserts a new point. With four points,
    // -1 inserts between the first and second and -4 after the last. Since 0 means moving, nothing
    // is inserted before the first point.
    if (drag.index >= 0 && drag.index < static_cast<int32_t>(points.size()))
      points[static_cast<size_t>(drag.index)] = drag.pos;
    else if (drag.index < 0 && -drag.index <= static_cast<int32_t>(points.size()))
      points.insert(points.begin() + (-drag.index), drag.pos);
  }
  // The outline is closed only after the drag is applied, so that dragging point 0 moves the
  // closing point too.
  if (!points.empty()) points.push_back(points.front());
  return points;
}

uint16_t GetShapeHandleMask(const platform::TRect& pixelRect, int32_t handleSize, bool editingWrapPoints) {
  if (editingWrapPoints) return 0;
  uint16_t mask = kCornerHandles;
  // Middle handles need room for three in a row: with a handle size of 6, the top and bottom ones
  // appear from a width of 18 pixels.
  if (pixelRect.Width() >= 3 * handleSize) mask |= kTopBottomHandles;
  if (pixelRect.Height() >= 3 * handleSize) mask |= kSideHandles;
  return mask;
}
