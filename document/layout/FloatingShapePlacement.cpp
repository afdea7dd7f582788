/*
 * Turns a floating shape's position properties, or a rectangle the window asked for, into a
 * rectangle on the page of its anchor line's box. A request is first written back into the
 * properties; the rectangle is then stacked in draft views, kept within bounds and stored.
 * Stacking reads the same page list that placement appends to, so shapes placed earlier push later
 * ones down.
 */
#include "document/layout/FloatingShapePlacement.h"

#include <algorithm>

#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/model/Document.h"
#include "document/model/LayoutBox.h"
#include "document/model/Line.h"
#include "document/model/Shape.h"
#include "document/model/ShapePlacement.h"
#include "document/model/ShapeProps.h"

namespace {

bool NoRequest(const platform::TRect& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

bool Overlap(const platform::TRect& a, const platform::TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Moves [low, high) by the least amount into [0, limit]; a span wider than the limit keeps its
// low edge at 0.
void KeepWithin(int32_t& low, int32_t& high, int32_t origin, int32_t limit) {
  // With origin 0 and limit 100, a span of -10 to 40 moves by min(10, 60) to 0 to 50.
  if (low < origin) {
    const int32_t shift = std::min(origin - low, std::max(0, origin + limit - high));
    low += shift;
    high += shift;
  }
  if (high > origin + limit) {
    const int32_t shift = std::min(high - origin - limit, std::max(0, low - origin));
    low -= shift;
    high -= shift;
  }
}

}  // namespace

void PlaceFloatingShape(TShape& shape, TBox& box, const TLine& anchorLine, int32_t parTop) {
  TPage& page = *box.page;
  TDoc& doc = *box.doc;
  shape.holdingBox = nullptr;
  const TShapePlacementFrame frame = MakeShapePlacementFrame(shape, box, parTop);
  TShapeProps& props = shape.Props();
  uint8_t align = 0;
  platform::TRect placed;
  const platform::TRect asked = shape.requestedRect;
  if (NoRequest(asked)) {
    placed = CalcPlacedRect(props, props.position, frame, align);
  } else {
    placed = asked;
    const platform::TRect computed = CalcPlacedRect(props, props.position, frame, align);
    if (asked.left == asked.right) {
      placed.left = computed.left;
      placed.right = computed.right;
    } else if (asked.top == asked.bottom) {
      placed.top = computed.top;
      placed.bottom = computed.bottom;
    }
    // Stored before stacking and clamping, so the properties keep the place asked for; clearing
    // the request makes the next placement compute from them.
    props.position = CalcRelativeRect(props, placed, frame);
    shape.requestedRect = {};
  }
  if (doc.View().IsDraft()) {
    // Draft views stack shapes instead of overlapping them.
    for (bool moved = true; moved;) {
      moved = false;
      for (const TShape* other : page.floatingShapes)
        if (other != &shape && Overlap(placed, other->placedRect)) {
          // A shape at 100 to 150 meeting one at 120 to 180 moves by 80, to 180 to 230. Every move
          // goes down, and it calls for another pass because the new place may overlap a shape
          // already checked.
          const int32_t dy = other->placedRect.bottom - placed.top;
          placed.top += dy;
          placed.bottom += dy;
          moved = true;
        }
    }
  }
  const bool inCell = FindCellBox(&box) != nullptr;
  const auto origin = GetBoxOrigin(box, TRect{}, nullptr);
  if (inCell) KeepWithin(placed.left, placed.right, origin.x, box.Width());
  else KeepWithin(placed.left, placed.right, 0, page.Width());
  if (!inCell && !IsInStartedCell(box)) KeepWithin(placed.top, placed.bottom, 0, page.Height());
  else if (placed.top < 0) {
    // The bottom needs the old top, so it moves first: -20 to 60 becomes 0 to 80.
    placed.bottom -= placed.top;
    placed.top = 0;
  }
  shape.placedRect = placed;
  shape.InvalidateWrapRegion();
  shape.anchorLineStart = anchorLine.FirstChar;
  shape.page = &page;
  // No earlier entry is looked for, so a shape must be off this list before it is placed again.
  page.floatingShapes.push_back(&shape);
}

void ReleaseShapeFromHoldingBox(TShape& shape, const TPage& page) {
  if (!shape.holdingBox) return;
  const TPoint origin = GetBoxOrigin(*shape.holdingBox, {}, &page);
  shape.placedRect.left += origin.x;
  shape.placedRect.right += origin.x;
  shape.placedRect.top += origin.y;
  shape.placedRect.bottom += origin.y;
  // Clearing the box makes a second call do nothing, so the origin is added only once.
  shape.holdingBox = nullptr;
}
