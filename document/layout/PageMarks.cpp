/*
 * Paints screen-only decoration around a page that is already laid out, and works out where the
 * anchor mark and the printable part of the page lie. Places are read from the box tree, turned
 * into pixels with the document's view and shifted by the page corner (x, y) the caller passes.
 * What the view keeps in window pixels, such as the hover button and the anchor mark, is converted
 * through the page's own corner in the window. The layout is only read here; what is written back
 * is the anchor mark's rectangle, which the view holds.
 */
#include "document/layout/PageMarks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/ColorManager.h"
#include "base/Colors.h"
#include "base/FontManager.h"
#include "base/InterfaceMetrics.h"
#include "base/OptionRecords.h"
#include "base/ScreenMeasures.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LineQueries.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/DocGraphic.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutBox.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "platform/PrinterMargins.h"
#include "platform/Utf.h"

namespace {

constexpr uint32_t kHandleRed = 0x0000FF;
constexpr int32_t kLabelPoints = 8;
// Applies at a zoom of 50 percent or less, where LabelFont scales the 8 points to 85 percent,
// about 7 points.
constexpr int32_t kSmallZoomLabelPercent = 85;
// The distance counts in both directions, so a mark at 1440 accepts cell edges from 1437 to 1443
// as the same column edge.
constexpr int32_t kColumnEdgeTolerance = 3;  // twips

// Looked up at each call instead of being kept, so a change of the active palette shows at the
// next paint.
uint32_t PaletteColor(int entry) { return ColorManager().ActivePalette().PaintColor(entry); }
uint32_t AdaptedRed() { return ColorManager().AdaptColor(kHandleRed); }

// The page's size and areas in pixels, relative to its top-left corner.
struct TPageGeometry {
  int32_t width = 0;
  int32_t height = 0;
  int32_t textTop = 0;     // the header area's bottom, else the top margin
  int32_t textBottom = 0;  // the footer area's top, else the bottom margin's top
  TPageSideMargins margins;
};

// Fails only for a page without a section and then leaves g untouched, so callers have to stop on
// false. AreaLabel and ShowsOwnContainer dereference page.section without a test and rely on this
// check having passed.
bool PageGeometryOf(TDoc& doc, const TPage& page, TPageGeometry& g) {
  if (!page.section) return false;
  const TDocView& view = doc.View();
  const TPageSettings& s = page.section->pageSettings;
  g.width = view.TwipsToPixelsX(page.Width());
  g.height = view.TwipsToPixelsY(page.Height());
  // An existing header or footer box decides the edge, whatever the margin says; the margin counts
  // only when the page has no such box.
  g.textTop = view.TwipsToPixelsY(page.headerBox ? page.headerBox->rect.bottom : s.marginTop);
  g.textBottom = view.TwipsToPixelsY(page.footerBox ? page.footerBox->rect.top : s.pageHeight - s.marginBottom);
  g.margins = GetPageSideMargins(doc, s, page.pageIndex);
  return true;
}

// The dashed marks: pattern 3, or 4 for heavier margin borders.
struct TDash {
  int32_t on = 0;
  int32_t off = 0;
};
// Both lengths are multiples of the frame width, so the pattern grows with the line: a width of 2
// gives 6 on and 6 off, or 10 on and 4 off for the heavier borders.
TDash MarkDash() {
  if (PageViewOptions().heavierMarginBorders) return {5 * FrameWidth, 2 * FrameWidth};
  return {3 * FrameWidth, 3 * FrameWidth};
}
void DashedHLine(platform::TCanvas& dc, int32_t x1, int32_t x2, int32_t y, uint32_t color) {
  const TDash dash = MarkDash();
  dc.DottedLine(x1, x2, y, FrameWidth, dash.on, dash.off, color);
}
void DashedVLine(platform::TCanvas& dc, int32_t x, int32_t y1, int32_t y2, uint32_t color) {
  const TDash dash = MarkDash();
  dc.DottedVertLine(x, y1, y2, FrameWidth, dash.on, dash.off, color);
}

// Nested one-pixel frames, each a pixel further in.
void FrameTimes(platform::TCanvas& dc, platform::TRect rect, uint32_t color, int32_t times) {
  // Stops as soon as the rectangle has shrunk to nothing, so a thick frame on a tiny rectangle
  // does not turn inside out: one 4 pixels wide takes two rounds even when times is 5.
  for (int32_t i = 0; i < times && !rect.IsEmpty(); ++i) {
    dc.FrameRect(rect, color);
    rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  }
}

platform::TRect Offset(const TRect& r, int32_t dx, int32_t dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The page's top-left corner in window pixels.
TPoint PageWindowOrigin(const TDoc& doc, const TPage& page) {
  // With the client area at 10, the page at 300 and a scroll position of 200, the page's left edge
  // lies at window pixel 110. The result goes negative when the page is scrolled out to the left
  // or top.
  const TDocView& view = doc.View();
  return {view.ClientRect().left + page.pixelRect.left - view.ScrollPos().x,
          view.ClientRect().top + page.pixelRect.top - view.ScrollPos().y};
}

// False for every page while no header or footer is being edited. During editing it is true for
// all pages but the one the editing takes place on, which keeps selection frames and the anchor
// mark off the others.
bool EditedOnOtherPage(TDoc& doc, const TPage& page) {
  return IsEditingHeaderFooter(doc) && doc.Navigation().headerFooter.page != page.pageIndex;
}

// ---- Header and footer labels.

enum class TArea : uint8_t { Header, Footer };

std::u16string AreaLabel(TDoc& doc, const TPage& page, TArea area) {
  const TSection& section = *page.section;
  const TPageSettings& s = section.pageSettings;
  const bool header = area == TArea::Header;
  // The section starts on this page only if the page's first line is also the front line of the
  // section's first paragraph. A page that merely continues that paragraph gets the ordinary
  // label.
  const TLine* first = GetFirstBoxLine(page, StoryBit(0) | StoryBit(1) | StoryBit(2));
  const bool sectionStarts = first && first->Par && first->Par->GetIndex() == section.firstPar &&
                             !first->Par->Lines().empty() && first->Par->Lines().front() == first;
  const char* text = header ? "Header" : "Footer";
  // The first-page label wins over the odd and even ones. pageIndex counts from 0, so an odd index
  // is an even page: index 1 is page 2.
  if (s.differentFirstPage && sectionStarts) text = header ? "First Page Header" : "First Page Footer";
  else if (s.facingPages && page.pageIndex % 2 == 1) text = header ? "Even Page Header" : "Even Page Footer";
  else if (s.facingPages) text = header ? "Odd Page Header" : "Odd Page Footer";
  if (doc.Sections().size() <= 1) return platform::Utf8ToUtf16(text);
  // Room is ample: "Section ", a ten-digit number and " First Page Header" come to 36 characters.
  // Section numbers count from 0, so number 1 is shown as "Section 2".
  std::array<char, 64> numbered{};
  std::snprintf(numbered.data(), numbered.size(), "Section %d %s", section.number + 1, text);
  return platform::Utf8ToUtf16(numbered.data());
}

// Compares pointers: a container found among the section's own links belongs to it, and one that
// is not found was taken over from elsewhere, which makes PaintAreaLabel add "Same as Previous".
bool ShowsOwnContainer(const TPage& page, TArea area) {
  const TField* shown = area == TArea::Header ? page.headerContainer : page.footerContainer;
  const THeaderLinks& own = page.section->headers;
  return std::find(own.begin(), own.end(), shown) != own.end();
}

platform::TCanvasFont LabelFont(const TDoc& doc) {
  // The size depends on the zoom only through this one step; otherwise the labels keep their size
  // while the page grows or shrinks.
  const int32_t points = doc.View().Zoom() <= 50 ? ScalePercent(kLabelPoints, kSmallZoomLabelPercent) : kLabelPoints;
  platform::TCanvasFont font;
  // The interface face is the one the font manager falls back to.
  font.face.family = FontManager().FallbackFontName();
  // Points are 1/72 inch, so 8 points at 96 dpi come to about 11 pixels.
  font.face.pixelSize = MulDiv(points, ScreenDpi, 72);
  font.color = PaletteColor(crAutoText);
  return font;
}

// Expects the label font to be set on the canvas already, because it places the labels by their
// measured extents. A page without the asked area gets neither lines nor labels.
void PaintAreaLabel(TDoc& doc, const TPage& page, platform::TCanvas& dc, const TPageGeometry& g, int32_t x, int32_t y,
                    TArea area) {
  const TBox* box = area == TArea::Header ? page.headerBox : page.footerBox;
  if (!box) return;
  const TDocView& view = doc.View();
  const int32_t top = y + view.TwipsToPixelsY(box->rect.top);
  const int32_t bottom = y + view.TwipsToPixelsY(box->rect.bottom);
  const uint32_t boundary = PaletteColor(crSpecialSymbol);
  // The upper line is moved up by its own thickness, which leaves the first pixel row of the area
  // to the text.
  DashedHLine(dc, x, x + g.width, top - FrameWidth, boundary);
  DashedHLine(dc, x, x + g.width, bottom, boundary);

  int32_t left = x + LabelMargin;
  int32_t right = x + g.width - LabelMargin;
  // With margin borders shown the labels line up with the side margins, otherwise with the page
  // edges. A left margin of 96 pixels moves the left label 96 pixels further in.
  if (PageViewOptions().Has(TPageViewOptions::kMarginBorders)) {
    left = x + g.margins.leftPixels + LabelMargin;
    right = x + g.width - g.margins.rightPixels - LabelMargin;
  }
  const std::u16string label = AreaLabel(doc, page, area);
  const platform::TTextExtent extent = dc.TextExtent(label);
  // Labels go on the outer side of their area, the header's above it and the footer's below it, so
  // neither covers the text being edited.
  const int32_t labelTop = area == TArea::Header ? top - LabelGap - extent.height : bottom + LabelGap;
  dc.TextOut(left, labelTop, label);
  if (ShowsOwnContainer(page, area)) return;
  constexpr std::u16string_view kSameAsPrevious = u"Same as Previous";
  dc.TextOut(right - dc.TextExtent(kSameAsPrevious).width, labelTop, kSameAsPrevious);
}

// ---- Tables.

// The page's table boxes of the table that starts at the paragraph.
void CollectTableBoxes(TBox& box, int32_t tableStart, std::vector<TTableBox*>& tables) {
  // One table can have several boxes on a page, for instance when it continues in the next column,
  // so the search goes on after a match and also looks inside the matching box.
  if (box.kind == TBoxKind::Table && static_cast<TTableBox&>(box).tableStart == tableStart)
    tables.push_back(&static_cast<TTableBox&>(box));
  for (TBox* child : box.children) CollectTableBoxes(*child, tableStart, tables);
}

// A table-relative pixel rectangle on the target.
platform::TRect OnTarget(const TTableBox& table, const TRect& r, int32_t x, int32_t y) {
  // Only the corner is mapped through the box tree. Width and height are taken over as they are,
  // since nesting shifts a box but does not scale it.
  const TPoint p = MapBoxPointToPage(table, {r.left, r.top});
  return platform::BoundsRect(x + p.x, y + p.y, r.Width(), r.Height());
}

void PaintMoveHandle(platform::TCanvas& dc, const platform::TRect& handle, uint32_t red) {
  FrameTimes(dc, handle, red, FrameWidth);
  const int32_t u = FrameWidth;
  // A horizontal bar with a short upright piece at each end. The pieces are 3 * u tall and centred
  // on the bar: with u at 2 they reach from 3 pixels above the middle to 3 below.
  const int32_t middle = (handle.top + handle.bottom) / 2;
  const int32_t left = handle.left + MarkThickness;
  const int32_t right = handle.right - 4 * u;
  // The lower edge is the upper edge plus the whole thickness, not the middle plus half of it, so
  // an odd thickness keeps its size: 3 gives middle - 1 to middle + 2.
  dc.FillRect({left, middle - MarkThickness / 2, right, middle - MarkThickness / 2 + MarkThickness}, red);
  const int32_t pieceTop = middle - 3 * u / 2;
  dc.FillRect({left, pieceTop, left + u, pieceTop + 3 * u}, red);
  dc.FillRect({right - u, pieceTop, right, pieceTop + 3 * u}, red);
}

// Two red bars of the mark thickness with a gap of two frame widths between them, filled with
// the page colour.
void DoubleHLine(platform::TCanvas& dc, int32_t x1, int32_t x2, int32_t middle, uint32_t red) {
  // Empty and reversed spans are normal input here: the row mark produces them when a hidden cell
  // touches the button, the previous gap or the row's end.
  if (x2 <= x1) return;
  // Half of the total height, two bars and the gap, lies above the middle. With a mark thickness
  // of 2 and a frame width of 1 the bars cover -3 to -1 and +1 to +3 around it.
  const int32_t top = middle - MarkThickness - FrameWidth;
  dc.FillRect({x1, top, x2, top + MarkThickness}, red);
  dc.FillRect({x1, top + MarkThickness, x2, top + MarkThickness + 2 * FrameWidth}, PaletteColor(crPageBackground));
  dc.FillRect({x1, top + MarkThickness + 2 * FrameWidth, x2, top + 2 * MarkThickness + 2 * FrameWidth}, red);
}
// The same figure as DoubleHLine turned upright; a change to the proportions of one has to be made
// in the other.
void DoubleVLine(platform::TCanvas& dc, int32_t y1, int32_t y2, int32_t middle, uint32_t red) {
  if (y2 <= y1) return;
  const int32_t left = middle - MarkThickness - FrameWidth;
  dc.FillRect({left, y1, left + MarkThickness, y2}, red);
  dc.FillRect({left + MarkThickness, y1, left + MarkThickness + 2 * FrameWidth, y2}, PaletteColor(crPageBackground));
  dc.FillRect({left + MarkThickness + 2 * FrameWidth, y1, left + 2 * MarkThickness + 2 * FrameWidth, y2}, red);
}

// Both ends are inclusive and only paragraphs are compared, so character positions within the
// range play no part.
bool CellInRow(const TCellBox& cell, int32_t rowPar) {
  return cell.rowRange.start.paragraph <= rowPar && rowPar <= cell.rowRange.end.paragraph;
}

void PaintTableHoverMark(TDoc& doc, const TPage& page, platform::TCanvas& dc, const std::vector<TTableBox*>& tables,
                         int32_t x, int32_t y) {
  const TTableHoverMark& mark = doc.View().tableHoverMark;
  const TPoint origin = PageWindowOrigin(doc, page);
  // The button is kept in window pixels. Subtracting the page's window corner and adding the
  // target's moves it along: a button at 150 on a page at 110 lands at 40 when the target's x is
  // 0.
  const platform::TRect button = Offset(mark.button, x - origin.x, y - origin.y);
  const uint32_t red = AdaptedRed();
  const std::optional<platform::TRegion> clip = dc.ClipRegion();
  // The button and lines may reach outside the area being painted, for example beside the page, so
  // the clip is lifted. It must be put back at the end, hence no return in between.
  dc.SetClipRegion(std::nullopt);
  dc.FillRect(button, PaletteColor(crPageBackground));
  FrameTimes(dc, button, red, MarkThickness);
  const int32_t midX = (button.left + button.right) / 2;
  const int32_t midY = (button.top + button.bottom) / 2;
  // Each arm of the plus sign is a quarter of the button's width, so a button of 16 pixels gets a
  // plus 8 pixels across.
  const int32_t arm = button.Width() / 4;
  dc.FillRect({midX - arm, midY - MarkThickness / 2, midX + arm, midY - MarkThickness / 2 + MarkThickness}, red);
  dc.FillRect({midX - MarkThickness / 2, midY - arm, midX - MarkThickness / 2 + MarkThickness, midY + arm}, red);

  if (mark.kind == TTableHoverKind::Row) {
    int32_t end = x - origin.x + mark.lineEnd;
    std::vector<platform::TRect> gaps;
    if (mark.rowPar >= 0) {
      // With a known row the stored line end is ignored and the end is found from the row's cells.
      // Starting at the button's edge means that a row without cells on this page gets no line.
      end = button.right;
      for (const TTableBox* table : tables) {
        for (const TBox* child : table->children) {
          if (child->kind != TBoxKind::Cell || !CellInRow(static_cast<const TCellBox&>(*child), mark.rowPar)) continue;
          const platform::TRect cell = OnTarget(*table, child->pixelRect, x, y);
          end = std::max(end, cell.right);
          // A hidden cell has already extended the end by now, but as a gap it is cut out again,
          // so a hidden last cell ends the line at its left edge.
          if (child->HasFlag(bfHiddenCell)) gaps.push_back(cell);
        }
      }
    }
    // The walk below only moves to the right, and children need not come in that order.
    std::sort(gaps.begin(), gaps.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
    int32_t from = button.right;
    for (const platform::TRect& gap : gaps) {
      DoubleHLine(dc, from, gap.left, midY, red);
      // Taking the larger value keeps overlapping gaps from moving the start back. From 20 to 200
      // with a gap at 80 to 120, the pieces are 20 to 80 and 120 to 200.
      from = std::max(from, gap.right);
    }
    DoubleHLine(dc, from, end, midY, red);
  } else {
    for (const TTableBox* table : tables) {
      for (const TBox* child : table->children) {
        if (child->kind != TBoxKind::Cell || child->HasFlag(bfHiddenCell) || child->HasFlag(bfRowEnd)) continue;
        const TCellEdges edges = GetCellEdges(static_cast<const TCellBox&>(*child));
        // Either edge may match, so the cells on both sides of the column boundary add their
        // pieces. That keeps the line whole where one of the two neighbours is missing.
        const bool atEdge = std::abs(edges.left - mark.edgeX) <= kColumnEdgeTolerance ||
                            std::abs(edges.right - mark.edgeX) <= kColumnEdgeTolerance;
        if (!atEdge) continue;
        const platform::TRect cell = OnTarget(*table, child->pixelRect, x, y);
        // Below the first row a piece starts one mark thickness higher, so that it overlaps the
        // piece above and no break shows between rows.
        const int32_t top = child->HasFlag(bfFirstRowCell) ? cell.top : cell.top - MarkThickness;
        // All pieces use the button's middle and not their own cell's edge, so the line stays
        // straight although the matched edges may differ by a few twips.
        DoubleVLine(dc, top, cell.bottom, midX, red);
      }
    }
  }
  dc.SetClipRegion(clip);
}

// ---- Shapes.

platform::TRect ShapePixelRect(const TDoc& doc, const TPage& page, size_t index, int32_t x, int32_t y) {
  const TShape& shape = *page.floatingShapes[index];
  // headerFooterShapeRects runs parallel to the start of floatingShapes. With 2 rectangles and 5
  // shapes, shapes 0 and 1 use the page's own places and 2 to 4 their placedRect. Reordering
  // floatingShapes alone would break this pairing.
  const TRect twips = index < page.headerFooterShapeRects.size()
                          ? page.headerFooterShapeRects[index]
                          : TRect{shape.placedRect.left, shape.placedRect.top, shape.placedRect.right, shape.placedRect.bottom};
  return Offset(doc.View().TwipsRectToPixels(twips), x, y);
}

bool IsSelectedShape(const TDoc& doc, const TShape* shape) {
  return std::find(doc.selectedShapes.begin(), doc.selectedShapes.end(), shape) != doc.selectedShapes.end();
}

// The paragraph every selected shape of the page is anchored in; -1 when they are not all on
// the page or differ.
int32_t SelectedShapesAnchorPar(const TDoc& doc, const TPage& page) {
  const std::vector<TShape*>& shapes = page.floatingShapes;
  int32_t par = -1;
  for (const TShape* shape : doc.selectedShapes) {
    if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) return -1;
    const int32_t anchor = shape->AnchorParIndex();
    // Anchors 12 and 12 give 12, while 12 and 15 give -1. Without any selected shape the loop does
    // not run and the result is -1 too.
    if (anchor < 0 || (par >= 0 && anchor != par)) return -1;
    par = anchor;
  }
  return par;
}

}  // namespace

// Returned by reference to the shared record, so a change made through it counts from the next
// paint. The default flags 6173 contain 0x4 and 0x8 but not 0x20: margin borders start switched
// off.
TPageViewOptions& PageViewOptions() { return OptionRecords().Get<TPageViewOptions>(); }

void PaintMarginArea(TDoc& doc, TPage& page, const TLinePaintTarget& target, int32_t x, int32_t y) {
  if (target.direct) return;
  const TColorPalette& palette = ColorManager().ActivePalette();
  // A margin colour that is the page colour is no margin colour.
  const uint32_t c = palette.PaintColor(crPageMargin);
  if (c == palette.PaintColor(crPageBackground)) return;
  TPageGeometry g;
  if (!PageGeometryOf(doc, page, g)) return;
  int32_t top = g.textTop;
  int32_t bottom = g.textBottom + 1;
  // With the space between pages hidden, or while headers and footers are edited, the upper and
  // lower bands become empty and the side bands run the full height. The corners then have no
  // height either.
  if (PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages) || IsEditingHeaderFooter(doc)) {
    top = 0;
    bottom = g.height;
  }
  const int32_t left = g.margins.leftPixels;
  const int32_t right = g.width - g.margins.rightPixels;
  platform::TCanvas& dc = target.dc;
  // The four bands and four corners meet without overlapping, so their order is free. On a page
  // 800 wide with side margins of 100, the upper band covers 100 to 700 and the corners the rest.
  dc.FillRect({x + left, y, x + right, y + top}, c);
  dc.FillRect({x + left, y + bottom, x + right, y + g.height}, c);
  dc.FillRect({x, y + top, x + left, y + bottom}, c);
  dc.FillRect({x + right, y + top, x + g.width, y + bottom}, c);
  // The corners stand a little apart from the bands.
  uint32_t corner = c;
  if (c != kColorWhite) {
    // Dark channels are raised and light ones lowered, so a byte cannot wrap around: 10 becomes
    // 14, 200 becomes 196. White is left out, and its corners stay white.
    auto step = [](uint8_t v) { return static_cast<uint8_t>(v >= 64 ? v - 4 : v + 4); };
    corner = RgbColor(step(RedOf(c)), step(GreenOf(c)), step(BlueOf(c)));
  }
  dc.FillRect({x, y, x + left, y + top}, corner);
  dc.FillRect({x + right, y, x + g.width, y + top}, corner);
  dc.FillRect({x, y + bottom, x + left, y + g.height}, corner);
  dc.FillRect({x + right, y + bottom, x + g.width, y + g.height}, corner);
}

