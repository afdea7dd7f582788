/*
 * Turns a snapshot of the document's state into ruler geometry in pixels, then answers questions
 * about it: where the scale marks fall, what lies under a point and which hint to show. The
 * constructor lays out either the horizontal or the vertical rectangles and then picks a scale
 * step that suits the zoom. Marker, tab, column gap and hit-test methods work from those
 * rectangles and the state on each call. Metrics for the screen resolution and the selected tab
 * kind are shared by all layouts, so InitRulerMetrics has to run before a layout is built.
 */
#include "editor/RulerLayout.h"

#include <algorithm>
#include <cstdlib>

#include "base/TabTable.h"
#include "platform/Utf.h"


using platform::TRect;

namespace {

// Sizes in this code are written for 96 dpi, so 5 becomes 10 at 192 dpi.
int32_t Scaled(int32_t n, int32_t dpi) { return MulDivRound(n, dpi, 96); }

TRulerMetrics& Metrics() {
  static TRulerMetrics metrics;
  return metrics;
}

int32_t& TabKind() {
  static int32_t kind = 0;
  return kind;
}

// labelStep is in hundredths of the unit, and the two pixel minimums are 96 dpi sizes that
// LayOutScale scales before comparing.
struct TUnitScale {
  int32_t labelStep;
  int32_t minLabelPixels;
  int32_t subdivisions;
  int32_t minTickPixels;
};
// Indexed by the numeric value of TMeasureUnit, so the rows must stay in the order of that enum.
constexpr TUnitScale kUnitScales[] = {{100, 16, 4, 6}, {100, 16, 8, 6}, {3600, 20, 6, 6}, {600, 16, 6, 6}, {2000, 16, 10, 6}};

// Hundredths of the unit in twips, for the state's unit rather than the program's.
int32_t UnitTwips(int64_t hundredths, TMeasureUnit unit) {
  // One centimetre is 100 hundredths: 100 * 1440 / 254 rounds to 567 twips. The argument is 64-bit
  // because Scale passes a step multiplied by a growing count.
  switch (unit) {
    case TMeasureUnit::Centimeters: return MulDivRound(hundredths, 1440, 254);
    case TMeasureUnit::Inches: return MulDivRound(hundredths, 1440, 100);
    case TMeasureUnit::Points: return MulDivRound(hundredths, 20, 100);
    case TMeasureUnit::Picas: return MulDivRound(hundredths, 240, 100);
    case TMeasureUnit::Millimeters: return MulDivRound(hundredths, 1440, 2540);
  }
  return 0;
}

// Right and bottom edges are exclusive, so rectangles that share an edge never both claim a point.
bool Inside(const TRect& rect, platform::TPoint point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Only the first %s is replaced. A format without one comes back unchanged, which is why hints
// that show no value can pass 0.
std::u16string Fill(std::string_view format, int32_t twips) {
  std::string text(format);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, FormatMeasurement(twips));
  return platform::Utf8ToUtf16(text);
}

}  // namespace

// Starts from a fresh TRulerMetrics each time, so calling it again for another resolution does not
// scale values that were already scaled.
TRulerMetrics MakeRulerMetrics(int32_t dpi) {
  TRulerMetrics m;
  m.halfTick = Scaled(5, dpi);
  m.defaultTabHeight = Scaled(3, dpi);
  m.minDefaultTabSpacing = Scaled(10, dpi);
  m.bandOffset = Scaled(5, dpi);
  m.bandHeight = Scaled(13, dpi);
  m.verticalBandWidth = Scaled(14, dpi);
  m.marginGrab = Scaled(3, dpi);
  m.columnGrab = Scaled(2, dpi);
  m.columnGrip = Scaled(7, dpi);
  // The lowest bit is forced on to keep the width odd, which gives the marker a true centre pixel:
  // at 96 dpi the width is 9, with 4 pixels on either side of the position.
  m.markerWidth = std::max(9, Scaled(7, dpi)) | 1;
  m.markerHeight = std::max(8, (Scaled(5 + 13 - 3, dpi)) / 2);
  m.boxHeight = std::max(6, Scaled(5, dpi));
  // Leaves room for two markers stacked above the band's bottom. At 96 dpi the marker height is 8,
  // so the first line marker starts at 18 - 16 = 2 and ends at 10, where the left marker begins.
  m.firstLineTop = Scaled(5 + 13, dpi) - 2 * m.markerHeight;
  m.pixel = std::max(1, Scaled(1, dpi));
  m.selector = Scaled(24, dpi);
  for (int kind = 0; kind < 5; ++kind) {
    TRulerMetrics::TTabMark& mark = m.tabMarks[kind];
    // An even width keeps the hot spot whole: a width of 8 gives 3 for kinds 1 and 3, and 6 for
    // kind 2. Kinds 0 and 4 keep the hot spot they were constructed with.
    if (kind != 4) mark.width = Scaled(mark.width, dpi) & ~1;
    mark.height = Scaled(mark.height, dpi);
    if (kind == 1 || kind == 3) mark.hotSpot = (mark.width - 2) / 2;
    if (kind == 2) mark.hotSpot = mark.width - 2;
  }
  return m;
}

