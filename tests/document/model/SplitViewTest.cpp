/*
 * Drives the split view through a recording pane host and checks what each pane keeps. One
 * document serves both panes: the active pane's selection, caret, zoom and view mode live in the
 * document, the other pane's are parked, and activating the other pane exchanges them. The
 * inactive pane is only a bitmap, painted by the host and then dimmed.
 */
#include "document/model/SplitView.h"

#include <gtest/gtest.h>

#include "base/ScreenMeasures.h"
#include "base/ServiceBitmap.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/NavigationOptions.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"

namespace {

// A window that paints every pane white and records how it was asked to arrange the panes.
class TTestPaneHost : public TNullSplitPaneHost {
 public:
  void ArrangePanes(TDoc& doc) override { orders.push_back(doc.Navigation().split.paneOrder); }
  TRect InactivePaneRect(TDoc&) override { return {0, 0, 4, 2}; }
  void PaintPane(TDoc& doc, TServiceBitmap& bitmap, const TRect& rect) override {
    // The zoom is read while painting, which shows whose state the document carries at that
    // moment.
    paintedZoom = doc.View().Zoom();
    // Fills one pixel more than the pane each way, so a test can see that dimming stops at the
    // pane's edge.
    bitmap.FillArea(0, 0, 0xFFFFFF, rect.bottom + 1, rect.right + 1);
  }
  std::vector<bool> orders;
  int32_t paintedZoom = 0;
};

class SplitViewTest : public testing::Test {
 protected:
  void SetUp() override {
    // The host is global, so the previous one is kept and put back in TearDown.
    m_previous = SetSplitPaneHost(&host);
    FillParagraphs(doc, {{TContentBuilder().Text(u"first paragraph").Mark()},
                         {TContentBuilder().Text(u"second paragraph").Mark()}});
  }
  void TearDown() override { SetSplitPaneHost(m_previous); }

  testsupport::TScopedOptions<TNavigationOptions> navigationOptions{NavigationOptions()};
  TTestPaneHost host;
  TShownDocument shown;
  // Must follow shown, which it refers into, because members are initialised in order of
  // declaration.
  TDoc& doc = *shown.doc;

 private:
  TSplitPaneHost* m_previous = nullptr;
};

}  // namespace

TEST_F(SplitViewTest, FlippingMirrorsThePositionAndSwapsThePanes) {
  TSplitViewState& split = doc.Navigation().split;
  split.position = 3000;
  FlipSplitView(doc);
  // Positions are parts of 10000, so 3000 mirrors to 10000 - 3000 = 7000.
  EXPECT_EQ(split.position, 7000);
  EXPECT_TRUE(split.paneOrder);
  FlipSplitView(doc);
  EXPECT_EQ(split.position, 3000);
  EXPECT_FALSE(split.paneOrder);
}

TEST_F(SplitViewTest, EachPaneKeepsItsOwnState) {
  doc.Selection().SetRange(0, 0, 0, 5);
  doc.caret = PosAt(0, 5);
  doc.View().SetZoom(150);
  ToggleSplitView(doc);
  ASSERT_TRUE(doc.Navigation().split.on);
  EXPECT_EQ(host.paintedZoom, 150);  // the new pane starts as a copy

  // The active pane moves on; the parked one keeps the copy.
  doc.Selection().SetRange(1, 0, 1, 6);
  doc.caret = PosAt(1, 6);
  doc.View().SetZoom(80);
  doc.View().SetViewMode(TViewMode::Draft);
  ActivateOtherPane(doc, TKeepSelection::No);
  EXPECT_TRUE(SameRange(doc.Selection().Current(), RangeOf(0, 0, 0, 5)));
  EXPECT_TRUE(SamePos(doc.caret, PosAt(0, 5)));
  EXPECT_EQ(doc.View().Zoom(), 150);
  EXPECT_EQ(doc.View().ViewMode(), TViewMode::PrintLayout);
  EXPECT_EQ(host.paintedZoom, 80);  // the other pane was drawn with its own zoom

  ActivateOtherPane(doc, TKeepSelection::No);
  EXPECT_TRUE(SameRange(doc.Selection().Current(), RangeOf(1, 0, 1, 6)));
  EXPECT_TRUE(SamePos(doc.caret, PosAt(1, 6)));
  EXPECT_EQ(doc.View().Zoom(), 80);
  EXPECT_EQ(doc.View().ViewMode(), TViewMode::Draft);

  // Following into the other pane keeps the selection.
  navigationOptions->followLinksIntoOtherPane = true;
  // The zoom becomes the other pane's 150, but the selection stays the one just made in this pane.
  FollowIntoOtherPane(doc);
  EXPECT_TRUE(SameRange(doc.Selection().Current(), RangeOf(1, 0, 1, 6)));
  EXPECT_EQ(doc.View().Zoom(), 150);

  ToggleSplitView(doc);
  EXPECT_FALSE(doc.Navigation().split.on);
  EXPECT_EQ(doc.Navigation().split.parked, nullptr);
}

TEST_F(SplitViewTest, TheInactivePaneIsDimmed) {
  ToggleSplitView(doc);
  const platform::TBitmap& dib = doc.Navigation().split.bitmap->Dib();
  // 255 * 10 / 12 is 212 in whole numbers, which is 0xD4.
  EXPECT_EQ(dib.PixelColor(0, 0), 0xD4D4D4u);  // 255 * 10 / 12
  EXPECT_EQ(dib.PixelColor(4, 2), 0xFFFFFFu);  // outside the pane
  navigationOptions->dimInactivePane = false;
  // Changing the option does not touch the bitmap; only a redraw does, and it paints into the same
  // one that dib refers to.
  RedrawSplitPane(doc);
  EXPECT_EQ(dib.PixelColor(0, 0), 0xFFFFFFu);
}
