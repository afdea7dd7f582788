/*
 * Checks header and footer editing against a fake layout: which page and container are the target,
 * when pages are built or a box is laid out again, what is scrolled into view, and how the target
 * moves between pages. The fixture makes pages 0 and 1 and points them at the section's header and
 * footer by hand; tests then alter those pointers to steer the code. EditHeaderFooter sets the
 * target that the other calls work from, so it comes first in the tests. Evidence is read from the
 * recording layout, from the call log and from the document itself.
 */
#include "document/model/HeaderFooterEditing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/ops/FieldUpdate.h"
#include "document/ops/HeaderFooterMode.h"
#include "document/ops/TextOperations.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

// Remembers the rectangle the document last asked to bring into view and the header and footer
// boxes it asked to lay out again.
class TScrollRecordingLayout : public TFakeLayout {
 public:
  using TFakeLayout::TFakeLayout;
  // Holds the last request alone; a test resets it before the call under test, so that an empty
  // value means nothing was scrolled.
  void ScrollToShow(TDoc&, const TRect& rect) override { shown = rect; }
  void RelayoutHeaderFooterBox(TDoc&, int32_t page, TField& container) override {
    relaidOut.emplace_back(page, &container);
  }
  std::optional<TRect> shown;
  std::vector<std::pair<int32_t, TField*>> relaidOut;
};

class HeaderFooterEditingTest : public testing::Test {
 protected:
  void SetUp() override {
    // The operations are installed before the document is filled and header editing is switched
    // on.
    InstallTextOperationMethods();
    InstallFieldUpdateOperation();
    FillParagraphs(doc, {{TContentBuilder().Text(u"body").Mark()}});
    // The section's header and footer fields are read below only after this call and the range
    // update.
    ToggleHeaderFooterEditing(doc, nullptr, 0);
    doc.UpdateSectionRanges();
    section = doc.Sections().front();
    header = section->headers[hlHeader];
    footer = section->headers[hlFooter];
    layout.PlaceOnPage(doc, 0, 1);
    // Pages placed by the fake layout have to be given their section and containers here; a test
    // that places more pages sets these again for them.
    for (TPage* page : doc.Pages()) {
      page->section = section;
      page->headerContainer = header;
      page->footerContainer = footer;
    }
  }

  // A header or footer area on the page holding one text box at textTop with a line at lineTop.
  TBox* AddArea(TPage& page, TRect rect, std::optional<int32_t> textTop, int32_t lineTop, TField& container) {
    // The tops add up from the outside in: the area's is on the page, the text box's is within the
    // area and the line's is within the text box.
    TBox* area = AddChild(page, rect);
    // Without a textTop the area stays an empty rectangle, and the container's paragraph is not
    // touched.
    if (textTop) {
      TBox* text = AddChild(*area, {0, *textTop, rect.Width(), *textTop + 200});
      TLine* line = layout.NewLine();
      line->Top = lineTop;
      line->Box = text;
      text->lines.push_back(line);
      TPar& par = doc.Par(FieldRange(doc, container).start.paragraph);
      // The line must be reachable from its box and from the paragraph alike, so the paragraph's
      // former lines go first and this becomes its single one.
      par.ReleaseLines();
      par.Lines().push_back(line);
    }
    return area;
  }
  TBox* AddChild(TBox& parent, TRect rect) {
    TBox* box = layout.NewBox(TBoxKind::Plain);
    box->rect = rect;
    box->parent = &parent;
    parent.children.push_back(box);
    return box;
  }

  // The order of these members matters: the log outlives the fakes that write to it, and the
  // document, declared after the layout it was created with, is destroyed before it.
  TCallLog log;
  TScrollRecordingLayout layout{log};
  TFakeWindowFactory factory{log};
  std::unique_ptr<TDoc> owner = CreateDocument(&layout);
  TDoc& doc = *owner;
  TSection* section = nullptr;
  TField* header = nullptr;
  TField* footer = nullptr;
};

}  // namespace

TEST_F(HeaderFooterEditingTest, ScrollingShowsTheEditedBoxWithRoomAroundIt) {
  TPage& page = *doc.Pages()[1];
  page.headerBox = AddArea(page, {0, 720, 12240, 1440}, std::nullopt, 0, *header);
  page.footerBox = AddArea(page, {0, 14400, 12240, 15120}, std::nullopt, 0, *footer);
  const TDocView& view = doc.View();
  // The margin is an eighth of the window's height but at most 50 pixels: a height of 240 gives
  // 30, and from 400 on it stays 50.
  const int32_t room = std::min(50, view.ClientRect().Height() / 8);
  const int32_t x = view.ScrollPos().x + 15;
  struct Case {
    TField* container;
    int32_t top, bottom;  // twips on the page
  };
  for (const Case& c : {Case{header, 720, 1440}, Case{footer, 14400, 15120}}) {
    // Cleared in each round, so that the footer case cannot pass on the rectangle left by the
    // header.
    layout.shown.reset();
    EditHeaderFooter(doc, *c.container, 1);
    ASSERT_TRUE(layout.shown.has_value());
    // The fake layout puts page 1 at 1000 pixels.
    EXPECT_EQ(*layout.shown, (TRect{x, 1000 + view.TwipsToPixelsY(c.top) - room, x,
                                    1000 + view.TwipsToPixelsY(c.bottom) + room}));
  }
  layout.shown.reset();
  // Without a box on the page there is no rectangle to show, so editing starts without scrolling.
  page.headerBox = nullptr;
  EditHeaderFooter(doc, *header, 1);
  EXPECT_FALSE(layout.shown.has_value());
}

