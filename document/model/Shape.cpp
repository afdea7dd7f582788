#include "document/model/Shape.h"

TShape::TShape() : m_handle(ShapeHandles().Register(this)) {}

TShape::~TShape() { ShapeHandles().Unregister(m_handle); }

bool TShape::IsHorizontalRule() const {
  if (m_props.HasProp(kShapePropPctHR) || m_props.HasProp(kShapePropDxHeightHR) || m_props.HasProp(kShapePropDxWidthHR))
    return true;
  return m_props.FindProp(kShapePropFHorizRule).value_or(0) > 0;
}

void TShape::SetAnchorPosition(TPar* par, int32_t character) {
  m_anchorPar = par;
  m_anchorChar = character;
}

THandleTable<TShape>& ShapeHandles() {
  static THandleTable<TShape> table(THandleKind::Shape);
  return table;
}