const TRulerMetrics& RulerMetrics() { return Metrics(); }
// Overwrites the shared object in place. Layouts read it again while hit testing and scaling, so
// one built before this call would mix old rectangles with new sizes; build layouts anew
// afterwards.
void InitRulerMetrics(int32_t dpi) { Metrics() = MakeRulerMetrics(dpi); }

int32_t RulerTabKind() { return TabKind(); }
// The clamp keeps the kind within the five entries of tabMarks.
void SetRulerTabKind(int32_t kind) { TabKind() = std::clamp(kind, 0, 4); }

TRulerLayout::TRulerLayout(const TRulerState& state, TRulerOrientation orientation, platform::TPoint origin, int32_t width,
                           int32_t height)
    : m_state(state), m_orientation(orientation), m_width(width), m_height(height) {
  if (orientation == TRulerOrientation::Horizontal)
    LayOutHorizontal(origin);
  else
    LayOutVertical(origin);
  LayOutScale();
}

// Works from the outside in: band, margins, text area, then the marks of table cells. The order
// matters, because the text area is taken from the margin rectangles before these are shortened.
void TRulerLayout::LayOutHorizontal(platform::TPoint origin) {
  const TRulerMetrics& m = RulerMetrics();
  const TRulerState& s = m_state;
  // The page edge is shifted by the document area and the scroll offset, then the origin is taken
  // off to arrive at the ruler's own pixels.
  const int32_t left = s.pageRect.left + s.docArea.left - s.scroll.x - origin.x;
  int32_t right = s.pageRect.right + s.docArea.left - s.scroll.x - origin.x;
  // Here the band is not as wide as the page: it covers the text width plus one draft margin on
  // each side.
  if (s.viewMode == TViewMode::Draft && !s.printPreview) right = left + s.Pixels(s.page.textWidth + 2 * s.draftMargin);
  band = {left, m.bandOffset, right, m.bandOffset + m.bandHeight};
  const bool print = PrintLayout();
  const int32_t leftWidth = s.Pixels(print ? s.page.marginLeft : s.draftMargin);
  const int32_t rightWidth = s.Pixels(print ? s.page.marginRight : s.draftMargin);
  leftMargin = {band.left, band.top, band.left + leftWidth, band.bottom};
  rightMargin = {band.right - rightWidth, band.top, band.right, band.bottom};
  // Must be set before the margins give up their grab zones, or the text area would grow into
  // them. With a boundary at 100 and a grab of 3, the left margin ends at 97 and pixels 97 to 99
  // are left for HitHorizontal to report as the edge. A margin narrower than the grab becomes
  // empty, not inverted.
  textArea = {leftMargin.right, band.top, rightMargin.left, band.bottom};
  // The boundaries' grab zones come off the margin areas.
  if (leftMargin.right > band.left) leftMargin.right = std::max(band.left, leftMargin.right - m.marginGrab);
  if (rightMargin.left < band.right) rightMargin.left = std::min(band.right, rightMargin.left + m.marginGrab);
  textColumn = {textArea.left, 0, textArea.right, m_height};
  tabArea = {textArea.left, 0, rightMargin.right, m_height};
  // Cell gaps are measured from the left of the caret's column, not from the text area.
  const int32_t zero = textArea.left + ColumnOffsets().left;
  for (const TRulerCellGap& gap : s.cellGaps) {
    const int32_t start = zero + s.Pixels(gap.start);
    // At least one pixel wide, so a gap that rounds to nothing at a small zoom can still be hit.
    cellMarks.push_back({start, textArea.top, std::max(start + 1, zero + s.Pixels(gap.end)), textArea.bottom});
  }
}

