/*
 * Edits one paragraph of a paginated document and checks whether its pages survive or have to be
 * made again. The fixture lays out 25 equal paragraphs and clears the recorded post actions, so
 * what a test finds there comes from its own edit. The edits go straight into paragraph 12, and
 * InvalidateParLayout then has to update the lines, boxes and post actions. The last test stands
 * apart and maps scroll positions to page numbers from rows set by hand.
 */
#include "document/layout/ParLayoutInvalidation.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/layout/BoxTree.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/layout/VisiblePages.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

constexpr int32_t kLine = 400;

// Three pages of ten one-line paragraphs "a" to "y".
class ParLayoutInvalidationTest : public testing::Test {
 protected:
  void SetUp() override {
    TPageSettings& s = doc.Sections().front()->pageSettings;
    // Margins of 1440 at both ends leave 4000 for text, which is ten lines of 400.
    s.pageHeight = 2 * 1440 + 10 * kLine;
    s.marginTop = s.marginBottom = 1440;
    std::vector<TParDescription> pars;
    for (int i = 0; i < 25; ++i) pars.push_back({TContentBuilder().Text(std::u16string(1, char16_t(u'a' + i))).Mark()});
    FillParagraphs(doc, pars);
    for (int32_t i = 0; i < doc.ParCount(); ++i) {
      // Line heights taken from a font, or space between paragraphs, would shift the page breaks
      // the tests count on.
      SetParProp(doc.Par(i).Format(), ppLineSpacing, -kLine);
      SetParProp(doc.Par(i).Format(), ppLineSpacingMode, 0);
      SetParProp(doc.Par(i).Format(), ppSpaceBefore, 0);
      SetParProp(doc.Par(i).Format(), ppSpaceAfter, 0);
    }
    Paginate(doc, 0, INT_MAX);
    doc.PostActions().Reset();
  }

  // Declared before doc, which keeps its address: members are destroyed in reverse order, so the
  // layout outlives the document.
  TPageLayout layout;
  TDoc doc{&layout};
};

}  // namespace

TEST_F(ParLayoutInvalidationTest, AnEditKeepingLineCountAndHeightsKeepsThePages) {
  const std::vector<TPage*> pages = doc.Pages();
  TPar& par = doc.Par(12);  // page 1, fourth line
  const TBox* box = par.Lines().front()->Box;
  const int32_t top = par.Lines().front()->Top;
  // Looked up before the edit, because the line object may be replaced; its successor must take
  // the same index in the box.
  const size_t slot = static_cast<size_t>(std::find(box->lines.begin(), box->lines.end(), par.Lines().front()) - box->lines.begin());

  TContentBuilder().Text(u"mx").Mark().Into(par);
  doc.InvalidateParLayout(12);
  EXPECT_EQ(doc.Pages(), pages);
  ASSERT_EQ(par.Lines().size(), 1u);
  const TLine& line = *par.Lines().front();
  EXPECT_EQ(line.Box, box);
  EXPECT_EQ(line.Top, top);
  EXPECT_EQ(line.CharCount, 3);
  EXPECT_EQ(box->lines[slot], &line);
  const TPostActions& post = doc.PostActions();
  EXPECT_EQ(post.firstPageToRepaginate, kNoPage);
  EXPECT_EQ(post.repaintRange.start.paragraph, 12);
  EXPECT_EQ(post.repaintRange.end.paragraph, 12);
}

TEST_F(ParLayoutInvalidationTest, AParagraphThatGainsALineWaitsForRePagination) {
  TPar& par = doc.Par(12);
  TContentBuilder().Text(u"m").Token(ttSpecialChar, scLineBreak).Text(u"n").Mark().Into(par);
  doc.InvalidateParLayout(12);
  // The paragraph grows from 400 to 800, so its old place no longer fits. Its lines exist but
  // belong to no box until Paginate runs.
  ASSERT_EQ(par.Lines().size(), 2u);  // broken again, not dropped
  EXPECT_EQ(par.Lines()[0]->Box, nullptr);
  EXPECT_EQ(par.Lines()[1]->Box, nullptr);
  EXPECT_EQ(doc.PostActions().firstPageToRepaginate, 0);  // from the page before its own
  // Page 1 had ten lines; the edited paragraph's old line has left the box.
  EXPECT_EQ(CountBoxLines(*doc.Pages()[1], 0), 9);

  Paginate(doc, 0, INT_MAX);
  EXPECT_EQ(doc.PageOfPar(12), 1);
  EXPECT_NE(par.Lines()[1]->Box, nullptr);
}

TEST_F(ParLayoutInvalidationTest, APageBreakAlwaysRePaginates) {
  TPar& par = doc.Par(12);
  TContentBuilder().Text(u"m").Token(ttSpecialChar, scPageBreak).Mark().Into(par);
  doc.InvalidateParLayout(12);
  // Unlike the line break above, a page break leaves the paragraph without lines.
  EXPECT_TRUE(par.Lines().empty());
  EXPECT_EQ(doc.PostActions().firstPageToRepaginate, 0);
}

TEST(VisiblePages, RowsOfPagesInTheWindow) {
  TCallLog log;
  TFakeWindowFactory factory(log, {0, 0, 800, 600});
  TPageLayout layout;
  std::unique_ptr<TDoc> doc = CreateDocument(&layout);
  doc->View().RefreshClientRect();
  doc->View().SetZoomMode(TZoomMode::TwoPages);
  doc->View().SetDocumentSize(2000, 5000);
  TDocLayoutState& rows = doc->layoutState;
  // Row r holds pages 2r and 2r + 1, or 2r - 1 and 2r when the title page is alone. Scrolled to
  // 1500, the window covers 1500 to 2100 and so rows 1 and 2: pages 2 to 5, or 1 to 4.
  rows.rowTops = {0, 1000, 2000, 3000};
  rows.pagesPerRow = 2;

  struct Case {
    int32_t scrollY;
    bool titleAlone;
    int32_t first;
    int32_t last;
  } cases[] = {
      {0, false, 0, 1},     {0, true, 0, 0},  // never page -1
      {1500, false, 2, 5},  {1500, true, 1, 4},
      {2100, false, 4, 5},  {3200, false, 6, 7},
  };
  for (const Case& c : cases) {
    rows.titlePageAlone = c.titleAlone;
    doc->View().ScrollTo(0, c.scrollY);
    EXPECT_EQ(FirstVisiblePage(*doc), c.first) << c.scrollY << " " << c.titleAlone;
    EXPECT_EQ(LastVisiblePage(*doc), c.last) << c.scrollY << " " << c.titleAlone;
  }

  rows.estimatedPageRects = {{0, 0, 10, 10}, {0, 20, 10, 30}, {0, 40, 10, 50}};
  rows.lastEstimatedPage = 2;
  EXPECT_EQ(GetPageRect(*doc, 7), (TRect{0, 40, 10, 50}));  // past the estimates: the last one
  EXPECT_EQ(GetPageRect(*doc, 1), (TRect{0, 20, 10, 30}));
}