void PaintMarginBorders(TDoc& doc, TPage& page, const TLinePaintTarget& target, int32_t x, int32_t y) {
  if (target.direct || !PageViewOptions().Has(TPageViewOptions::kMarginBorders)) return;
  TPageGeometry g;
  if (!PageGeometryOf(doc, page, g)) return;
  const uint32_t color = PaletteColor(crPageMarginBorder);
  platform::TCanvas& dc = target.dc;
  // The horizontal lines are dropped under the same conditions that empty the upper and lower
  // bands in PaintMarginArea; the two tests have to stay in step. The vertical lines remain and
  // span the whole page.
  if (!PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages) && !IsEditingHeaderFooter(doc)) {
    DashedHLine(dc, x, x + g.width, y + g.textTop - FrameWidth, color);
    DashedHLine(dc, x, x + g.width, y + g.textBottom + FrameWidth, color);
  }
  DashedVLine(dc, x + g.margins.leftPixels - FrameWidth, y, y + g.height, color);
  DashedVLine(dc, x + g.width - g.margins.rightPixels + FrameWidth, y, y + g.height, color);
}

void PaintHeaderFooterLabels(TDoc& doc, TPage& page, const TLinePaintTarget& target, int32_t x, int32_t y) {
  if (target.direct || !IsEditingHeaderFooter(doc)) return;
  TPageGeometry g;
  if (!PageGeometryOf(doc, page, g)) return;
  platform::TCanvas& dc = target.dc;
  // Gives the canvas back its font and text settings on leaving. The font has to be set before
  // PaintAreaLabel runs, since that measures its text with it.
  platform::TCanvasStateScope saved(dc);
  dc.SetFont(LabelFont(doc));
  dc.SetTextBackground(false, 0);
  PaintAreaLabel(doc, page, dc, g, x, y, TArea::Header);
  PaintAreaLabel(doc, page, dc, g, x, y, TArea::Footer);
}

