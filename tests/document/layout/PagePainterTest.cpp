/*
 * Checks what painting a laid-out page draws and what it leaves untouched: borders, gridlines,
 * note separators, headers, floating shapes, selection and partial repaints. A test fills the
 * fixture's document, calls Paginated() to get small pages with exact line heights and pixel
 * rectangles, then hands a page to PaintBox or CollectRepaintRegion. Paints go either to a
 * recording canvas, whose textual records are parsed back into rectangles and letters, or to the
 * shared service bitmap where pixels or its DC are wanted. Content, fields and section headers
 * must be in place before Paginated(), while selections and the flags that steer painting are set
 * after it.
 */
#include "document/layout/PagePainter.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "base/ColorManager.h"
#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "base/InterfaceMetrics.h"
#include "base/ServiceBitmap.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LinePainter.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/layout/TableBorderGrid.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/ops/FieldUpdate.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/LayoutDump.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"

namespace {

constexpr int32_t kLine = 400;
constexpr int32_t kMargin = 1440;

// A paragraph of one line per letter, split by line breaks.
TContentBuilder Lines(std::u16string_view letters) {
  // "ab" becomes a, line break, b, paragraph mark: two lines in one paragraph. The break goes in
  // front of every letter but the first, so no empty line trails at the end.
  TContentBuilder content;
  for (size_t i = 0; i < letters.size(); ++i) {
    if (i > 0) content.Token(ttSpecialChar, scLineBreak);
    content.Text(letters.substr(i, 1));
  }
  return content.Mark();
}

// A header or footer container over one paragraph, in story 3.
TParDescription HeaderParagraph(TField* container, std::u16string_view text) {
  // The field's end follows the paragraph mark, so the container encloses the whole paragraph and
  // not just its text.
  return {TContentBuilder().Start(container->Handle()).Text(text).Mark().End(container->Handle()), TStory::HeadersFooters};
}

// Matches the colour as text in the recorded line. Records spell colours as #RRGGBB, while
// document colours keep red in the low byte, so a border of 0x0000FF is looked up as "#FF0000".
std::vector<std::string> FillsOf(const platform::TRecordingCanvas& canvas, const char* color) {
  std::vector<std::string> out;
  for (const std::string& line : canvas.LinesOf("FillRect"))
    if (line.find(color) != std::string::npos) out.push_back(line);
  return out;
}

class PagePainterTest : public testing::Test {
 protected:
  void SetUp() override { InstallFieldUpdateOperation(); }
  // The service bitmap outlives a single test, so a clip left on it would cut off the painting of
  // the next one.
  void TearDown() override { ServiceBitmap().ResetClip(); }

  // Pages of lines lines between inch margins; header and footer half an inch from the edge.
  static void SmallPages(TSection& section, int32_t lines) {
    TPageSettings& s = section.pageSettings;
    // The text area holds exactly the requested lines: for 10 lines the height is 2 * 1440 + 10 *
    // 400 = 6880 twips. This works only together with the exact line height set in Paginated().
    s.pageHeight = 2 * kMargin + lines * kLine;
    s.marginTop = s.marginBottom = kMargin;
    s.headerDistance = s.footerDistance = 720;
  }
  // Exact lines everywhere, pages built and measured in pixels.
  void Paginated(int32_t linesPerPage = 10) {
    // The order matters: page sizes and line heights feed the pagination, and the pixel rectangles
    // are computed from the boxes it produces. Changing content afterwards would leave the boxes
    // out of date.
    for (TSection* section : doc.Sections()) SmallPages(*section, linesPerPage);
    UseExactLineHeights(doc, kLine);
    Paginate(doc, 0, INT_MAX);
    for (TPage* page : doc.Pages()) ComputeBoxPixelRects(*page);
  }
  // at() throws on a missing page, so a test that paginates into fewer pages than expected fails
  // instead of reading past the end.
  TPage& Page(size_t i) { return *doc.Pages().at(i); }

  // The letters of the text runs drawn, in order.
  static std::string DrawnText(const platform::TRecordingCanvas& canvas) {
    std::string out;
    for (const platform::TRecordedText& text : canvas.Texts())
      for (const char16_t c : text.text)
        if (c >= u'A' && c <= u'z') out += static_cast<char>(c);
    return out;
  }

