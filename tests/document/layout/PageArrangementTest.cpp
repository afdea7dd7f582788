#include "document/layout/PageArrangement.h"

#include <gtest/gtest.h>

#include "document/layout/BoxTree.h"
#include "document/layout/Caret.h"
#include "document/layout/PageMarks.h"
#include "document/layout/VisiblePages.h"
#include "tests/support/ShownPages.h"

namespace {

constexpr int32_t kPageWidthPixels = 432;
constexpr int32_t kPageHeightPixels = 288;

class PageArrangementTest : public testing::Test {
 protected:
  void SetUp() override { PageViewOptions().flags = 0; }  // the space between pages shown

  TRect PageRect(int32_t page) { return shown.doc->Pages()[static_cast<size_t>(page)]->pixelRect; }

  TShownPages shown;
};

}  // namespace

TEST_F(PageArrangementTest, PagesStandSideBySideAsTheWindowAllows) {
  shown.FillPages(3);
  shown.PaginateAll();
  // (800 - 10) / (432 + 10): one page a row, pages 10 pixels apart below each other.
  EXPECT_EQ(shown.doc->layoutState.pagesPerRow, 1);
  EXPECT_EQ(PageRect(0), (TRect{10, 10, 10 + kPageWidthPixels, 10 + kPageHeightPixels}));
  EXPECT_EQ(PageRect(1).top, PageRect(0).bottom + 10);
  EXPECT_EQ(shown.doc->View().DocumentHeight(), PageRect(2).bottom + 10);
  EXPECT_EQ(shown.doc->View().DocumentWidth(), 800);  // at least the window

  shown.Window().client = {0, 0, 1000, 600};
  ArrangePages(*shown.doc);
  EXPECT_EQ(shown.doc->layoutState.pagesPerRow, 2);
  EXPECT_EQ(PageRect(1), (TRect{452, 10, 452 + kPageWidthPixels, 10 + kPageHeightPixels}));
  EXPECT_EQ(PageRect(2).left, 10);
  EXPECT_EQ(shown.doc->layoutState.rowTops, (std::vector<int32_t>{10, 308}));
}

TEST_F(PageArrangementTest, TwoPagesZoomShowsTheTitlePageOnItsOwn) {
  PageArrangementOptions().titlePageOnItsOwn = true;
  shown.FillPages(3);
  shown.PaginateAll();
  shown.doc->View().SetZoomMode(TZoomMode::TwoPages);
  const int32_t width = shown.doc->View().MaxPageExtents().pageWidthPixels;
  // Page 1 on the right of the first row, then pages 2 and 3 side by side.
  EXPECT_EQ(PageRect(0).left, 10 + width + 10);
  EXPECT_EQ(PageRect(1).left, 10);
  EXPECT_EQ(PageRect(2).left, 10 + width + 10);
  EXPECT_EQ(PageRect(1).top, PageRect(2).top);
  EXPECT_GT(PageRect(1).top, PageRect(0).bottom);
  EXPECT_EQ(FirstVisiblePage(*shown.doc), 0);

  PageArrangementOptions().titlePageOnItsOwn = false;
  ArrangePages(*shown.doc);
  EXPECT_EQ(PageRect(0).left, 10);
  EXPECT_EQ(PageRect(1).top, PageRect(0).top);
}

TEST_F(PageArrangementTest, HiddenSpaceBetweenPagesGivesAnEmptyPageNoHeight) {
  PageViewOptions().flags = TPageViewOptions::kHideSpaceBetweenPages;
  shown.FillPages(2);
  shown.PaginateAll();
  // An empty page between the two, as a page of nothing but a break leaves.
  auto* empty = static_cast<TPage*>(shown.layout.NewBox(TBoxKind::Page));
  empty->doc = shown.doc.get();
  empty->rect = shown.doc->Pages()[0]->rect;
  shown.doc->Pages().insert(shown.doc->Pages().begin() + 1, empty);
  ArrangePages(*shown.doc);

  EXPECT_EQ(PageRect(0).top, 5);
  // The body from 100 twips above its top to 100 twips below its bottom: less than the page.
  EXPECT_LT(PageRect(0).Height(), kPageHeightPixels - 40);
  EXPECT_EQ(PageRect(1).Height(), -2);
  EXPECT_EQ(PageRect(2).top, PageRect(0).bottom + 2);
  EXPECT_EQ(shown.doc->Pages()[0]->topShift, 720 - 100);
  // The last page of a complete document keeps the rest of its page below the text.
  EXPECT_GT(PageRect(2).Height(), PageRect(0).Height());
  EXPECT_EQ(shown.doc->View().DocumentHeight(), std::max(PageRect(2).bottom + 5, 600));
}