void PaintTableHandles(TDoc& doc, TPage& page, const TLinePaintTarget& target, int32_t x, int32_t y) {
  const TDocView& view = doc.View();
  if (target.direct || view.hoveredTable < 0) return;
  std::vector<TTableBox*> tables;
  CollectTableBoxes(page, view.hoveredTable, tables);
  if (tables.empty()) return;
  platform::TCanvas& dc = target.dc;
  // The insertion button takes the place of the handles. It is handled before the view mode test,
  // so it shows outside print layout as well.
  if (view.tableHoverMark.kind != TTableHoverKind::None) {
    PaintTableHoverMark(doc, page, dc, tables, x, y);
    return;
  }
  if (view.ViewMode() != TViewMode::PrintLayout) return;
  const uint32_t red = AdaptedRed();
  for (const TTableBox* table : tables) {
    // A table spread over several boxes gets its move handle only where it starts and its resize
    // handle only where it ends, which may be on different pages.
    if (table->HasFlag(bfTableStarts)) PaintMoveHandle(dc, OnTarget(*table, table->moveHandle, x, y), red);
    if (table->HasFlag(bfTableEnds)) FrameTimes(dc, OnTarget(*table, table->resizeHandle, x, y), red, FrameWidth);
  }
}

void PaintShapeSelectionFrames(TDoc& doc, TPage& page, const TLinePaintTarget& target, int32_t x, int32_t y) {
  if (target.direct || doc.selectedShapes.empty() || EditedOnOtherPage(doc, page)) return;
  platform::TCanvas& dc = target.dc;
  const uint32_t frame = PaletteColor(crSelection);
  const uint32_t inside = PaletteColor(crPageBackground);
  for (size_t i = 0; i < page.floatingShapes.size(); ++i) {
    if (!IsSelectedShape(doc, page.floatingShapes[i])) continue;
    const platform::TRect rect = ShapePixelRect(doc, page, i, x, y);
    FrameTimes(dc, rect, frame, FrameWidth);
    const uint16_t mask = GetShapeHandleMask(rect, HandleSize, false);
    const std::array<platform::TRect, 8> handles = SizingHandleRects(rect, HandleSize);
    for (size_t h = 0; h < handles.size(); ++h) {
      // Handle h belongs to bit h + 1 of the mask: handle 0 to 0x2 and handle 7 to 0x100. Bit 0
      // stands for none of them.
      if ((mask & (1u << (h + 1))) == 0) continue;
      FrameTimes(dc, handles[h], frame, MarkThickness);
      const platform::TRect& r = handles[h];
      dc.FillRect({r.left + MarkThickness, r.top + MarkThickness, r.right - MarkThickness, r.bottom - MarkThickness}, inside);
    }
  }
}

