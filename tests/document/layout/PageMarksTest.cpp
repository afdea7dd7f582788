/*
 * Checks the marks painted over a page on screen: header labels, margin borders and areas,
 * selection frames, the anchor mark and table handles, plus the clip rectangle of the print
 * preview. A test builds a small page, sets the document or view state that calls for a mark,
 * paints onto a recording canvas and compares the recorded lines. The anchor mark is also painted
 * onto a real bitmap, since its effect shows in the pixels. Colour scheme and printer are global
 * and are reset after each test, and the page view options are changed through a scoped holder.
 */
#include "document/layout/PageMarks.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/ColorManager.h"
#include "base/ContentToken.h"
#include "base/InterfaceMetrics.h"
#include "base/ScreenMeasures.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/DocGraphic.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/ops/FieldUpdate.h"
#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"
#include "platform/PrinterMargins.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"

namespace {

using platform::ColorText;
using platform::RectText;
using platform::TRecordingCanvas;

constexpr int32_t kMargin = 1440;
constexpr int32_t kHeaderDistance = 720;

// Letter-wide pages of a few lines between margins of an inch; header and footer half an inch
// from the edge.
void SmallPages(TSection& section) {
  TPageSettings& s = section.pageSettings;
  // The body keeps 4000 twips between the margins, which makes the page 6880 twips high.
  s.pageHeight = 2 * kMargin + 4000;
  s.marginTop = s.marginBottom = kMargin;
  s.headerDistance = s.footerDistance = kHeaderDistance;
}

// A header or footer container over one paragraph in story 3; the document takes it.
struct THeaderPar {
  TField* field = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  TParDescription Paragraph(std::u16string_view text) const {
    return {TContentBuilder().Start(field->Handle()).Text(text).Mark().End(field->Handle()), TStory::HeadersFooters};
  }
};

class PageMarksTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallFieldUpdateOperation();
    // At 96 dpi and a zoom of 100 % a pixel is 15 twips, which the pixel numbers in the tests rest
    // on.
    ScreenDpi = 96;
    SmallPages(*doc.Sections().front());
  }
  void TearDown() override {
    ColorManager().ApplyColorMode(AllDefaultColorScheme());
    // The printer set in a test is a local object there, so the pointer to it must not stay
    // registered for later tests.
    platform::SetDefaultPrinterInfo(nullptr);
  }

  // One page of two paragraphs, laid out with pixel rectangles.
  TPage& OnePage() {
    // The pixel rectangles are computed after pagination, from the boxes it has made.
    FillParagraphs(doc, {{TContentBuilder().Text(u"one").Mark()}, {TContentBuilder().Text(u"two").Mark()}});
    Paginate(doc, 0, INT_MAX);
    TPage& page = *doc.Pages().front();
    ComputeBoxPixelRects(page);
    return page;
  }
  // A floating shape anchored at the start of the paragraph, placed at the twips rectangle on the page.
  TShape& PlacedShape(TPage& page, platform::TRect twips, int32_t par = 0) {
    auto* shape = new TShape(&doc);
    doc.AddShape(shape);
    shape->Props().wrapKind = swSquare;
    shape->SetAnchorPosition(&doc.Par(par), 0);
    shape->placedRect = twips;
    page.floatingShapes.push_back(shape);
    return *shape;
  }
  // Sets just the state that says which container is edited and on which page, counted from 0;
  // nothing is laid out. The container's handle is read here, so the field is given to the
  // document first.
  void EditHeaders(const THeaderPar& container, int32_t page) {
    doc.Navigation().headerFooter.container = container.field->Handle();
    doc.Navigation().headerFooter.page = page;
  }
  // Goes through the view and so follows its zoom: an expected value worked out before SetZoom
  // does not hold after it.
  int32_t Px(int32_t twips) const { return doc.View().TwipsToPixelsY(twips); }

  testsupport::TScopedOptions<TPageViewOptions> viewOptions{PageViewOptions()};
  TPageLayout layout;
  TDoc doc{&layout};
  TRecordingCanvas canvas;
  // A target for the screen, as its second member is left at the default; with true there, as in
  // DirectPaintingDrawsNoMarks, painting is direct and the marks are left out.
  TLinePaintTarget screen{canvas};
};

}  // namespace