TEST_F(PageArrangementTest, EstimatedSlotsNeverMakeTheDocumentShorter) {
  shown.FillPages(40);
  shown.PaginateAll();
  const int32_t completeHeight = shown.doc->View().DocumentHeight();
  // Paginated again from the start, a few pages at a time.
  Paginate(*shown.doc, 0, 2);
  ASSERT_FALSE(shown.doc->Flags().Test(TDocFlag::AllPagesExist));
  EXPECT_EQ(shown.doc->View().DocumentHeight(), completeHeight);
  const TDocLayoutState& state = shown.doc->layoutState;
  ASSERT_GE(state.lastEstimatedPage, 3);
  const TRect last = state.estimatedPageRects[static_cast<size_t>(state.lastEstimatedPage)];
  EXPECT_LE(last.bottom + 10, completeHeight);
  EXPECT_GT(last.bottom + 10 + kPageHeightPixels + 10, completeHeight);  // the next one would pass it
  EXPECT_EQ(last.Width(), kPageWidthPixels);
  EXPECT_EQ(last.Height(), kPageHeightPixels);
  EXPECT_EQ(GetPageRect(*shown.doc, state.lastEstimatedPage + 5), last);
}

TEST_F(PageArrangementTest, AWideWindowCentresNarrowerPages) {
  PageArrangementOptions().oneColumnOfPages = true;
  shown.Window().client = {0, 0, 1200, 600};
  shown.FillPages(2);
  shown.PaginateAll();
  TPage& narrow = *shown.doc->Pages()[1];
  narrow.rect.right = narrow.rect.left + 4320;  // 288 pixels
  ArrangePages(*shown.doc);
  EXPECT_EQ(PageRect(0).left, 10);  // the widest page
  EXPECT_EQ(PageRect(1), (TRect{(1200 - 20 - 288) / 2, PageRect(1).top, (1200 - 20 - 288) / 2 + 288, PageRect(1).bottom}));

  PageArrangementOptions().centeredPrintLayout = true;
  ArrangePages(*shown.doc);
  EXPECT_EQ(PageRect(0).left, (1200 - kPageWidthPixels) / 2);
}

TEST_F(PageArrangementTest, ScrollBarsPageByNinetyPercentOfTheWindow) {
  shown.FillPages(3);
  shown.PaginateAll();
  const TFakeWindow::TScrollBarPages& bars = shown.Window().scrollBars;
  EXPECT_EQ(bars.width, 800);
  EXPECT_EQ(bars.pageWidth, 720);
  EXPECT_EQ(bars.height, shown.doc->View().DocumentHeight());
  EXPECT_EQ(bars.pageHeight, 540);

  // A whole page a time where the zoom shows whole pages.
  shown.doc->View().SetZoomMode(TZoomMode::WholePage);
  EXPECT_EQ(bars.pageHeight, shown.doc->View().MaxPageExtents().pageHeightPixels + 10);

  // The scroll position stays inside the document.
  shown.doc->View().SetZoomMode(TZoomMode::Fixed);
  shown.doc->View().ScrollTo(0, 100000);
  EXPECT_EQ(shown.doc->View().ScrollPos().y, shown.doc->View().DocumentHeight() - 600);
}

TEST_F(PageArrangementTest, TheCaretMovesWithItsPage) {
  shown.FillPages(3);
  shown.PaginateAll();
  TDoc& doc = *shown.doc;
  doc.caret = PosAt(2, 4);
  LocatePosition(doc, doc.caret);
  UpdateCaretShape(doc);
  ComputeCaretPoint(doc);
  const TCaretState before = doc.caretState;
  const TRect pageBefore = PageRect(2);

  // Two pages a row: the third page goes up to the second row's left.
  shown.Window().client = {0, 0, 1000, 600};
  shown.log.Clear();
  ArrangePages(doc);
  ASSERT_NE(PageRect(2).top, pageBefore.top);
  EXPECT_EQ(doc.caretState.x - before.x, PageRect(2).left - pageBefore.left);
  EXPECT_EQ(doc.caretState.y - before.y, PageRect(2).top - pageBefore.top);
  EXPECT_TRUE(shown.log.Has("window.UpdateCaret"));  // the focused window moves its caret
}
