#include "document/layout/Pagination.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/LineQueries.h"
#include "document/layout/PageHeaders.h"
#include "document/layout/PageLayout.h"
#include "document/model/Document.h"
#include "document/model/DocNavigation.h"
#include "document/model/Field.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/ops/FieldUpdate.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"

namespace {

constexpr int32_t kLine = 400;        // every line is exactly this high
constexpr int32_t kLinesPerPage = 10;
constexpr int32_t kMargin = 1440;

// A paragraph of one line per letter, split by line breaks, appended to content.
TContentBuilder Lines(std::u16string_view letters, TContentBuilder content = {}) {
  for (size_t i = 0; i < letters.size(); ++i) {
    if (i > 0) content.Token(ttSpecialChar, scLineBreak);
    content.Text(letters.substr(i, 1));
  }
  return content;
}

class PaginationTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallFieldUpdateOperation();
    SmallPages(*doc.Sections().front());
  }

  // Pages of ten lines between margins of an inch; header and footer half an inch from the edge.
  static void SmallPages(TSection& section) {
    TPageSettings& s = section.pageSettings;
    s.pageHeight = 2 * kMargin + kLinesPerPage * kLine;
    s.marginTop = s.marginBottom = kMargin;
    s.headerDistance = s.footerDistance = 720;
  }

  // Main-text paragraphs (and others) with exact line heights and no spacing.
  void UseParagraphs(const std::vector<TParDescription>& pars, std::initializer_list<TField*> fields = {}) {
    FillParagraphs(doc, pars, fields);
    UseExactLineHeights(doc, kLine);
  }
  // count one-line paragraphs "a", "b", ...
  void UseOneLineParagraphs(int count) {
    std::vector<TParDescription> pars;
    for (int i = 0; i < count; ++i) pars.push_back({Lines(std::u16string(1, char16_t(u'a' + i % 26))).Mark()});
    UseParagraphs(pars);
  }

  // The first letters of the page's lines of the story, paragraphs split by '|'.
  static std::string PageText(const TPage& page, TStory story = TStory::Main) {
    std::string out;
    const TPar* last = nullptr;
    for (const TLine* line : CollectBoxLines(page, StoryBit(static_cast<uint8_t>(story)))) {
      std::u16string text;
      line->Par->BuildText(text);
      const char16_t c = text[static_cast<size_t>(line->FirstChar)];
      if (c < u'A' || c > u'z') continue;
      if (last && line->Par != last) out += "|";
      out += static_cast<char>(c);
      last = line->Par;
    }
    return out;
  }
  std::vector<std::string> AllPageTexts() {
    std::vector<std::string> texts;
    for (const TPage* page : doc.Pages()) texts.push_back(PageText(*page));
    return texts;
  }
  int32_t PageCount() const { return static_cast<int32_t>(doc.Pages().size()); }

  TPageLayout layout;
  TDoc doc{&layout};
};

}  // namespace

TEST_F(PaginationTest, AnEmptyDocumentHasOnePage) {
  UseParagraphs({{TContentBuilder().Mark()}});
  Paginate(doc, 0, INT_MAX);
  ASSERT_EQ(PageCount(), 1);
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::AllPagesExist));
  EXPECT_EQ(doc.Pages()[0]->pageIndex, 0);
  EXPECT_EQ(CountBoxLines(*doc.Pages()[0], kMainTextOnly), 1);
}

TEST_F(PaginationTest, PagesAreBuiltOnDemandKeepingEarlierOnes) {
  UseOneLineParagraphs(25);
  Paginate(doc, 0, 0);
  EXPECT_EQ(PageCount(), 1);
  EXPECT_FALSE(doc.Flags().Test(TDocFlag::AllPagesExist));
  TPage* first = doc.Pages()[0];

  Paginate(doc, 1, 1);  // at most last + 1 - keep pages
  EXPECT_EQ(PageCount(), 2);
  EXPECT_EQ(doc.Pages()[0], first);

  Paginate(doc, PageCount(), INT_MAX);
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::AllPagesExist));
  EXPECT_EQ(AllPageTexts(), (std::vector<std::string>{"a|b|c|d|e|f|g|h|i|j", "k|l|m|n|o|p|q|r|s|t", "u|v|w|x|y"}));

  Paginate(doc, 1, INT_MAX);  // everything after page 0 again, the same way
  EXPECT_EQ(PageCount(), 3);
  EXPECT_EQ(doc.Pages()[0], first);
  EXPECT_EQ(PageText(*doc.Pages()[2]), "u|v|w|x|y");
}

