/*
 * Turns one placed floating shape into rectangles that text must avoid. The overlap test and the
 * widening work in box coordinates; the shift to content coordinates comes last, just before a
 * rectangle is appended.
 */
#include "document/layout/WrapObstacles.h"

#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"

namespace {

// The wrap bands are kept in units of 8 twips.
constexpr int32_t kBandUnit = 8;

TRect ToContent(const platform::TRect& r, const TWrapBoxFrame& frame) {
  return {r.left - frame.contentLeft, r.top - frame.contentTop, r.right - frame.contentLeft,
          r.bottom - frame.contentTop};
}

}  // namespace

void AddShapeObstacles(TShape& shape, const TShapeInBox& place, const TWrapBoxFrame& frame,
                       std::vector<TRect>& obstacles) {
  const int32_t kind = shape.GetEffectiveWrapKind();
  if (kind == swInline || kind == swNone) return;
  const platform::TRect extent = shape.GetTextExclusionRect(place.extent, frame.pageWidth);
  // An extent that only touches an edge is outside. The extent serves this test alone; the
  // obstacles come from the placed rectangle or the bands.
  if (extent.right <= 0 || extent.left >= frame.boxWidth || extent.bottom <= 0) return;
  const bool polygonWrap = (kind == swTight || kind == swThrough) && shape.Props().HasWrapPolygon();
  if (!polygonWrap) {
    obstacles.push_back(ToContent(shape.GetTextExclusionRect(place.rect, frame.pageWidth), frame));
    return;
  }
  for (const platform::TRect& band : shape.GetWrapRegion()) {
    // Bands count from the placed rectangle's corner: a band left of 10 lies 80 twips right of it.
    const platform::TRect placed{place.rect.left + band.left * kBandUnit, place.rect.top + band.top * kBandUnit,
                                 place.rect.left + band.right * kBandUnit, place.rect.top + band.bottom * kBandUnit};
    obstacles.push_back(ToContent(shape.GetTextExclusionRect(placed, frame.pageWidth), frame));
  }
}
