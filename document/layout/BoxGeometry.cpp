/*
 * Computes where boxes lie and how large they are, each rectangle being relative to its parent's
 * top-left corner. Origins in twips come from summing offsets up the parent chain. Pixel
 * rectangles are derived from the twips ones from the page down, and the point mapping reads them,
 * so ComputeBoxPixelRects has to run after a layout change and before points are mapped. The
 * arranging functions move children but keep their heights. Growth climbs the tree: a child first
 * asks its parent for the missing room, then extends its own bottom.
 */
#include "document/layout/BoxGeometry.h"

#include <algorithm>
#include <cstdlib>

#include "base/FormatRecords.h"
#include "base/InterfaceMetrics.h"
#include "document/layout/BoxTree.h"
#include "document/layout/PageArrangement.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/model/TableRow.h"

namespace {

constexpr int32_t kNoCellEdge = 0x3FFFFFFF;
constexpr int32_t kWrapNone = 3;

bool IsShownCell(const TBox& box) { return box.kind == TBoxKind::Cell && !box.HasFlag(bfRowEnd | bfHiddenCell); }

// The union of the table's cells, row-end boxes and hidden cells left out; empty when none.
TRect TableCellsExtent(const TBox& table) {
  TRect extent;
  bool any = false;
  for (const TBox* child : table.children) {
    if (!IsShownCell(*child)) continue;
    // The first shown cell seeds the union, so the initial rectangle never pulls an edge towards
    // itself.
    if (!any) extent = child->rect;
    extent.left = std::min(extent.left, child->rect.left);
    extent.top = std::min(extent.top, child->rect.top);
    extent.right = std::max(extent.right, child->rect.right);
    extent.bottom = std::max(extent.bottom, child->rect.bottom);
    any = true;
  }
  return extent;
}

// The comparisons are strict, so rectangles that only touch do not overlap. The loop in
// TableShiftBelowShapes needs this to end: it moves the span's top exactly onto a shape's bottom.
bool Overlaps(const TRect& a, const platform::TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool AnchoredInTable(const TShape& shape) {
  const TPar* par = shape.AnchorPar();
  return par && GetParProp(par->Format(), ppInTable) > 0;
}

// How far a table growing by amount must move down to clear the page's floating shapes.
int32_t TableShiftBelowShapes(const TBox& table, int32_t amount) {
  const TPage* page = table.page;
  if (!page || page->floatingShapes.empty()) return 0;
  TRect span = TableCellsExtent(table);
  const TPoint origin = GetBoxOrigin(table, {}, nullptr);
  span.left += origin.x;
  span.right += origin.x;
  span.top = origin.y + table.rect.top + table.insets.top;
  span.bottom = origin.y + table.rect.bottom + amount;
  int32_t shift = 0;
  // Clearing one shape can bring the span onto another that was already passed, so passes repeat
  // until one moves nothing. A span of 100 to 300 meeting a shape of 250 to 400 moves to 400 to
  // 600; a shape of 500 to 700 then moves it to 700 to 900, a shift of 600.
  for (bool moved = true; moved;) {
    moved = false;
    for (const TShape* shape : page->floatingShapes) {
      if (AnchoredInTable(*shape) || shape->GetEffectiveWrapKind() == kWrapNone) continue;
      if (!Overlaps(span, shape->placedRect)) continue;
      const int32_t dy = shape->placedRect.bottom - span.top;
      span.top += dy;
      span.bottom += dy;
      shift += dy;
      moved = true;
    }
  }
  return shift;
}

// What the parent holds above its insets once the child has grown by grant.
int32_t ParentContentHeight(const TBox& parent, const TBox& child, int32_t grant) {
  // Cells of a row lie side by side, so a table is measured down to the grown child's bottom
  // instead of adding heights. Half the resolved bottom border is added: a bottom of 600, a grant
  // of 240 and a border of 15 give 847.
  if (parent.kind == TBoxKind::Table) {
    int32_t height = child.rect.bottom + grant;
    if (IsShownCell(child)) {
      const auto& cell = static_cast<const TCellBox&>(child);
      if (cell.cellRecord) height += ResolvedBorderWidth(*cell.cellRecord, bsBottom) / 2;
    }
    return height;
  }
  // These parents stack their children, so all heights count: children of 300 and 500 with a grant
  // of 40 need 840. Any other parent is measured by this child alone.
  const bool sumsChildren =
      parent.HasFlag(bfColumn) || parent.kind == TBoxKind::Page || (parent.HasFlag(bfArea) && !parent.HasFlag(bfCell));
  if (!sumsChildren) return child.Height() + grant;
  int32_t height = grant;
  for (const TBox* c : parent.children) height += c->Height();
  return height;
}

void StackFrom(TBox& box, int32_t y, bool storiesOnly) {
  for (TBox* child : box.children) {
    // A skipped child does not advance y either, so the stacked ones close up as if it were
    // absent.
    if (storiesOnly && child->story != 0 && child->story != static_cast<uint8_t>(TStory::HeadersFooters)) continue;
    const int32_t height = child->Height();
    child->rect.top = y;
    child->rect.bottom = y + height;
    y += height;
  }
}

bool LineInTree(const TLine& line, const TBox& box) { return line.Box == &box || (line.Box && HasAncestor(*line.Box, box)); }

}  // namespace

int32_t ResolvedBorderWidth(const TCellFormat& cell, TBorderSide side) { return cell.working[side]; }

void SetResolvedBorderWidth(TCellFormat& cell, TBorderSide side, int32_t width) { cell.working[side] = width; }

// The rectangle is relative to the box itself, so the box's own offset counts too: 10, 20 in a box
// at 100, 200 in a column at 1440, 1440 gives 1550, 1660. An ancestor that is not on the chain has
// no effect.
TPoint GetBoxOrigin(const TBox& box, const TRect& rect, const TBox* ancestor) {
  TPoint p{rect.left, rect.top};
  for (const TBox* b = &box; b && b != ancestor; b = b->parent) {
    if (b->kind == TBoxKind::Page) break;  // a page's rectangle is its paper from the origin
    p.x += b->rect.left;
    p.y += b->rect.top;
  }
  return p;
}

// Unlike GetBoxOrigin this adds the page's offset as well, because a page's pixel rectangle holds
// its place in the document.
TPoint MapBoxPointToDocument(const TBox& box, TPoint point) {
  for (const TBox* b = &box; b; b = b->parent) {
    point.x += b->pixelRect.left;
    point.y += b->pixelRect.top;
  }
  return point;
}

// Stopping at the box without a parent leaves the page's place in the document out.
TPoint MapBoxPointToPage(const TBox& box, TPoint point) {
  for (const TBox* b = &box; b && b->parent; b = b->parent) {
    point.x += b->pixelRect.left;
    point.y += b->pixelRect.top;
  }
  return point;
}

void ComputeBoxPixelRects(TBox& box) {
  const TDocView& view = box.doc->View();
  if (box.parent) {
    box.pixelRect = view.TwipsRectToPixels(box.rect);
    // The edges are relative to the parent, so its width and height are the limits. This also cuts
    // content that reaches beyond a cell of exact height.
    box.pixelRect.right = std::min(box.pixelRect.right, box.parent->pixelRect.Width());
    box.pixelRect.bottom = std::min(box.pixelRect.bottom, box.parent->pixelRect.Height());
  } else {
    // A page keeps its place in the document; only its size follows the zoom.
    const TRect size = view.TwipsRectToPixels(box.rect);
    box.pixelRect.right = box.pixelRect.left + size.Width();
    box.pixelRect.bottom = box.pixelRect.top + size.Height();
  }
  box.pixelInsets = ToPixelInsets(view.TwipsRectToPixels(box.insets));
  if (box.kind == TBoxKind::Table) {
    auto& table = static_cast<TTableBox&>(box);
    table.tablePixelRect = view.TwipsRectToPixels(table.tableRect);
    const TPoint onPage = MapBoxPointToPage(table, {table.tablePixelRect.left, table.tablePixelRect.top});
    const TBox* page = table.page;
    const bool spaceHidden = box.doc->View().IsDraft();
    const int32_t minTop = spaceHidden && page ? page->pixelInsets.top : 0;
    // The move handle sits diagonally outside the table's top-left corner, and dx and dy push it
    // back onto the page. With a HandleSize of 16 and a corner 10 pixels from the page's left
    // edge, dx is 6 and the handle starts at 0.
    const int32_t dx = std::max(0, HandleSize - onPage.x);
    const int32_t dy = std::max(0, minTop + HandleSize - onPage.y);
    table.moveHandle = {table.tablePixelRect.left - HandleSize + dx, table.tablePixelRect.top - HandleSize + dy,
                        table.tablePixelRect.left + dx, table.tablePixelRect.top + dy};
    const int32_t resize = HandleSize / 2 + 1;
    int32_t right = table.tablePixelRect.right + resize;
    int32_t bottom = table.tablePixelRect.bottom + resize;
    if (page) {
      // The excess is measured on the page but subtracted in the table's coordinates; the two
      // differ only by an offset, so the amount is the same.
      const TPoint corner = MapBoxPointToPage(table, {right, bottom});
      right -= std::max(0, corner.x - page->pixelRect.Width());
      bottom -= std::max(0, corner.y - page->pixelRect.Height());
    }
    table.resizeHandle = {right - resize, bottom - resize, right, bottom};
  }
  if (box.kind == TBoxKind::Cell && !box.HasFlag(bfRowEnd) && !box.HasFlag(bfHiddenCell)) {
    auto& cell = static_cast<TCellBox&>(box);
    for (const TBorderSide side : {bsLeft, bsTop, bsRight, bsBottom}) {
      const int32_t twips = cell.cellRecord ? cell.cellRecord->borders[side].border.width : 0;
      const int32_t pixels = side == bsLeft || side == bsRight ? view.TwipsToPixelsX(twips) : view.TwipsToPixelsY(twips);
      // A border with any width keeps at least one pixel, or thin ones would vanish at small
      // zooms; a width of 0 stays 0.
      cell.borderPixelWidths[side] = ClampToPixels16(twips != 0 ? std::max(1, pixels) : 0);
    }
  }
  for (TBox* child : box.children) ComputeBoxPixelRects(*child);
}

int32_t GetBoxLineWidth(const TBox& box, int32_t parIndex) {
  TDoc& doc = *box.doc;
  const TViewMode mode = doc.View().ViewMode();
  // Only print layout and text in cells follow the box; the other views take their width from the
  // draft layout or the paragraph's section. The cast only suits FindCellBox's signature.
  if (mode == TViewMode::PrintLayout || FindCellBox(const_cast<TBox*>(&box))) return box.InnerWidth();
  if (mode == TViewMode::DraftWrapped) return GetDraftLayoutWidths(doc).layoutWidth;
  return doc.PageSectionOfPar(parIndex).pageSettings.textWidth;
}

TCellEdges GetCellEdges(const TCellBox& cell) {
  if (cell.HasFlag(bfRowEnd) || cell.cellIndex < 0 || !cell.row) return {kNoCellEdge, kNoCellEdge};
  const TRowFormat& format = cell.row->format;
  // A row stores right boundaries only, so a cell's left edge is its predecessor's right one. With
  // a left edge of -108 and boundaries 2000 and 5000, cell 0 spans -108 to 2000 and cell 1 spans
  // 2000 to 5000. The clamp keeps the index inside the array.
  const auto index = static_cast<size_t>(std::min<int32_t>(cell.cellIndex, kMaxTableCells - 1));
  const int32_t left = index == 0 ? format.leftEdge : format.cells[index - 1].rightBoundary;
  return {left, format.cells[index].rightBoundary};
}

void StackChildren(TBox& box) { StackFrom(box, box.insets.top, false); }

void StackStoryChildren(TBox& box) { StackFrom(box, box.insets.top, true); }

void CenterChildren(TBox& box) {
  if (box.children.empty()) return;
  // The block is measured from the current rectangles, so the children must already be stacked
  // without gaps. A height of 1000, insets of 50 and a block of 500 leave 400 free, and stacking
  // starts at 250.
  const int32_t block = box.children.back()->rect.bottom - box.children.front()->rect.top;
  const int32_t free = box.Height() - box.insets.top - box.insets.bottom - block;
  StackFrom(box, box.insets.top + free / 2, false);
}

void BottomAlignChildren(TBox& box, TShapeFollow shapes) {
  int32_t y = box.Height() - box.insets.bottom;
  for (auto it = box.children.rbegin(); it != box.children.rend(); ++it) {
    TBox& child = **it;
    const int32_t height = child.Height();
    child.rect.bottom = y;
    child.rect.top = y - height;
    y -= height;
  }
  if (shapes == TShapeFollow::No || box.children.empty() || !box.page) return;
  const int32_t top = box.children.front()->rect.top;
  if (top == 0) return;
  for (TShape* shape : box.page->floatingShapes) {
    const TPar* par = shape->AnchorPar();
    if (!par) continue;
    const auto& lines = const_cast<TPar*>(par)->Lines();
    // A paragraph can have lines in several boxes; one line inside this tree is enough.
    const bool anchoredHere = std::any_of(lines.begin(), lines.end(), [&box](const TLine* l) { return LineInTree(*l, box); });
    if (anchoredHere) shape->ShiftWithParagraph(top);  // only shapes that follow their paragraph, outside boxes
  }
}

void AlignCellContent(TCellBox& cell) {
  if (cell.children.empty()) return;
  const uint8_t align = cell.cellRecord ? cell.cellRecord->verticalAlignment : 0;
  // Any other value, or a cell without a record, stacks from the top.
  if (align == 1) CenterChildren(cell);
  else if (align == 2) BottomAlignChildren(cell, TShapeFollow::No);
  else StackChildren(cell);
}

// Without force the growth is all or nothing: limits are checked on the way up and bottoms change
// on the way back, so a refusal leaves the whole chain as it was. With force a true result may
// still come with little or no room, so the caller has to read granted.
bool GrowBox(TBox& child, int32_t amount, TGrowForce force, int32_t* granted) {
  if (granted) *granted = 0;
  TBox* parent = child.parent;
  if (!parent) return false;  // a page never grows
  const bool forced = force == TGrowForce::Yes || (child.doc && child.doc->Flags().Test(TDocFlag::ForceGrowth));
  int32_t shapeShift = 0;
  if (child.kind == TBoxKind::Table) {
    shapeShift = TableShiftBelowShapes(child, amount);
    amount += shapeShift;
  }
  int32_t grant = amount;
  if (child.Height() + amount > child.heightLimit) {
    if (!forced) return false;
    // At height 900 with a limit of 1000, a forced 240 becomes 100.
    grant = child.heightLimit - child.Height();
    if (grant < 1) return false;
  }

  int32_t need = ParentContentHeight(*parent, child, grant) + parent->insets.top + parent->insets.bottom - parent->Height();
  if (IsShownCell(*parent)) {
    const auto& cell = static_cast<const TCellBox&>(*parent);
    const int32_t rowHeight = cell.row ? cell.row->format.height : 0;
    // A positive row height is a minimum, applied when the cell first gets any height: a need of
    // 240 in a 400 row asks for 400.
    if (rowHeight > 0 && parent->Height() == 0) need = std::max(need, rowHeight);
    // An exact height: the cell takes it at once and its content may reach beyond it.
    if (rowHeight < 0) need = parent->Height() == 0 ? -rowHeight : 0;
  }
  int32_t parentGrant = 0;
  if (need > 0) {
    if (!GrowBox(*parent, need, forced ? TGrowForce::Yes : TGrowForce::No, &parentGrant)) {
      if (!forced) return false;
      parentGrant = 0;
    }
    // The child gives up whatever the parent could not supply. For a grant of 240 with a need of
    // 200, a parent that grants 150 leaves the child 190.
    grant = std::max(0, grant - std::max(0, need - parentGrant));
  }
  child.rect.bottom += grant;
  // The table's top edge stays put; the distance cleared past the shapes becomes top inset.
  if (shapeShift > 0 && grant > 0) child.insets.top += shapeShift;
  if (granted) *granted = grant;
  return forced || grant == amount;
}