// Writes anchorMarkRect only when it succeeds. After false the view still holds the previous
// rectangle, so callers must go by the result and not by the rectangle.
bool PlaceAnchorMark(TLayoutContext& context, TPage& page) {
  TDoc& doc = *page.doc;
  if (doc.selectedShapes.empty() || EditedOnOtherPage(doc, page)) return false;
  const int32_t par = SelectedShapesAnchorPar(doc, page);
  if (par < 0) return false;
  const int32_t lineIndex = GetParFirstLineIndex(page, par);
  const std::vector<TLine*>& lines = doc.Par(par).Lines();
  // The index counts within the paragraph's lines and is negative when this page holds none of
  // them. A line without a box has no place to measure from either.
  if (lineIndex < 0 || lineIndex >= static_cast<int32_t>(lines.size())) return false;
  TLine& line = *lines[static_cast<size_t>(lineIndex)];
  if (!line.Box) return false;
  const TDocView& view = doc.View();
  const int32_t w = AnchorMarkWidth;
  const int32_t h = AnchorMarkHeight;
  // Taking off the list label's width starts the measure at the bullet or number, so the mark does
  // not cover it.
  const int32_t lineX = GetLineCharX(context, line, 0) - GetListLabelWidth(context, line);
  const bool inTable = FindTableBox(line.Box) != nullptr;
  // The mark stands 8/3 of its width left of the text: 40 pixels for a width of 15. Multiplying
  // before dividing keeps the fraction.
  int32_t x = view.ZoomScale(lineX) - 8 * w / 3;
  // Still relative to the box here, so the limit holds against the cell: with a width of 15 the
  // mark reaches at most 5 pixels out of the cell's text area. It has to come before the page
  // origin is added.
  if (inTable) x = std::max(x, -w / 3);
  const TPoint origin = MapBoxPointToPage(*line.Box, {line.Box->pixelInsets.left, line.Box->pixelInsets.top});
  x += origin.x;
  int32_t y = view.TwipsToPixelsY(line.Top) + view.TwipsToPixelsY(GetLineSpaceAbove(line)) + origin.y;
  const int32_t pageWidth = view.TwipsToPixelsX(page.Width());
  const int32_t pageHeight = view.TwipsToPixelsY(page.Height());
  if (!inTable) {
    // The inner max keeps the upper limit from falling below the lower one on a very narrow page,
    // which std::clamp does not allow.
    x = std::clamp(x, w / 3, std::max(w / 3, pageWidth - w));
    y = std::clamp(y, 0, std::max(0, pageHeight - h));
  }
  // Out from under the page's shapes, keeping on the page.
  for (size_t i = page.floatingShapes.size(); i-- > 0;) {
    const platform::TRect shape = ShapePixelRect(doc, page, i, 0, 0);
    const int32_t overlapLeft = std::max(x, shape.left);
    const bool overlaps = overlapLeft < std::min(x + w, shape.right) && std::max(y, shape.top) < std::min(y + h, shape.bottom);
    // Moves the mark left until it ends one width before the shape: at x 100, width 15 and a shape
    // starting at 90, it goes to 60 and ends at 75. The next shapes are tested against the new
    // place, and w / 3 remains the leftmost position.
    if (overlaps) x = std::max(w / 3, x - (overlapLeft - shape.left + 2 * w));
  }
  const TPoint window = PageWindowOrigin(doc, page);
  doc.View().anchorMarkRect = {window.x + x, window.y + y, window.x + x + w, window.y + y + h};
  return true;
}