TEST_F(HeaderFooterEditingTest, RefreshDropsTheTargetOnlyWhenItsPageNoLongerShowsIt) {
  struct Case {
    const char* name;
    int32_t page;
    bool pageShowsFooter;
    bool kept;
  };
  // In the first case page 1 goes on showing the footer, which does not help a target on page 5:
  // the target's own page decides.
  for (const Case& c : {Case{"page gone", 5, true, false}, Case{"page shows another", 1, false, false},
                        Case{"page shows it", 1, true, true}}) {
    SCOPED_TRACE(c.name);
    EditHeaderFooter(doc, *footer, c.page);
    doc.Pages()[1]->footerContainer = c.pageShowsFooter ? footer : nullptr;
    // Starting to edit has already laid the container out once; clearing leaves what the refresh
    // itself asks for.
    layout.relaidOut.clear();
    RefreshEditedHeaderFooter(doc);
    EXPECT_EQ(EditedContainer(doc), c.kept ? footer : nullptr);
    // A kept target is laid out again on its page; a dropped one is left alone.
    using TRelayouts = std::vector<std::pair<int32_t, TField*>>;
    const TRelayouts expected = c.kept ? TRelayouts{{c.page, footer}} : TRelayouts{};
    EXPECT_EQ(layout.relaidOut, expected);
  }
}

TEST_F(HeaderFooterEditingTest, EditingPaginatesToThePageAndLaysTheContainerOutBeforeTheCaretGoesIn) {
  log.Clear();
  layout.relaidOut.clear();
  EditHeaderFooter(doc, *header, 4);
  // Pages 0 and 1 exist, so reaching page 4 takes the missing pages 2 to 4 and no others.
  EXPECT_TRUE(log.Has("layout.Paginate 2..4")) << testing::PrintToString(log.calls);
  using TRelayouts = std::vector<std::pair<int32_t, TField*>>;
  EXPECT_EQ(layout.relaidOut, (TRelayouts{{4, header}}));

  log.Clear();
  EditHeaderFooter(doc, *footer, 1);  // the page is there
  // rfind with position 0 tests for a prefix: it gives npos unless the call starts with the given
  // text.
  for (const std::string& call : log.calls) EXPECT_EQ(call.rfind("layout.Paginate", 0), std::string::npos) << call;
}

TEST_F(HeaderFooterEditingTest, RefreshShowsTheEditedPagesNumberAndKeepsTheCaretInside) {
  // A footer that opens with its page number: the container and the field start at one character.
  TField* numbered = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  TField* pageField = CreateField(kFieldTypePage).release();
  pageField->text = u"PAGE";
  std::unique_ptr<TPar> par = NewPar(doc);
  par->Format() = DefaultParFormat();
  TContentBuilder()
      .Start(numbered->Handle())
      .Start(pageField->Handle())
      .Text(u"?")
      .End(pageField->Handle())
      .Mark()
      .End(numbered->Handle())
      .Into(*par);
  // The paragraph is appended, so its index is the count before the insertion; the caret is placed
  // by it later.
  const int32_t footerPar = doc.ParCount();
  doc.InsertPar(footerPar, std::move(par), TStory::HeadersFooters);
  doc.AddRangeObject(numbered);
  doc.AddRangeObject(pageField);
  // The new tokens were put in without a walk over the text, so the ranges have to be found again
  // before FieldRange can answer for this footer.
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
  layout.PlaceOnPage(doc, 0, 11);
  doc.Pages()[11]->footerContainer = numbered;
  EditHeaderFooter(doc, *numbered, 11);
  // Character 1 is right behind the "?", where the page field ends and the footer's paragraph mark
  // stands. The update replaces that text next to the caret.
  doc.caret = PosAt(footerPar, 1);

  RefreshEditedHeaderFooter(doc);
  EXPECT_EQ(EditedContainer(doc), numbered);
  // Page indices count from 0, so the page with index 11 shows 12 in place of the "?".
  EXPECT_NE(DumpDocument(doc).find(">12<29"), std::string::npos) << DumpDocument(doc);
  EXPECT_TRUE(PosInRangeInclusive(doc.caret, FieldRange(doc, *numbered)));
}