namespace {

// A header or footer container over one paragraph of the given lines, in story 3.
struct THeaderPar {
  TField* field = CreateFieldOfKind(TFieldKind::HeaderFooter).release();  // the document takes it
};

TParDescription HeaderParagraph(const THeaderPar& h, std::u16string_view letters) {
  TParDescription par{TContentBuilder().Start(h.field->Handle()), TStory::HeadersFooters};
  for (size_t i = 0; i < letters.size(); ++i) {
    if (i > 0) par.content.Token(ttSpecialChar, scLineBreak);
    par.content.Text(letters.substr(i, 1));
  }
  par.content.Mark().End(h.field->Handle());
  return par;
}

}  // namespace

TEST_F(PaginationTest, TallHeadersAndFootersTakeRoomFromTheBody) {
  THeaderPar header, footer;
  UseParagraphs({{Lines(u"abcdefghijkl").Mark()}, HeaderParagraph(header, u"HIJKL"), HeaderParagraph(footer, u"FGH")},
                {header.field, footer.field});
  TSection& section = *doc.Sections().front();
  section.headers[hlHeader] = header.field;
  section.headers[hlFooter] = footer.field;
  Paginate(doc, 0, INT_MAX);
  ASSERT_GE(PageCount(), 2);
  const TPage& page = *doc.Pages()[0];
  ASSERT_NE(page.headerBox, nullptr);
  ASSERT_NE(page.footerBox, nullptr);
  EXPECT_EQ(page.headerContainer, header.field);
  // Five header lines from 720 reach below the 1440 margin: the body starts at the header's bottom.
  const int32_t headerBottom = page.headerBox->rect.bottom;
  EXPECT_GT(headerBottom, 720 + 4 * kLine);
  EXPECT_EQ(page.GetHeaderAreaBottom(), headerBottom);
  // Three footer lines end at the footer distance, so the area grows upwards past the margin.
  const int32_t pageHeight = page.Height();
  EXPECT_EQ(page.footerBox->rect.bottom, pageHeight - 720);
  EXPECT_LT(page.footerBox->rect.top, pageHeight - 1440);
  int32_t firstTop = 0, lastBottom = 0;
  for (const TLine* line : CollectBoxLines(page, kMainTextOnly)) {
    int32_t y = line->Top;
    for (const TBox* b = line->Box; b && b->parent; b = b->parent) y += b->rect.top;
    if (line == GetFirstBoxLine(page, kMainTextOnly)) firstTop = y;
    lastBottom = y + line->Height;
  }
  EXPECT_EQ(firstTop, headerBottom);
  EXPECT_LE(lastBottom, page.footerBox->rect.top);
  EXPECT_EQ(PageText(page).size(), static_cast<size_t>((page.footerBox->rect.top - headerBottom) / kLine));
  EXPECT_TRUE(page.headerBox->children.empty());  // only measured; painting lays it out again
}

TEST_F(PaginationTest, HeaderSlotsByPageAndSection) {
  THeaderPar odd, even, first;
  std::vector<TParDescription> pars;
  for (int i = 0; i < 25; ++i) pars.push_back({Lines(std::u16string(1, char16_t(u'a' + i))).Mark()});
  pars.push_back(HeaderParagraph(odd, u"O"));
  pars.push_back(HeaderParagraph(even, u"E"));
  pars.push_back(HeaderParagraph(first, u"F"));
  UseParagraphs(pars, {odd.field, even.field, first.field});
  TSection& section = *doc.Sections().front();
  section.headers[hlHeader] = odd.field;
  section.headers[hlEvenHeader] = even.field;
  section.pageSettings.facingPages = 1;

  Paginate(doc, 0, INT_MAX);
  ASSERT_EQ(PageCount(), 3);
  EXPECT_EQ(doc.Pages()[0]->headerContainer, odd.field);  // page 1 is odd
  EXPECT_EQ(doc.Pages()[1]->headerContainer, even.field);
  EXPECT_EQ(doc.Pages()[2]->headerContainer, odd.field);

  // A different first page with an empty first-page slot shows no header, never the odd one.
  section.pageSettings.differentFirstPage = 1;
  Paginate(doc, 0, INT_MAX);
  EXPECT_EQ(doc.Pages()[0]->headerContainer, nullptr);
  EXPECT_EQ(doc.Pages()[1]->headerContainer, even.field);
  section.headers[hlFirstHeader] = first.field;
  Paginate(doc, 0, INT_MAX);
  EXPECT_EQ(doc.Pages()[0]->headerContainer, first.field);
}

