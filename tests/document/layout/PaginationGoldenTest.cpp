// Whole pages against golden dumps in tests/data/layout/ (pages, boxes and the lines they hold).
// Run with CORVANTA_UPDATE_GOLDEN=1 to rewrite them, then review the change by hand.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/ops/FieldUpdate.h"
#include "tests/support/LayoutDump.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"

namespace {

// Checks page layout by filling a small document, paginating it and comparing a text dump of the
// pages with a stored golden one. Each test puts in its paragraphs or table, sets the formats,
// sections or fields it is about, and calls Paginated() last, because that sizes the pages, fixes
// the line heights and lays out whatever the document holds by then. Lines are 400 twips high, so
// page breaks can be worked out by counting lines.
constexpr int32_t kLine = 400;

// Small pages (ten lines of 400 twips between inch margins) and exact lines everywhere.
class PaginationGoldenTest : public testing::Test {
 protected:
  void SetUp() override { InstallFieldUpdateOperation(); }

  // The height is 6880 twips, of which the margins leave 4000 for the body. A one-line footer
  // reaches 720 + 400 = 1120 from the edge, short of the 1440 margin, so it takes no body lines.
  void SmallPages(TSection& section) {
    TPageSettings& s = section.pageSettings;
    s.pageHeight = 2 * 1440 + 10 * kLine;
    s.marginTop = s.marginBottom = 1440;
    s.headerDistance = s.footerDistance = 720;
  }
  std::string Paginated() {
    // Only the last section is sized here; a test that adds another has to call SmallPages on it.
    SmallPages(*doc.Sections().back());
    UseExactLineHeights(doc, kLine);
    Paginate(doc, 0, INT_MAX);
    return DumpPages(doc);
  }

  // Declared before doc, which holds its address, so that it is destroyed after doc.
  TPageLayout layout;
  TDoc doc{&layout};
};

// One paragraph with a letter per line. Breaks go only between letters: 3 from u'e' gives e, f, g
// with two breaks, then the mark.
TContentBuilder Lines(int count, char16_t first) {
  TContentBuilder content;
  for (int i = 0; i < count; ++i) {
    if (i > 0) content.Token(ttSpecialChar, scLineBreak);
    content.Text(std::u16string(1, static_cast<char16_t>(first + i)));
  }
  return content.Mark();
}

}  // namespace

TEST_F(PaginationGoldenTest, Widows) {
  // Eight lines fill the first page but two; a five-line paragraph with widow control leaves
  // three there and takes two along.
  FillParagraphs(doc, {{Lines(7, u'a')}, {Lines(5, u'k')}});
  SetParProp(doc.Par(1).Format(), ppWidowControl, 1);
  ExpectLayoutGolden("pages-widows", Paginated());
}

TEST_F(PaginationGoldenTest, BalancedColumns) {
  auto* columns = new TSection(doc);
  columns->SetDefaults();
  columns->format.breakType = TSectionBreak::Continuous;
  columns->format.columnCount = 2;
  SmallPages(*columns);
  FillParagraphs(doc, {{Lines(4, u'a')},
                       {Lines(3, u'e').Token(ttSectionBreak, static_cast<int32_t>(columns->Handle()))},
                       {Lines(2, u'x')}});
  // Goes before the default section, which stays last and so is the one Paginated() sizes.
  doc.AddSectionFront(columns);
  ExpectLayoutGolden("pages-balanced-columns", Paginated());
}

TEST_F(PaginationGoldenTest, HeaderSlots) {
  TField* odd = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  TField* even = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  // Fourteen lines make a page of ten and one of four, so the odd and the even footer are each
  // needed.
  FillParagraphs(doc,
                 {{Lines(14, u'a')},
                  {TContentBuilder().Start(odd->Handle()).Text(u"O").Mark().End(odd->Handle()), TStory::HeadersFooters},
                  {TContentBuilder().Start(even->Handle()).Text(u"E").Mark().End(even->Handle()), TStory::HeadersFooters}},
                 {odd, even});
  TSection& section = *doc.Sections().back();
  section.headers[hlFooter] = odd;
  section.headers[hlEvenFooter] = even;
  section.pageSettings.facingPages = 1;
  ExpectLayoutGolden("pages-header-slots", Paginated());
}

TEST_F(PaginationGoldenTest, TableSplitWithHeaderRowsAndMergedCells) {
  // One format per grid row. Twelve rows and the line before them need at least 13 lines, so the
  // table can't fit on one page.
  std::vector<TRowFormat> formats(12, MakeRowFormat(2, 2000));
  formats[0].headerRow = 1;
  formats[2].cells[1].mergeStart = 1;  // the right cells of rows 3 and 4 are one
  formats[3].cells[1].merged = 1;
  TTableBuilder(doc).Text(u"before").Grid("h|H;a|A;b|B;c|C;d|D;e|E;f|F;g|G;i|I;j|J;k|K;l|L", 2000, formats).Text(u"after");
  ExpectLayoutGolden("pages-table-split", Paginated());
}

TEST_F(PaginationGoldenTest, Footnotes) {
  // A reference on the first page's last line: its note takes room there, pushing text on.
  auto* reference = new TField(TFieldKind::NoteReference);
  auto* text = new TField(TFieldKind::NoteText);
  reference->partner = text;
  text->partner = reference;
  // The reference line is the ninth, which leaves 400 twips below it for the note and the x lines
  // to compete for.
  FillParagraphs(doc,
                 {{Lines(8, u'a')},
                  {TContentBuilder().Text(u"r").Start(reference->Handle()).Text(u"1").End(reference->Handle()).Mark()},
                  {Lines(3, u'x')},
                  {TContentBuilder().Start(text->Handle()).Text(u"n").Mark().End(text->Handle()), TStory::Footnotes}},
                 {reference, text});
  ExpectLayoutGolden("pages-footnotes", Paginated());
}

TEST_F(PaginationGoldenTest, WrappedShape) {
  const auto [shape, anchor] = AddFloatingShape(doc, 3000, 1000, swSquare);
  FillParagraphs(doc, {{Lines(2, u'a')}, {TContentBuilder().Start(anchor->Handle()).End(anchor->Handle()).Text(u"w").Token(ttSpecialChar, scLineBreak).Text(u"x").Token(ttSpecialChar, scLineBreak).Text(u"y").Mark()}}, {anchor});
  // The shape's rectangle is read after this call, since pagination is what places it.
  std::string dump = Paginated();
  // Four numbers of up to 11 characters, ten fixed characters and the final zero come to 55 bytes.
  char rect[96];
  std::snprintf(rect, sizeof rect, "shape %d,%d-%d,%d\n", shape->placedRect.left, shape->placedRect.top,
                shape->placedRect.right, shape->placedRect.bottom);
  ExpectLayoutGolden("pages-wrapped-shape", dump + rect);
}
