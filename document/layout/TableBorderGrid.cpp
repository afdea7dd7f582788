/*
 * Paints a table's cell borders in two stages. Each visible cell's sides are first laid into a
 * grid of chains, one per axis and coordinate, whose segments never overlap: where two cells share
 * an edge, the stronger border takes the shared stretch. The segments are then joined, sorted from
 * weaker to stronger and painted in that order, so that at crossings the stronger border ends up
 * on top. The painter lives for one paint, while the grid is handed in and reused, so it is
 * cleared before any side is added. Grid coordinates are pixels relative to the table; the target
 * offset is added only when painting.
 */
#include "document/layout/TableBorderGrid.h"

#include <algorithm>

#include "base/ColorManager.h"
#include "base/InterfaceMetrics.h"
#include "base/ServiceBitmap.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LinePainter.h"
#include "document/layout/PageMarks.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutBox.h"

namespace {

constexpr uint32_t kGridlineGrey = 0x808080;
constexpr uint32_t kDimmedSilver = 0xC0C0C0;
constexpr int32_t kGridlineTwips = 10;
constexpr int kGridlineDashPattern = 2;

// Gives both styles zero width at corners; sides with these styles can still enter the grid and
// are told apart when painted.
bool DrawsNothing(const TBorder& border) { return border.style == kBorderStyleNone || border.style == kUnsetProp; }

}  // namespace

// Crossing borders of equal style and width are ranked by axis: the vertical one comes first in
// paint order, so the horizontal one covers the corner.
int CompareCellBorders(const TBorderSegment& a, const TBorderSegment& b) {
  if (a.axis != b.axis && a.border.style == b.border.style && a.border.width == b.border.width)
    return a.axis == TSegmentAxis::Vertical ? -1 : 1;
  return CompareBorders(a.border, b.border);
}

void TTableBorderGrid::Clear() {
  for (std::vector<TChain>& chains : m_chains) chains.clear();
}

TTableBorderGrid::TChain& TTableBorderGrid::ChainAt(TSegmentAxis axis, int32_t coordinate) {
  std::vector<TChain>& chains = m_chains[static_cast<int>(axis)];
  // Chains stay sorted by coordinate, so a missing one is inserted at its place. The insertion can
  // move the others, so a returned reference holds only until the next call.
  auto it = std::lower_bound(chains.begin(), chains.end(), coordinate,
                             [](const TChain& chain, int32_t c) { return chain.coordinate < c; });
  if (it == chains.end() || it->coordinate != coordinate) it = chains.insert(it, TChain{coordinate, {}});
  return *it;
}

void TTableBorderGrid::AddBorderSegment(const TBorder& border, int32_t width, TSegmentAxis axis, int32_t coordinate,
                                        int32_t start, int32_t end, int32_t startCrossWidth, int32_t endCrossWidth) {
  // Reaching into the crossing border by half the thinner width closes the corner without
  // sticking out past the crossing line.
  const int32_t from = start - std::min(width, startCrossWidth) / 2;
  // The end takes the larger half of an odd width and the start the smaller. With all widths 3,
  // the segment begins 1 pixel earlier and ends 2 later, exactly covering the crossing border.
  const int32_t to = end + std::min(width - width / 2, endCrossWidth - endCrossWidth / 2);
  if (to <= from) return;
  TChain& chain = ChainAt(axis, coordinate);
  const TBorderSegment added{axis, border, coordinate, from, to};
  // Empty stretches are dropped here, so the callers below needn't test for them.
  auto piece = [&](const TBorderSegment& kind, int32_t s, int32_t e) {
    if (s >= e) return;
    TBorderSegment segment = kind;
    segment.start = s;
    segment.end = e;
    m_scratch.push_back(segment);
  };
  m_scratch.clear();
  int32_t pos = from;  // where the new border has been laid up to
  // Relies on the chain being ordered and free of overlaps, and rebuilds it in the same form.
  for (const TBorderSegment& old : chain.segments) {
    if (old.end <= from) {
      m_scratch.push_back(old);
      continue;
    }
    // Fills what remains of the new border before this segment. Moving pos to the end makes the
    // same call add nothing for later segments.
    if (old.start >= to) {
      piece(added, pos, to);
      pos = to;
      m_scratch.push_back(old);
      continue;
    }
    // Covers the gap in front of the old segment; empty when that one starts at or before pos.
    piece(added, pos, old.start);
    const int32_t overlapStart = std::max(old.start, from);
    const int32_t overlapEnd = std::min(old.end, to);
    // Only a strictly stronger border displaces the old one, so on a tie the first added stays. A
    // stronger 40 to 60 over an old 0 to 100 leaves old 0 to 40, new 40 to 60 and old 60 to 100.
    if (CompareBorders(border, old.border) > 0) {
      piece(old, old.start, overlapStart);
      piece(added, overlapStart, overlapEnd);
      piece(old, overlapEnd, old.end);
    } else {
      m_scratch.push_back(old);
    }
    pos = std::max(pos, old.end);
  }
  piece(added, pos, to);
  chain.segments.swap(m_scratch);
}

