/*
 * Checks how the caret is painted and where it is placed. The painting tests set font metrics on a
 * document, call PaintCaretBitmap and read the shared caret bitmap after blending it onto white
 * paper. The placement tests fill a document, paginate it, and only then locate positions or move
 * the caret, because these work on laid-out lines. The last two follow headings as they collapse
 * and open, telling visible paragraphs from hidden ones by whether their lines stand in a box.
 */
#include "document/layout/Caret.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "document/layout/PageLayout.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "platform/Canvas.h"
#include "platform/PainterCanvas.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// A caret font 12 pixels above and 4 below the baseline.
void SetCaretFont(TDoc& doc, bool italic) {
  doc.caretState.fontAscent = 12;
  doc.caretState.fontDescent = 4;
  doc.caretState.attrs = DefaultCharProps();
  doc.caretState.attrs[cpItalic] = italic ? 1 : 0;
}

// The caret bitmap combined with white paper, as the window shows it.
platform::TBitmap CaretOnWhite() {
  // A reference to the one shared bitmap, so it shows whatever was painted last.
  const platform::TBitmap& caret = CaretBitmap();
  platform::TBitmap paper;
  // Leaves a white margin of 2 pixels on each side, so caret row r appears in row r + 2 here.
  EXPECT_TRUE(paper.SetSize(caret.Width() + 4, caret.Height() + 4, platform::TPixelFormat::Bits24));
  paper.Fill(kWhite);
  platform::TPainterCanvas canvas(paper);
  // XOR with white inverts: a bitmap pixel of 0 leaves the paper white, and a white one shows as
  // black.
  canvas.BlendBitmap({2, 2, 2 + caret.Width(), 2 + caret.Height()}, caret, {0, 0, caret.Width(), caret.Height()},
                     platform::TRasterOp::Xor);
  return paper;
}

// The x of each pixel of the row that is not white.
std::vector<int> MarkedColumns(const platform::TBitmap& b, int y) {
  std::vector<int> xs;
  for (int x = 0; x < b.Width(); ++x)
    if (b.PixelColor(x, y) != kWhite) xs.push_back(x);
  return xs;
}

}  // namespace

TEST(Caret, BarThicknessAndColourFollowTheOptions) {
  TPageLayout layout;
  TDoc doc{&layout};
  SetCaretFont(doc, false);
  // Three of the colours show as themselves on white paper; white itself shows as 0, since it
  // inverts what lies below.
  const struct {
    bool overwrite;
    int32_t thickness;
    uint32_t color;
    int32_t width;
    uint32_t shown;
  } cases[] = {
      {true, 5, 255, 5, 255},           // red overwrite caret
      {false, 0, 0, kSystemCaretWidth, 0},  // the desktop's width, black on white
      {false, 3, kWhite, 3, 0},          // inverting
      {false, 4, 0xFF0000, 4, 0xFF0000},
  };
  for (const auto& c : cases) {
    // Only the thickness and colour of the tested mode are set. The other mode keeps its defaults,
    // so mixing up the two would show.
    TTextCursorOptions options;
    options.overwriteMode = c.overwrite;
    (c.overwrite ? options.overwriteThickness : options.insertThickness) = c.thickness;
    (c.overwrite ? options.overwriteColor : options.insertColor) = c.color;
    const TCaretMetrics m =
        PaintCaretBitmap(doc, options, cbActiveDocument | (c.overwrite ? cbOverwrite : 0u));
    EXPECT_EQ(m.width, c.width);
    // 12 above plus 4 below the baseline.
    EXPECT_EQ(m.height, 16);
    const platform::TBitmap shown = CaretOnWhite();
    // With the margin of 2 these are the first, the ninth and the last of the 16 caret rows; row
    // 1, checked below, is still margin.
    for (int y : {2, 10, 17}) {
      const std::vector<int> marked = MarkedColumns(shown, y);
      ASSERT_EQ(static_cast<int32_t>(marked.size()), c.width) << c.thickness << " row " << y;
      EXPECT_EQ(shown.PixelColor(marked.front(), y), c.shown);
    }
    EXPECT_TRUE(MarkedColumns(shown, 1).empty());
  }
  // Another document than the active one only measures.
  platform::TBitmap before = CaretBitmap();
  TTextCursorOptions wide;
  wide.insertThickness = 9;
  // Without cbActiveDocument the metrics report the new width of 9, while the shared bitmap keeps
  // the size painted by the last case.
  EXPECT_EQ(PaintCaretBitmap(doc, wide, 0).width, 9);
  EXPECT_EQ(CaretBitmap().Width(), before.Width());
}