void TRulerLayout::LayOutVertical(platform::TPoint origin) {
  const TRulerMetrics& m = RulerMetrics();
  const TRulerState& s = m_state;
  const int32_t pageTop = s.pageRect.top + s.docArea.top - s.scroll.y - origin.y;
  band = {m.bandOffset, pageTop, m.bandOffset + m.verticalBandWidth, pageTop + s.Pixels(s.page.pageHeight)};
  // With the white space hidden there are no margin areas: both collapse to zero height and the
  // text area fills the band, which is cut by 100 twips at each end.
  const bool hidden = s.whiteSpaceHidden && !s.printPreview;
  if (hidden) {
    band.top += s.Pixels(100);
    band.bottom -= s.Pixels(100);
  }
  // While a header or footer is edited, the text area is the strip that it occupies. On a page
  // 15840 twips high with a bottom margin of 1440 and a footer distance of 720, the footer strip
  // runs from 14400 to 15120. The max and min below keep the strip from turning upside down when
  // the distance exceeds the margin; it is then empty.
  const int32_t height = s.page.pageHeight;
  int32_t topExtent = s.page.marginTop;
  int32_t bottomStart = height - s.page.marginBottom;
  if (s.editedArea == TEditedArea::Header) {
    topExtent = s.page.headerDistance;
    bottomStart = std::max(s.page.headerDistance, s.page.marginTop);
  } else if (s.editedArea == TEditedArea::Footer) {
    topExtent = std::min(height - s.page.footerDistance, height - s.page.marginBottom);
    bottomStart = height - s.page.footerDistance;
  }
  const int32_t top = pageTop;
  topArea = {band.left, band.top, band.right, hidden ? band.top : top + s.Pixels(topExtent)};
  bottomArea = {band.left, hidden ? band.bottom : top + s.Pixels(bottomStart), band.right, band.bottom};
  textArea = {band.left, topArea.bottom, band.right, bottomArea.top};
  if (!hidden) {
    if (topArea.bottom > topArea.top) topArea.bottom = std::max(topArea.top, topArea.bottom - m.marginGrab);
    if (bottomArea.top < bottomArea.bottom) bottomArea.top = std::min(bottomArea.bottom, bottomArea.top + m.marginGrab);
  }
}

// Chooses how far apart labels and ticks stand, so that neither crowd at a small zoom.
void TRulerLayout::LayOutScale() {
  const TRulerMetrics& m = RulerMetrics();
  const TUnitScale& unit = kUnitScales[static_cast<int>(m_state.unit)];
  const int32_t dpi = m_state.screenDpi;
  labelStep = unit.labelStep;
  // Doubles the step until labels are far enough apart. If a centimetre takes 9 pixels and 16 are
  // needed, the step goes from 100 to 200 and a label stands at every second centimetre. The upper
  // bound ends the loop even when the zoom makes every distance round to zero.
  while (m_state.Pixels(UnitTwips(labelStep, m_state.unit)) < Scaled(unit.minLabelPixels, dpi) && labelStep < (1 << 24))
    labelStep *= 2;
  labelPixels = m_state.Pixels(UnitTwips(labelStep, m_state.unit));
  subdivisions = unit.subdivisions;
  // Thins the ticks until they have room. Six parts drop to two, not three, so that a tick remains
  // at the half. With 18 pixels between labels and a minimum of 6, four parts give 4 pixels and
  // are reduced to two, which give 9.
  while (subdivisions >= 2 && labelPixels / subdivisions < Scaled(unit.minTickPixels, dpi)) {
    if (subdivisions == 4 || subdivisions == 6)
      subdivisions = 2;
    else if (subdivisions == 8)
      subdivisions = 4;
    else
      subdivisions /= 2;
  }
  subdivisionPixels = subdivisions > 0 ? labelPixels / subdivisions : labelPixels;
  (void)m;
}

