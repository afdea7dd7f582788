/*
 * Checks how a floating shape's stored alignments, references and offsets become a rectangle on
 * the page, and how that rectangle is turned back into offsets. The tests share one page frame
 * with a different value for nearly every measure, so a wrong margin or padding shows up in the
 * result. Properties go into a fresh TShapeProps, CalcPlacedRect gives the rectangle, and
 * CalcRelativeRect runs the other way, where it may also rewrite the stored references. Draft
 * views take their own path, which picks an alignment from the offsets.
 */
#include "document/model/ShapePlacement.h"

#include <gtest/gtest.h>

#include "document/model/ShapeProps.h"

using PRect = platform::TRect;

namespace {

// A page of 12240 x 15840 twips whose anchor box sits 1800 / 1440 twips into it.
TShapePlacementFrame Frame() {
  TShapePlacementFrame f;
  f.pageWidth = 12240;
  f.pageHeight = 15840;
  f.pageNumber = 1;
  f.marginLeft = 1800;
  f.marginRight = 1440;
  f.topMargin = 1440;
  f.bottomMargin = 1080;
  f.effectiveTopMargin = 1500;
  f.effectiveBottomMargin = 1200;
  f.contentWidth = 9000;
  f.paddingLeft = 50;
  f.paddingTop = 30;
  f.leftIndent = 200;
  f.rightIndent = 300;
  f.draftTextWidth = 8640;
  f.boxOffsetX = 1800;
  f.boxOffsetY = 1440;
  f.parOffsetY = 600;
  return f;
}

const PRect kOffsets{100, 200, 1100, 700};  // 1000 x 500 at x 100, y 200

// Drops the resolved alignment that CalcPlacedRect reports, since only the draft view test looks
// at it.
PRect Place(TShapeProps& props, const TShapePlacementFrame& frame, const PRect& offsets = kOffsets) {
  uint8_t resolved = 0;
  return CalcPlacedRect(props, offsets, frame, resolved);
}

// The absolute row adds the offset of 100 to the reference's left edge: 1800 + 100 for the margin,
// 12240 - 1440 + 100 for the right margin, 1800 + 50 + 100 for a column. Centring on the margins
// gives 1800 + (9000 - 1000) / 2 = 5800. Column alignment also honours the indents: left is 1850 +
// 200, right is 1850 + 9000 - 300 - 1000 = 9550.
TEST(ShapePlacementTest, HorizontalEdgeByAlignmentAndReference) {
  const int32_t references[] = {srMargin, srPage, srLeftMargin, srRightMargin, srColumn, srCharacter};
  // Rows: absolute, left, centre, right; columns as the references above.
  const int32_t expected[4][6] = {
      {1900, 100, 100, 10900, 1950, 1950},
      {1800, 800, 0, 10800, 2050, 2050},
      {5800, 5620, 400, 11020, 5850, 5850},
      {9800, 10800, 800, 11240, 9550, 9550},
  };
  const TShapePlacementFrame frame = Frame();
  for (int align = 0; align < 4; ++align) {
    for (int r = 0; r < 6; ++r) {
      TShapeProps props;
      props.SetProp(kShapePropPosH, align);
      props.SetProp(kShapePropPosRelH, references[r]);
      const PRect placed = Place(props, frame);
      EXPECT_EQ(placed.left, expected[align][r]) << "posh " << align << " posrelh " << references[r];
      EXPECT_EQ(placed.Width(), 1000);
    }
  }
}

// The margin reference uses the effective margins, so centring gives 1500 + (13140 - 500) / 2 =
// 7820, while the top and bottom margin areas use the plain ones, 1440 and 1080. A paragraph
// starts at 1440 + 600 + 30 = 2070. Only its absolute and top rows add the offset of 200; bottom
// alignment puts the shape's lower edge there, 2070 - 500 = 1570.
TEST(ShapePlacementTest, VerticalEdgeByAlignmentAndReference) {
  const int32_t references[] = {srMargin, srPage, srLeftMargin, srRightMargin, srColumn, srCharacter};
  const int32_t expected[4][6] = {
      {1700, 200, 200, 14960, 2270, 2270},
      {1500, 0, 0, 14760, 2270, 2270},
      // Centred on a paragraph or line: centred on the top of the anchor paragraph.
      {7820, 7670, 470, 15050, 1820, 1820},
      {14140, 15340, 940, 15340, 1570, 1570},
  };
  const TShapePlacementFrame frame = Frame();
  for (int align = 0; align < 4; ++align) {
    for (int r = 0; r < 6; ++r) {
      TShapeProps props;
      props.SetProp(kShapePropPosV, align);
      props.SetProp(kShapePropPosRelV, references[r]);
      const PRect placed = Place(props, frame);
      EXPECT_EQ(placed.top, expected[align][r]) << "posv " << align << " posrelv " << references[r];
      EXPECT_EQ(placed.Height(), 500);
    }
  }
}

// Even pages have their inside margin on the right, odd pages on the left. Vertically, inside
// means the top margin on even pages and the bottom margin on odd ones.
TEST(ShapePlacementTest, InsideAndOutsideFollowEvenAndOddPages) {
  struct TCase {
    int32_t page;
    int32_t horizontal;  // inside margin or outside margin
    int32_t left;        // left alignment: right margin starts at 10800, left margin at 0
    int32_t vertical;
    int32_t top;  // top alignment: top margin at 0, bottom margin at 14760
  };
  const TCase cases[] = {
      {2, srInsideMargin, 10800, srInsideMargin, 0},
      {2, srOutsideMargin, 0, srOutsideMargin, 14760},
      {3, srInsideMargin, 0, srInsideMargin, 14760},
      {3, srOutsideMargin, 10800, srOutsideMargin, 0},
  };
  for (const TCase& c : cases) {
    TShapePlacementFrame frame = Frame();
    frame.pageNumber = c.page;
    TShapeProps props;
    props.SetProp(kShapePropPosH, saLeft);
    props.SetProp(kShapePropPosRelH, c.horizontal);
    props.SetProp(kShapePropPosV, saLeft);
    props.SetProp(kShapePropPosRelV, c.vertical);
    const PRect placed = Place(props, frame);
    EXPECT_EQ(placed.left, c.left) << c.page << " " << c.horizontal;
    EXPECT_EQ(placed.top, c.top) << c.page << " " << c.vertical;
  }
}

TEST(ShapePlacementTest, MarginReferenceOfAPageBoxOutsideRunningText) {
  TShapePlacementFrame frame = Frame();
  frame.inPageBox = true;
  frame.hasTextFlowAncestor = false;
  TShapeProps props;
  props.SetProp(kShapePropPosRelV, srMargin);
  props.SetProp(kShapePropPosV, saCentre);
  EXPECT_EQ(Place(props, frame).top, 7670);  // centred on the page
  props.SetProp(kShapePropPosV, saAbsolute);
  EXPECT_EQ(Place(props, frame).top, 200);  // from the top margin's frame
}

// No alignment is set here, so the positions are absolute and the offsets must survive the round
// trip.
TEST(ShapePlacementTest, InverseGivesTheAbsoluteOffsetsBack) {
  const int32_t references[] = {srMargin, srPage, srLeftMargin, srRightMargin, srColumn, srInsideMargin};
  for (const int32_t page : {2, 3}) {
    TShapePlacementFrame frame = Frame();
    frame.pageNumber = page;
    for (const int32_t reference : references) {
      TShapeProps props;
      props.SetProp(kShapePropPosRelH, reference);
      props.SetProp(kShapePropPosRelV, reference);
      const PRect placed = Place(props, frame);
      EXPECT_EQ(CalcRelativeRect(props, placed, frame), kOffsets) << page << " " << reference;
    }
  }
}

TEST(ShapePlacementTest, InverseStoresParagraphReferencesForLinesAndTables) {
  TShapePlacementFrame frame = Frame();
  TShapeProps props;
  props.SetProp(kShapePropPosRelH, srCharacter);
  props.SetProp(kShapePropPosRelV, srCharacter);
  // The returned rectangle is ignored, because the rewritten references are what counts.
  CalcRelativeRect(props, kOffsets, frame);
  EXPECT_EQ(props.GetProp(kShapePropPosRelH), srColumn);
  EXPECT_EQ(props.GetProp(kShapePropPosRelV), srColumn);
  props.SetProp(kShapePropPosRelH, srPage);
  frame.anchorInTable = true;
  // The shape is placed before the inverse changes the page reference to a column. Getting the
  // same offsets back requires both directions to measure from the same origin in a table.
  const PRect offsets = CalcRelativeRect(props, Place(props, frame), frame);
  EXPECT_EQ(props.GetProp(kShapePropPosRelH), srColumn);
  EXPECT_EQ(offsets, kOffsets);
}

TEST(ShapePlacementTest, DraftViewsChooseTheNearestAlignment) {
  struct TCase {
    int32_t wrapKind;
    PRect offsets;
    uint8_t resolved;
    int32_t left;
  };
  // Alignment works within the draft text width of 8640, so right is 8640 - 1000 = 7640 and centre
  // is 3820. The 1850 is the box offset plus the left padding. A left offset of 4000 is only 180
  // from the centre, but that counts only for top and bottom wrapping.
  const TCase cases[] = {
      {swTight, {8000, 300, 9000, 800}, saRight, 7640 + 1850},   // near the right edge
      {swSquare, {4000, 300, 5000, 800}, saLeft, 0 + 1850},      // no centre without top and bottom
      {swTopAndBottom, {4000, 300, 5000, 800}, saCentre, 3820 + 1850},
      {swTopAndBottom, {0, 300, 1000, 800}, saLeft, 0 + 1850},
  };
  for (const TCase& c : cases) {
    TShapePlacementFrame frame = Frame();
    frame.viewMode = TViewMode::Draft;
    TShapeProps props;
    props.wrapKind = c.wrapKind;
    props.SetProp(kShapePropPosRelH, srPage);  // Draft views measure from the box anyway
    uint8_t resolved = 0;
    const PRect placed = CalcPlacedRect(props, c.offsets, frame, resolved);
    EXPECT_EQ(resolved, c.resolved) << c.wrapKind;
    EXPECT_EQ(placed.left, c.left) << c.wrapKind;
    EXPECT_EQ(placed.top, 2070);  // the top offset is dropped
  }
}

}  // namespace