TEST(Caret, AnItalicCaretLeansByAQuarterOfItsHeight) {
  TPageLayout layout;
  TDoc doc{&layout};
  SetCaretFont(doc, true);
  TTextCursorOptions options;
  options.italicCursors = true;
  const TCaretMetrics m = PaintCaretBitmap(doc, options, cbActiveDocument);
  // h 16: four steps of 4 pixels, the bar 2 wide.
  EXPECT_EQ(m.width, kSystemCaretWidth + 4 - 1);
  EXPECT_EQ(m.xOffset, 4 / 4 + 1);
  const platform::TBitmap shown = CaretOnWhite();
  // Without the margin the bar stands in columns 0 and 1 at the bottom and 3 and 4 at the top.
  // Four steps shift it three times by one pixel, hence the width 2 + 4 - 1 = 5.
  EXPECT_EQ(MarkedColumns(shown, 2 + 15), (std::vector<int>{2, 3}));  // bottom row
  EXPECT_EQ(MarkedColumns(shown, 2 + 0), (std::vector<int>{5, 6}));   // top row
  // Upright without the option, or for an upright font.
  options.italicCursors = false;
  EXPECT_EQ(PaintCaretBitmap(doc, options, cbActiveDocument).width, kSystemCaretWidth);
  options.italicCursors = true;
  SetCaretFont(doc, false);
  EXPECT_EQ(PaintCaretBitmap(doc, options, cbActiveDocument).width, kSystemCaretWidth);
}

TEST(Caret, AJumpBackShowsTheLargestIndicatorUntilTheMarkIsCleared) {
  TPageLayout layout;
  TDoc doc{&layout};
  SetCaretFont(doc, false);
  TTextCursorOptions options;  // indicator off
  TCaretMetrics m = PaintCaretBitmap(doc, options, cbActiveDocument);
  EXPECT_EQ(m.width, kSystemCaretWidth);
  EXPECT_EQ(m.yOffset, 0);

  // A mark time other than 0 brings up the indicator even though its option is off.
  doc.caretState.goBackMarkTime = 1234;
  m = PaintCaretBitmap(doc, options, cbActiveDocument);
  // (2 x 9 + 5) at 96 dpi, made even like the bar.
  EXPECT_EQ(m.width, 24);
  EXPECT_EQ(m.yOffset, 23);
  // One dot of 23 above the bar and one below: 16 + 46 = 62. The y offset of 23 is the part above
  // the text.
  EXPECT_EQ(m.height, 16 + 2 * 23);
  // (24 - 2) / 2 = 11 centres the narrow bar between the wider dots.
  EXPECT_EQ(m.xOffset, (24 - kSystemCaretWidth) / 2);
  const platform::TBitmap shown = CaretOnWhite();
  // The dots fill bitmap rows 0 to 22 and 39 to 61, so rows 11 and 62 - 12 = 50 are their middles.
  // Row 30 falls in the bar, rows 23 to 38.
  EXPECT_FALSE(MarkedColumns(shown, 2 + 11).empty());            // the top dot
  EXPECT_EQ(MarkedColumns(shown, 2 + 30).size(), 2u);            // the bar
  EXPECT_FALSE(MarkedColumns(shown, 2 + m.height - 12).empty());  // the bottom dot

  // The indicator option's own size.
  doc.caretState.goBackMarkTime = 0;
  options.indicator = true;
  options.indicatorSize = 1;
  // 2 x 1 + 5 = 7, made even. The mark had to be cleared first, as it would force the largest
  // size.
  EXPECT_EQ(PaintCaretBitmap(doc, options, cbActiveDocument).width, 8);
}

TEST(Caret, PackedOptionBytesOutOfRangeTakeTheirDefaults) {
  TTextCursorOptions options;
  // From the lowest byte up: indicator 01, insert thickness 03, overwrite thickness 0x14 = 20,
  // indicator size 09. All are in range, so packing them again gives the same number.
  options.SetPackedFlags(0x09140301);
  EXPECT_TRUE(options.indicator);
  EXPECT_EQ(options.insertThickness, 3);
  EXPECT_EQ(options.overwriteThickness, 20);
  EXPECT_EQ(options.indicatorSize, 9);
  EXPECT_EQ(options.PackedFlags(), 0x09140301u);
  // Both thickness bytes are 0x19 = 25 and the size is 0x0A = 10. Each is too large and falls back
  // on its own default: 0, 5 and 1.
  options.SetPackedFlags(0x0A191900);
  EXPECT_FALSE(options.indicator);
  EXPECT_EQ(options.insertThickness, 0);
  EXPECT_EQ(options.overwriteThickness, 5);
  EXPECT_EQ(options.indicatorSize, 1);
}