TEST_F(PageMarksTest, HeaderLabelsNameTheSectionTheFirstPageAndInheritedContainers) {
  THeaderPar first, odd;
  auto* opening = new TSection(doc);
  opening->SetDefaults();
  SmallPages(*opening);
  opening->pageSettings.differentFirstPage = 1;
  FillParagraphs(doc,
                 {{TContentBuilder().Text(u"a").Token(ttSectionBreak, static_cast<int32_t>(opening->Handle()))},
                  {TContentBuilder().Text(u"b").Mark()},
                  first.Paragraph(u"F"),
                  odd.Paragraph(u"O")},
                 {first.field, odd.field});
  // Put in front of the existing section, so the opening one is Section 1 and the document's first
  // section becomes the last.
  doc.AddSectionFront(opening);
  opening->headers[hlFirstHeader] = first.field;
  // Both headers go to the opening section and the other gets none, which leaves it to inherit the
  // odd-page header.
  opening->headers[hlHeader] = odd.field;
  Paginate(doc, 0, INT_MAX);
  ASSERT_EQ(doc.Pages().size(), 2u);
  EditHeaders(first, 0);

  // The first page shows the section's own first-page header: no "Same as Previous".
  TPage& page1 = *doc.Pages()[0];
  ASSERT_NE(page1.headerBox, nullptr);
  PaintHeaderFooterLabels(doc, page1, screen, 0, 0);
  const int32_t fontPixels = 11;  // 8 points at 96 dots per inch
  // The label stands above the header box, with LabelGap between the bottom of its text and the
  // top of the box.
  const int32_t labelTop = Px(page1.headerBox->rect.top) - LabelGap - fontPixels;
  EXPECT_EQ(canvas.LinesOf("TextOut"),
            (std::vector<std::string>{"TextOut " + std::to_string(LabelMargin) + "," + std::to_string(labelTop) +
                                      " Section 1 First Page Header"}));
  const std::string boundary = ColorText(ColorManager().ActivePalette().PaintColor(crSpecialSymbol));
  const std::string width = std::to_string(doc.View().TwipsToPixelsX(page1.Width()));
  // Two dotted lines bound the header across the whole page width, one a pixel above the box and
  // one at its bottom.
  EXPECT_EQ(canvas.LinesOf("DottedLine"),
            (std::vector<std::string>{
                "DottedLine 0-" + width + "," + std::to_string(Px(page1.headerBox->rect.top) - 1) + " h1 3/3 " + boundary,
                "DottedLine 0-" + width + "," + std::to_string(Px(page1.headerBox->rect.bottom)) + " h1 3/3 " + boundary}));

  // The second section has no header of its own and shows the first one's odd-page header.
  canvas.Clear();
  TPage& page2 = *doc.Pages()[1];
  ASSERT_EQ(page2.section, doc.Sections().back());
  PaintHeaderFooterLabels(doc, page2, screen, 0, 0);
  const std::vector<std::string> texts = canvas.LinesOf("TextOut");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[0].ends_with(" Section 2 Header")) << texts[0];
  EXPECT_TRUE(texts[1].ends_with(" Same as Previous")) << texts[1];

  // At 50 % the label font is 85 % of 8 points.
  canvas.Clear();
  doc.View().SetZoom(50);
  PaintHeaderFooterLabels(doc, page1, screen, 0, 0);
  ASSERT_EQ(canvas.LinesOf("Font").size(), 1u);
  // 85 % of 8 points is 6.8 points, which is about 9.07 pixels at 96 dpi and is rounded to 9.
  EXPECT_NE(canvas.LinesOf("Font")[0].find(" 9px"), std::string::npos) << canvas.LinesOf("Font")[0];

  // Outside header and footer editing there are no labels.
  canvas.Clear();
  doc.Navigation().headerFooter.container = kNoHandle;
  PaintHeaderFooterLabels(doc, page1, screen, 0, 0);
  EXPECT_TRUE(canvas.Lines().empty());
}