TEST_F(HeaderFooterEditingTest, FooterExtentReachesTheFootersFirstLinePlusTheBottomMargin) {
  TPage& page = *doc.Pages()[1];
  section->pageSettings.marginBottom = 1440;
  page.rect = {0, 0, 12240, 15840};
  page.headerBox = AddArea(page, {0, 720, 12240, 1440}, 0, 30, *header);
  page.footerBox = AddArea(page, {0, 14400, 12240, 15120}, 100, 50, *footer);
  EditHeaderFooter(doc, *footer, 1);
  // Area top, text box top, line top and bottom margin: 14400 + 100 + 50 + 1440 = 15990 twips.
  EXPECT_EQ(GetFooterExtent(doc), 14400 + 100 + 50 + 1440);

  EditHeaderFooter(doc, *header, 1);
  // The header's area has a line too, but the extent is given for an edited footer alone.
  EXPECT_EQ(GetFooterExtent(doc), 0);

  TPage& empty = *doc.Pages()[0];
  // The footer's line still sits in the area on page 1; page 0 has an area without text, which
  // gives 0.
  empty.footerBox = AddArea(empty, {0, 14400, 12240, 15120}, std::nullopt, 0, *footer);
  EditHeaderFooter(doc, *footer, 0);
  EXPECT_EQ(GetFooterExtent(doc), 0);
}

TEST_F(HeaderFooterEditingTest, SwitchingGoesBetweenThePagesHeaderAndFooter) {
  EditHeaderFooter(doc, *header, 1);
  ASSERT_TRUE(SwitchHeaderAndFooter(doc));
  EXPECT_EQ(EditedContainer(doc), footer);
  EXPECT_EQ(doc.Navigation().headerFooter.page, 1);
  ASSERT_TRUE(SwitchHeaderAndFooter(doc));
  EXPECT_EQ(EditedContainer(doc), header);
  doc.Pages()[1]->footerContainer = nullptr;
  EXPECT_FALSE(SwitchHeaderAndFooter(doc)) << "the page shows no footer";
  // A switch that fails leaves the target where it was.
  EXPECT_EQ(EditedContainer(doc), header);
}

TEST_F(HeaderFooterEditingTest, PreviousAndNextSkipPagesShowingTheSameContainerOfTheSameSection) {
  // Pages 0 to 2 show the header, page 3 the first-page header; a later section on page 2 shows
  // the same header again.
  layout.PlaceOnPage(doc, 0, 3);
  TField* firstPageHeader = section->headers[hlFirstHeader];
  ASSERT_NE(firstPageHeader, nullptr);
  for (TPage* page : doc.Pages()) {
    page->section = section;
    page->headerContainer = header;
    page->footerContainer = footer;
  }
  doc.Pages()[3]->headerContainer = firstPageHeader;
  // Container and page are compared together, since a move may keep one and change the other.
  const auto at = [&] { return std::pair{EditedContainer(doc), doc.Navigation().headerFooter.page}; };

  EditHeaderFooter(doc, *header, 0);
  ASSERT_TRUE(ShowAdjacentHeaderFooter(doc, true));
  EXPECT_EQ(at(), std::pair(firstPageHeader, 3));
  ASSERT_TRUE(ShowAdjacentHeaderFooter(doc, false));
  // Going back stops at the nearest differing page, 2, and not at the first page of the run that
  // shows this header.
  EXPECT_EQ(at(), std::pair(header, 2));

  // Every page shows the one footer of the one section: there is nowhere to go.
  EditHeaderFooter(doc, *footer, 1);
  EXPECT_FALSE(ShowAdjacentHeaderFooter(doc, false));
  EXPECT_EQ(at(), std::pair(footer, 1));
  // The same footer shown by another section's page is another one.
  TSection later(doc);
  doc.Pages()[2]->section = &later;
  ASSERT_TRUE(ShowAdjacentHeaderFooter(doc, true));
  EXPECT_EQ(at(), std::pair(footer, 2));

  // Past the last page built, the pages are laid out one more at a time until all exist.
  EditHeaderFooter(doc, *firstPageHeader, 3);
  // Cleared after the target is set, so that the log holds the calls of the search alone.
  log.Clear();
  EXPECT_FALSE(ShowAdjacentHeaderFooter(doc, true));
  EXPECT_TRUE(log.Has("layout.Paginate 4..4")) << testing::PrintToString(log.calls);
  // Once all pages are known to exist, the search ends at the last one without asking for more.
  doc.Flags().Set(TDocFlag::AllPagesExist);
  log.Clear();
  EXPECT_FALSE(ShowAdjacentHeaderFooter(doc, true));
  for (const std::string& call : log.calls) EXPECT_EQ(call.rfind("layout.Paginate", 0), std::string::npos) << call;
  EditHeaderFooter(doc, *header, 0);
  EXPECT_FALSE(ShowAdjacentHeaderFooter(doc, false)) << "nothing before the first page";
}
