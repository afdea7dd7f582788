/*
 * Checks that a header being edited is laid out on its own page with that page's number, although
 * pagination leaves the header boxes without lines. The fixture builds body pages and a header
 * holding a page number field, then paginates once. HeaderBoxText reads a page's header back from
 * its box, so a test can watch the lines appear on editing, go when the box is cleared and return
 * on refresh.
 */
#include "document/layout/PageLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/ContentToken.h"
#include "document/layout/BoxTree.h"
#include "document/layout/PageHeaders.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/ops/FieldUpdate.h"
#include "tests/support/ParagraphDoc.h"

namespace {

// Three pages of body text under a header that shows its page's number.
class PageLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallFieldUpdateOperation();
    std::vector<TParDescription> pars;
    for (int i = 0; i < 3; ++i) pars.push_back({TContentBuilder().Text(u"body").Token(ttSpecialChar, scPageBreak).Mark()});
    pars.push_back({TContentBuilder()
                        .Start(header->Handle())
                        .Text(u"Page ")
                        .Start(pageField->Handle())
                        .Text(u"?")
                        .End(pageField->Handle())
                        .Mark()
                        .End(header->Handle()),
                    TStory::HeadersFooters});
    // The field's code; the "?" between its start and end is a placeholder result, which the
    // number replaces once the header is laid out.
    pageField->text = u"PAGE";
    FillParagraphs(doc, pars, {header, pageField});
    doc.Sections().front()->headers[hlHeader] = header;
    layout.Paginate(doc, 0, INT_MAX);
  }
  // The header text the page's header box shows, "" when it holds no lines.
  std::u16string HeaderBoxText(int32_t page) {
    const TBox* box = doc.Pages()[static_cast<size_t>(page)]->headerBox;
    std::u16string text;
    if (box == nullptr) return text;
    for (const TLine* line : CollectBoxLines(*box, StoryBit(static_cast<uint8_t>(TStory::HeadersFooters)))) {
      std::u16string par;
      line->Par->BuildText(par);
      // A line covers just a stretch of its paragraph, so its own characters are cut out of the
      // paragraph's text.
      text += par.substr(static_cast<size_t>(line->FirstChar), static_cast<size_t>(line->CharCount));
    }
    return text;
  }

  TPageLayout layout;
  TDoc doc{&layout};
  TField* header = CreateFieldOfKind(TFieldKind::HeaderFooter).release();  // the document takes them
  TField* pageField = CreateField(kFieldTypePage).release();
};

}  // namespace

TEST_F(PageLayoutTest, TheEditedHeaderIsLaidOutOnItsPageWithThatPagesNumber) {
  ASSERT_GE(doc.Pages().size(), 3u);
  EXPECT_EQ(HeaderBoxText(2), u"");  // pagination only measures headers

  EditHeaderFooter(doc, *header, 2);
  // Page indexes count from 0, so index 2 shows the number 3. The page before it stays without
  // header lines, since the header is edited on one page.
  EXPECT_EQ(HeaderBoxText(2), u"Page 3\x2");
  EXPECT_EQ(HeaderBoxText(1), u"");

  // Dropped (as re-pagination does) and refreshed: laid out again for its page.
  ClearHeaderFooterBox(*doc.Pages()[2]);
  EXPECT_EQ(HeaderBoxText(2), u"");
  RefreshEditedHeaderFooter(doc);
  EXPECT_EQ(EditedContainer(doc), header);
  EXPECT_EQ(HeaderBoxText(2), u"Page 3\x2");
}