  // Declared before doc, which takes its address: members are destroyed in reverse order, so the
  // layout is still there while the document goes away.
  TPageLayout layout;
  TDoc doc{&layout};
};

// A table of two rows: the first row's left cell has a thick red right border, its neighbour a
// thin automatic left border; the second row keeps thin borders throughout.
void BuildMixedBorderTable(TDoc& doc) {
  std::vector<TRowFormat> formats(2, MakeRowFormat(2, 2000));
  // The width of 60 is in twips and is converted before it is compared with painted pixels. Only
  // this one edge of the first row changes; the neighbour's left border on the same grid line
  // stays as MakeRowFormat made it, which creates the conflict to be resolved.
  formats[0].cells[0].borders[bsRight].border = {60, kBorderStyleSingle, 0x0000FF, 0};
  TTableBuilder(doc).Grid("a|b;c|d", 2000, formats).Text(u"after");
}

}  // namespace

TEST_F(PagePainterTest, SharedCellEdgeShowsTheStrongerBorderWhereTheCellsMeet) {
  BuildMixedBorderTable(doc);
  Paginated();
  platform::TRecordingCanvas canvas;
  PaintBox(LayoutContextOf(doc), Page(0), TLinePaintTarget{canvas, true}, 0, 0);

  // The red band spans the first row only; black thin bands make up the rest of that grid line.
  const std::vector<std::string> red = FillsOf(canvas, "#FF0000");
  // Exactly one red fill means the strong border is drawn in one piece and not once for each cell
  // sharing the edge. The assertion also guards the red[0] below.
  ASSERT_EQ(red.size(), 1u);
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_EQ(std::sscanf(red[0].c_str(), "FillRect %d,%d,%d,%d", &l, &t, &r, &b), 4);
  EXPECT_EQ(r - l, doc.View().TwipsToPixelsX(60));
  int blackBelow = 0, blackBeside = 0;
  for (const std::string& fill : FillsOf(canvas, "#000000")) {
    int fl = 0, ft = 0, fr = 0, fb = 0;
    // Horizontal borders and thicker bands are left out: a thin vertical border is exactly one
    // pixel wide.
    if (std::sscanf(fill.c_str(), "FillRect %d,%d,%d,%d", &fl, &ft, &fr, &fb) != 4 || fr - fl != 1) continue;
    if (fl < l || fr > r) continue;  // another vertical grid line
    // Four pixels of slack allow for the place where the rows meet. With a red band ending at 100,
    // a thin fill starting at 96 counts as below it, one starting at 95 as beside it.
    if (ft >= b - 4) ++blackBelow;
    else ++blackBeside;
  }
  EXPECT_EQ(blackBelow, 1);   // the second row's part of the line
  EXPECT_EQ(blackBeside, 0);  // nothing thin under the red band
}

namespace {

// A case with direct set paints to a recording canvas as printing does; otherwise the page is
// painted on the service bitmap and its pixels are read.
struct TGridlineCase {
  const char* name;
  bool direct;
  bool previewGridlines;
  bool expectGridlines;
};

class PagePainterGridlines : public PagePainterTest, public testing::WithParamInterface<TGridlineCase> {};

}  // namespace