// Walks outward from the zero point, first forward and then backward, appending to both vectors
// without clearing them. Values count up in both directions, so labels left of or above zero are
// positive too.
void TRulerLayout::Scale(std::vector<TScaleLabel>& labels, std::vector<TScaleTick>& ticks) const {
  const TRulerMetrics& m = RulerMetrics();
  const bool horizontal = m_orientation == TRulerOrientation::Horizontal;
  const int32_t zero = horizontal ? textArea.left + ColumnOffsets().left : textArea.top;
  int32_t forwardEnd = horizontal ? band.right : band.bottom;
  // Outside print layout the scale covers just the text, starting at zero, with no part running
  // back into the margin.
  if (horizontal && !PrintLayout())
    forwardEnd = zero + m_state.Pixels(m_state.viewMode == TViewMode::DraftWrapped ? m_state.draftTextWidth : m_state.page.textWidth);
  const int32_t backwardEnd = horizontal ? (PrintLayout() ? band.left : zero) : band.top;
  const bool halfTicks = m_state.unit == TMeasureUnit::Centimeters || m_state.unit == TMeasureUnit::Inches ||
                         m_state.unit == TMeasureUnit::Millimeters;
  const int32_t parts = std::max(1, subdivisions);
  for (int direction : {1, -1}) {
    for (int64_t n = 0;; ++n) {
      // Each position is converted from its full distance to zero. Adding up rounded pixel steps
      // instead would let the error grow along the ruler.
      const int32_t labelAt = zero + direction * m_state.Pixels(UnitTwips(labelStep * n, m_state.unit));
      if (direction > 0 ? labelAt > forwardEnd : labelAt < backwardEnd) break;
      // Zero itself gets no label. Dividing by 100 turns hundredths into whole units, so a step of
      // 2000 yields 20, 40, 60.
      if (n > 0) labels.push_back({labelAt, static_cast<int32_t>(labelStep * n / 100)});
      for (int k = 1; k < parts; ++k) {
        const int32_t at =
            zero + direction * m_state.Pixels(UnitTwips(labelStep * n + labelStep * k / parts, m_state.unit));
        // Leaves only the tick loop; the outer loop ends when the next label is past the end as
        // well.
        if (direction > 0 ? at > forwardEnd : at < backwardEnd) break;
        // The longer tick marks the middle between two labels: k is 2 of 4 or 4 of 8. An odd
        // number of parts has no middle, and points and picas use short ticks throughout.
        ticks.push_back({at, halfTicks && 2 * k == parts ? m.halfTick : 2});
      }
    }
  }
}

// The two offsets are pixels from the edges of the text area, while the third value is the column
// width in twips. Without a caret column, or with fewer than two columns, the whole text width
// counts as the column.
TRulerLayout::TColumnOffsets TRulerLayout::ColumnOffsets() const {
  const TRulerState& s = m_state;
  if (s.caretColumn < 0 || s.section.columnCount < 2) return {0, 0, s.page.textWidth};
  const TColumnBounds bounds = GetColumnBounds(s.section, s.page, s.caretColumn);
  return {s.Pixels(bounds.x), s.Pixels(s.page.textWidth - bounds.x - bounds.width), bounds.width};
}

// Indents and tab stops are measured from here: the left of the caret's column plus the cell's
// left offset.
int32_t TRulerLayout::IndentZero() const { return textArea.left + ColumnOffsets().left + m_state.Pixels(m_state.cellLeft); }

// Measured from the column's left edge. The cell offset that IndentZero adds is not taken off, so
// the two zero points differ inside a table cell.
int32_t TRulerLayout::TwipsInColumn(int32_t x) const { return m_state.Twips(x - (textArea.left + ColumnOffsets().left)); }

// A property is unset in the common format when the selected paragraphs disagree on it. One of the
// two being unset is enough to take both from the first paragraph, so the pair of markers always
// shows values that belong together. The mixed pointer may be null.
const TParFormat& TRulerLayout::LeftMarkerFormat(bool* mixed) const {
  const bool differ = IsParPropUnset(m_state.commonFormat, ppFirstIndent) || IsParPropUnset(m_state.commonFormat, ppLeftIndent);
  if (mixed) *mixed = differ;
  return differ ? m_state.firstFormat : m_state.commonFormat;
}

const TParFormat& TRulerLayout::RightMarkerFormat(bool* mixed) const {
  const bool differ = IsParPropUnset(m_state.commonFormat, ppRightIndent);
  if (mixed) *mixed = differ;
  return differ ? m_state.firstFormat : m_state.commonFormat;
}

