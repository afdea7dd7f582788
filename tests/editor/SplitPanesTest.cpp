// Split view: the division of the window, the splitter's ratios and hint, and the inactive pane.

#include <QImage>
#include <gtest/gtest.h>

#include "document/model/DocNavigation.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SplitView.h"
#include "editor/Ruler.h"
#include "editor/SplitPanes.h"
#include "tests/editor/DocFormFixture.h"

TEST(SplitPanesTest, TheSplitterSnapsToHalfPercentsBetweenTwentyAndEightyPercent) {
  // 1004 pixels wide: 1000 of panes and a bar at 500.
  const TSplitRects rects = SplitClientRect({0, 0, 1004, 600}, true, 5000, false);
  ASSERT_EQ(rects.pane, (platform::TRect{0, 0, 500, 600}));
  ASSERT_EQ(rects.splitter, (platform::TRect{500, 0, 504, 600}));
  ASSERT_EQ(rects.other, (platform::TRect{504, 0, 1004, 600}));
  struct TCase {
    int32_t offset;
    int32_t ratio;
    const char16_t* hint;
  };
  const TCase cases[] = {
      {-5000, 2000, u"20%"}, {5000, 8000, u"80%"}, {0, 5000, u"50%"},
      {2, 5000, u"50%"},  // 50.2 %
      {3, 5050, u"50.5%"},  // 50.3 %: up to the next half percent
      {-125, 3750, u"37.5%"},
  };
  for (const TCase& c : cases) {
    const int32_t ratio = SplitRatioAtOffset(rects, true, c.offset);
    EXPECT_EQ(ratio, c.ratio) << c.offset;
    EXPECT_EQ(SplitRatioText(ratio), c.hint) << c.offset;
  }
  // 50.24 % and 50.25 % of an extent of 10000 pixels.
  const TSplitRects wide = SplitClientRect({0, 0, 10004, 600}, true, 5000, false);
  EXPECT_EQ(SplitRatioAtOffset(wide, true, 24), 5000);
  EXPECT_EQ(SplitRatioAtOffset(wide, true, 25), 5050);
  // The second pane active keeps its side: the right.
  const TSplitRects second = SplitClientRect({0, 0, 1004, 600}, true, 3000, true);
  EXPECT_EQ(second.pane, (platform::TRect{304, 0, 1004, 600}));
  EXPECT_EQ(second.other, (platform::TRect{0, 0, 300, 600}));
}

class SplitFormTest : public DocFormTest {};

TEST_F(SplitFormTest, TheBarDragsTheDivisionAndClosesOnADoubleClickAndThePaneSwapsViews) {
  TDoc& doc = NewDoc(3);
  TDocForm& form = Form(doc);
  ToggleSplitView(doc);
  uitest::RunEventLoop(5);
  ASSERT_NE(form.Resizer, nullptr);
  ASSERT_NE(form.InactivePane, nullptr);
  EXPECT_TRUE(form.Resizer->isVisible());
  EXPECT_FALSE(form.OtherPaneRect.IsEmpty());
  EXPECT_LT(form.DocArea.bottom, form.OtherPaneRect.top + 1);

  // A drag far away stops at the edge ratio; the ratio changes only at the release.
  TSVResizer& bar = *form.Resizer;
  bar.WMLButtonDown(1);
  bar.WMMouseMove(-5000);
  EXPECT_EQ(bar.HintText(), u"20%");
  EXPECT_EQ(doc.Navigation().split.position, 5000);
  bar.WMLButtonUp();
  EXPECT_EQ(doc.Navigation().split.position, 2000);
  EXPECT_EQ(bar.HintText(), u"");

  // A cancel leaves the division as it was.
  bar.WMLButtonDown(1);
  bar.WMMouseMove(5000);
  bar.WMCancelMode();
  EXPECT_EQ(doc.Navigation().split.position, 2000);

  const bool order = doc.Navigation().split.paneOrder;
  const TTextPos caret = doc.caret;
  form.InactivePane->WMButtonDown();
  EXPECT_NE(doc.Navigation().split.paneOrder, order);
  EXPECT_FALSE(HasSelection(doc));
  EXPECT_EQ(doc.caret.paragraph, caret.paragraph);

  bar.WMLButtonDblClk();
  EXPECT_EQ(commands.back(), kCommandCloseSplitView);
  ToggleSplitView(doc);
  uitest::RunEventLoop(5);
  EXPECT_FALSE(form.Resizer->isVisible());
}

TEST_F(SplitFormTest, TheWheelOverThePaneDoesNothingWhileToolbarsAreCustomized) {
  TDoc& doc = NewDoc(3);
  TDocForm& form = Form(doc);
  ToggleSplitView(doc);
  uitest::RunEventLoop(5);
  DocFormHooks().isCustomizing = [] { return true; };
  const bool order = doc.Navigation().split.paneOrder;
  const platform::TRect other = form.OtherPaneRect;
  form.InactivePane->WMMouseWheel(0, 120, 3, 1, {other.left + 5, other.top + 5});
  EXPECT_EQ(doc.Navigation().split.paneOrder, order);
  DocFormHooks().isCustomizing = nullptr;
  form.InactivePane->WMMouseWheel(0, 120, 3, 1, {other.left + 5, other.top + 5});
  EXPECT_NE(doc.Navigation().split.paneOrder, order);
}

// The inactive pane's picture is the other view as the window would show it in that pane: its
// rulers, document area and scroll bars where they stand in the live pane, nothing left unpainted.
TEST_F(SplitFormTest, TheInactivePaneShowsTheOtherViewWithItsRulersAsTheLivePaneShowsItsOwn) {
  DocFormOptions().horizontalRuler = true;
  DocFormOptions().verticalRuler = true;
  TDoc& doc = NewDoc(3);
  TDocForm& form = Form(doc);
  (void)form.ArrangeControls();
  ToggleSplitView(doc);
  uitest::RunEventLoop(5);
  ASSERT_TRUE(form.Ruler->isVisible());
  ASSERT_NE(form.InactivePane, nullptr);
  // Both views show the document from its start.
  const platform::TRect& pane = form.PaneRect;
  const QImage live = form.Widget()->grab(QRect(pane.left, pane.top, pane.Width(), pane.Height())).toImage();
  const QImage other = form.InactivePane->grab().toImage();
  ASSERT_EQ(live.width(), other.width());
  const int rows = std::min(live.height(), other.height()) - 20;  // the scroll bars' ends differ
  const int columns = live.width() - 20;
  int differing = 0;
  int black = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      differing += live.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
      black += (other.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
    }
  EXPECT_LT(differing, rows * columns / 100) << "the caret may differ, nothing else";
  EXPECT_LT(black, rows * columns / 100) << "no unpainted part";
}