// Cell edges without borders: grey dashes on screen, nothing in print unless the preview asks.
TEST_P(PagePainterGridlines, EdgesWithoutBordersShowAsGridlines) {
  std::vector<TRowFormat> formats(1, MakeRowFormat(2, 2000));
  for (TCellFormat& cell : formats[0].cells)
    for (TCellBorder& border : cell.borders) border.border = {0, kBorderStyleNone, 0, 0};
  TTableBuilder(doc).Grid("a|b", 2000, formats).Text(u"after");
  Paginated();
  // Set after pagination, so the expected difference has to come from the paint itself.
  if (GetParam().previewGridlines) doc.Flags().Set(TDocFlag::PreviewGridlines);
  // The painted grey passes through the colour manager, so the comparison needs the adapted value
  // and not the plain 0x808080.
  const uint32_t grey = ColorManager().AdaptColor(0x808080);

  if (GetParam().direct) {
    platform::TRecordingCanvas canvas;
    PaintBox(LayoutContextOf(doc), Page(0), TLinePaintTarget{canvas, true}, 0, 0);
    // Both sides are negated: "Print" expects no dotted line at all, "PreviewAsksForThem" at least
    // one.
    EXPECT_EQ(canvas.LinesOf("DottedLine").empty(), !GetParam().expectGridlines);
    return;
  }
  TServiceBitmap& bitmap = ServiceBitmap();
  // The bitmap may still hold an earlier picture. A white ground makes the gaps between the dashes
  // countable as white pixels.
  bitmap.Dib().Fill(0xFFFFFF);
  PaintBox(LayoutContextOf(doc), Page(0), TLinePaintTarget{bitmap.DC(), false}, 0, 0);
  // Along the table's left edge: grey dashes with white between them.
  const TTableBox* table = FindTableBox(GetFirstBoxLine(Page(0), kMainTextOnly)->Box);
  ASSERT_NE(table, nullptr);
  // The page is painted at 0, 0, so a point in page pixels is also a point on the bitmap. The
  // first child's left edge is the column where the table's left gridline runs.
  const TPoint corner = MapBoxPointToPage(*table, {table->children.front()->pixelRect.left, 0});
  int greyPixels = 0, whitePixels = 0;
  // Twenty rows are sampled, starting two pixels below the corner to stay clear of the top edge.
  // Needing both colours tells dashes from a solid line, which has no white, and from a missing
  // one, which has no grey.
  for (int32_t yy = corner.y + 2; yy < corner.y + 22; ++yy) {
    const uint32_t pixel = bitmap.Dib().PixelColor(corner.x, yy);
    if (pixel == grey) ++greyPixels;
    else if (pixel == 0xFFFFFF) ++whitePixels;
  }
  EXPECT_GT(greyPixels, 0);
  EXPECT_GT(whitePixels, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PagePainterGridlines,
                         testing::Values(TGridlineCase{"Screen", false, false, true},
                                         TGridlineCase{"Print", true, false, false},
                                         TGridlineCase{"PreviewAsksForThem", true, true, true}),
                         [](const testing::TestParamInfo<TGridlineCase>& info) { return std::string(info.param.name); });

TEST_F(PagePainterTest, NoteSeparatorOnlyWithItsSetting) {
  auto* reference = new TField(TFieldKind::NoteReference);
  auto* text = new TField(TFieldKind::NoteText);
  // Reference and text point at each other, and the link is made before the paragraphs are filled
  // and paginated, so the note can be found from its reference by then.
  reference->partner = text;
  text->partner = reference;
  FillParagraphs(doc,
                 {{Lines(u"ab")},
                  {TContentBuilder().Text(u"r").Start(reference->Handle()).Text(u"1").End(reference->Handle()).Mark()},
                  {TContentBuilder().Start(text->Handle()).Text(u"n").Mark().End(text->Handle()), TStory::Footnotes}},
                 {reference, text});
  Paginated();
  // 2880 twips are two inches; the separator is recognised by this width in pixels.
  const int32_t length = doc.View().TwipsToPixelsX(2880);
  // A new document shows the line on screen and prints it; the setting turns it off.
  const uint8_t fresh = doc.noteSeparators;
  struct TCase {
    uint8_t separators;
    bool printed;
    int bars;
  };
  // The cases share one pagination and differ just in the setting and the target, so the separator
  // has to be decided while painting.
  for (const TCase& c : {TCase{fresh, false, 1}, TCase{fresh, true, 1}, TCase{0, true, 0}, TCase{1, false, 1}}) {
    doc.noteSeparators = c.separators;
    platform::TRecordingCanvas canvas;
    PaintBox(LayoutContextOf(doc), Page(0), TLinePaintTarget{canvas, c.printed}, 0, 0);
    int bars = 0;
    for (const std::string& fill : canvas.LinesOf("FillRect")) {
      int l = 0, t = 0, r = 0, b = 0;
      // A bar counts by its exact size, two inches wide and one pixel high, which keeps other
      // fills on the page out of the count.
      if (std::sscanf(fill.c_str(), "FillRect %d,%d,%d,%d", &l, &t, &r, &b) == 4 && r - l == length && b - t == 1) ++bars;
    }
    EXPECT_EQ(bars, c.bars) << "separators " << int{c.separators} << " printed " << c.printed;
    // The letter n occurs nowhere but in the note, as the other paragraphs hold a, b and r.
    EXPECT_NE(DrawnText(canvas).find('n'), std::string::npos);  // the note itself is painted
  }
}

TEST_F(PagePainterTest, PaintingLeavesTheLayoutAsItFoundIt) {
  // Two pages with header and footer (the header anchors a shape) and a table whose header row
  // repeats on the second page.
  auto* header = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  auto* footer = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  // The line of text and twelve rows need at least 13 lines while a page holds 10, which forces
  // the table onto a second page.
  std::vector<TRowFormat> formats(12, MakeRowFormat(2, 2000));
  formats[0].headerRow = 1;
  TTableBuilder(doc).Text(u"before").Grid("h|H;a|A;b|B;c|C;d|D;e|E;f|F;g|G;i|I;j|J;k|K;l|L", 2000, formats).Text(u"after");
  const auto [headerShape, headerAnchor] = AddFloatingShape(doc, 400, 200, swSquare);
  // A green rule anchored in the header row's second cell shows with the repeated row on the
  // second page.
  const auto [rule, ruleAnchor] = AddFloatingShape(doc, 1000, 200, swNone);
  rule->Props().SetProp(kShapePropFHorizRule, 1);
  rule->Props().SetProp(kShapePropFillColor, 0x00FF00);
  rule->Props().SetProp(kShapePropPosRelV, srColumn);
  // The cell's content is written anew with the anchor in front of its letter. The cell end token
  // has to be written again too, since it closes the cell.
  TContentBuilder().Start(ruleAnchor->Handle()).End(ruleAnchor->Handle()).Text(u"H").Token(ttCellEnd, 0).Into(doc.Par(2));
  for (const TParDescription& par : {HeaderParagraph(header, u"Head"), HeaderParagraph(footer, u"Foot")}) {
    std::unique_ptr<TPar> p = NewPar(doc);
    p->Format() = DefaultParFormat();
    par.content.Into(*p);
    // Both paragraphs are appended in order, so the header ends up second to last and the footer
    // last. The rewrite of the header below relies on this with ParCount() - 2.
    doc.InsertPar(doc.ParCount(), std::move(p), TStory::HeadersFooters);
  }
  // The header is filled a second time, now with the shape's anchor inside the container, ahead of
  // its text.
  TContentBuilder()
      .Start(header->Handle())
      .Start(headerAnchor->Handle())
      .End(headerAnchor->Handle())
      .Text(u"Head")
      .Mark()
      .End(header->Handle())
      .Into(doc.Par(doc.ParCount() - 2));
  for (TField* field : {header, footer, headerAnchor, ruleAnchor}) doc.AddRangeObject(field);
  // The paragraphs were put together by hand, so section ranges and range objects are marked stale
  // to have them worked out again before they are used for layout.
  doc.Flags().Set(TDocFlag::SectionRangesStale);
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
  TSection& section = *doc.Sections().front();
  section.headers[hlHeader] = header;
  section.headers[hlFooter] = footer;
  Paginated();
  ASSERT_GE(doc.Pages().size(), 2u);
  ASSERT_TRUE(Page(1).HasFlag(bfRepeatsHeaderRows));

  // The rule belongs to the first page, where its anchor was laid out. Its appearance on the
  // second page comes from painting the repeated row and must not move it there.
  ASSERT_EQ(rule->page, &Page(0));
  const platform::TRect ruleRect = rule->placedRect;

  // Dump and shape rectangles are both taken before the first paint and compared after the last,
  // so a change made while painting one page and not undone shows up even if that page looks
  // right.
  const std::string before = DumpPages(doc);
  std::vector<platform::TRect> places;
  for (const TPage* page : doc.Pages())
    for (const TShape* shape : page->floatingShapes) places.push_back(shape->placedRect);
  std::vector<std::string> drawn;
  std::vector<std::string> green;
  for (TPage* page : doc.Pages()) {
    platform::TRecordingCanvas canvas;
    PaintBox(LayoutContextOf(doc), *page, TLinePaintTarget{canvas, true}, 0, 0);
    drawn.push_back(DrawnText(canvas));
    const std::vector<std::string> fills = FillsOf(canvas, "#00FF00");
    // A page without green gets an empty entry to keep the indexes equal to the page numbers. If
    // the rule is missing on the second page, the sscanf below fails on the empty string.
    green.push_back(fills.empty() ? "" : fills.front());
  }
  EXPECT_EQ(DumpPages(doc), before);
  std::vector<platform::TRect> placesAfter;
  for (const TPage* page : doc.Pages())
    for (const TShape* shape : page->floatingShapes) placesAfter.push_back(shape->placedRect);
  EXPECT_EQ(placesAfter, places);

  // Headers and footers come first on each page, then the second page's repeated "h|H" row.
  EXPECT_EQ(drawn[0].find("HeadFootbefore"), 0u) << drawn[0];
  EXPECT_EQ(drawn[1].find("HeadFoothH"), 0u) << drawn[1];
  // Paragraph 1 is the first cell, so its box leads to the table part on the first page; the first
  // main text line of the second page leads to the continued part. The two must be different boxes
  // for the offset to mean anything.
  const TTableBox* first = FindTableBox(doc.Par(1).Lines().front()->Box);
  const TTableBox* continued = FindTableBox(GetFirstBoxLine(Page(1), kMainTextOnly)->Box);
  ASSERT_TRUE(first && continued && first != continued);
  // The repeated row sits in the continued table as the original does in the first, so the rule
  // should appear shifted by the distance between the two origins.
  const TPoint offset{GetBoxOrigin(*continued, {}, nullptr).x - GetBoxOrigin(*first, {}, nullptr).x,
                      GetBoxOrigin(*continued, {}, nullptr).y - GetBoxOrigin(*first, {}, nullptr).y};
  const TDocView& view = doc.View();
  // The shift is added in twips and the sum converted afterwards; adding separately rounded pixel
  // values could be off by one.
  const TRect moved = view.TwipsRectToPixels({ruleRect.left + offset.x, ruleRect.top + offset.y, ruleRect.right + offset.x, ruleRect.bottom + offset.y});
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_EQ(std::sscanf(green[1].c_str(), "FillRect %d,%d,%d,%d", &l, &t, &r, &b), 4) << green[1];
  EXPECT_EQ(l, moved.left);
  EXPECT_EQ(r, moved.right);
  EXPECT_GE(t, moved.top);  // a rule keeps a small inset inside its rectangle
  EXPECT_LT(t, moved.bottom);
}

TEST_F(PagePainterTest, ARepaintAfterAnEditCoversTheBandOfTheChangedLineAndPaintsNothing) {
  std::vector<TParDescription> pars;
  // Twenty paragraphs of one line each, a to t, fill a page of 20 lines exactly, so paragraph
  // number and line number agree.
  for (char16_t c = u'a'; c <= u't'; ++c) pars.push_back({Lines(std::u16string(1, c))});
  FillParagraphs(doc, pars);
  Paginated(20);
  ASSERT_EQ(doc.Pages().size(), 1u);
  TTextRange changed;
  // Counting from a at 0, k is paragraph 10, with j and l as its neighbours.
  SetRangeInPar(changed, 10, 0, 1);  // "k"
  TFragmentPtr fragment = NewCompoundFragmentFromRange(changed);

  platform::TRegion repaint;
  TServiceBitmap& bitmap = ServiceBitmap();
  platform::TRecordingCanvas canvas;
  TLinePaintTarget target{canvas, false};
  // The region is collected through this pointer, so it must outlive the target's use; the canvas
  // is there to show that nothing gets drawn.
  target.repaintRegion = &repaint;
  CollectRepaintRegion(LayoutContextOf(doc), Page(0), target, 0, 0, *fragment);
  EXPECT_TRUE(canvas.Lines().empty());
  // Collecting must leave the shared bitmap's clip at its full size, or later paints would lose
  // everything outside the band.
  EXPECT_EQ(bitmap.Clip, (platform::TRect{0, 0, bitmap.Width(), bitmap.Height()}));

  // The band runs from the line above's top to the line below's bottom.
  const TLine& above = *doc.Par(9).Lines().front();
  const TLine& below = *doc.Par(11).Lines().front();
  const TDocView& view = doc.View();
  // Both tops are converted separately and then subtracted, so the expected height follows the
  // rounding of the real line positions. For k the band covers the three lines j, k and l.
  EXPECT_EQ(repaint.Bounds().Height(),
            view.TwipsToPixelsY(below.Top) + GetLinePixelHeight(below) - view.TwipsToPixelsY(above.Top));

  canvas.Clear();
  // A target without a repaint region paints the whole page, which shows that collecting left no
  // restriction behind.
  PaintBox(LayoutContextOf(doc), Page(0), TLinePaintTarget{canvas, false}, 0, 0);
  EXPECT_EQ(DrawnText(canvas), "abcdefghijklmnopqrst");
}

namespace {

struct TSelectionCase {
  const char* name;
  bool direct;
};

// Both cases paint on the same bitmap DC and differ only in the direct flag, so the flag alone
// must account for the result.
class PagePainterSelection : public PagePainterTest, public testing::WithParamInterface<TSelectionCase> {};

}  // namespace

// Previews and printing show neither selected text nor selected cells.
TEST_P(PagePainterSelection, OnlyScreenPaintsCollectTheSelection) {
  TTableBuilder(doc).Text(u"text").Grid("a|b", 2000).Text(u"after");
  Paginated();
  for (const bool cell : {false, true}) {
    if (cell) doc.Selection().SetRange(1, 0, 1, 1);  // the whole first cell
    else doc.Selection().SetRange(0, 0, 0, 4);
    // A new region for each round, as one left over from the text selection would hide a cell
    // selection that was not collected.
    platform::TRegion selection;
    TServiceBitmap& bitmap = ServiceBitmap();
    TLinePaintTarget target{bitmap.DC(), GetParam().direct};
    target.selectionRegion = &selection;
    PaintBox(LayoutContextOf(doc), Page(0), target, 0, 0);
    EXPECT_EQ(selection.IsEmpty(), GetParam().direct) << (cell ? "cell" : "text");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PagePainterSelection,
                         testing::Values(TSelectionCase{"Screen", false}, TSelectionCase{"Direct", true}),
                         [](const testing::TestParamInfo<TSelectionCase>& info) { return std::string(info.param.name); });

TEST_F(PagePainterTest, HeaderShapeThatAsksForARelayoutIsPaintedAndPutBack) {
  // Laying the header out for the paint meets its shape and fills the header again (capped as in
  // pagination); the page keeps its own shape list and places.
  auto* header = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  const auto [shape, anchor] = AddFloatingShape(doc, 12000, 300, swTopAndBottom);
  shape->Props().SetProp(kShapePropPosRelV, srCharacter);
  FillParagraphs(doc,
                 {{Lines(u"ab")},
                  {TContentBuilder().Start(header->Handle()).Start(anchor->Handle()).End(anchor->Handle()).Text(u"x")
                       .Token(ttSpecialChar, scLineBreak).Text(u"y").Mark().End(header->Handle()),
                   TStory::HeadersFooters}},
                 {header, anchor});
  doc.Sections().front()->headers[hlHeader] = header;
  Paginated();
  // Taken after pagination and before the paint: whatever the header's second layout changes in
  // the page has to be back in place when PaintBox returns.
  const std::string before = DumpPages(doc);
  platform::TRecordingCanvas canvas;
  PaintBox(LayoutContextOf(doc), Page(0), TLinePaintTarget{canvas, true}, 0, 0);
  EXPECT_NE(DrawnText(canvas).find('x'), std::string::npos);
  EXPECT_EQ(DumpPages(doc), before);
}

TEST_F(PagePainterTest, ShapeWithSelectedAnchorShowsItsBandUntilAWholePaintRemovesIt) {
  const auto [shape, anchor] = AddFloatingShape(doc, 1440, 720, swSquare);
  FillParagraphs(doc,
                 {{Lines(u"ab")},
                  {TContentBuilder().Start(anchor->Handle()).End(anchor->Handle()).Text(u"w").Mark()},
                  {Lines(u"cd")}},
                 {anchor});
  Paginated();
  const TDocView& view = doc.View();
  // Page coordinates in pixels, which match the collected regions because the page is painted at
  // 0, 0.
  const TRect placed = view.TwipsRectToPixels(
      {shape->placedRect.left, shape->placedRect.top, shape->placedRect.right, shape->placedRect.bottom});

  // Selects the start of paragraph 1, where the anchor stands in front of the w.
  doc.Selection().SetRange(1, 0, 1, 1);
  platform::TRegion selection, frames;
  TServiceBitmap& bitmap = ServiceBitmap();
  TLinePaintTarget screen{bitmap.DC(), false};
  screen.selectionRegion = &selection;
  screen.shapeFrameRegion = &frames;
  PaintBox(LayoutContextOf(doc), Page(0), screen, 0, 0);
  // This flag stays on the shape after the paint. The later repaint depends on it to know that a
  // band is still on screen.
  EXPECT_TRUE(shape->drawnWithBand);
  EXPECT_EQ(frames.Bounds(), placed);
  // The frame's bounds equal the whole shape, yet its centre is not in the region: the frame is a
  // hollow band along the edges.
  EXPECT_FALSE(frames.Contains({(placed.left + placed.right) / 2, (placed.top + placed.bottom) / 2}));
  // The selection reaches beyond the shape by the outset, so a point that far up and left of its
  // corner is still inside.
  EXPECT_TRUE(selection.Contains({placed.left - ShapeSelectionOutset, placed.top - ShapeSelectionOutset}));

  // The selection moves on: the repaint after an edit of another line takes the whole page, and
  // painting it takes the band away.
  doc.Selection().SetRange(2, 0, 2, 0);
  TTextRange changed;
  SetRangeInPar(changed, 2, 0, 1);
  TFragmentPtr fragment = NewCompoundFragmentFromRange(changed);
  platform::TRegion repaint;
  platform::TRecordingCanvas canvas;
  TLinePaintTarget partial{canvas, false};
  partial.repaintRegion = &repaint;
  CollectRepaintRegion(LayoutContextOf(doc), Page(0), partial, 0, 0, *fragment);
  // A change in one line would normally give a narrow band. Here the region grows to the full
  // page, since the old band lies outside the changed line.
  EXPECT_EQ(repaint.Bounds(), (platform::TRect{0, 0, Page(0).pixelRect.Width(), Page(0).pixelRect.Height()}));
  // The same target is used again, with the region just collected still attached; that it spans
  // the page lets this paint clear the flag and draw the whole text.
  PaintBox(LayoutContextOf(doc), Page(0), partial, 0, 0);
  EXPECT_FALSE(shape->drawnWithBand);
  EXPECT_EQ(DrawnText(canvas), "abwcd");
}

TEST_F(PagePainterTest, HiddenDocumentTextLeavesOnlyHeadersAndFootersWhileTheyAreEdited) {
  auto* header = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  FillParagraphs(doc, {{Lines(u"ab")}, HeaderParagraph(header, u"Head")}, {header});
  doc.Sections().front()->headers[hlHeader] = header;
  Paginated();
  // Set after pagination, so the body lines still exist in the layout and are left out, if at all,
  // by the paint.
  doc.Flags().Set(TDocFlag::HideDocumentText);
  platform::TRecordingCanvas canvas;
  PaintBox(LayoutContextOf(doc), Page(0), TLinePaintTarget{canvas, false}, 0, 0);
  EXPECT_EQ(DrawnText(canvas), "Headab");  // not editing: everything shows

  // The flag takes effect once a header is being edited; until then the paint above shows the
  // header followed by the body.
  EditHeaderFooter(doc, *header, 0);
  canvas.Clear();
  PaintBox(LayoutContextOf(doc), Page(0), TLinePaintTarget{canvas, false}, 0, 0);
  EXPECT_EQ(DrawnText(canvas), "Head");
  canvas.Clear();
  PaintBox(LayoutContextOf(doc), Page(0), TLinePaintTarget{canvas, true}, 0, 0);  // previews and printing show all
  EXPECT_EQ(DrawnText(canvas), "Headab");
}
