/*
 * Undoable steps for shapes, in which one Undo method serves the first run, undo and redo alike.
 * The property, picture and z-order number steps exchange the shape's value with the one they
 * hold, so the next run puts the former value back. The gap-closing step holds no value and reads
 * its direction from the Undoing flag, while the selection step sets the same list on every run.
 */
#include "document/ops/ShapeSubOperations.h"

#include <algorithm>

#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"

namespace {

bool IsLiveFloating(const TShape* shape) { return !shape->IsRemoved() && shape->IsFloating(); }

}  // namespace

void SortShapesForPainting(std::vector<TShape*>& shapes) {
  std::stable_sort(shapes.begin(), shapes.end(), [](const TShape* a, const TShape* b) {
    const bool aOnPage = a->placementKind == static_cast<uint8_t>(TBoxKind::Page);
    const bool bOnPage = b->placementKind == static_cast<uint8_t>(TBoxKind::Page);
    if (aOnPage != bOnPage) return aOnPage;
    return a->Props().zOrder < b->Props().zOrder;
  });
}

TFormatShapeOperation::TFormatShapeOperation(TDoc& doc, TShape& shape, int32_t par, const TShapeProps& props)
    : TSubOperation(doc), m_shape(shape), m_par(par), m_props(props) {}

void TFormatShapeOperation::Undo() {
  TShapeProps current(m_shape.Props());
  m_shape.Props().Assign(m_props);
  m_props.Assign(current);
  if (m_shape.IsHorizontalRule()) m_shape.MakeFillColorPicture();
  m_shape.InvalidateWrapRegion();
  if (m_par >= 0 && m_par < m_doc.ParCount()) m_doc.InvalidateParLayout(m_par);
}

TChangeShapeGraphicOperation::TChangeShapeGraphicOperation(TDoc& doc, TShape& shape, std::unique_ptr<TDocGraphic> graphic,
                                                           int32_t par)
    : TSubOperation(doc), m_shape(shape), m_graphic(std::move(graphic)), m_par(par) {}

TChangeShapeGraphicOperation::~TChangeShapeGraphicOperation() = default;

void TChangeShapeGraphicOperation::Undo() {
  m_graphic = m_shape.SwapGraphic(std::move(m_graphic));
  m_graphic->SetUnloaded(true);
  // Taken out and put back so that the picture memory counts the new picture.
  m_doc.TakeShape(&m_shape);
  m_doc.AddShape(&m_shape);
  if (m_par >= 0 && m_par < m_doc.ParCount()) m_doc.InvalidateParLayout(m_par);
}

void TRemoveShapeFromZOrderOperation::Undo() {
  const bool undoing = m_doc.Flags().Test(TDocFlag::Undoing);
  // The shape keeps its own number, which marks where the gap lies. When number 2 leaves, 3 and 4
  // become 2 and 3; on undo the test includes 2 itself, so they become 3 and 4 again.
  const int32_t number = m_shape.Props().zOrder;
  for (TShape* shape : m_doc.Shapes()) {
    if (shape == &m_shape || !IsLiveFloating(shape)) continue;
    int32_t& z = shape->Props().zOrder;
    if (undoing && z >= number) ++z;
    else if (!undoing && z > number) --z;
  }
}

void TChangeShapeZOrderOperation::Undo() {
  // The loop below deals numbers out in list order, so the list is sorted first, while the old
  // numbers still hold.
  SortShapesForPainting(m_doc.EditShapes());
  std::swap(m_shape.Props().zOrder, m_zOrder);
  const int32_t now = m_shape.Props().zOrder;
  const int32_t low = std::min(now, m_zOrder);
  const int32_t high = std::max(now, m_zOrder);
  const bool behind = m_shape.IsBehindText();
  // Numbers from low to high are dealt out afresh, skipping the one the shape now has. With A0 B1
  // C2 D3 and B moving to 3, C gets 1 and D gets 2; running again with B back at 1 gives C 2 and D
  // 3.
  int32_t next = low;
  for (TShape* shape : m_doc.Shapes()) {
    if (shape == &m_shape || !IsLiveFloating(shape) || shape->IsBehindText() != behind) continue;
    int32_t& z = shape->Props().zOrder;
    if (z < low || z > high) continue;
    if (next == now) ++next;
    z = next++;
  }
  if (const int32_t par = m_shape.AnchorParIndex(); par >= 0) m_doc.InvalidateParLayout(par);
}

void TSelShapesOperation::Undo() {
  m_doc.selectedShapes = m_shapes;
  m_doc.Flags().Set(TDocFlag::ShapeSelectionChanged);
}
