#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "base/ScreenMeasures.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/LayoutBox.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "tests/support/ParagraphDoc.h"

namespace {

using PPoint = platform::TPoint;
using PRect = platform::TRect;

// One laid-out page at 96 pixels per inch (15 twips a pixel) with a floating shape anchored at
// the start of its first paragraph, placed at 1500..3000 x 3000..4500 twips.
class ShapeWrapPolygonTest : public testing::Test {
 protected:
  void SetUp() override {
    ScreenDpi = 96;
    FillParagraphs(doc, {{TContentBuilder().Text(u"one").Mark()}, {TContentBuilder().Text(u"two").Mark()}});
    Paginate(doc, 0, INT_MAX);
    page = doc.Pages().front();
    ComputeBoxPixelRects(*page);
    page->pixelRect = {40, 60, 40 + page->pixelRect.Width(), 60 + page->pixelRect.Height()};
    shape = new TShape(&doc);
    doc.AddShape(shape);
    shape->Props().wrapKind = swTight;
    shape->SetAnchorPosition(&doc.Par(0), 0);
    shape->placedRect = {1500, 3000, 3000, 4500};
    shape->page = page;
  }

  TPageLayout layout;
  TDoc doc{&layout};
  TPage* page = nullptr;
  TShape* shape = nullptr;
};

TEST_F(ShapeWrapPolygonTest, PixelRectFollowsTheZoom) {
  EXPECT_EQ(shape->GetPixelRect(), (PRect{100, 200, 200, 300}));
  doc.View().SetZoom(200);
  EXPECT_EQ(shape->GetPixelRect(), (PRect{200, 400, 400, 600}));
}

TEST_F(ShapeWrapPolygonTest, PolygonIsTheClosedOutlineOnThePageInWindowPixels) {
  // No own polygon: the default square over the pixel rectangle moved by the page's position.
  const std::vector<PPoint> square{{240, 260}, {240, 360}, {140, 360}, {140, 260}, {240, 260}};
  EXPECT_EQ(GetShapeWrapPolygon(*shape, {}), square);

  // An own triangle, mapped onto the rectangle the page keeps for the shape.
  WriteWrapPolygon(shape->Props().wrapPolygon, {{0, 0}, {21600, 10800}, {0, 21600}});
  page->floatingShapes = {shape};
  page->headerFooterShapeRects = {{3000, 3000, 6000, 6000}};
  EXPECT_EQ(GetShapeWrapPolygon(*shape, {}), (std::vector<PPoint>{{240, 260}, {440, 360}, {240, 460}, {240, 260}}));
}

TEST_F(ShapeWrapPolygonTest, DraggedPointReplacesOrIsInserted) {
  TWrapPointDrag drag{true, 1, {500, 500}};
  EXPECT_EQ(GetShapeWrapPolygon(*shape, drag),
            (std::vector<PPoint>{{240, 260}, {500, 500}, {140, 360}, {140, 260}, {240, 260}}));
  drag.index = -1;
  EXPECT_EQ(GetShapeWrapPolygon(*shape, drag),
            (std::vector<PPoint>{{240, 260}, {500, 500}, {240, 360}, {140, 360}, {140, 260}, {240, 260}}));
  // Replacing the first point moves the closing point with it.
  drag.index = 0;
  EXPECT_EQ(GetShapeWrapPolygon(*shape, drag).back(), (PPoint{500, 500}));
}

TEST_F(ShapeWrapPolygonTest, OnlyPlacedTightOrThroughShapesHaveEditablePoints) {
  struct TCase {
    int32_t wrapKind;
    bool placed;
    size_t points;
  };
  for (const TCase c : {TCase{swThrough, true, 5}, TCase{swSquare, true, 0}, TCase{swTopAndBottom, true, 0},
                        TCase{swTight, false, 0}}) {
    shape->Props().wrapKind = c.wrapKind;
    shape->SetAnchorPosition(&doc.Par(0), c.placed ? 0 : 99);
    EXPECT_EQ(GetShapeWrapPolygon(*shape, {}).size(), c.points) << c.wrapKind << " " << c.placed;
  }
}

}  // namespace