TEST_F(PageMarksTest, MarginBordersAreDashedAlongTheMargins) {
  TPage& page = OnePage();
  const TPageSettings& s = page.section->pageSettings;
  const int32_t width = doc.View().TwipsToPixelsX(page.Width());
  const int32_t height = Px(page.Height());
  const std::string color = ColorText(ColorManager().ActivePalette().PaintColor(crPageMarginBorder));
  // The borders run one pixel outside the text area on each side. The left and right values lack
  // the page's x origin of 10, which is added where the expected lines are built, while top and
  // bottom already include the y origin: 20 + 96 - 1 puts the top line at 115.
  const std::string left = std::to_string(doc.View().TwipsToPixelsX(s.marginLeft) - 1);
  const std::string right = std::to_string(width - doc.View().TwipsToPixelsX(s.marginRight) + 1);
  const std::string top = std::to_string(20 + Px(s.marginTop) - 1);
  const std::string bottom = std::to_string(20 + Px(s.pageHeight - s.marginBottom) + 1);
  const std::string across = "10-" + std::to_string(10 + width);
  const std::string down = "20-" + std::to_string(20 + height);

  viewOptions->flags = TPageViewOptions::kMarginBorders;
  PaintMarginBorders(doc, page, screen, 10, 20);
  EXPECT_EQ(canvas.Lines(), (std::vector<std::string>{
                                "DottedLine " + across + "," + top + " h1 3/3 " + color,
                                "DottedLine " + across + "," + bottom + " h1 3/3 " + color,
                                "DottedVertLine " + std::to_string(10 + std::stoi(left)) + "," + down + " w1 3/3 " + color,
                                "DottedVertLine " + std::to_string(10 + std::stoi(right)) + "," + down + " w1 3/3 " + color}));

  // Heavier borders change the dashes; with the space between pages hidden only the sides show.
  canvas.Clear();
  viewOptions->heavierMarginBorders = true;
  // The flag is added to the others, as margin borders must stay switched on for the side lines to
  // show.
  viewOptions->flags |= TPageViewOptions::kHideSpaceBetweenPages;
  PaintMarginBorders(doc, page, screen, 10, 20);
  ASSERT_EQ(canvas.Lines().size(), 2u);
  EXPECT_NE(canvas.Lines()[0].find("DottedVertLine"), std::string::npos);
  EXPECT_NE(canvas.Lines()[0].find(" 5/2 "), std::string::npos);

  // The option off: nothing.
  canvas.Clear();
  viewOptions->flags = 0;
  PaintMarginBorders(doc, page, screen, 10, 20);
  EXPECT_TRUE(canvas.Lines().empty());
}

TEST_F(PageMarksTest, MarginAreaFillsTheBandsAndSetsTheCornersApart) {
  TPage& page = OnePage();
  PaintMarginArea(doc, page, screen, 0, 0);
  EXPECT_TRUE(canvas.Lines().empty());  // the standard scheme has no margin colour

  TColorScheme scheme = AllDefaultColorScheme();
  // Scheme colours are 0xBBGGRR while the canvas writes #RRGGBB, so the bands come out as #604020.
  // The corners differ by 4 in each part: 0x60 and 0x40 fall to 0x5C and 0x3C, 0x20 rises to 0x24.
  scheme[crPageMargin] = 0x204060;  // red 0x60 and green 0x40 step down, blue 0x20 up
  ColorManager().ApplyColorMode(scheme);
  viewOptions->flags = 0;
  PaintMarginArea(doc, page, screen, 0, 0);
  const std::vector<std::string> fills = canvas.LinesOf("FillRect");
  // Four bands along the edges and four corners. Fill 0 is the top band between the side margins,
  // fill 4 the top left corner.
  ASSERT_EQ(fills.size(), 8u);
  const TPageSettings& s = page.section->pageSettings;
  const int32_t left = doc.View().TwipsToPixelsX(s.marginLeft);
  const int32_t top = Px(page.GetHeaderAreaBottom());
  EXPECT_EQ(fills[0], "FillRect " + RectText({left, 0, doc.View().TwipsToPixelsX(page.Width()) - left, top}) + " #604020");
  EXPECT_EQ(fills[4], "FillRect " + RectText({0, 0, left, top}) + " #5C3C24");

  // With the space between pages hidden only the side bands remain (above and below are empty).
  canvas.Clear();
  viewOptions->flags = TPageViewOptions::kHideSpaceBetweenPages;
  PaintMarginArea(doc, page, screen, 0, 0);
  // The left band is still looked up at index 2, and it now runs over the full page height, with
  // no corners taken off.
  EXPECT_EQ(canvas.LinesOf("FillRect")[2], "FillRect " + RectText({0, 0, left, Px(page.Height())}) + " #604020");
}