// Can still return kUnsetProp if the first paragraph has no table set; HitHorizontal and HintText
// then fall back to table 0.
int32_t TRulerLayout::TabTableIndex() const {
  const int32_t common = GetParProp(m_state.commonFormat, ppTabTable);
  return common == kUnsetProp ? GetParProp(m_state.firstFormat, ppTabTable) : common;
}

int32_t TRulerLayout::FirstLineX(const TParFormat& format) const {
  // The first line indent is relative to the left indent: 720 with -360 puts the marker 360 twips
  // from zero.
  return IndentZero() + m_state.Pixels(GetParProp(format, ppLeftIndent) + GetParProp(format, ppFirstIndent));
}
int32_t TRulerLayout::LeftX(const TParFormat& format) const {
  return IndentZero() + m_state.Pixels(GetParProp(format, ppLeftIndent));
}
// Measured inward from the right, so a larger right indent moves the marker to the left.
int32_t TRulerLayout::RightX(const TParFormat& format) const {
  return textArea.right - ColumnOffsets().right - m_state.Pixels(m_state.cellRight) -
         m_state.Pixels(GetParProp(format, ppRightIndent));
}

TRect TRulerLayout::FirstLineRect(int32_t x) const {
  const TRulerMetrics& m = RulerMetrics();
  const int32_t left = x - m.markerWidth / 2;
  return {left, m.firstLineTop, left + m.markerWidth, m.firstLineTop + m.markerHeight};
}
TRect TRulerLayout::LeftMarkerRect(int32_t x) const {
  const TRulerMetrics& m = RulerMetrics();
  const int32_t left = x - m.markerWidth / 2;
  return {left, band.bottom - m.markerHeight, left + m.markerWidth, band.bottom};
}
// Hangs directly under the left marker, below the band, so the two can be hit separately.
TRect TRulerLayout::LeftBoxRect(int32_t x) const {
  const TRulerMetrics& m = RulerMetrics();
  const int32_t left = x - m.markerWidth / 2;
  return {left, band.bottom, left + m.markerWidth, band.bottom + m.boxHeight};
}
TRect TRulerLayout::RightMarkerRect(int32_t x) const { return LeftMarkerRect(x); }
TRect TRulerLayout::TabRect(int32_t x, int32_t kind) const {
  // The hot spot is the pixel column of the mark that stands on the tab position, so the rectangle
  // is shifted left by it.
  const TRulerMetrics::TTabMark& mark = RulerMetrics().tabMarks[std::clamp(kind, 0, 4)];
  return {x - mark.hotSpot, band.bottom - mark.height, x - mark.hotSpot + mark.width, band.bottom};
}
TRect TRulerLayout::SelectorRect() const {
  const int32_t side = RulerMetrics().selector;
  return {0, 0, side, side};
}

// Entry i is the gap between columns i and i + 1, and HitHorizontal relies on that when it reports
// a column number. The list is empty outside print layout, which also switches off hits on columns
// there.
std::vector<TRect> TRulerLayout::ColumnGaps() const {
  std::vector<TRect> gaps;
  const TRulerState& s = m_state;
  if (!PrintLayout() || s.section.columnCount < 2) return gaps;
  for (int32_t i = 0; i + 1 < s.section.columnCount; ++i) {
    const TColumnBounds column = GetColumnBounds(s.section, s.page, i);
    const TColumnBounds next = GetColumnBounds(s.section, s.page, i + 1);
    gaps.push_back({textArea.left + s.Pixels(column.x + column.width), textArea.top, textArea.left + s.Pixels(next.x),
                    textArea.bottom});
  }
  return gaps;
}

TRulerHit TRulerLayout::HitTest(platform::TPoint point) const {
  return m_orientation == TRulerOrientation::Horizontal ? HitHorizontal(point) : HitVertical(point);
}

