/*
 * Brings the floating shapes of a work document into the target document. FloatingShapesOf pairs
 * each shape with its anchor field, and the test, the move and the paste all start from that list.
 * Moving changes positions while the shapes still belong to the work document, so it has to come
 * before PasteFloatingShapes, which takes them out of there.
 */
#include "document/ops/FloatingShapePaste.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "document/ops/InsDelFieldOperation.h"
#include "document/ops/ShapeOperations.h"

namespace {

// The step is more than twice the tolerance, so one step clears an edge: from 35 short of it the
// shape lands 145 past it.
constexpr int32_t kEdgeTolerance = 35;
constexpr int32_t kStep = 180;

// The work document's floating shapes, in the order of their anchors.
std::vector<std::pair<TField*, TShape*>> FloatingShapesOf(const TDoc& temp) {
  std::vector<std::pair<TField*, TShape*>> shapes;
  for (TField* anchor : temp.RangeObjects()) {
    if (anchor->Kind() != TFieldKind::ShapeAnchor) continue;
    TShape* shape = ShapeHandles().Lookup(anchor->AnchoredShape());
    if (shape && shape->Doc() == &temp && shape->IsFloating()) shapes.emplace_back(anchor, shape);
  }
  return shapes;
}

bool Near(int32_t a, int32_t b) { return std::abs(a - b) <= kEdgeTolerance; }

void Move(platform::TRect& rect, int32_t dx, int32_t dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
}

// One step away from the first of the other shape's edges that is near; false when none is.
bool StepAway(platform::TRect& rect, const platform::TRect& other) {
  // One edge is handled per call, left first. Lefts of 1000 and 1020 are 20 apart, so the
  // rectangle's left becomes 1180.
  if (Near(rect.left, other.left)) Move(rect, kStep, 0);
  else if (Near(rect.top, other.top)) Move(rect, 0, kStep);
  else if (Near(rect.right, other.right)) Move(rect, kStep, 0);
  else if (Near(rect.bottom, other.bottom)) Move(rect, 0, kStep);
  else return false;
  return true;
}

}  // namespace

bool HoldsOnlyFloatingShapes(const TDoc& temp) {
  const int32_t last = temp.StoryLastPar(TStory::Main);
  for (int32_t p = temp.StoryFirstPar(TStory::Main); p <= last; ++p)
    if (temp.Par(p).CharCount() > 1) return false;
  return !FloatingShapesOf(temp).empty();
}

void MovePastedShapesClear(TDoc& doc, TDoc& temp) {
  const std::vector<std::pair<TField*, TShape*>> pasted = FloatingShapesOf(temp);
  if (GetParProp(doc.Par(doc.caret.paragraph).Format(), ppInTable) == 1) {
    for (const auto& [anchor, shape] : pasted) shape->Props().SetPositionUnset();
    return;
  }
  const int32_t page = doc.PageOfPar(doc.caret.paragraph);
  // Holds the target document's shapes only, so pasted shapes are not kept clear of one another.
  std::vector<platform::TRect> others;
  for (const TShape* shape : doc.Shapes())
    if (!shape->IsRemoved() && shape->IsFloating() && !shape->Props().IsPositionUnset() &&
        shape->AnchorParIndex() >= 0 && doc.PageOfPar(shape->AnchorParIndex()) == page)
      others.push_back(shape->Props().position);
  for (const auto& [anchor, shape] : pasted) {
    TShapeProps& props = shape->Props();
    if (props.IsPositionUnset()) continue;
    // Every step goes right or down, so the shape leaves the others behind.
    for (bool moved = true; moved;) {
      // Passes repeat until one moves nothing, since a step away from one shape can end near
      // another already checked.
      moved = false;
      // StepAway stands left of the || so that it still runs once moved is true.
      for (const platform::TRect& other : others) moved = StepAway(props.position, other) || moved;
    }
  }
}

void PasteFloatingShapes(TDoc& doc, TDoc& temp) {
  RecordShapeSelection(doc);
  const TPar& caretPar = doc.Par(doc.caret.paragraph);
  // A caret at 5 in a paragraph of 5 characters becomes 4; a count of zero gives 0.
  const TTextPos at = TextPosAt(doc.caret.paragraph, std::min(doc.caret.character, std::max(0, caretPar.CharCount() - 1)));
  std::vector<TShape*> pasted;
  // The list is a separate copy, so taking anchors out of the work document does not disturb the
  // loop.
  for (const auto& [anchor, shape] : FloatingShapesOf(temp)) {
    temp.TakeShape(shape);
    temp.TakeRangeObject(anchor);
    shape->placementKind = static_cast<uint8_t>(doc.StoryOfPar(at.paragraph));
    SetTopZOrder(doc, *shape);
    doc.AddShape(shape);
    InsertShapeAnchor(doc, anchor, at, fmoShapeAnchor);
    pasted.push_back(shape);
  }
  doc.selectedShapes = pasted;
  RecordShapeSelection(doc);
}
