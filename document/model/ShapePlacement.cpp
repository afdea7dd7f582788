/*
 * Converts between the offsets and alignments a floating shape stores and a rectangle in twips on
 * its page. A frame record is first filled from the box that holds the anchor line, and every
 * later step works from that record alone. References are then reduced to ones with a fixed
 * origin, and both directions share that step so that they agree on where an offset is measured
 * from. One direction computes the left and top from alignment and reference, and the other
 * subtracts the origin of the reference.
 */
#include "document/model/ShapePlacement.h"

#include <cstdlib>
#include <limits>

#include "base/FormatProps.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/LayoutBox.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"

namespace {

// These references give positions relative to the holding box, so the box offsets must be added on
// the way to the page and subtracted on the way back.
bool MeasuresFromBox(int32_t reference) { return reference == srColumn || reference == srCharacter; }

bool IsEven(int32_t pageNumber) { return pageNumber % 2 == 0; }

// Replaces inside and outside by a concrete margin strip and returns other references unchanged.
// For vertical use, the left and right constants stand for the top and bottom margin strips, as
// VerticalTop reads them. Horizontally, inside on page 3 gives the left margin and on page 4 the
// right one.
int32_t ResolveInsideOutside(int32_t reference, int32_t pageNumber, bool vertical) {
  if (reference != srInsideMargin && reference != srOutsideMargin) return reference;
  const bool inside = reference == srInsideMargin;
  // Horizontally the inside of an even (left-hand) page is its right margin.
  const int32_t insideRef = IsEven(pageNumber) != vertical ? srRightMargin : srLeftMargin;
  const int32_t outsideRef = insideRef == srRightMargin ? srLeftMargin : srRightMargin;
  return inside ? insideRef : outsideRef;
}

// The alignment nearest to where the shape is: left, right or (for top-and-bottom wrapping)
// centre.
int32_t NearestAlignment(const TShapeProps& props, const platform::TRect& r, const TShapePlacementFrame& frame) {
  const int32_t available = frame.viewMode == TViewMode::DraftWrapped && !frame.anchorInTable ? frame.draftTextWidth
                                                                                             : frame.contentWidth;
  // The distances of the left edge, the right edge and the centre from their aligned places, in 64
  // bits so that extreme coordinates cannot overflow.
  const int64_t a = std::llabs(int64_t{r.left});
  const int64_t e = std::llabs(int64_t{r.right} - (available + frame.paddingLeft));
  // Without top-and-bottom wrapping the centre distance is the largest possible value, so centre
  // can never win.
  const int64_t c = props.wrapKind == swTopAndBottom ? std::llabs((int64_t{r.left} + r.right) / 2 - available / 2)
                                                     : std::numeric_limits<int64_t>::max();
  // With 9000 available, no padding and a shape from 3000 to 5800, the distances are 3000 left,
  // 3200 right and 100 centre, so centre wins. A tie between left and another side goes to left.
  if (e < c && e < a) return saRight;
  if (e < c || c >= a) return saLeft;
  return saCentre;
}

// Returns a page coordinate for the margin and page references, but one relative to the holding
// box's content for column and character; CalcPlacedRect adds the box offset to the latter. The
// stored x counts only for absolute, inside and outside; the other alignments ignore it.
int32_t HorizontalLeft(int32_t align, int32_t ref, int32_t x, int32_t w, const TShapePlacementFrame& f) {
  const bool draft = f.viewMode != TViewMode::PrintLayout;
  const int32_t pw = f.pageWidth, ml = f.marginLeft, mr = f.marginRight;
  if (align == saAbsolute || align == saInside || align == saOutside) {
    switch (ref) {
      case srMargin: return ml + x;
      case srRightMargin: return pw - mr + x;
      default: return x;
    }
  }
  switch (ref) {
    case srMargin:
      // The centre is that of the text area: page width 12240, margins 1800 and 1440 and a shape
      // 2400 wide give 5100, which puts its middle at 6300, halfway between 1800 and 10800.
      return align == saLeft ? ml : align == saCentre ? (pw + ml - mr - w) / 2 : pw - mr - w;
    case srPage:
      return align == saLeft ? ml - w : align == saCentre ? (pw - w) / 2 : pw - mr;
    case srLeftMargin:
      return align == saLeft ? 0 : align == saCentre ? (ml - w) / 2 : ml - w;
    case srRightMargin:
      // Centring here is within the margin strip itself: page width 12240, right margin 1800 and
      // width 600 give 11040, leaving 600 on both sides.
      return align == saLeft ? pw - mr : align == saCentre ? pw - (mr - w) / 2 - w : pw - w;
    default: {
      const bool draftText = draft && !f.anchorInTable;
      // The paragraph indents count only in Print Layout for left alignment; the Draft views start
      // at 0.
      if (align == saLeft) return draft ? 0 : f.leftIndent;
      if (align == saCentre) return draftText ? (f.draftTextWidth - w) / 2 : (f.contentWidth - w) / 2;
      return draftText ? f.draftTextWidth - w : f.contentWidth - f.rightIndent - w;
    }
  }
}

// The vertical counterpart of HorizontalLeft: left means top and right means bottom, for
// alignments as well as margin strips.
int32_t VerticalTop(int32_t align, int32_t ref, int32_t y, int32_t h, const TShapePlacementFrame& f) {
  const int32_t ph = f.pageHeight, tme = f.effectiveTopMargin, bme = f.effectiveBottomMargin;
  const int32_t tms = f.topMargin, bms = f.bottomMargin;
  switch (ref) {
    case srMargin:
      // Uses the effective margins, so the shape follows a header or footer area that takes more
      // room than the section's margin; the two margin strips below use the section's own values.
      return align == saAbsolute ? tme + y : align == saLeft ? tme : align == saCentre ? (tme + ph - bme - h) / 2 : ph - bme - h;
    case srPage:
      return align == saAbsolute ? y : align == saLeft ? 0 : align == saCentre ? (ph - h) / 2 : ph - h;
    case srLeftMargin:
      return align == saAbsolute ? y : align == saLeft ? 0 : align == saCentre ? (tms - h) / 2 : tms - h;
    case srRightMargin:
      return align == saAbsolute ? ph - bms + y : align == saLeft ? ph - bms : align == saCentre ? ph - (bms - h) / 2 - h : ph - h;
    default:
      // From the top of the anchor paragraph; centred shapes are centred on that top.
      return align == saCentre ? -h / 2 : align == saRight ? -h : y;
  }
}

}  // namespace