// Elements overlap, so the tests run from the background to the foreground and a later match
// replaces an earlier one: areas, cell marks, column gaps, indent markers, then tab stops.
// Changing the order changes what the user can grab. Most hits on a draggable element carry the
// pointer's distance from its reference position.
TRulerHit TRulerLayout::HitHorizontal(platform::TPoint point) const {
  const TRulerMetrics& m = RulerMetrics();
  const bool print = PrintLayout();
  TRulerHit hit;
  if (Inside(SelectorRect(), point)) return {reTabSelector};
  if (Inside(leftMargin, point)) {
    hit.element = print ? reLeftMarginArea : reNothing;
  } else if (Inside(rightMargin, point)) {
    hit.element = print ? reRightMarginArea : reNothing;
  } else if (Inside(textArea, point)) {
    hit.element = reTextArea;
  } else if (Inside(textColumn, point)) {
    hit.element = reTextColumn;
  } else if (print && Inside({textArea.left - m.marginGrab, band.top, textArea.left, band.bottom}, point)) {
    hit = {reLeftMarginEdge, point.x - textArea.left};
  } else if (print && Inside({textArea.right, band.top, textArea.right + m.marginGrab, band.bottom}, point)) {
    hit = {reRightMarginEdge, point.x - textArea.right};
  }
  for (const TRect& mark : cellMarks)
    if (Inside(mark, point)) hit = {reCellMark, point.x - mark.left};
  const std::vector<TRect> gaps = ColumnGaps();
  const bool equal = m_state.section.equalWidth != 0;
  for (size_t i = 0; i < gaps.size(); ++i) {
    // The grab zones lie outside the gap. With a gap from 200 to 230 and a grab of 2, pixels 198
    // and 199 are the left edge, 230 and 231 the right edge, and everything between belongs to the
    // gap or its grip.
    const TRect zone{gaps[i].left - m.columnGrab, textArea.top, gaps[i].right + m.columnGrab, textArea.bottom};
    if (!Inside(zone, point)) continue;
    const auto column = static_cast<int32_t>(i);
    const int32_t centre = (zone.left + zone.right) / 2;
    if (point.x < zone.left + m.columnGrab) {
      hit = {reGapLeftEdge, point.x - gaps[i].left, column};
    } else if (point.x >= zone.right - m.columnGrab) {
      hit = {reGapRightEdge, point.x - gaps[i].right, column};
    } else {
      // The grip is centred in the gap: for a centre of 215 and a grip size of 7 it covers 211 to
      // 219. With equal column widths it is not offered and the point counts as plain gap.
      const int32_t gripLeft = centre - (m.columnGrip + 2) / 2;
      const TRect grip{gripLeft, zone.top + 2, gripLeft + m.columnGrip + 2, zone.bottom - 2};
      hit = {!equal && Inside(grip, point) ? reGapGrip : reColumnGap, point.x - centre, column};
    }
  }
  // At the end of a table row neither indent markers nor tab stops can be hit.
  if (m_state.atRowEnd) return hit;
  const TParFormat& leftFormat = LeftMarkerFormat();
  const int32_t first = FirstLineX(leftFormat);
  const int32_t leftX = LeftX(leftFormat);
  const int32_t right = RightX(RightMarkerFormat());
  // When markers coincide the first match wins, so the left-hand markers take precedence over the
  // right one.
  if (Inside(FirstLineRect(first), point))
    hit = {reFirstLineMarker, point.x - first};
  else if (Inside(LeftMarkerRect(leftX), point))
    hit = {reLeftMarker, point.x - leftX};
  else if (Inside(LeftBoxRect(leftX), point))
    hit = {reLeftIndentBox, point.x - leftX};
  else if (Inside(RightMarkerRect(right), point))
    hit = {reRightMarker, point.x - right};
  const TTabTable& tabs = TabManager().Table(TabTableIndex() == kUnsetProp ? 0 : TabTableIndex());
  const int32_t zero = IndentZero();
  for (int i = 0; i < tabs.Count(); ++i) {
    const TTabStop stop = UnpackTabStop(tabs[i]);
    const int32_t x = zero + m_state.Pixels(stop.position);
    // There is no early exit, so where two marks overlap the stop with the higher index is
    // reported, and it also wins over an indent marker.
    if (Inside(TabRect(x, static_cast<int32_t>(stop.alignment)), point)) hit = {reTabStop, point.x - x, -1, i};
  }
  return hit;
}

// The margin areas were shortened during layout, so a point in a grab strip falls through the
// three area tests and reaches the edge tests. Nothing can be hit while the white space is hidden.
TRulerHit TRulerLayout::HitVertical(platform::TPoint point) const {
  if (m_state.whiteSpaceHidden && !m_state.printPreview) return {};
  const TRulerMetrics& m = RulerMetrics();
  if (Inside(topArea, point)) return {reTopArea};
  if (Inside(bottomArea, point)) return {reBottomArea};
  if (Inside(textArea, point)) return {reTextArea};
  if (Inside({band.left, textArea.top - m.marginGrab, band.right, textArea.top}, point))
    return {reTopEdge, point.y - textArea.top};
  if (Inside({band.left, textArea.bottom, band.right, textArea.bottom + m.marginGrab}, point))
    return {reBottomEdge, point.y - textArea.bottom};
  return {};
}