// Compacts the chains in place before copying them out, so the grid itself changes. Touching
// segments with equal borders become one: 0 to 40 and 40 to 90 turn into 0 to 90.
std::vector<TBorderSegment> TTableBorderGrid::PaintOrder() {
  std::vector<TBorderSegment> order;
  for (std::vector<TChain>& chains : m_chains)
    for (TChain& chain : chains) {
      std::vector<TBorderSegment>& segments = chain.segments;
      size_t kept = 0;
      for (size_t i = 0; i < segments.size(); ++i) {
        if (kept > 0 && segments[kept - 1].end == segments[i].start &&
            CompareBorders(segments[kept - 1].border, segments[i].border) == 0) {
          segments[kept - 1].end = segments[i].end;
          continue;
        }
        segments[kept++] = segments[i];
      }
      segments.resize(kept);
      order.insert(order.end(), segments.begin(), segments.end());
    }
  // The border ranks are not transitive across styles: a stable sort keeps the order defined.
  std::stable_sort(order.begin(), order.end(),
                   [](const TBorderSegment& a, const TBorderSegment& b) { return CompareCellBorders(a, b) < 0; });
  return order;
}

namespace {

class TTableBorderPainter {
 public:
  TTableBorderPainter(TTableBorderGrid& grid, const TTableBox& box, const TLinePaintTarget& target, int32_t x,
                      int32_t y);
  void Paint();

 private:
  void AddCellSide(const TCellBox& cell, TBorderSide side);
  int32_t OwnWidth(const TCellBox& cell, TBorderSide side) const;
  int32_t CrossingWidth(const TCellFormat& cell, TBorderSide side) const;
  void PaintSegment(const TBorderSegment& segment);
  void Fill(const platform::TRect& rect, uint32_t color);