TEST_F(PaginationTest, DraftPagesAreTall) {
  UseOneLineParagraphs(25);
  doc.View().SetViewMode(TViewMode::Draft);
  Paginate(doc, 0, INT_MAX);
  ASSERT_EQ(PageCount(), 1);  // 25 lines fit on one 88-inch page
  EXPECT_EQ(doc.Pages()[0]->Height(), 126720);
  EXPECT_EQ(doc.Pages()[0]->headerBox, nullptr);
}

TEST_F(PaginationTest, BackgroundPaginationStopsAtItsCeiling) {
  UseOneLineParagraphs(80);
  EXPECT_TRUE(PaginateInBackground(doc));
  EXPECT_EQ(PageCount(), kBackgroundPagesPerStep + 1);
  EXPECT_FALSE(PaginateInBackground(doc));  // complete
  EXPECT_EQ(PageCount(), 8);
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::AllPagesExist));

  // A document already at the ceiling stops there until something asks for more.
  for (TPage* page : doc.Pages()) ReleaseBox(page);
  doc.Pages().clear();
  doc.Flags().Clear(TDocFlag::AllPagesExist);
  while (PageCount() < kBackgroundPageCeiling) doc.Pages().push_back(NewPage(doc));
  EXPECT_FALSE(PaginateInBackground(doc));
  EXPECT_TRUE(doc.layoutState.paginationSuspended);
  EXPECT_EQ(PageCount(), kBackgroundPageCeiling);
  EXPECT_TRUE(StatusBarPageTotal(doc).more);  // shown as 1000+
  EXPECT_FALSE(PaginateInBackground(doc));
  Paginate(doc, 0, 0);
  EXPECT_FALSE(doc.layoutState.paginationSuspended);
  EXPECT_EQ(PageCount(), 1);
}

namespace {

// A section of small pages whose break ends a paragraph; the document takes it once the
// paragraphs are in (AddSectionFront, last first).
TSection* SmallSection(TDoc& doc, TSectionBreak after, int32_t columns = 1) {
  auto* section = new TSection(doc);
  section->SetDefaults();
  section->format.breakType = after;
  section->format.columnCount = columns;
  TPageSettings& s = section->pageSettings;
  s.pageHeight = 2 * kMargin + kLinesPerPage * kLine;
  s.marginTop = s.marginBottom = kMargin;
  s.headerDistance = s.footerDistance = 720;
  return section;
}

TParDescription EndsSection(std::u16string_view letters, const TSection& section) {
  return {Lines(letters).Token(ttSectionBreak, static_cast<int32_t>(section.Handle()))};
}

// Per section part, its columns' texts split by '/', parts split by ' + '.
std::string PartTexts(const TPage& page) {
  std::string out;
  for (const TBox* part : page.children) {
    if (!part->HasFlag(bfSectionPart)) continue;
    if (!out.empty()) out += " + ";
    for (size_t c = 0; c < part->children.size(); ++c) {
      if (c > 0) out += "/";
      for (const TLine* line : CollectBoxLines(*part->children[c], kMainTextOnly)) {
        std::u16string text;
        line->Par->BuildText(text);
        const char16_t ch = text[static_cast<size_t>(line->FirstChar)];
        if (ch >= u'a' && ch <= u'z') out += static_cast<char>(ch);
      }
    }
  }
  return out;
}

}  // namespace

