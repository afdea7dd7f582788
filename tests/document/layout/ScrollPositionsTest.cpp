#include "document/layout/ScrollPositions.h"

#include <gtest/gtest.h>

#include "document/layout/Caret.h"
#include "document/layout/PageMarks.h"
#include "tests/support/ShownPages.h"

namespace {

// Ten small pages in a window of 800 by 600 pixels.
class ScrollPositionsTest : public testing::Test {
 protected:
  void SetUp() override {
    PageViewOptions().flags = 0;
    shown.FillPages(10);
    shown.PaginateAll();
  }
  TDoc& Doc() { return *shown.doc; }
  int32_t ScrollY() { return Doc().View().ScrollPos().y; }
  // The caret on the paragraph of the page, located and placed.
  TCaretView CaretOnPage(int32_t page) {
    Doc().caret = PosAt(page, 2);
    LocatePosition(Doc(), Doc().caret);
    UpdateCaretShape(Doc());
    ComputeCaretPoint(Doc());
    return CaretView(Doc());
  }

  TShownPages shown;
};

}  // namespace

TEST_F(ScrollPositionsTest, ScrollToShowByMode) {
  const int32_t maxY = Doc().View().DocumentHeight() - 600;
  struct Case {
    int32_t fromY;
    TRect rect;
    TScrollMode mode;
    int32_t expectedY;
  } cases[] = {
      {0, {0, 2000, 100, 2020}, TScrollMode::Default, 2020 - 600},  // by the overhang
      {0, {0, 2000, 100, 2020}, TScrollMode::Middle, 2020 - 300},   // the bottom to the middle
      {0, {0, 2000, 100, 2020}, TScrollMode::NearTop, 2020 - 30},
      {1000, {0, 1100, 100, 1120}, TScrollMode::Middle, 1000},       // never up
      {3000, {0, 1500, 100, 1520}, TScrollMode::Default, 1500},     // above: to its top
      {1500, {0, 100, 100, 120}, TScrollMode::Default, 0},          // above, in the first screen: the top
      {0, {0, 1000, 100, 1700}, TScrollMode::Default, 1000},        // taller than the window: its top
      {0, {0, 100000, 100, 100020}, TScrollMode::Default, maxY},    // clamped to the document
      {500, {0, -300, 100, -200}, TScrollMode::Default, 0},
  };
  for (const Case& c : cases) {
    Doc().View().ScrollTo(0, c.fromY);
    EXPECT_EQ(GetScrollPosToShow(Doc(), c.rect, c.mode).y, c.expectedY) << c.rect.top << " " << static_cast<int>(c.mode);
  }

  // A jump leaves a third of the spare height above the rectangle it moved up to.
  Doc().View().ScrollTo(0, 1500);
  TFlagGuard jump(Doc().Flags(), TDocFlag::JumpContext);
  EXPECT_EQ(GetScrollPosToShow(Doc(), {0, 900, 100, 930}, TScrollMode::Default).y, 900 - (600 - 30) / 3);
}

TEST_F(ScrollPositionsTest, ScrollToCaretModes) {
  // Mode 7: the caret's line at the window's bottom, whether coming from above or below.
  for (const int32_t from : {0, 2500}) {
    Doc().View().ScrollTo(0, from);
    const TCaretView caret = CaretOnPage(5);
    Doc().Layout().ScrollToCaret(Doc(), TScrollMode::AtBottom);
    EXPECT_EQ(ScrollY() + 600, caret.bottom) << from;
  }

  // Mode 4: two caret heights of context above and below.
  for (const int32_t from : {0, 2500}) {
    Doc().View().ScrollTo(0, from);
    const TCaretView caret = CaretOnPage(5);
    Doc().Layout().ScrollToCaret(Doc(), TScrollMode::Context);
    EXPECT_LE(ScrollY(), caret.bottom - 3 * caret.height) << from;
    EXPECT_GE(ScrollY() + 600, caret.bottom + 2 * caret.height) << from;
  }

  // A caret in view stays where it is.
  const TCaretView caret = CaretOnPage(5);
  Doc().View().ScrollTo(0, caret.bottom - 300);
  Doc().Layout().ScrollToCaret(Doc(), TScrollMode::Default);
  EXPECT_EQ(ScrollY(), caret.bottom - 300);

  // A caret moved without placing its point is shown where it now stands.
  Doc().View().ScrollTo(0, 0);
  Doc().caret = PosAt(8, 2);
  LocatePosition(Doc(), Doc().caret);
  Doc().Layout().ScrollToCaret(Doc(), TScrollMode::Default);
  EXPECT_TRUE(IsCaretOnScreen(Doc()));
  EXPECT_GT(ScrollY(), 0);
}

TEST_F(ScrollPositionsTest, ARangeIsOnScreenWhenPartOfItIsVisible) {
  const TTextRange first = RangeOf(0, 0, 0, 4);
  const TTextRange sixth = RangeOf(5, 0, 5, 4);
  EXPECT_TRUE(Doc().Layout().IsRangeOnScreen(Doc(), first));
  EXPECT_FALSE(Doc().Layout().IsRangeOnScreen(Doc(), sixth));

  const std::optional<TRect> page = Doc().Layout().GetPageRect(Doc(), 5);
  ASSERT_TRUE(page);
  Doc().View().ScrollTo(0, page->top);
  EXPECT_FALSE(Doc().Layout().IsRangeOnScreen(Doc(), first));
  EXPECT_TRUE(Doc().Layout().IsRangeOnScreen(Doc(), sixth));
}

TEST_F(ScrollPositionsTest, LocatingPaginatesOnlyAsFarAsThePosition) {
  Paginate(Doc(), 0, 0);
  TTextPos pos = PosAt(7, 3);
  pos.page = 0;
  LocatePosition(Doc(), pos);
  EXPECT_EQ(pos.page, 7);
  EXPECT_EQ(pos.line, 0);
  EXPECT_LT(Doc().Pages().size(), 10u);  // two more pages, then four
  EXPECT_FALSE(Doc().Flags().Test(TDocFlag::AllPagesExist));
}