  TTableBorderGrid& m_grid;
  const TTableBox& m_box;
  const TLinePaintTarget& m_target;
  const TDocView& m_view;
  int32_t m_x;
  int32_t m_y;
  // Lets sides without a border into the grid, to be drawn as gridlines.
  bool m_gridlines = false;
  // Replaces the borders' own colours by a single dimmed one.
  bool m_dimmed = false;
  uint32_t m_gridColor = 0;
  uint32_t m_autoColor = 0;
  // The table's size in pixels, to which segments are clipped; in Draft the height stops at the
  // page's end.
  int32_t m_width = 0;
  int32_t m_height = 0;
};

TTableBorderPainter::TTableBorderPainter(TTableBorderGrid& grid, const TTableBox& box, const TLinePaintTarget& target,
                                         int32_t x, int32_t y)
    : m_grid(grid), m_box(box), m_target(target), m_view(box.doc->View()), m_x(x), m_y(y) {
  TDoc& doc = *box.doc;
  const bool screen = !target.direct && !m_view.PrintPreview();
  m_gridlines = (PageViewOptions().Has(TPageViewOptions::kGridlines) && screen) || doc.Flags().Test(TDocFlag::PreviewGridlines);
  m_gridColor = ColorManager().AdaptColor(kGridlineGrey);
  m_dimmed = screen && IsParDimmed(doc, box.tableStart);
  m_autoColor = m_dimmed ? ColorManager().AdaptColor(kDimmedSilver) : ColorManager().ActivePalette().PaintColor(crAutoText);
  m_width = box.pixelRect.Width();
  m_height = box.pixelRect.Height();
  if (m_view.IsDraft() && box.page) {
    // A Draft page cuts the table where the page ends.
    const TPoint top = MapBoxPointToPage(box, {0, 0});
    // A table starting at 900 with height 300 on a page of 1000 overhangs by 200, so 100 remain.
    // One that ends on the page loses nothing.
    m_height -= std::max(0, top.y + m_height - box.page->pixelRect.Height());
  }
}

int32_t TTableBorderPainter::OwnWidth(const TCellBox& cell, TBorderSide side) const {
  if (DrawsNothing(cell.cellRecord->borders[side].border)) return 0;
  // A thin border may round to zero pixels at small zoom; it still counts as one.
  return std::max<int32_t>(1, cell.borderPixelWidths[side]);
}

int32_t TTableBorderPainter::CrossingWidth(const TCellFormat& cell, TBorderSide side) const {
  if (DrawsNothing(cell.borders[side].border)) return 0;
  const int32_t twips = ResolvedBorderWidth(cell, side);
  const bool across = side == bsLeft || side == bsRight;
  // Left and right borders have their thickness across the page, so they use the horizontal scale;
  // top and bottom use the vertical one.
  return std::max(1, across ? m_view.TwipsToPixelsX(twips) : m_view.TwipsToPixelsY(twips));
}

void TTableBorderPainter::AddCellSide(const TCellBox& cell, TBorderSide side) {
  const TCellFormat& format = *cell.cellRecord;
  const TBorder& border = format.borders[side].border;
  // Only sides with no border are skipped when gridlines are off; an unset style still goes in.
  if (border.style == kBorderStyleNone && !m_gridlines) return;
  const TRect& r = cell.pixelRect;
  const int32_t width = OwnWidth(cell, side);
  // A vertical side runs from top to bottom and is closed against the cell's top and bottom
  // borders; a horizontal one against its left and right.
  if (side == bsLeft || side == bsRight) {
    m_grid.AddBorderSegment(border, width, TSegmentAxis::Vertical, side == bsLeft ? r.left : r.right, r.top, r.bottom,
                          CrossingWidth(format, bsTop), CrossingWidth(format, bsBottom));
  } else {
    m_grid.AddBorderSegment(border, width, TSegmentAxis::Horizontal, side == bsTop ? r.top : r.bottom, r.left, r.right,
                          CrossingWidth(format, bsLeft), CrossingWidth(format, bsRight));
  }
}

void TTableBorderPainter::Paint() {
  m_grid.Clear();
  const bool draft = m_view.IsDraft();
  // The order decides ties, because the grid keeps the border added first: going backwards, the
  // later cell's border wins against an equal one.
  for (auto it = m_box.children.rbegin(); it != m_box.children.rend(); ++it) {
    const TBox& child = **it;
    if (child.kind != TBoxKind::Cell || child.HasFlag(bfRowEnd) || child.HasFlag(bfHiddenCell)) continue;
    const auto& cell = static_cast<const TCellBox&>(child);
    if (!cell.cellRecord) continue;
    AddCellSide(cell, bsLeft);
    AddCellSide(cell, bsRight);
    // The Draft views show a cell split over pages as one: its top only where it begins, and
    // the first row's top only where the table does.
    if (!draft || (cell.HasFlag(bfCellStarts) && (!cell.HasFlag(bfFirstRowCell) || m_box.HasFlag(bfTableStarts))))
      AddCellSide(cell, bsTop);
    // In Draft a cell that continues on the next page gets no bottom border here.
    if (!draft || cell.HasFlag(bfCellComplete)) AddCellSide(cell, bsBottom);
  }
  for (const TBorderSegment& segment : m_grid.PaintOrder())
    if (segment.start < segment.end) PaintSegment(segment);
}

void TTableBorderPainter::Fill(const platform::TRect& rect, uint32_t color) {
  if (m_target.direct) m_target.dc.FillRect(rect, color);
  else ServiceBitmap().FillRect(rect, color);
}

void TTableBorderPainter::PaintSegment(const TBorderSegment& segment) {
  const TBorder& border = segment.border;
  const bool horizontal = segment.axis == TSegmentAxis::Horizontal;
  const int32_t alongLimit = horizontal ? m_width : m_height;
  const int32_t acrossLimit = horizontal ? m_height : m_width;
  // Corner extensions can reach past the table's edges, so the segment is cut to the table's
  // extent.
  const int32_t from = std::max(segment.start, 0);
  const int32_t to = std::min(segment.end, alongLimit);
  if (to <= from) return;
  const bool unset = border.style == kUnsetProp;
  const int32_t twips = border.style == kBorderStyleNone ? kGridlineTwips : border.width;
  const int32_t converted = horizontal ? m_view.TwipsToPixelsY(twips) : m_view.TwipsToPixelsX(twips);
  const int32_t thickness = unset ? 0 : std::max(1, converted);
  // Centres the line on its coordinate: thickness 3 at 100 covers pixels 99 to 101.
  int32_t across = segment.coordinate - thickness / 2;
  // Outer borders are shifted inwards instead of being cut. In a table 200 wide, a line of 3 at
  // 200 would cover 199 to 201 and is moved to 197 to 199.
  if (across < 0) across = 0;
  else if (across + thickness > acrossLimit) across = acrossLimit - thickness;
  // A rectangle across [a0, a1) of the line over [s0, s1) along it, in target pixels.
  auto band = [&](int32_t a0, int32_t a1, int32_t s0, int32_t s1) {
    return horizontal ? platform::TRect{m_x + s0, m_y + a0, m_x + s1, m_y + a1}
                      : platform::TRect{m_x + a0, m_y + s0, m_x + a1, m_y + s1};
  };

  if (unset) {
    // Print previews show where a border is left undecided as a soft grey shade.
    if (!m_target.direct) return;
    // Nine lines side by side, darkest in the middle: level 228 at the coordinate, rising by 6 per
    // pixel to 252 at four pixels away.
    for (int32_t i = -4; i <= 4; ++i) {
      const auto level = static_cast<uint32_t>(228 + 6 * std::abs(i));
      const uint32_t grey = ColorManager().AdaptColor(level | (level << 8) | (level << 16));
      const int32_t line = segment.coordinate + i;
      // Each line stops one pixel short at both ends, so a segment of two pixels or less draws
      // nothing.
      if (to - from > 2) m_target.dc.FillRect(band(line, line + 1, from + 1, to - 1), grey);
    }
    return;
  }
  if (border.style == kBorderStyleNone) {
    const int32_t middle = across + thickness / 2;
    if (!m_target.direct) {
      TServiceBitmap& bitmap = ServiceBitmap();
      // The segment's end is exclusive, hence the last pixel passed is one less.
      if (horizontal) bitmap.DashHLine(m_x + from, m_x + to - 1, kGridlineDashPattern, m_gridColor, m_y + middle);
      else bitmap.DashVLine(m_x + middle, m_y + from, kGridlineDashPattern, m_gridColor, m_y + to - 1);
    } else if (horizontal) {
      m_target.dc.DottedLine(m_x + from, m_x + to, m_y + middle, FrameWidth, 1, 4, m_gridColor);
    } else {
      // One pixel in five is painted, at from, from + 5 and so on, matching the 1 and 4 given to
      // the horizontal dotted line.
      for (int32_t s = from; s < to; s += 5) m_target.dc.FillRect(band(middle, middle + FrameWidth, s, s + 1), m_gridColor);
    }
    return;
  }
  // Dimming overrides a border's own colour, not only the automatic one.
  const bool automatic = border.color == kColorAuto || m_dimmed;
  Fill(band(across, across + thickness, from, to), automatic ? m_autoColor : border.color);
}

}  // namespace

void PaintTableBorders(TLayoutContext& context, const TTableBox& box, const TLinePaintTarget& target, int32_t x,
                       int32_t y) {
  // The context's grid is kept between paints so that painting a table allocates nothing once
  // the grid has grown.
  TTableBorderPainter(context.BorderGrid(), box, target, x, y).Paint();
}
