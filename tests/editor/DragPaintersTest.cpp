/*
 * Checks the geometry of the outlines shown during a drag, and then their drawing. The first two
 * tests feed plain numbers to the size and rectangle calculations and need no window. The last one
 * builds outlines for a real form, compares their window rectangles and toggles them on the form's
 * overlay, where drawing the same outline a second time removes it.
 */
#include "editor/DragPainters.h"

#include <gtest/gtest.h>

#include "platform/ui/Overlay.h"
#include "tests/editor/DocFormFixture.h"

namespace {

using platform::TRect;

TEST(ProportionalOutlineSizeTest, CandidatesRoundHalvesToEvenAndTheCurrentRatioIsKept) {
  // The width candidate is height x ratio and the height candidate is width / ratio: 150 x 100 at
  // 2.0 gives 100 x 2 = 200 and 150 / 2 = 75, while the current ratio stays 150 / 100 = 1.5.
  const struct {
    int32_t width, height;
    float ratio;
    int32_t widthCandidate, heightCandidate;
    float current;
  } cases[] = {
      {200, 100, 2.0f, 200, 100, 2.0f},
      {150, 100, 2.0f, 200, 75, 1.5f},
      {101, 67, 1.5f, 100, 67, 101.0f / 67.0f},  // 67 x 1.5 = 100.5 goes to 100
      {10, 5, 0.5f, 2, 20, 2.0f},                // 5 x 0.5 = 2.5 goes to 2
      {7, 5, 0.5f, 2, 14, 1.4f},
  };
  for (const auto& c : cases) {
    const TProportionalSize size = ProportionalOutlineSize(c.width, c.height, c.ratio);
    EXPECT_EQ(size.width, c.widthCandidate) << c.width << "x" << c.height;
    EXPECT_EQ(size.height, c.heightCandidate) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(size.currentRatio, c.current);
  }
}

TEST(DraggedTableRectTest, MovesShiftSidewaysResizesFollowThePointersDepthBelowTheGrab) {
  const TRect table{100, 50, 300, 250};
  const platform::TPoint grab{300, 250}, current{340, 300};
  // The pointer went 30 right and 40 down; a move takes over the 30 and leaves top and bottom
  // alone.
  EXPECT_EQ(DraggedTableRect(table, TTableDragKind::Move, {100, 50}, {130, 90}), (TRect{130, 50, 330, 250}));
  // Grabbed right at the corner, the right edge follows by 40 and the bottom by 50; left and top
  // stay.
  EXPECT_EQ(DraggedTableRect(table, TTableDragKind::Resize, grab, current), (TRect{100, 50, 340, 300}));
  // Grabbed 5 pixels above the bottom corner, the bottom stays 5 pixels below the pointer.
  EXPECT_EQ(DraggedTableRect(table, TTableDragKind::Resize, {300, 245}, current), (TRect{100, 50, 340, 305}));
}

class DragPaintersTest : public DocFormTest {};

TEST_F(DragPaintersTest, TableAndPictureOutlinesLieInTheWindowAndEraseWhenDrawnAgain) {
  TDocForm& form = Form(NewDoc(1));
  const TRect document{40, 30, 140, 90};
  const platform::TPoint topLeft = form.DocumentToWindow({40, 30});
  const TDocForm::TDragFeedback picture = PictureResizeOutline(form, document);
  EXPECT_EQ(picture.rect, (TRect{topLeft.x, topLeft.y, topLeft.x + 100, topLeft.y + 60}));
  const TDocForm::TDragFeedback table = TableDragOutline(form, document);
  // The table's outline lies two pixels outside the document rectangle on each side, the picture's
  // right on it.
  EXPECT_EQ(table.rect, (TRect{topLeft.x - 2, topLeft.y - 2, topLeft.x + 102, topLeft.y + 62}));
  EXPECT_EQ(table.kind, TDocForm::TFeedbackKind::FocusRect);

  const TDocArea& area = form.DocArea;
  const TDocForm::TDragFeedback column = TableBorderGuide(area, 120, false);
  // A guide is a strip one pixel thick across the whole document area; the last argument chooses a
  // row's guide, which lies flat.
  EXPECT_EQ(column.rect, (TRect{120, area.top, 121, area.bottom}));
  EXPECT_TRUE(column.vertical);
  const TDocForm::TDragFeedback row = TableBorderGuide(area, 80, true);
  EXPECT_EQ(row.rect, (TRect{area.left, 80, area.right, 81}));
  EXPECT_FALSE(row.vertical);

  // Counted first, because the checks below are about the change and not about what the overlay
  // already holds.
  const int before = platform::ui::OverlayShapeCount(form.Widget());
  for (const auto& feedback : {picture, table, column, row}) form.ToggleDragFeedback(feedback);
  EXPECT_EQ(platform::ui::OverlayShapeCount(form.Widget()), before + 4);
  form.ToggleDragFeedback(column);
  EXPECT_EQ(platform::ui::OverlayShapeCount(form.Widget()), before + 3) << "the guide drawn again is erased";
  form.EraseDragFeedback();
  EXPECT_EQ(platform::ui::OverlayShapeCount(form.Widget()), before);
}

}  // namespace