TEST_F(PageMarksTest, SelectedShapesShowFramesAndTheHandlesTheirSizeAllows) {
  TPage& page = OnePage();
  // 300 twips are 20 pixels: too small for side handles, so only the corners.
  TShape& small = PlacedShape(page, {1500, 1500, 1800, 1800});
  TShape& large = PlacedShape(page, {3000, 3000, 6000, 6000});
  doc.selectedShapes = {&small};

  PaintShapeSelectionFrames(doc, page, screen, 0, 0);
  // 1500 twips are 100 pixels and 1800 are 120, at 15 twips a pixel.
  const platform::TRect rect{100, 100, 120, 120};
  const std::string frame = ColorText(ColorManager().ActivePalette().PaintColor(crSelection));
  std::vector<std::string> expected{"FrameRect " + RectText(rect) + " " + frame};
  const auto squares = SizingHandleRects(rect, HandleSize);
  // Indexes 0, 2, 5 and 7 are the corners among the eight handle rectangles; the ones between them
  // belong to the sides.
  for (size_t h : {0u, 2u, 5u, 7u}) {
    const platform::TRect& r = squares[h];
    expected.push_back("FrameRect " + RectText(r) + " " + frame);
    // A handle is two nested frames, the second a pixel further in, around a core in the page's
    // background colour: a border two pixels thick.
    expected.push_back("FrameRect " + RectText({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}) + " " + frame);
    expected.push_back("FillRect " + RectText({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}) + " " +
                       ColorText(ColorManager().ActivePalette().PaintColor(crPageBackground)));
  }
  EXPECT_EQ(canvas.Lines(), expected);

  // A large shape has all eight.
  canvas.Clear();
  doc.selectedShapes = {&large};
  PaintShapeSelectionFrames(doc, page, screen, 0, 0);
  // Each handle has one filled core, so counting the fills counts the handles.
  EXPECT_EQ(canvas.LinesOf("FillRect").size(), 8u);

  // While a header is edited on another page, this page shows no frames.
  canvas.Clear();
  THeaderPar header;
  doc.AddRangeObject(header.field);
  // The page under test has index 0, so index 1 puts the editing on another page.
  EditHeaders(header, 1);
  PaintShapeSelectionFrames(doc, page, screen, 0, 0);
  EXPECT_TRUE(canvas.Lines().empty());
}