TEST_F(PaginationTest, AnOddPageSectionAfterTheFirstPageLeavesABlankPage) {
  THeaderPar header;
  TSection* first = SmallSection(doc, TSectionBreak::OddPage);
  UseParagraphs({EndsSection(u"a", *first), {Lines(u"b").Mark()}, {Lines(u"c").Mark()}, HeaderParagraph(header, u"H")},
                {header.field});
  doc.AddSectionFront(first);
  first->headers[hlHeader] = header.field;
  doc.Sections().back()->headers[hlHeader] = header.field;

  Paginate(doc, 0, INT_MAX);
  EXPECT_EQ(AllPageTexts(), (std::vector<std::string>{"a", "", "b|c"}));
  ASSERT_EQ(PageCount(), 3);
  EXPECT_EQ(doc.Pages()[0]->headerContainer, header.field);
  EXPECT_EQ(doc.Pages()[1]->headerContainer, nullptr);  // the blank page has neither
  EXPECT_EQ(doc.Pages()[1]->headerBox, nullptr);
  EXPECT_TRUE(doc.Pages()[1]->children.empty());
  EXPECT_EQ(doc.Pages()[2]->headerContainer, header.field);
}

TEST_F(PaginationTest, AContinuousBreakBalancesTheColumnsAboveIt) {
  TSection* columns = SmallSection(doc, TSectionBreak::Continuous, 2);
  UseParagraphs({{Lines(u"a").Mark()}, {Lines(u"b").Mark()}, {Lines(u"c").Mark()}, {Lines(u"d").Mark()},
                 {Lines(u"e").Mark()}, EndsSection(u"f", *columns), {Lines(u"g").Mark()}, {Lines(u"h").Mark()}});
  doc.AddSectionFront(columns);

  Paginate(doc, 0, INT_MAX);
  ASSERT_EQ(PageCount(), 1);
  EXPECT_EQ(PartTexts(*doc.Pages()[0]), "abc/def + gh");
  const TBox& part = *doc.Pages()[0]->children.front();
  EXPECT_EQ(part.children.size(), 2u);
  EXPECT_LT(part.Height(), 4 * kLine);  // the least height that holds three lines per column
}

TEST_F(PaginationTest, AShapeThatPushesItsOwnAnchorAwayDoesNotHang) {
  // The last line of page 1 anchors a shape that blocks the full width below its paragraph's top:
  // each pass pushes the anchor to the next page, which ends the page before it, where the shape
  // is anchored again. The repeats are capped and the layout kept as it stands.
  const auto [shape, anchor] = AddFloatingShape(doc, 3000, 2000, swTopAndBottom);
  std::vector<TParDescription> pars;
  for (int i = 0; i < 9; ++i) pars.push_back({Lines(std::u16string(1, char16_t(u'a' + i))).Mark()});
  pars.push_back({TContentBuilder().Start(anchor->Handle()).End(anchor->Handle()).Text(u"j").Mark()});
  pars.push_back({Lines(u"k").Mark()});
  UseParagraphs(pars, {anchor});

  Paginate(doc, 0, INT_MAX);
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::AllPagesExist));
  EXPECT_LE(PageCount(), 3);
  EXPECT_EQ(PageText(*doc.Pages()[0]), "a|b|c|d|e|f|g|h|i");
  EXPECT_NE(doc.PageOfPar(10), kNoPage);
}

TEST_F(PaginationTest, ShapesAnchoredInTableCellsKeepTheTableAndTheTextAfterIt) {
  // One shape anchored at the start of a cell, one after the text of another; both are laid out
  // within their cells (the default) and every row and the text after the table stay placed.
  const auto [first, firstAnchor] = AddFloatingShape(doc, 400, 200, swSquare);
  const auto [second, secondAnchor] = AddFloatingShape(doc, 300, 100, swSquare);
  TTableBuilder(doc).Text(u"before").Grid("a|A;b|B;c|C", 2000).Text(u"after");
  const int32_t firstPar = 4;   // "b"
  const int32_t secondPar = 8;  // "C"
  TContentBuilder().Start(firstAnchor->Handle()).End(firstAnchor->Handle()).Text(u"b").Token(ttCellEnd, 0).Into(doc.Par(firstPar));
  TContentBuilder().Text(u"C").Start(secondAnchor->Handle()).End(secondAnchor->Handle()).Text(u"x").Token(ttCellEnd, 0).Into(doc.Par(secondPar));
  doc.AddRangeObject(firstAnchor);
  doc.AddRangeObject(secondAnchor);
  UseExactLineHeights(doc, kLine);

  Paginate(doc, 0, INT_MAX);
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::AllPagesExist));
  ASSERT_EQ(PageCount(), 1);
  const TPage& page = *doc.Pages()[0];
  EXPECT_EQ(PageText(page), "b|a|A|b|B|c|C|a");  // first letters: "before", the cells, "after"
  EXPECT_TRUE(IsLastLineOfPar(*doc.Par(secondPar).Lines().back()));
  ASSERT_EQ(page.floatingShapes.size(), 2u);
  for (const auto& [shape, par] : {std::pair{first, firstPar}, std::pair{second, secondPar}}) {
    SCOPED_TRACE(par);
    EXPECT_EQ(shape->page, &page);
    EXPECT_NE(std::find(page.floatingShapes.begin(), page.floatingShapes.end(), shape), page.floatingShapes.end());
    const TLine& anchorLine = *doc.Par(par).Lines().front();
    const auto cell = GetBoxOrigin(*anchorLine.Box, {}, &page);
    EXPECT_GE(shape->placedRect.left, cell.x);
    EXPECT_GE(shape->placedRect.top, cell.y);
    EXPECT_LE(shape->placedRect.right, cell.x + anchorLine.Box->Width());
  }
}

