#include "document/model/Shape.h"

#include <algorithm>

#include "base/ScreenMeasures.h"
#include "document/model/DocGraphic.h"

namespace {

constexpr int32_t kMaxNaturalPixels = 4000;

}  // namespace

TShape::TShape() : m_graphic(std::make_unique<TDocGraphic>(this)), m_handle(ShapeHandles().Register(this)) {}

TShape::~TShape() { ShapeHandles().Unregister(m_handle); }

bool TShape::IsHorizontalRule() const {
  if (m_props.HasProp(kShapePropPctHR) || m_props.HasProp(kShapePropDxHeightHR) || m_props.HasProp(kShapePropDxWidthHR))
    return true;
  return m_props.FindProp(kShapePropFHorizRule).value_or(0) > 0;
}

void TShape::GetNaturalPixelSize(int32_t& width, int32_t& height) const {
  width = std::min(TwipsToPixels(m_props.naturalWidth), kMaxNaturalPixels);
  height = std::min(TwipsToPixels(m_props.naturalHeight), kMaxNaturalPixels);
}

std::unique_ptr<TDocGraphic> TShape::SwapGraphic(std::unique_ptr<TDocGraphic> graphic) {
  std::swap(m_graphic, graphic);
  return graphic;
}

void TShape::SetAnchorPosition(TPar* par, int32_t character) {
  m_anchorPar = par;
  m_anchorChar = character;
}

THandleTable<TShape>& ShapeHandles() {
  static THandleTable<TShape> table(THandleKind::Shape);
  return table;
}