// An empty string means there is no hint. Values come from the state this layout was built from,
// except the new tab position, which the caller supplies.
std::u16string TRulerLayout::HintText(const TRulerHit& hit, std::optional<int32_t> newTab) const {
  const TRulerState& s = m_state;
  const bool mirrored = s.page.mirrorMargins != 0;
  const bool odd = (s.caret.page & 1) != 0;
  // With mirrored margins the name depends on the parity of caret.page: the left margin is called
  // inside for an even value and outside for an odd one, and the right margin the reverse.
  auto side = [&](const char* plain, const char* even, const char* oddText) { return !mirrored ? plain : odd ? oddText : even; };
  bool mixed = false;
  switch (hit.element) {
    case reTabSelector: return u"Tab selector switch";
    case reLeftMarginArea:
      return Fill(side("Page left margin (%s)", "Page inside margin (%s)", "Page outside margin (%s)"), s.page.marginLeft);
    case reLeftMarginEdge:
      return Fill(side("Change page left margin", "Change page inside margin", "Change page outside margin"), 0);
    case reTextArea:
      if (m_orientation == TRulerOrientation::Vertical || !newTab || s.atRowEnd) return {};
      return Fill("Add new tab position: %s", *newTab);
    case reRightMarginEdge:
      return Fill(side("Change page right margin", "Change page outside margin", "Change page inside margin"), 0);
    case reRightMarginArea:
      return Fill(side("Page right margin (%s)", "Page outside margin (%s)", "Page inside margin (%s)"), s.page.marginRight);
    case reFirstLineMarker: {
      const int32_t value = GetParProp(LeftMarkerFormat(&mixed), ppFirstIndent);
      // The sign is expressed by the word, so -360 reads as an outdent of 360 twips in the display
      // unit.
      std::u16string text = Fill(value < 0 ? "First line outdent (%s)" : "First line indent (%s)", std::abs(value));
      if (mixed) text += u" (selected paragraphs have not the same value of first line indent/outdent each)";
      return text;
    }
    case reLeftMarker:
    case reLeftIndentBox: {
      std::u16string text = Fill("Left indent (%s)", GetParProp(LeftMarkerFormat(&mixed), ppLeftIndent));
      if (mixed) text += u" (selected paragraphs have not the same value of left indent each)";
      return text;
    }
    case reRightMarker: {
      std::u16string text = Fill("Right indent (%s)", GetParProp(RightMarkerFormat(&mixed), ppRightIndent));
      if (mixed) text += u" (selected paragraphs have not the same value of right indent each)";
      return text;
    }
    case reTabStop: {
      const TTabTable& tabs = TabManager().Table(TabTableIndex() == kUnsetProp ? 0 : TabTableIndex());
      // The table is looked up again here, so the index is checked against its present count
      // before use.
      if (hit.tab < 0 || hit.tab >= tabs.Count()) return {};
      return Fill("Tab position (%s)", UnpackTabStop(tabs[hit.tab]).position);
    }
    case reTopArea:
      // While the footer is edited the area above it is not a margin, so it has no hint; the
      // bottom area is treated the same way for the header.
      if (s.editedArea == TEditedArea::Footer) return {};
      return Fill("Top margin (%s)", s.editedArea == TEditedArea::Header ? s.page.headerDistance : s.page.marginTop);
    case reTopEdge: return u"Change top margin";
    case reBottomArea:
      if (s.editedArea == TEditedArea::Header) return {};
      return Fill("Bottom margin (%s)", s.editedArea == TEditedArea::Footer ? s.page.footerDistance : s.page.marginBottom);
    case reBottomEdge: return u"Change bottom margin";
    // A hit carries -1 when no column applies, and the max keeps that from reaching
    // GetColumnBounds.
    case reColumnGap: return Fill("Column spacing: %s", GetColumnBounds(s.section, s.page, std::max(0, hit.column)).gap);
    case reGapLeftEdge:
    case reGapRightEdge: return u"Change column spacing";
    case reGapGrip: return u"Resize columns";
    default: return {};
  }
}