TEST_F(PaginationTest, ACellShapeWithoutRoomMovesItsRowToTheNextPage) {
  // Eight lines, then a table whose second row anchors a shape too tall for what is left of the
  // page: that row goes to the next page with its shape, nothing of the text is lost.
  const auto [shape, anchor] = AddFloatingShape(doc, 400, 1200, swTopAndBottom);
  TTableBuilder(doc).Text(u"a").Text(u"b").Text(u"c").Text(u"d").Text(u"e").Text(u"f").Text(u"g").Text(u"h")
      .Grid("i|I;j|J", 2000).Text(u"k");
  const int32_t cellPar = 11;  // "j"
  TContentBuilder().Start(anchor->Handle()).End(anchor->Handle()).Text(u"j").Token(ttCellEnd, 0).Into(doc.Par(cellPar));
  doc.AddRangeObject(anchor);
  UseExactLineHeights(doc, kLine);

  Paginate(doc, 0, INT_MAX);
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::AllPagesExist));
  EXPECT_EQ(AllPageTexts(), (std::vector<std::string>{"a|b|c|d|e|f|g|h|i|I", "j|J|k"}));
  ASSERT_EQ(PageCount(), 2);
  EXPECT_TRUE(doc.Pages()[0]->floatingShapes.empty());
  EXPECT_EQ(doc.Pages()[1]->floatingShapes, std::vector<TShape*>{shape});
}

TEST_F(PaginationTest, CompletePaginationRecordsItsPageTotal) {
  UseOneLineParagraphs(25);
  Paginate(doc, 0, INT_MAX);
  ASSERT_EQ(PageCount(), 3);
  EXPECT_EQ(doc.layoutState.lastCompletePageCount, 3);
  EXPECT_EQ(doc.headerFooterValues.pageCount, 3);  // what page-count fields show
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::PageFieldsStale));

  // Building no page leaves the page fields alone.
  doc.Flags().Clear(TDocFlag::PageFieldsStale);
  Paginate(doc, PageCount(), INT_MAX);
  EXPECT_FALSE(doc.Flags().Test(TDocFlag::PageFieldsStale));

  // Laid out again from page 1, the status bar keeps the earlier total until the new one is known.
  Paginate(doc, 1, 1);
  ASSERT_EQ(PageCount(), 2);
  EXPECT_EQ(StatusBarPageTotal(doc).count, 3);
  EXPECT_FALSE(StatusBarPageTotal(doc).more);
  EXPECT_EQ(doc.headerFooterValues.pageCount, 3);
  Paginate(doc, 2, INT_MAX);
  EXPECT_FALSE(doc.layoutState.keepPageTotalShown);
  EXPECT_EQ(StatusBarPageTotal(doc).count, 3);

  // A shorter document shows its own total once it is complete.
  doc.RemovePar(0);
  Paginate(doc, 0, 0);
  EXPECT_EQ(StatusBarPageTotal(doc).count, 3);
  Paginate(doc, 0, INT_MAX);
  EXPECT_EQ(StatusBarPageTotal(doc).count, 3);
  for (int i = 0; i < 6; ++i) doc.RemovePar(0);
  Paginate(doc, 0, INT_MAX);
  EXPECT_EQ(StatusBarPageTotal(doc).count, 2);
  EXPECT_EQ(doc.layoutState.lastCompletePageCount, 2);
  EXPECT_EQ(doc.headerFooterValues.pageCount, 2);
}

