#include "document/layout/WrapObstacles.h"

#include <gtest/gtest.h>

#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"

namespace {

// A box 4000 twips wide whose content starts 100 in and 50 down, on a page 12000 wide.
constexpr TWrapBoxFrame kFrame{4000, 100, 50, 12000};

using PRect = platform::TRect;

// Wrap distances of zero keep the expected rectangles plain; the distances themselves belong to
// the shape's own exclusion rectangle.
std::vector<PRect> ObstaclesOf(TShape& shape, PRect rect) {
  for (const int32_t id : {kShapePropWrapDistLeft, kShapePropWrapDistTop, kShapePropWrapDistRight,
                           kShapePropWrapDistBottom})
    shape.Props().SetProp(id, 0);
  shape.placedRect = rect;
  shape.InvalidateWrapRegion();
  std::vector<TRect> obstacles;
  AddShapeObstacles(shape, {rect, shape.GetWrapBounds()}, kFrame, obstacles);
  return obstacles;
}

}  // namespace

TEST(WrapObstacles, ByKindAndPlace) {
  struct Case {
    const char* what;
    int32_t kind;
    PRect rect;
    std::vector<PRect> expected;
  } cases[] = {
      {"square, in content coordinates", swSquare, {1000, 1000, 2000, 1500}, {{900, 950, 1900, 1450}}},
      {"top and bottom blocks the width", swTopAndBottom, {1000, 1000, 2000, 1500}, {{-100, 950, 11900, 1450}}},
      {"in front of the text", swNone, {1000, 1000, 2000, 1500}, {}},
      {"right of the box", swSquare, {4000, 1000, 5000, 1500}, {}},
      {"above the box", swSquare, {1000, -900, 2000, 0}, {}},
      {"reaching into the box from the left", swSquare, {-500, 0, 10, 100}, {{-600, -50, -90, 50}}},
  };
  for (const Case& c : cases) {
    TShape shape;
    shape.Props().wrapKind = c.kind;
    EXPECT_EQ(ObstaclesOf(shape, c.rect), c.expected) << c.what;
  }
}

TEST(WrapObstacles, TightWrappingFollowsThePolygonBands) {
  TShape shape;
  shape.Props().wrapKind = swTight;
  // A triangle standing on its base: bands widen downwards.
  WriteWrapPolygon(shape.Props().wrapPolygon, {{10800, 0}, {21600, 21600}, {0, 21600}});
  const std::vector<PRect> bands = ObstaclesOf(shape, {800, 800, 1600, 1600});
  ASSERT_GT(bands.size(), 2u);
  EXPECT_GE(bands.front().top, 750);
  EXPECT_LT(bands.front().top, 750 + 16);
  EXPECT_EQ(bands.back().bottom, 1550);
  EXPECT_LT(bands.front().right - bands.front().left, bands.back().right - bands.back().left);
  for (const PRect& band : bands) EXPECT_GE(band.left, 700);

  // Without its own polygon the shape's rectangle stands.
  shape.Props().wrapPolygon.Clear();
  EXPECT_EQ(ObstaclesOf(shape, {800, 800, 1600, 1600}), (std::vector<PRect>{{700, 750, 1500, 1550}}));
}