TEST_F(PageMarksTest, AnchorMarkSitsBeforeTheAnchorLineAndPaintingItTwiceRemovesIt) {
  TPage& page = OnePage();
  TShape& shape = PlacedShape(page, {6000, 3000, 7000, 4000});
  EXPECT_FALSE(PlaceAnchorMark(LayoutContextOf(doc), page));  // nothing selected
  doc.selectedShapes = {&shape};
  ASSERT_TRUE(PlaceAnchorMark(LayoutContextOf(doc), page));
  // PlaceAnchorMark leaves the rectangle in the view, where it can be read without painting.
  const TRect mark = doc.View().anchorMarkRect;
  EXPECT_EQ(mark.Width(), AnchorMarkWidth);
  EXPECT_EQ(mark.Height(), AnchorMarkHeight);
  // Left of the text, which starts at the left margin.
  EXPECT_LT(mark.right, doc.View().TwipsToPixelsX(page.section->pageSettings.marginLeft));
  // The shape is anchored in the first paragraph, so the mark is level with the top of the body
  // and not with the shape, which lies lower at 3000 twips.
  EXPECT_EQ(mark.top, Px(page.GetHeaderAreaBottom()));

  platform::TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(200, 200, platform::TPixelFormat::Bits32));
  {
    platform::TPainterCanvas painter(bitmap);
    painter.FillRect({0, 0, 200, 200}, 0x336699);
  }
  auto pixels = [&] {
    std::vector<uint32_t> colors;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) colors.push_back(bitmap.PixelColor(x, y));
    return colors;
  };
  const std::vector<uint32_t> before = pixels();
  auto paint = [&] {
    platform::TPainterCanvas painter(bitmap);
    PaintAnchorMark(LayoutContextOf(doc), doc, page, TLinePaintTarget{painter}, 0, 0);
  };
  paint();
  EXPECT_NE(pixels(), before);
  paint();
  // The mark inverts the pixels under it, so a second painting at the same place brings back what
  // was there, with no need to repaint the page.
  EXPECT_EQ(pixels(), before);

  // Selected shapes with different anchors, or one that is not on the page, show no mark.
  TShape& other = PlacedShape(page, {1500, 1500, 1800, 1800}, 1);
  // The shapes are anchored in paragraphs 0 and 1, so there is no single line for the mark to
  // stand at.
  doc.selectedShapes = {&shape, &other};
  EXPECT_FALSE(PlaceAnchorMark(LayoutContextOf(doc), page));
  // The other shape leaves the page's list and is then the sole selection, which tests a selected
  // shape that is not on this page.
  page.floatingShapes = {&shape};
  doc.selectedShapes = {&other};
  EXPECT_FALSE(PlaceAnchorMark(LayoutContextOf(doc), page));
}

TEST_F(PageMarksTest, HoveredTableShowsItsHandlesOrItsInsertionButton) {
  TPage& page = OnePage();
  auto& table = static_cast<TTableBox&>(*AppendNewBox(page, TBoxKind::Table));
  table.flags = bfTable | bfTableStarts | bfTableEnds;
  // Ties the box to the hover state: the table counts as hovered once the view's hoveredTable
  // holds this same value.
  table.tableStart = 0;
  table.pixelRect = {100, 200, 400, 300};
  // Handles are relative to the table at 100,200: this one lands on 85,185 to 100,200, and the
  // resize handle on 400,300 to 408,308.
  table.moveHandle = {-15, -15, 0, 0};
  table.resizeHandle = {300, 100, 308, 108};
  for (int32_t c = 0; c < 3; ++c) {
    auto& cell = static_cast<TCellBox&>(*AppendNewBox(table, TBoxKind::Cell));
    // The middle cell, from 200 to 300 on the page, is hidden as part of a merge and will leave
    // the gap in the row's line.
    cell.flags = bfCell | (c == 1 ? bfHiddenCell : 0u);
    cell.pixelRect = {c * 100, 0, c * 100 + 100, 100};
    cell.rowRange = {{0, 0}, {0, 1}};
  }
  const std::string red = ColorText(ColorManager().AdaptColor(0x0000FF));

  PaintTableHandles(doc, page, screen, 0, 0);
  EXPECT_TRUE(canvas.Lines().empty());  // no hovered table
  doc.View().hoveredTable = 0;
  PaintTableHandles(doc, page, screen, 0, 0);
  const std::vector<std::string> frames = canvas.LinesOf("FrameRect");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], "FrameRect 85,185,100,200 " + red);
  EXPECT_EQ(frames[1], "FrameRect 400,300,408,308 " + red);
  EXPECT_EQ(canvas.LinesOf("FillRect").size(), 3u);  // the bar and its two end pieces

  // A row mark: the button and a double line to the row's end, with a gap over the merged cell.
  TTableHoverMark& mark = doc.View().tableHoverMark;
  mark.kind = TTableHoverKind::Row;
  mark.button = {70, 240, 90, 260};
  mark.rowPar = 0;
  // Clips to a corner away from the table, to show that the mark is drawn with the clipping lifted
  // and that the same region is set again afterwards.
  canvas.SetClipRegion(platform::TRegion(platform::TRect{0, 0, 50, 50}));
  canvas.Clear();
  PaintTableHandles(doc, page, screen, 0, 0);
  EXPECT_EQ(canvas.Lines().front(), "SetClipRegion none");  // the mark is drawn unclipped
  EXPECT_EQ(canvas.Lines().back(), "SetClipRegion 0,0,50,50");
  std::vector<std::string> redBars;
  for (const std::string& fill : canvas.LinesOf("FillRect"))
    if (fill.ends_with(red) && fill.find(",247,") != std::string::npos) redBars.push_back(fill);
  EXPECT_EQ(redBars, (std::vector<std::string>{"FillRect 90,247,200,249 " + red, "FillRect 300,247,400,249 " + red}));
  // The test put this table on the page itself, outside pagination, and takes it away again.
  ReleaseBox(&table);
}