TEST_F(PaginationTest, TheEditedHeaderKeepsItsLinesOnItsPage) {
  THeaderPar header;
  std::vector<TParDescription> pars;
  for (int i = 0; i < 25; ++i) pars.push_back({Lines(std::u16string(1, char16_t(u'a' + i))).Mark()});
  pars.push_back(HeaderParagraph(header, u"HI"));
  UseParagraphs(pars, {header.field});
  doc.Sections().front()->headers[hlHeader] = header.field;
  const int32_t headerPar = 25;
  Paginate(doc, 0, INT_MAX);
  ASSERT_EQ(PageCount(), 3);

  for (const bool callerKeepsState : {false, true}) {
    SCOPED_TRACE(callerKeepsState ? "Paginating set" : "Paginating clear");
    TPage& edited = *doc.Pages()[1];
    doc.Navigation().headerFooter.container = header.field->Handle();
    doc.Navigation().headerFooter.page = 1;
    RelayoutHeaderFooterBox(edited, *header.field);
    ASSERT_EQ(CountBoxLines(*edited.headerBox, 0), 2);
    const std::vector<TLine*> lines = doc.Par(headerPar).Lines();

    // Page 2 measures the same header again.
    if (callerKeepsState) doc.Flags().Set(TDocFlag::Paginating);
    Paginate(doc, 2, INT_MAX);
    doc.Flags().Clear(TDocFlag::Paginating);
    EXPECT_EQ(EditedContainer(doc), header.field);
    if (callerKeepsState) {
      EXPECT_EQ(doc.Par(headerPar).Lines().front()->Box, nullptr) << "measured on page 2 and released";
    } else {
      EXPECT_EQ(doc.Par(headerPar).Lines(), lines);
      for (const TLine* line : lines) {
        ASSERT_NE(line->Box, nullptr);
        EXPECT_TRUE(line->Box == edited.headerBox || HasAncestor(*line->Box, *edited.headerBox));
      }
    }
    EXPECT_EQ(doc.Pages()[2]->headerContainer, header.field);
  }
  doc.Navigation().headerFooter.container = kNoHandle;
}

namespace {

// A note reference and its note text; the document takes both.
struct TNotePair {
  explicit TNotePair(TNoteKind kind = TNoteKind::Footnote) {
    reference->partner = text;
    text->partner = reference;
    reference->noteKind = text->noteKind = kind;
    reference->flags = ffAutoNumber;
  }
  // The reference mark appended to content.
  TContentBuilder& Refer(TContentBuilder& content) const {
    return content.Start(reference->Handle()).Text(u"1").End(reference->Handle());
  }
  // The note's paragraph of one line per letter.
  TParDescription Text(std::u16string_view letters) const {
    return {Lines(letters, TContentBuilder().Start(text->Handle())).Mark().End(text->Handle()),
            kind() == TNoteKind::Footnote ? TStory::Footnotes : TStory::Endnotes};
  }
  TNoteKind kind() const { return text->noteKind; }

  TField* reference = new TField(TFieldKind::NoteReference);
  TField* text = new TField(TFieldKind::NoteText);
};

}  // namespace