void PaintAnchorMark(TLayoutContext& context, TDoc& doc, TPage& page, const TLinePaintTarget& target, int32_t x,
                     int32_t y) {
  // The place is worked out anew at each paint, so scrolling and changed layout are taken into
  // account. Testing for a direct target first keeps printing from changing the view's rectangle.
  if (target.direct || !PlaceAnchorMark(context, page)) return;
  const TPoint window = PageWindowOrigin(doc, page);
  const TRect& r = doc.View().anchorMarkRect;
  const int32_t left = r.left - window.x + x;
  const int32_t top = r.top - window.y + y;
  // All parts are built from a seventh of the width: at 21 pixels u is 3, half is 1 and the
  // crossbar spans 18. No two rectangles may overlap, as a pixel inverted twice would show as a
  // hole.
  const int32_t u = std::max(1, r.Width() / 7);
  const int32_t half = std::max(1, u / 2);
  const int32_t centre = left + r.Width() / 2;
  const int32_t bottom = top + r.Height();
  platform::TCanvas& dc = target.dc;
  // Ring, shank, crossbar and the flukes stepping up from its ends; inverting the same
  // rectangles again gives the picture back.
  dc.InvertRect({centre - u, top, centre + u, top + u});
  dc.InvertRect({centre - half, top + u, centre + half, bottom - u});
  dc.InvertRect({centre - 3 * u, bottom - u, centre + 3 * u, bottom});
  dc.InvertRect({centre - 3 * u, bottom - 2 * u, centre - 2 * u, bottom - u});
  dc.InvertRect({centre + 2 * u, bottom - 2 * u, centre + 3 * u, bottom - u});
  dc.InvertRect({centre - 3 * u, bottom - 2 * u - half, centre - 3 * u + half, bottom - 2 * u});
  dc.InvertRect({centre + 3 * u - half, bottom - 2 * u - half, centre + 3 * u, bottom - 2 * u});
}

platform::TRect PrintPreviewClipRect(TDoc& doc, const TPage& page, int32_t x, int32_t y) {
  const TDocView& view = doc.View();
  const int32_t width = view.TwipsToPixelsX(page.Width());
  const int32_t height = view.TwipsToPixelsY(page.Height());
  const platform::TPrinterMargins m = platform::DefaultPrinterInfo().MinMargins(page.Width(), page.Height());
  // Each margin is converted on its own and taken off the page's pixel size. A page 800 pixels
  // wide at x 20 with margins of 16 gives 36 to 804.
  return {x + view.TwipsToPixelsX(m.left), y + view.TwipsToPixelsY(m.top), x + width - view.TwipsToPixelsX(m.right),
          y + height - view.TwipsToPixelsY(m.bottom)};
}