// Both directions of the conversion must go through here, or an offset would be stored against one
// origin and applied against another. Tables and the Draft views ignore the stored references and
// use the defaults of the record.
TShapeReferences ResolveShapeReferences(const TShapeProps& props, const TShapePlacementFrame& frame) {
  TShapeReferences refs;
  if (frame.anchorInTable || frame.viewMode != TViewMode::PrintLayout) return refs;
  refs.horizontal = ResolveInsideOutside(props.GetProp(kShapePropPosRelH), frame.pageNumber, false);
  refs.vertical = ResolveInsideOutside(props.GetProp(kShapePropPosRelV), frame.pageNumber, true);
  // When the page itself is the holding box, a margin reference is measured from the page: centre
  // and bottom use the whole page height, and other alignments start at the page's top edge
  // through the top margin strip.
  if (refs.vertical == srMargin && frame.inPageBox) {
    const int32_t posv = props.GetProp(kShapePropPosV);
    if (posv == saCentre || posv == saRight) refs.vertical = srPage;
    else if (!frame.hasTextFlowAncestor) refs.vertical = srLeftMargin;
  }
  return refs;
}

// Only the size and, for unaligned axes, the left and top of the offsets matter; the size is
// carried over unchanged.
platform::TRect CalcPlacedRect(const TShapeProps& props, const platform::TRect& offsets,
                               const TShapePlacementFrame& frame, uint8_t& resolvedAlign) {
  const TShapeReferences refs = ResolveShapeReferences(props, frame);
  const int32_t w = offsets.Width();
  const int32_t h = offsets.Height();
  int32_t posh = props.GetProp(kShapePropPosH);
  int32_t y = offsets.top;
  resolvedAlign = 0;
  if (frame.viewMode != TViewMode::PrintLayout) {
    // The Draft views have no free horizontal position, so an absolute place is turned into the
    // nearest alignment. The stored property stays as it is; the choice goes out through
    // resolvedAlign.
    if (posh == saAbsolute || posh == saInside || posh == saOutside) posh = NearestAlignment(props, offsets, frame);
    resolvedAlign = static_cast<uint8_t>(posh);
    // Without a vertical offset, an absolutely placed shape starts at the top of its anchor
    // paragraph.
    y = 0;
  }
  platform::TRect r;
  r.left = HorizontalLeft(posh, refs.horizontal, offsets.left, w, frame);
  r.top = VerticalTop(props.GetProp(kShapePropPosV), refs.vertical, y, h, frame);
  // Turns box-relative values into page coordinates. Vertically the paragraph's offset counts too:
  // a box at 1440, a paragraph 600 below its top, no padding and an offset of 200 give 2240.
  if (MeasuresFromBox(refs.horizontal)) r.left += frame.boxOffsetX + frame.paddingLeft;
  if (MeasuresFromBox(refs.vertical)) r.top += frame.boxOffsetY + frame.parOffsetY + frame.paddingTop;
  r.right = r.left + w;
  r.bottom = r.top + h;
  return r;
}