TEST_F(PaginationTest, DraftViewsPlaceTheNotesAfterTheMainText) {
  const TNotePair footnote, endnote(TNoteKind::Endnote);
  TContentBuilder referring = TContentBuilder().Text(u"r");
  footnote.Refer(referring).Text(u"s");
  endnote.Refer(referring).Mark();
  UseParagraphs({{Lines(u"a").Mark()}, {referring}, {Lines(u"b").Mark()}, footnote.Text(u"n"), endnote.Text(u"e")},
                {footnote.reference, footnote.text, endnote.reference, endnote.text});

  struct Case {
    TViewMode view;
    std::vector<std::string> main, footnotes, endnotes;
  } cases[] = {
      {TViewMode::PrintLayout, {"a|r|b"}, {"n"}, {"e"}},
      // Draft pages only advance the note numbers; the notes follow the main text, footnotes first.
      {TViewMode::Draft, {"a|r|b", ""}, {"", "n"}, {"", "e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.view));
    doc.View().SetViewMode(c.view);
    Paginate(doc, 0, INT_MAX);
    EXPECT_TRUE(doc.Flags().Test(TDocFlag::AllPagesExist));
    std::vector<std::string> main, footnotes, endnotes;
    for (const TPage* page : doc.Pages()) {
      main.push_back(PageText(*page));
      footnotes.push_back(PageText(*page, TStory::Footnotes));
      endnotes.push_back(PageText(*page, TStory::Endnotes));
    }
    EXPECT_EQ(main, c.main);
    EXPECT_EQ(footnotes, c.footnotes);
    EXPECT_EQ(endnotes, c.endnotes);
    EXPECT_EQ(doc.Pages().front()->nextFootnoteNumber, 2);
    EXPECT_EQ(doc.Pages().front()->nextEndnoteNumber, 2);
  }
}

TEST_F(PaginationTest, AFootnoteWithoutRoomContinuesInTheNextColumn) {
  struct Case {
    const char* what;
    std::vector<std::u16string> main;  // one paragraph per entry; '*' marks the reference
    std::u16string note;
    std::vector<std::string> pages, notes;
  } cases[] = {
      // Below six lines the reference line has room for the separator and two note lines.
      {"fits partly", {u"a", u"b", u"c", u"d", u"e", u"f", u"r*", u"x"}, u"nopqs", {"a|b|c|d|e|f|r", "x"}, {"no", "pqs"}},
      // At the column top the line stays even when not even the separator fits.
      {"no room at the column top", {u"abcdefghij*", u"x"}, u"n", {"abcdefghij", "x"}, {"", "n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TNotePair note;
    std::vector<TParDescription> pars;
    for (const std::u16string& letters : c.main) {
      const bool refers = letters.back() == u'*';
      TContentBuilder content = Lines(refers ? letters.substr(0, letters.size() - 1) : letters);
      if (refers) note.Refer(content);
      pars.push_back({content.Mark()});
    }
    pars.push_back(note.Text(c.note));
    UseParagraphs(pars, {note.reference, note.text});
    Paginate(doc, 0, INT_MAX);
    EXPECT_TRUE(doc.Flags().Test(TDocFlag::AllPagesExist));
    std::vector<std::string> notes;
    for (const TPage* page : doc.Pages()) notes.push_back(PageText(*page, TStory::Footnotes));
    EXPECT_EQ(AllPageTexts(), c.pages);
    EXPECT_EQ(notes, c.notes);
  }
}

TEST_F(PaginationTest, BalancedColumnsPlaceAShapeByItsParagraphsBalancedPlace) {
  TSection* columns = SmallSection(doc, TSectionBreak::Continuous, 2);
  const auto [shape, anchor] = AddFloatingShape(doc, 1000, 300, swNone);  // by its paragraph and column
  UseParagraphs({{Lines(u"a").Mark()}, {Lines(u"b").Mark()}, {Lines(u"c").Mark()}, {Lines(u"d").Mark()},
                 {TContentBuilder().Start(anchor->Handle()).End(anchor->Handle()).Text(u"e").Mark()},
                 EndsSection(u"f", *columns), {Lines(u"g").Mark()}},
                {anchor});
  doc.AddSectionFront(columns);

  Paginate(doc, 0, INT_MAX);
  ASSERT_EQ(PageCount(), 1);
  const TPage& page = *doc.Pages()[0];
  EXPECT_EQ(PartTexts(page), "abc/def + g");
  ASSERT_EQ(page.floatingShapes, std::vector<TShape*>{shape});
  // "e" stands in the second column once balanced: so does the shape, not where the first column
  // of the unbalanced fill had it.
  const TBox& second = *page.children.front()->children[1];
  const TLine& e = *doc.Par(4).Lines().front();
  ASSERT_TRUE(HasAncestor(*e.Box, second));
  EXPECT_EQ(shape->placedRect.top, GetBoxOrigin(*e.Box, {}, &page).y + e.Top);
  EXPECT_EQ(shape->placedRect.left, GetBoxOrigin(second, {}, &page).x + second.insets.left);
}
