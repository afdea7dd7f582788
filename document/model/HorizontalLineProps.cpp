/*
 * Turns a shape's property set into a horizontal rule in place, keeping any width already stored
 * there.
 */
#include "document/model/HorizontalLineProps.h"

#include "document/model/ShapeProps.h"

namespace {

constexpr int32_t kShapeTypeRectangle = 1;
constexpr int32_t kShapePropFStandardHR = 946;
// "pctHR" counts tenths of a percent.
constexpr int32_t kDefaultLinePercentage = 300;

}  // namespace

void InitHorizontalLineProps(TShapeProps& props) {
  props.SetProp(kShapePropShapeType, kShapeTypeRectangle);
  // 300 tenths make 30 percent; a percentage or fixed width already set is kept.
  if (!props.HasProp(kShapePropPctHR) && !props.HasProp(kShapePropDxWidthHR))
    props.SetProp(kShapePropPctHR, kDefaultLinePercentage);
  props.SetProp(kShapePropFStandardHR, 1);
  props.SetProp(kShapePropFHorizRule, 1);
}