// The inverse of CalcPlacedRect for absolute positions. It doesn't look at the alignment, so the
// result restores the rectangle only where the alignment lets the offsets count.
platform::TRect CalcRelativeRect(TShapeProps& props, const platform::TRect& placed, const TShapePlacementFrame& frame) {
  // The properties are changed before the references are resolved, so that the offsets below are
  // measured from the reference that is stored with them.
  if (frame.anchorInTable) {
    props.SetProp(kShapePropPosRelH, srColumn);
    props.SetProp(kShapePropPosRelV, srColumn);
  } else {
    if (props.GetProp(kShapePropPosRelH) == srCharacter) props.SetProp(kShapePropPosRelH, srColumn);
    if (props.GetProp(kShapePropPosRelV) == srCharacter) props.SetProp(kShapePropPosRelV, srColumn);
  }
  const TShapeReferences refs = ResolveShapeReferences(props, frame);
  int32_t left = placed.left;
  int32_t top = placed.top;
  // The page and left margin references need no subtraction, because both start at 0; the same
  // holds for the top below.
  if (refs.horizontal == srMargin) left -= frame.marginLeft;
  else if (refs.horizontal == srRightMargin) left -= frame.pageWidth - frame.marginRight;
  else if (MeasuresFromBox(refs.horizontal)) left -= frame.boxOffsetX + frame.paddingLeft;
  if (refs.vertical == srMargin) top -= frame.effectiveTopMargin;
  else if (refs.vertical == srRightMargin) top -= frame.pageHeight - frame.bottomMargin;
  else if (MeasuresFromBox(refs.vertical)) top -= frame.boxOffsetY + frame.parOffsetY + frame.paddingTop;
  return {left, top, left + placed.Width(), top + placed.Height()};
}

// parOffsetY must be measured in the holding box, because CalcPlacedRect adds it to that box's own
// offset.
TShapePlacementFrame MakeShapePlacementFrame(const TShape& shape, const TBox& holdingBox, int32_t parOffsetY) {
  TShapePlacementFrame frame;
  const TPage* page = holdingBox.kind == TBoxKind::Page ? static_cast<const TPage*>(&holdingBox) : holdingBox.page;
  frame.inPageBox = holdingBox.kind == TBoxKind::Page;
  frame.hasTextFlowAncestor = false;
  // Each box's rectangle is relative to its parent, so the sum gives the offset on the page: a box
  // at 100 inside a column at 1800 yields 1900. A page as holding box leaves both offsets at 0.
  for (const TBox* box = &holdingBox; box && box->kind != TBoxKind::Page; box = box->parent) {
    frame.boxOffsetX += box->rect.left;
    frame.boxOffsetY += box->rect.top;
    if (box != &holdingBox && box->HasFlag(bfColumn | bfArea) && !box->HasFlag(bfTable | bfCell))
      frame.hasTextFlowAncestor = true;
  }
  // Without a page or section the page measures keep their zero defaults.
  if (page && page->section) {
    const TPageSettings& s = page->section->pageSettings;
    frame.pageWidth = s.pageWidth;
    frame.pageHeight = s.pageHeight;
    frame.pageNumber = page->pageIndex + 1;
    // On mirrored even pages the left and right margins change places: 1800 and 1440 become 1440
    // and 1800. The page index counts from 0, hence the 1 added above.
    const bool swapSides = s.mirrorMargins && IsEven(frame.pageNumber);
    frame.marginLeft = swapSides ? s.marginRight : s.marginLeft;
    frame.marginRight = swapSides ? s.marginLeft : s.marginRight;
    frame.topMargin = s.marginTop;
    frame.bottomMargin = s.marginBottom;
    frame.effectiveTopMargin = page->GetHeaderAreaBottom();
    frame.effectiveBottomMargin = page->GetFooterAreaHeight();
    frame.draftTextWidth = s.textWidth;
  }
  frame.contentWidth = holdingBox.InnerWidth();
  frame.paddingLeft = holdingBox.insets.left;
  frame.paddingTop = holdingBox.insets.top;
  frame.parOffsetY = parOffsetY;
  if (const TPar* par = shape.AnchorPar()) {
    frame.leftIndent = GetParProp(par->Format(), ppLeftIndent);
    frame.rightIndent = GetParProp(par->Format(), ppRightIndent);
    frame.anchorInTable = GetParProp(par->Format(), ppInTable) == 1;
  }
  if (const TDoc* doc = shape.Doc()) frame.viewMode = doc->View().ViewMode();
  return frame;
}

// Finding the anchor line can paginate further, so this call may change the layout.
std::optional<TShapePlacementFrame> AnchorPlacementFrame(TShape& shape) {
  TLine* line = shape.AnchorPar() ? shape.GetAnchorLine() : nullptr;
  if (!line || !line->Box) return std::nullopt;
  // The paragraph's offset is its first line's top in the same box.
  int32_t parTop = line->Top;
  // A paragraph can be split over several boxes. If its lines lie at 9000 and 9300 in one box and
  // at 0 and 300 in the next, an anchor on the last line gives 0, not 9000.
  for (const TLine* first : shape.AnchorPar()->Lines())
    if (first->Box == line->Box) {
      parTop = first->Top;
      break;
    }
  return MakeShapePlacementFrame(shape, *line->Box, parTop);
}