TEST(Caret, ACaretAfterALineBreakAtTheLineEndStandsBeforeIt) {
  // The document is created after the log, layout and factory, so it is destroyed while they still
  // exist.
  TCallLog log;
  TPageLayout layout;
  TFakeWindowFactory factory{log};
  std::unique_ptr<TDoc> doc = CreateDocument(&layout);
  FillParagraphs(*doc, {{TContentBuilder().Text(u"ab").Token(ttSpecialChar, scLineBreak).Text(u"cd").Mark()}});
  layout.Paginate(*doc, 0, INT_MAX);
  ASSERT_EQ(doc->Par(0).Lines().size(), 2u);

  TTextPos afterBreak = PosAt(0, 3);  // the end of line 0
  afterBreak.line = 0;
  layout.SetCaretPos(*doc, afterBreak, 0);
  EXPECT_EQ(doc->caret.character, 2);
  EXPECT_EQ(doc->caret.line, 0);
  EXPECT_TRUE(log.Has("window.UpdateCaret"));
  const int32_t breakX = doc->caretState.x;

  // With this flag the caret stays at 3 instead of stepping back before the break.
  layout.SetCaretPos(*doc, afterBreak, cfKeepAtBreak);
  EXPECT_EQ(doc->caret.character, 3);

  TTextPos start = PosAt(0, 0);
  layout.LocatePosition(*doc, start);
  layout.SetCaretPos(*doc, start, 0);
  EXPECT_LT(doc->caretState.x, breakX);
  const int32_t firstLineY = doc->caretState.y;
  TTextPos second = PosAt(0, 4);
  layout.LocatePosition(*doc, second);
  EXPECT_EQ(second.line, 1);
  layout.SetCaretPos(*doc, second, 0);
  EXPECT_GT(doc->caretState.y, firstLineY);
  EXPECT_GT(doc->caretState.metrics.height, 0);
}

TEST(Caret, LocatingAPositionUnderACollapsedHeadingExpandsIt) {
  TCallLog log;
  TPageLayout layout;
  TFakeWindowFactory factory{log};
  std::unique_ptr<TDoc> doc = CreateDocument(&layout);
  FillParagraphs(*doc, {{TContentBuilder().Text(u"Head").Mark()},
                        {TContentBuilder().Text(u"body").Mark()},
                        {TContentBuilder().Text(u"Next").Mark()}});
  // Headings at 0 and 2 enclose paragraph 1, so collapsing the first hides just that one.
  for (int32_t par : {0, 2}) SetParProp(doc->Par(par).Format(), ppOutlineLevel, 0);
  SetParProp(doc->Par(0).Format(), ppCollapsed, 1);
  // The property was set directly and not through ToggleCollapsed, so the test itself marks the
  // hidden ranges as out of date before paginating.
  doc->Flags().Set(TDocFlag::CollapsedRangesStale);
  layout.Paginate(*doc, 0, INT_MAX);
  ASSERT_TRUE(IsParHidden(*doc, 1));

  TTextPos pos = PosAt(1, 2);
  // Opens the heading and lays out the paragraph, so that the position gets a real line and page.
  layout.LocatePosition(*doc, pos);
  EXPECT_FALSE(IsCollapsedHeading(*doc, 0));
  ASSERT_FALSE(doc->Par(1).Lines().empty());
  EXPECT_NE(doc->Par(1).Lines().back()->Box, nullptr);
  EXPECT_EQ(pos.line, 0);
  EXPECT_EQ(pos.page, 0);
}

// Collapsing a heading whose hidden text runs to the end of the document, and opening it again.
TEST(Caret, CollapsingAHeadingShowsOnlyTheVisibleLines) {
  struct Case {
    const char* name;
    std::vector<int32_t> levels;  // per paragraph, 9 body text
    int32_t heading;
  } cases[] = {
      {"heading at the start", {0, 9}, 0},
      {"heading at the end", {9, 0, 9, 9}, 1},
      {"heading alone", {0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCallLog log;
    TPageLayout layout;
    TFakeWindowFactory factory{log};
    std::unique_ptr<TDoc> doc = CreateDocument(&layout);
    std::vector<TParDescription> pars;
    for (size_t i = 0; i < c.levels.size(); ++i) pars.push_back({TContentBuilder().Text(u"text").Mark()});
    FillParagraphs(*doc, pars);
    for (size_t i = 0; i < c.levels.size(); ++i)
      SetParProp(doc->Par(static_cast<int32_t>(i)).Format(), ppOutlineLevel, c.levels[i]);
    layout.Paginate(*doc, 0, INT_MAX);
    // Gives one letter per paragraph, p when its last line stands in a box. The empty check must
    // come first, because back() on an empty vector is undefined.
    const auto placed = [&] {
      std::string out;
      for (int32_t i = 0; i < static_cast<int32_t>(c.levels.size()); ++i) {
        const auto& lines = doc->Par(i).Lines();
        out += !lines.empty() && lines.back()->Box != nullptr ? 'p' : '-';
      }
      return out;
    };
    const std::string all(c.levels.size(), 'p');
    ASSERT_EQ(placed(), all);

    ToggleCollapsed(*doc, PosAt(c.heading, 0));
    std::string collapsed = all;
    // Holds because no case has another heading after the collapsed one. For levels 9, 0, 9, 9 the
    // result is pp--.
    for (size_t i = static_cast<size_t>(c.heading) + 1; i < c.levels.size(); ++i) collapsed[i] = '-';
    EXPECT_EQ(placed(), collapsed);
    EXPECT_EQ(doc->caret.paragraph, c.heading);

    ToggleCollapsed(*doc, PosAt(c.heading, 0));
    EXPECT_FALSE(IsCollapsedHeading(*doc, c.heading));
    EXPECT_EQ(placed(), all);
  }
}