TEST_F(PageMarksTest, DirectPaintingDrawsNoMarks) {
  TPage& page = OnePage();
  TShape& shape = PlacedShape(page, {3000, 3000, 6000, 6000});
  // Selection, margin borders, margin colour and header editing are all switched on first, so an
  // empty canvas comes from the direct target and not from a lack of something to draw.
  doc.selectedShapes = {&shape};
  viewOptions->flags = TPageViewOptions::kMarginBorders;
  TColorScheme scheme = AllDefaultColorScheme();
  scheme[crPageMargin] = 0x204060;
  ColorManager().ApplyColorMode(scheme);
  THeaderPar header;
  doc.AddRangeObject(header.field);
  EditHeaders(header, 0);

  const TLinePaintTarget direct{canvas, true};
  PaintMarginArea(doc, page, direct, 0, 0);
  PaintMarginBorders(doc, page, direct, 0, 0);
  PaintHeaderFooterLabels(doc, page, direct, 0, 0);
  PaintShapeSelectionFrames(doc, page, direct, 0, 0);
  PaintAnchorMark(LayoutContextOf(doc), doc, page, direct, 0, 0);
  doc.View().hoveredTable = 0;
  PaintTableHandles(doc, page, direct, 0, 0);
  EXPECT_TRUE(canvas.Lines().empty());

  // The same state on screen draws.
  PaintMarginBorders(doc, page, screen, 0, 0);
  PaintShapeSelectionFrames(doc, page, screen, 0, 0);
  // No PlaceAnchorMark call comes before it here, so painting finds the mark's place by itself.
  PaintAnchorMark(LayoutContextOf(doc), doc, page, screen, 0, 0);
  EXPECT_FALSE(canvas.LinesOf("DottedVertLine").empty());
  EXPECT_FALSE(canvas.LinesOf("FrameRect").empty());
  EXPECT_FALSE(canvas.LinesOf("InvertRect").empty());
}

TEST_F(PageMarksTest, PrintPreviewClipsThePrintersUnprintableMargins) {
  struct TFakePrinter : platform::TPrinterInfo {
    platform::TPrinterMargins margins;
    // The margins are read at the time of the call, so a test can change them on the registered
    // printer between two paintings.
    platform::TPrinterMargins MinMargins(int32_t, int32_t) override { return margins; }
  } printer;
  platform::SetDefaultPrinterInfo(&printer);
  TPage& page = OnePage();
  const platform::TRect whole = PrintPreviewClipRect(doc, page, 10, 20);
  EXPECT_EQ(whole, platform::BoundsRect(10, 20, doc.View().TwipsToPixelsX(page.Width()), Px(page.Height())));
  printer.margins = {300, 150, 450, 600};
  const platform::TRect clip = PrintPreviewClipRect(doc, page, 10, 20);
  // The printer's margins are in twips: 300, 150, 450 and 600 are 20, 10, 30 and 40 pixels, taken
  // off the left, top, right and bottom of the whole page.
  EXPECT_EQ(clip, (platform::TRect{whole.left + 20, whole.top + 10, whole.right - 30, whole.bottom - 40}));
}
