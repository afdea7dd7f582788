/*
 * Paints lines into a canvas that records drawing calls, and compares the recorded texts, fills
 * and frames with positions asked of the layout. A test fills a paragraph, lays it out, paints
 * chosen layers of a line at a fixed height and reads the recording. Layout has to come after
 * changes to format or content, and the canvas keeps earlier calls until it is cleared. Selections
 * go to regions passed with the paint target instead of the canvas. The special symbols view, the
 * paint options and the memory override live outside the document, so they are reset after a test.
 */
#include "document/layout/LinePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ColorManager.h"
#include "base/Colors.h"
#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/InterfaceMetrics.h"
#include "base/PictureOptions.h"
#include "base/ScreenMeasures.h"
#include "base/SharedFont.h"
#include "base/TabTable.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LayoutFont.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LineQueries.h"
#include "document/layout/ParLines.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/Document.h"
#include "document/model/LayoutBox.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/model/TemporaryShow.h"
#include "platform/ProcessMemory.h"
#include "platform/RecordingCanvas.h"
#include "document/model/DocNavigation.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/InstanceSearch.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"

namespace {

using platform::TRecordedText;
using platform::ColorText;
using platform::TRecordingCanvas;

// Colours keep red in the lowest byte, so 0x0000FF is red, while the canvas records it in the text
// form #FF0000.
constexpr uint32_t kRed = 0x0000FF;
// The top of the painted line, in pixels. Not being zero, it shows up in recorded tops and
// baselines, so code that dropped it would fail the comparisons with kY.
constexpr int32_t kY = 40;

// A FillRect line of the recording as a rectangle and its colour.
struct TFill {
  platform::TRect rect;
  std::string color;
};

// Reads the recorded lines back in the order they were drawn; several tests rely on that order to
// tell the parts of a border or a bracket apart.
std::vector<TFill> Fills(const TRecordingCanvas& canvas) {
  std::vector<TFill> fills;
  for (const std::string& line : canvas.LinesOf("FillRect")) {
    TFill fill;
    // %15s writes at most 15 characters and the closing zero, which fills this array exactly.
    char color[16] = {};
    std::sscanf(line.c_str(), "FillRect %d,%d,%d,%d %15s", &fill.rect.left, &fill.rect.top, &fill.rect.right,
                &fill.rect.bottom, color);
    fill.color = color;
    fills.push_back(fill);
  }
  return fills;
}

class LinePainterTest : public testing::Test {
 protected:
  void TearDown() override {
    if (SpecialSymbolsShown()) ToggleSpecialSymbols(doc);
    // Without this a test that stopped at a failed ASSERT_ would leave its pretended memory use to
    // the tests after it.
    platform::OverrideProcessMemoryBytes(std::nullopt);
  }

  // Replaces the paragraph's content and builds its lines anew, so lines fetched earlier must be
  // fetched again. Format properties have to be set before the call to count in the layout. The
  // width is in twips; 9360 are 624 pixels.
  TPar& Lay(const TContentBuilder& content, int32_t width = 9360, int32_t par = 0) {
    TPar& p = doc.Par(par);
    content.Into(p);
    RebuildParLines(p, TFormatNow::Yes, width);
    return p;
  }
  TLine& FirstLine(int32_t par = 0) { return *doc.Par(par).Lines().front(); }
  void Paint(TLine& line, uint32_t layers = plAll, int32_t x = 0) {
    PaintLine(LayoutContextOf(doc), line, TLinePaintTarget{canvas}, x, layers, kY);
  }
  // The full-size font of a 12-point run.
  TSharedFont& Font(int32_t size = 24, bool bold = false) {
    TCharProps props = DefaultCharProps();
    props[cpSize] = size;
    props[cpBold] = bold ? 1 : 0;
    // The size is in half points, 24 for 12 points, and the view turns it into a font height, so
    // the metrics match those the painter used.
    return FontManager().SelectFont(props, doc.View().FontHeightFromSize(size));
  }

  // Tests change LinePaintOptions() through this holder and never set it back themselves. Declared
  // first, it is destroyed last, after the document and the canvas.
  testsupport::TScopedOptions<TLinePaintOptions> paintOptions{LinePaintOptions()};
  TDoc doc;
  TRecordingCanvas canvas;
};

}  // namespace

TEST_F(LinePainterTest, ColourTokenCutsTheTextIntoTwoRunsAtScreenAdvances) {
  TLine& line = FirstLine(Lay(TContentBuilder().Text(u"plain").Token(cpColor, kRed).Text(u"red").Mark()).GetIndex());
  Paint(line, plText);
  const std::vector<TRecordedText>& texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, u"plain");
  EXPECT_EQ(texts[1].text, u"red");
  EXPECT_EQ(texts[0].font.color, ColorManager().ActivePalette().PaintColor(crAutoText));
  EXPECT_EQ(texts[1].font.color, kRed);
  for (const TRecordedText& text : texts) {
    // "red" starts at character 5, behind the five letters of "plain"; the colour token takes no
    // character position.
    const int32_t first = text.text == u"red" ? 5 : 0;
    EXPECT_EQ(text.x, GetLineCharX(LayoutContextOf(doc), line, first));
    for (size_t i = 0; i < text.advances.size(); ++i)
      EXPECT_EQ(text.advances[i], ScreenWidthOf(line, first + static_cast<int32_t>(i)));
  }
  // The painting flag must be down again when PaintLine returns.
  EXPECT_FALSE(line.HasFlag(lfPainting));

  // In a box the text starts at the box's left inset.
  std::unique_ptr<TBox> box = CreateBoxOfKind(TBoxKind::Plain);
  // Twips and pixels are filled in separately because no layout runs on this hand-made box: 105
  // twips at 15 a pixel are 7.
  box->insets.left = 105;
  box->pixelInsets.left = 7;
  line.Box = box.get();
  canvas.Clear();
  Paint(line, plText, 30);
  // The box dies with this test body while the line lives on in the fixture's document, so the
  // pointer is cleared.
  line.Box = nullptr;
  ASSERT_FALSE(canvas.Texts().empty());
  EXPECT_EQ(canvas.Texts()[0].x, 30 + 7 + GetLineCharX(LayoutContextOf(doc), line, 0));
}

TEST_F(LinePainterTest, ParagraphMarkShowsOnlyInTheSpecialSymbolsViewOutsidePrintPreview) {
  TLine& line = FirstLine(Lay(TContentBuilder().Text(u"ab").Mark()).GetIndex());
  Paint(line, plText);
  ASSERT_EQ(canvas.Texts().size(), 1u);
  EXPECT_EQ(canvas.Texts()[0].text, u"ab");

  // The line isn't laid out again: switching the view alone makes the painter add the mark.
  ToggleSpecialSymbols(doc);
  canvas.Clear();
  Paint(line, plText);
  ASSERT_EQ(canvas.Texts().size(), 2u);
  EXPECT_EQ(canvas.Texts()[1].text, u"\u00B6");
  EXPECT_EQ(canvas.Texts()[1].font.color, ColorManager().ActivePalette().PaintColor(crSpecialSymbol));
  // The mark is character 2, right behind "ab", and so has a position of its own.
  EXPECT_EQ(canvas.Texts()[1].x, GetLineCharX(LayoutContextOf(doc), line, 2));

  // Print preview wins over the special symbols view, which stays on here.
  doc.View().SetPrintPreview(true);
  canvas.Clear();
  Paint(line, plText);
  ASSERT_EQ(canvas.Texts().size(), 1u);
  EXPECT_EQ(canvas.Texts()[0].text, u"ab");
  doc.View().SetPrintPreview(false);
}

TEST_F(LinePainterTest, HyphenatedLineEndsWithAHyphenAtItsEndX) {
  // 1400 twips are about 93 pixels, too narrow for the text, so there is a first line with another
  // one after it.
  TPar& par = Lay(TContentBuilder().Text(u"first line of a paragraph").Mark(), 1400);
  ASSERT_GE(par.Lines().size(), 2u);
  TLine& line = *par.Lines().front();
  // Set by hand, as no word was divided here: the flag alone makes the painter add a hyphen that
  // is not in the paragraph.
  line.Flags |= lfHyphenated;
  Paint(line, plText);
  ASSERT_FALSE(canvas.Texts().empty());
  const TRecordedText& hyphen = canvas.Texts().back();
  EXPECT_EQ(hyphen.text, u"-");
  // The position of CharCount is the end of the last character. The hyphen's right edge meets it,
  // so the hyphen does not stick out past the line's measured end.
  EXPECT_EQ(hyphen.x + hyphen.advances[0], GetLineCharX(LayoutContextOf(doc), line, line.CharCount));
}

TEST_F(LinePainterTest, RaisedAndLoweredTextUseTheSmallFontAlignedToTheFullSizeText) {
  TLine& line = FirstLine(Lay(TContentBuilder()
                                  .Text(u"X")
                                  .Token(cpVerticalPosition, 1)
                                  .Text(u"up")
                                  .Token(cpVerticalPosition, 2)
                                  .Text(u"down")
                                  .Mark())
                              .GetIndex());
  Paint(line, plText);
  const std::vector<TRecordedText>& texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 3u);
  const TSharedFont& full = Font();
  // Raised and lowered text is drawn at 65 percent: 24 half points become about 15.6.
  TSharedFont& small = Font(MulDiv(24, 65, 100));
  EXPECT_NEAR(texts[1].font.face.pixelSize, small.Face().PixelSize(), 0.01);
  // A baseline less the ascent is the top of the text, and plus the descent its bottom. Raised
  // text shares the full-size top and lowered text the full-size bottom, give or take a pixel of
  // rounding.
  const int32_t fullTop = texts[0].baseline - full.Metrics().ascent;
  const int32_t fullBottom = texts[0].baseline + full.Metrics().descent;
  EXPECT_NEAR(texts[1].baseline - small.Metrics().ascent, fullTop, 1);
  EXPECT_NEAR(texts[2].baseline + small.Metrics().descent, fullBottom, 1);
}

TEST_F(LinePainterTest, EffectsDrawTheirCopiesAtTheirOffsets) {
  struct TCase {
    uint8_t effect;
    std::vector<std::pair<int32_t, int32_t>> offsets;  // of each copy from the plain position
  };
  // Offsets grow with the font but never fall below a pixel: a height of 18 gives 0.72 for the
  // shadow's 4 percent, which counts as 1.
  const int32_t h = Font().Metrics().height;
  const int32_t s = std::max(1, MulDiv(h, 4, 100));
  const int32_t d = std::max(1, MulDiv(h, 2, 100));
  // The copies stand in drawing order, and later ones cover earlier ones: the shadow comes before
  // its text, and the outline's eight neighbours come before the middle copy.
  const std::vector<TCase> cases = {
      {cpShadow, {{s, s}, {0, 0}}},
      {cpOutline, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 0}}},
      {cpEmboss, {{0, 0}, {-d, -d}}},
      {cpEngrave, {{0, 0}, {d, d}}},
  };
  for (const TCase& c : cases) {
    TLine& line = FirstLine(Lay(TContentBuilder().Text(u"a").Token(c.effect, 1).Text(u"b").Mark()).GetIndex());
    canvas.Clear();
    Paint(line, plText);
    const std::vector<TRecordedText>& texts = canvas.Texts();
    // The plain "a" is drawn first and gives the reference baseline, hence one text more than
    // there are copies and the index i + 1 below.
    ASSERT_EQ(texts.size(), 1 + c.offsets.size()) << int{c.effect};
    const int32_t x = GetLineCharX(LayoutContextOf(doc), line, 1);
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      EXPECT_EQ(texts[i + 1].x - x, c.offsets[i].first) << int{c.effect} << " copy " << i;
      EXPECT_EQ(texts[i + 1].baseline - texts[0].baseline, c.offsets[i].second) << int{c.effect} << " copy " << i;
    }
  }
}

TEST_F(LinePainterTest, SelectedTextAddsItsRectanglesButAWholelySelectedCellDoesNot) {
  TLine& line = FirstLine(Lay(TContentBuilder().Text(u"select me").Mark()).GetIndex());
  // Characters 2 up to but not including 6, the "lect" of "select me". The region gets one
  // rectangle between the left edges of those two characters, over the line's full pixel height.
  doc.Selection().SetRange(0, 2, 0, 6);
  platform::TRegion region;
  PaintLine(LayoutContextOf(doc), line, TLinePaintTarget{canvas, false, &region}, 0, plBackground, kY);
  const int32_t height = GetLinePixelHeight(line);
  EXPECT_EQ(region, platform::TRegion(platform::TRect{GetLineCharX(LayoutContextOf(doc), line, 2), kY, GetLineCharX(LayoutContextOf(doc), line, 6), kY + height}));

  platform::TRegion direct;
  // A direct paint leaves the region alone although the same text is still selected.
  PaintLine(LayoutContextOf(doc), line, TLinePaintTarget{canvas, true, &direct}, 0, plBackground, kY);
  EXPECT_TRUE(direct.IsEmpty());
}

TEST_F(LinePainterTest, ReleasesScreenWidthsOfTheLastLineUnderMemoryPressure) {
  TPar& par = Lay(TContentBuilder().Text(u"one two three four five six seven").Mark(), 1500);
  ASSERT_GE(par.Lines().size(), 2u);
  // Pretends that the process uses 2 GiB, enough for the painter to drop cached screen widths.
  platform::OverrideProcessMemoryBytes(int64_t{2} << 30);
  Paint(*par.Lines().front(), plText);
  EXPECT_FALSE(par.ScreenPositions().empty());  // not the last line
  // The widths belong to the whole paragraph, so they are let go after its last line; dropping
  // them earlier would mean measuring again for the lines still to be painted.
  Paint(*par.Lines().back(), plText);
  EXPECT_TRUE(par.ScreenPositions().empty());
  platform::OverrideProcessMemoryBytes(std::nullopt);
  canvas.Clear();
  // With the widths gone, painting has to measure them again by itself; an advance above zero
  // shows that it did.
  Paint(*par.Lines().front(), plText);
  EXPECT_FALSE(par.ScreenPositions().empty());
  ASSERT_FALSE(canvas.Texts().empty());
  EXPECT_GT(canvas.Texts()[0].advances[0], 0);
}

// ---- Decorations -----------------------------------------------------------------------------

TEST_F(LinePainterTest, SingleUnderlineIsThickerWhenBold) {
  for (const bool bold : {false, true}) {
    TLine& line = FirstLine(
        Lay(TContentBuilder().Token(cpBold, bold ? 1 : 0).Token(cpUnderline, usSingle).Text(u"under").Mark()).GetIndex());
    canvas.Clear();
    Paint(line, plDecoration);
    const std::vector<TFill> fills = Fills(canvas);
    ASSERT_EQ(fills.size(), 1u);
    const int32_t a = Font(24, bold).Metrics().ascent;
    // The bar takes 7 percent of the ascent, or 11 when bold, and at least one pixel: an ascent of
    // 100 pixels gives 7 and 11.
    EXPECT_EQ(fills[0].rect.Height(), std::max(1, MulDiv(a, bold ? 11 : 7, 100))) << bold;
    EXPECT_EQ(fills[0].rect.left, GetLineCharX(LayoutContextOf(doc), line, 0));
    EXPECT_EQ(fills[0].rect.right, GetLineCharX(LayoutContextOf(doc), line, 5));  // the paragraph mark is left out
  }
}

TEST_F(LinePainterTest, AdjacentRunsUnderlinedAlikeMakeOneLineAtTheTallerRun) {
  TLine& line = FirstLine(Lay(TContentBuilder()
                                  .Token(cpUnderline, usSingle)
                                  .Text(u"small")
                                  .Token(cpSize, 48)
                                  .Text(u"BIG")
                                  .Token(cpSize, 24)
                                  .Text(u"small")
                                  .Mark())
                              .GetIndex());
  Paint(line, plDecoration);
  const std::vector<TFill> fills = Fills(canvas);
  // Underlining runs on across the size changes, so three runs of 5, 3 and 5 characters give one
  // bar ending at character 13. Its thickness comes from the tallest run, size 48, and holds under
  // the small text as well.
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].rect.left, GetLineCharX(LayoutContextOf(doc), line, 0));
  EXPECT_EQ(fills[0].rect.right, GetLineCharX(LayoutContextOf(doc), line, 13));
  EXPECT_EQ(fills[0].rect.Height(), std::max(1, MulDiv(Font(48).Metrics().ascent, 7, 100)));
}

TEST_F(LinePainterTest, WordUnderlineLeavesOutSpacesTabsAndTheMark) {
  TLine& line = FirstLine(Lay(TContentBuilder()
                                  .Token(cpUnderline, usWords)
                                  .Text(u"two words")
                                  .Token(ttSpecialChar, scTab)
                                  .Text(u"x")
                                  .Token(ttSpecialChar, scNonBreakingSpace)
                                  .Text(u"y")
                                  .Mark())
                              .GetIndex());
  Paint(line, plDecoration);
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (const TFill& fill : Fills(canvas)) spans.emplace_back(fill.rect.left, fill.rect.right);
  // Character positions: "two" 0 to 2, space 3, "words" 4 to 8, tab 9, "x" 10, non-breaking space
  // 11, "y" 12, mark 13. Each bar ends at the left edge of the character that breaks it.
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {GetLineCharX(LayoutContextOf(doc), line, 0), GetLineCharX(LayoutContextOf(doc), line, 3)},
      {GetLineCharX(LayoutContextOf(doc), line, 4), GetLineCharX(LayoutContextOf(doc), line, 9)},
      {GetLineCharX(LayoutContextOf(doc), line, 10), GetLineCharX(LayoutContextOf(doc), line, 11)},
      {GetLineCharX(LayoutContextOf(doc), line, 12), GetLineCharX(LayoutContextOf(doc), line, 13)},
  };
  EXPECT_EQ(spans, expected);
}

TEST_F(LinePainterTest, StrikeThroughLeavesOutTheParagraphMark) {
  TLine& line = FirstLine(Lay(TContentBuilder().Token(cpStrike, 1).Text(u"gone").Mark()).GetIndex());
  ToggleSpecialSymbols(doc);  // the mark is drawn, yet not struck through
  Paint(line, plDecoration);
  const std::vector<TFill> fills = Fills(canvas);
  ASSERT_EQ(fills.size(), 1u);
  // "gone" is characters 0 to 3, and the bar stops where the mark, character 4, starts.
  EXPECT_EQ(fills[0].rect.right, GetLineCharX(LayoutContextOf(doc), line, 4));
  const int32_t a = Font().Metrics().ascent;
  EXPECT_EQ(fills[0].rect.Height(), std::max(1, MulDiv(a, 7, 100)));
}

TEST_F(LinePainterTest, UnderlineStylesHaveTheirSizes) {
  struct TCase {
    int32_t style;
    int32_t topTenths;     // below the base, tenths of a percent of the ascent (and its minimum)
    int32_t topMin;
    // Tenths of a percent of the ascent, never less than heightMin: with an ascent of 50 pixels,
    // the 120 of usThick gives 6.
    int32_t heightTenths;  // bar height
    int32_t heightMin;
    int32_t bars;          // distinct bar rows (two for double)
  };
  const std::vector<TCase> cases = {
      {usSingle, 120, 1, 70, 1, 1},         {usWords, 120, 1, 70, 1, 1},
      {usDouble, 68, 1, 33, 1, 2},          {usThick, 70, 1, 120, 2, 1},
      {usDotted, 120, 1, 70, 1, 1},         {usDash, 120, 1, 70, 1, 1},
      {usDashDot, 120, 1, 70, 1, 1},        {usDashDotDot, 120, 1, 70, 1, 1},
      {usLongDash, 120, 1, 70, 1, 1},       {usThickDotted, 80, 2, 110, 2, 1},
      {usThickDash, 80, 1, 110, 2, 1},      {usThickDashDot, 80, 1, 110, 2, 1},
      {usThickDashDotDot, 80, 1, 110, 2, 1}, {usThickLongDash, 80, 1, 110, 2, 1},
  };
  // A large font, 48 points, lets the percentages outweigh the one- and two-pixel minimums.
  const int32_t a = Font(96).Metrics().ascent;
  for (const TCase& c : cases) {
    TLine& line = FirstLine(
        Lay(TContentBuilder().Token(cpSize, 96).Token(cpUnderline, c.style).Text(u"underlined words").Mark())
            .GetIndex());
    canvas.Clear();
    Paint(line, plDecoration);
    const std::vector<TFill> fills = Fills(canvas);
    ASSERT_FALSE(fills.empty()) << c.style;
    std::vector<int32_t> tops;
    for (const TFill& fill : fills) {
      EXPECT_EQ(fill.rect.Height(), std::max(c.heightMin, MulDiv(a, c.heightTenths, 1000))) << c.style;
      // Dots and dashes of one row share their top, so counting different tops counts rows: two
      // for usDouble, one for the other styles in the table.
      if (std::find(tops.begin(), tops.end(), fill.rect.top) == tops.end()) tops.push_back(fill.rect.top);
    }
    EXPECT_EQ(static_cast<int32_t>(tops.size()), c.bars) << c.style;
    EXPECT_GE(fills.front().rect.left, GetLineCharX(LayoutContextOf(doc), line, 0)) << c.style;
    EXPECT_LE(fills.back().rect.right, GetLineCharX(LayoutContextOf(doc), line, 16)) << c.style;
    // A solid style gives one bar, or two for usDouble's rows and for the two words under usWords,
    // so more than two bars mean dots or dashes.
    const bool patterned = c.style != usSingle && c.style != usWords && c.style != usDouble && c.style != usThick;
    EXPECT_EQ(fills.size() > 2, patterned) << c.style;
  }
  // Waves are recorded as Polyline calls, not fills, so they need their own check: two curves for
  // the double wave, one otherwise.
  for (const int32_t wave : {usWave, usHeavyWave, usDoubleWave}) {
    TLine& line = FirstLine(
        Lay(TContentBuilder().Token(cpSize, 96).Token(cpUnderline, wave).Text(u"wavy").Mark()).GetIndex());
    canvas.Clear();
    Paint(line, plDecoration);
    EXPECT_EQ(canvas.LinesOf("Polyline").size(), wave == usDoubleWave ? 2u : 1u) << wave;
  }
  TLine& line = FirstLine(Lay(TContentBuilder().Token(cpUnderline, 5).Text(u"none").Mark()).GetIndex());
  canvas.Clear();
  Paint(line, plDecoration);
  EXPECT_TRUE(Fills(canvas).empty());  // an unknown style draws nothing
}

TEST_F(LinePainterTest, DottedUnderlineKeepsItsPhaseWhenScrolledSideways) {
  doc.Flags().Set(TDocFlag::NoScrollClamp);
  TLine& line = FirstLine(
      Lay(TContentBuilder().Token(cpSize, 48).Token(cpUnderline, usDotted).Text(u"dotted underline").Mark()).GetIndex());
  Paint(line, plDecoration, 20);
  const std::vector<TFill> before = Fills(canvas);
  for (const int32_t scroll : {3, 5}) {
    doc.View().ScrollTo(scroll, 0);
    canvas.Clear();
    // x moves left by the scroll amount, so the text slides with the view. A pattern counted from
    // the screen edge would stay put and shift against the letters.
    Paint(line, plDecoration, 20 - scroll);
    const std::vector<TFill> after = Fills(canvas);
    // The dots inside both stay where the document puts them.
    int32_t compared = 0;
    for (const TFill& dot : after) {
      // Dots at the ends may be cut by the underline's edge and so have no equal in the first
      // picture; those touching the start or reaching into the last character, 15, are passed
      // over.
      if (dot.rect.left <= 20 - scroll + GetLineCharX(LayoutContextOf(doc), line, 0) || dot.rect.right >= 20 - scroll + GetLineCharX(LayoutContextOf(doc), line, 15))
        continue;
      // A dot whose left edge was at 50 has to be at 47 after scrolling by 3, with the same width.
      const bool found = std::any_of(before.begin(), before.end(), [&](const TFill& b) {
        return b.rect.left - scroll == dot.rect.left && b.rect.right - scroll == dot.rect.right;
      });
      EXPECT_TRUE(found) << scroll << " " << dot.rect.left;
      ++compared;
    }
    // Without this the loop could skip all the dots and the test would pass with nothing compared.
    EXPECT_GT(compared, 3) << scroll;
  }
}

TEST_F(LinePainterTest, BetweenBorderIsShortenedByTheSideBorders) {
  TBorderSet set;
  InitBorderSet(set);
  for (const int side : {bsLeft, bsTop, bsRight, bsBottom, bsBetween}) {
    set.borders[static_cast<size_t>(side)].style = kBorderStyleSingle;
    set.borders[static_cast<size_t>(side)].width = 45;  // 3 pixels
  }
  const int32_t borders = InternBorderSet(set);
  Lay(TContentBuilder().Text(u"first").Mark(), 9360, 0);
  std::unique_ptr<TPar> second = NewPar(doc);
  second->Format() = doc.Par(0).Format();
  doc.InsertPar(1, std::move(second));
  // Both paragraphs get the same border set, so they are framed together: the second starts with
  // the bsBetween line, and the first has no bottom border.
  for (int32_t i = 0; i < 2; ++i) SetParProp(doc.Par(i).Format(), ppBorderSet, borders);
  // Laid out again because the first layout knew neither the borders nor the second paragraph.
  Lay(TContentBuilder().Text(u"first").Mark(), 9360, 0);
  Lay(TContentBuilder().Text(u"second").Mark(), 9360, 1);

  Paint(FirstLine(0), plDecoration);
  const std::vector<TFill> first = Fills(canvas);
  canvas.Clear();
  Paint(FirstLine(1), plDecoration);
  const std::vector<TFill> second2 = Fills(canvas);
  // Top, left and right on the first; between, bottom, left and right on the second.
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second2.size(), 4u);
  // The upper horizontal border is recorded first, so index 0 is the top border of the first
  // paragraph and the between border of the second.
  const platform::TRect top = first[0].rect;
  const platform::TRect between = second2[0].rect;
  EXPECT_EQ(top.Height(), 3);
  EXPECT_EQ(between.Height(), 3);
  // Three pixels less at either end: the line runs between the side borders, which are 45 twips
  // wide, and doesn't cross them.
  EXPECT_EQ(between.left, top.left + 3);
  EXPECT_EQ(between.right, top.right - 3);
}

TEST_F(LinePainterTest, TabLeadersFillTheTabsCell) {
  for (const auto& [leader, c] : {std::pair{TTabLeader::Dots, u'.'}, {TTabLeader::Hyphens, u'-'}, {TTabLeader::Underline, u'_'}}) {
    TTabTable tabs;
    tabs.AddTabStop(4320, TTabAlign::Left, leader);
    SetParProp(doc.Par(0).Format(), ppTabTable, TabManager().InternTable(tabs));
    TLine& line =
        FirstLine(Lay(TContentBuilder().Text(u"a").Token(ttSpecialChar, scTab).Text(u"b").Mark()).GetIndex());
    canvas.Clear();
    // Leaders belong to the background layer, so this paint records the leader as its one text and
    // leaves out "a" and "b".
    Paint(line, plBackground);
    ASSERT_EQ(canvas.Texts().size(), 1u) << char(c);
    const TRecordedText& dots = canvas.Texts()[0];
    // The tab is character 1, and the cell that bounds its leader spans from there to the "b".
    EXPECT_EQ(dots.cell.left, GetLineCharX(LayoutContextOf(doc), line, 1));
    EXPECT_EQ(dots.cell.right, GetLineCharX(LayoutContextOf(doc), line, 2));
    ASSERT_FALSE(dots.text.empty());
    EXPECT_EQ(dots.text.find_first_not_of(c), std::u16string::npos);
    const int32_t w = Font().GetCharWidth(c);
    // The first advance is the plain width of the character in the text's font; the leader isn't
    // stretched to fit the tab.
    EXPECT_EQ(dots.advances[0], w);
    // The leader reaches the cell's end (underscores past it, cut by the cell).
    EXPECT_GE(dots.x + w * static_cast<int32_t>(dots.text.size()), dots.cell.right - (c == u'_' ? 0 : 0));
    EXPECT_GT(dots.x + w * static_cast<int32_t>(dots.text.size()), dots.cell.right - w);
  }
}

TEST_F(LinePainterTest, BreakMarksCarryTheirLabelsAndDottedLines) {
  // On before Lay, so the break characters are laid out and painted under the view that shows
  // them.
  ToggleSpecialSymbols(doc);
  struct TCase {
    TContentBuilder content;
    std::u16string label;
    size_t dottedLines;
  };
  const std::vector<TCase> cases = {
      {TContentBuilder().Token(ttSpecialChar, scPageBreak).Mark(), u"Page Break", 2},
      {TContentBuilder().Token(ttSpecialChar, scColumnBreak).Mark(), u"Column Break", 2},
  };
  for (const TCase& c : cases) {
    TLine& line = FirstLine(Lay(c.content).GetIndex());
    canvas.Clear();
    // The labels come with the background layer; with that layer alone the label is the first
    // recorded text.
    Paint(line, plBackground);
    ASSERT_FALSE(canvas.Texts().empty());
    EXPECT_EQ(canvas.Texts()[0].text, c.label);
    EXPECT_EQ(canvas.LinesOf("DottedLine").size(), c.dottedLines);
  }
}

TEST_F(LinePainterTest, FieldShadingCoversFieldsButSymbolAndHyperlink) {
  // The fields are released because FillParagraphs takes them as raw pointers, next to content
  // that names them by handle.
  TField* page = CreateField(kFieldTypePage).release();
  TField* symbol = CreateField(kFieldTypeSymbol).release();
  TField* link = CreateField(kFieldTypeHyperlink).release();
  FillParagraphs(doc, {{TContentBuilder()
                            .Text(u"a")
                            .Start(page->Handle())
                            .Text(u"12")
                            .End(page->Handle())
                            .Text(u"b")
                            .Start(symbol->Handle())
                            .Text(u"s")
                            .End(symbol->Handle())
                            .Start(link->Handle())
                            .Text(u"link")
                            .End(link->Handle())
                            .Mark()}},
                 {page, symbol, link});
  RebuildParLines(doc.Par(0), TFormatNow::Yes, 9360);
  TLine& line = FirstLine();
  // Option 2 shades in this view already, option 1 while the special symbols view is on, as tested
  // after the loop. The view is off here, so 0 and 1 leave nothing.
  for (const int32_t option : {0, 1, 2}) {
    paintOptions->fieldShading = option;
    canvas.Clear();
    Paint(line, plBackground);
    const std::vector<TFill> fills = Fills(canvas);
    if (option != 2) {
      EXPECT_TRUE(fills.empty()) << option;  // the Special Symbols view is off
      continue;
    }
    ASSERT_EQ(fills.size(), 1u);
    // Field starts and ends take no character position: "a" is 0, the page field's "12" is 1 and
    // 2. The fields around "s" and "link" would add fills if they were shaded, so the count of one
    // rules them out.
    EXPECT_EQ(fills[0].rect.left, GetLineCharX(LayoutContextOf(doc), line, 1));
    EXPECT_EQ(fills[0].rect.right, GetLineCharX(LayoutContextOf(doc), line, 3));
    EXPECT_EQ(fills[0].color, "#C0C0C0");
    EXPECT_TRUE(line.HasFlag(lfShadeFields));
  }
  paintOptions->fieldShading = 1;
  ToggleSpecialSymbols(doc);
  canvas.Clear();
  Paint(line, plBackground);
  EXPECT_EQ(Fills(canvas).size(), 1u);
}

TEST_F(LinePainterTest, BookmarkBracketsShowOnlyForVisibleBookmarksInTheSpecialSymbolsView) {
  TField* shown = CreateBookmark(u"Shown").release();
  TField* hidden = CreateBookmark(u"_Hidden").release();
  // The flag hides the bookmark, though its start and end still stand in the content; its brackets
  // would double the count of six below.
  hidden->flags |= ffHidden;
  FillParagraphs(doc, {{TContentBuilder()
                            .Text(u"a")
                            .Start(shown->Handle())
                            .Text(u"bc")
                            .End(shown->Handle())
                            .Start(hidden->Handle())
                            .Text(u"d")
                            .End(hidden->Handle())
                            .Mark()}},
                 {shown, hidden});
  RebuildParLines(doc.Par(0), TFormatNow::Yes, 9360);
  TLine& line = FirstLine();
  Paint(line, plBackground);
  EXPECT_TRUE(Fills(canvas).empty());
  ToggleSpecialSymbols(doc);
  canvas.Clear();
  Paint(line, plBackground);
  // "[" and "]": two bars and a side each, around characters 1 to 3.
  const std::vector<TFill> fills = Fills(canvas);
  // Fills 0 to 2 make the opening bracket and 3 to 5 the closing one. The closing bracket ends
  // exactly at the left edge of character 3, while the opening one starts no later than character
  // 1 and reaches to the right of its edge.
  ASSERT_EQ(fills.size(), 6u);
  EXPECT_LE(fills[0].rect.left, GetLineCharX(LayoutContextOf(doc), line, 1));
  EXPECT_GT(fills[0].rect.right, GetLineCharX(LayoutContextOf(doc), line, 1));
  EXPECT_LT(fills[3].rect.left, GetLineCharX(LayoutContextOf(doc), line, 3));
  EXPECT_EQ(fills[3].rect.right, GetLineCharX(LayoutContextOf(doc), line, 3));
  canvas.Clear();
  PaintLine(LayoutContextOf(doc), line, TLinePaintTarget{canvas, true}, 0, plBackground, kY);
  EXPECT_TRUE(Fills(canvas).empty());  // never when painting directly
}

TEST_F(LinePainterTest, TypingAnimationHidesItsCharacterAndNotesWhereItGoes) {
  TLine& line = FirstLine(Lay(TContentBuilder().Text(u"typed").Mark()).GetIndex());
  TTypingAnimation& animation = doc.typingAnimation;
  // In this state the painter leaves out the character at the position, here the "p" of paragraph
  // 0, and hands over what is needed to draw it separately.
  animation.state = TTypingAnimation::kPositionKnown;
  animation.position = TextPosAt(0, 2);
  Paint(line, plText);
  ASSERT_EQ(canvas.Texts().size(), 1u);
  // A space stands in for the hidden letter, so the line stays one run of five characters.
  EXPECT_EQ(canvas.Texts()[0].text, u"ty ed");
  // The paint moved the state on and stored letter, x and baseline; the position alone was given
  // before.
  EXPECT_EQ(animation.state, TTypingAnimation::kFirstFrame);
  EXPECT_EQ(animation.character, u'p');
  EXPECT_EQ(animation.x, GetLineCharX(LayoutContextOf(doc), line, 2));
  EXPECT_EQ(animation.baseline, canvas.Texts()[0].baseline);

  // A direct paint ignores the animation. The canvas wasn't cleared, so the new text is the last
  // one recorded.
  PaintLine(LayoutContextOf(doc), line, TLinePaintTarget{canvas, true}, 0, plText, kY);
  EXPECT_EQ(canvas.Texts().back().text, u"typed");  // previews show the text as it is
  animation.state = TTypingAnimation::kIdle;
  canvas.Clear();
  Paint(line, plText);
  EXPECT_EQ(canvas.Texts()[0].text, u"typed");
}

TEST_F(LinePainterTest, SpellingMarksZigzagUnderTheirCharactersWhenShown) {
  TPar& par = Lay(TContentBuilder().Text(u"a wrnog word").Mark());
  // Characters 2 to 6, "wrnog"; the end is exclusive.
  AddSpellMark(par, 2, 7, 0x0000FF);
  AddSpellMark(par, 8, 12, 0x800000);  // the plain kind is not drawn
  TLine& line = *par.Lines().front();
  Paint(line, plDecoration);
  EXPECT_TRUE(Fills(canvas).empty());
  testsupport::TScopedOptions display(SpellMarkDisplay());
  display->shown = true;
  canvas.Clear();
  Paint(line, plDecoration);
  EXPECT_TRUE(Fills(canvas).empty()) << "no marks before the document's first check started";
  // Three things must hold for a zigzag: the display option is on, the document's check has
  // started, and the mark isn't of the plain kind. The two paints before lacked one or both of the
  // first two.
  doc.spellState.state = TSpellState::Running;
  Paint(line, plDecoration);
  const std::vector<TFill> fills = Fills(canvas);
  // The zigzag is drawn as columns one pixel wide, so the number of fills equals the width of the
  // marked word in pixels.
  ASSERT_EQ(static_cast<int32_t>(fills.size()), GetLineCharX(LayoutContextOf(doc), line, 7) - GetLineCharX(LayoutContextOf(doc), line, 2));
  std::vector<int32_t> rise;  // of each column against the first
  for (const TFill& fill : fills) {
    EXPECT_EQ(fill.rect.Width(), 1);
    EXPECT_EQ(fill.color, "#FF0000");
    rise.push_back(fill.rect.top - fills[0].rect.top);
  }
  // Up and down by one pixel around the middle within each period of four.
  EXPECT_EQ(*std::max_element(rise.begin(), rise.end()) - *std::min_element(rise.begin(), rise.end()), 2);
}

TEST_F(LinePainterTest, ListLabelEndsWhereTheLinesTextStarts) {
  TPar& par = doc.Par(0);
  // A list label is a small paragraph of its own, tied to the item through the owner pointer and
  // the flag. It gets its own lines here, before the item is laid out.
  par.SetListLabel(NewPar(doc));
  TPar& label = *par.ListLabel();
  label.listState.owner = &par;
  label.SetFlags(pfListLabel);
  TContentBuilder().Token(cpBold, 1).Text(u"1.").Mark().Into(label);
  RebuildParLines(label, TFormatNow::Yes, 9360);
  Lay(TContentBuilder().Text(u"Item").Mark());
  TLine& line = FirstLine();
  ASSERT_TRUE(LineShowsListLabel(line));
  Paint(line, plText);
  ASSERT_EQ(canvas.Texts().size(), 2u);
  const TRecordedText& number = canvas.Texts()[0];
  EXPECT_EQ(number.text, u"1.");
  EXPECT_TRUE(number.font.face.bold);
  TLine& labelLine = *label.Lines().front();
  // The difference between the end and start positions of the label's line is the label's width.
  // Added to where the number is drawn, it has to arrive at the first letter of "Item".
  EXPECT_EQ(number.x + GetLineCharX(LayoutContextOf(doc), labelLine, labelLine.CharCount) - GetLineCharX(LayoutContextOf(doc), labelLine, 0), GetLineCharX(LayoutContextOf(doc), line, 0));
  EXPECT_EQ(number.baseline, canvas.Texts()[1].baseline);
  // Painting the label must not leave its line attached to a box.
  EXPECT_EQ(labelLine.Box, nullptr);
}

TEST_F(LinePainterTest, WhollySelectedCellDrawsNoTextSelectionInItsLines) {
  TTableBuilder(doc).Grid("one|two").Text(u"after").Finish();
  for (int32_t i = 0; i < doc.ParCount(); ++i) RebuildParLines(doc.Par(i), TFormatNow::Yes, 1000);
  TLine& cell = FirstLine(0);
  platform::TRegion region;
  // The target keeps a pointer to region, so assigning an empty region below clears it without
  // building a new target.
  const TLinePaintTarget target{canvas, false, &region};
  doc.Selection().SetRange(0, 1, 0, 2);  // text inside the cell
  PaintLine(LayoutContextOf(doc), cell, target, 0, plBackground, kY);
  EXPECT_FALSE(region.IsEmpty());
  region = platform::TRegion();
  // From the start of the cell's paragraph to the start of the next, which takes in the cell's
  // end. The cell then counts as selected as a whole, and its lines add no text rectangles.
  doc.Selection().SetRange(0, 0, 1, 0);  // the whole first cell
  PaintLine(LayoutContextOf(doc), cell, target, 0, plBackground, kY);
  EXPECT_TRUE(region.IsEmpty());
}

TEST_F(LinePainterTest, OtherInstancesOfTheSelectedTextGoToTheirOwnRegion) {
  TLine& line = FirstLine(Lay(TContentBuilder().Text(u"word and word").Mark()).GetIndex());
  doc.Selection().SetRange(0, 0, 0, 4);
  TInstanceSearchState& instances = doc.Navigation().instances;
  // The list of found places includes the selected word itself, so place 0 equals the selection.
  // In "word and word" the second place is characters 9 to 12.
  instances.found->SetRange(0, 0, 0, 4);
  instances.found->InsertRange(1, RangeOf(0, 9, 0, 13));
  platform::TRegion selection;
  platform::TRegion others;
  TLinePaintTarget target{canvas, false, &selection};
  target.instanceRegion = &others;
  PaintLine(LayoutContextOf(doc), line, target, 0, plBackground, kY);
  EXPECT_TRUE(others.IsEmpty());  // the search has not finished
  // Found places are painted once the search is finished; before that the list in found has no
  // effect on the picture.
  instances.state = kInstanceSearchFinished;
  // The paint before already added the selection here, so the region is emptied for the next one.
  selection = platform::TRegion();
  PaintLine(LayoutContextOf(doc), line, target, 0, plBackground, kY);
  // The selected place stays in the selection's region and just the other one goes to the instance
  // region, so no text is marked twice.
  EXPECT_EQ(selection.Bounds().left, GetLineCharX(LayoutContextOf(doc), line, 0));
  EXPECT_EQ(selection.Bounds().right, GetLineCharX(LayoutContextOf(doc), line, 4));
  // Every place but the selected one.
  EXPECT_EQ(others.Bounds().left, GetLineCharX(LayoutContextOf(doc), line, 9));
  EXPECT_EQ(others.Bounds().right, GetLineCharX(LayoutContextOf(doc), line, 13));
  instances.state = kInstanceSearchIdle;
}

TEST_F(LinePainterTest, SymbolFieldFontHoldsForItsCharacterOnly) {
  TField* symbol = CreateField(kFieldTypeSymbol).release();
  // The field names a character and a font. That font holds between the field's start and end,
  // which cuts the line into three runs; "c" goes back to the font of "a".
  symbol->text = BuildSymbolField(u'b', u"Liberation Mono");
  FillParagraphs(doc, {{TContentBuilder()
                            .Text(u"a")
                            .Start(symbol->Handle())
                            .Text(u"b")
                            .End(symbol->Handle())
                            .Text(u"c")
                            .Mark()}},
                 {symbol});
  RebuildParLines(doc.Par(0), TFormatNow::Yes, 9360);
  Paint(FirstLine(), plText);
  const std::vector<TRecordedText>& texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1].text, u"b");
  EXPECT_EQ(texts[1].font.face.family, u"Liberation Mono");
  EXPECT_EQ(texts[2].text, u"c");
  EXPECT_EQ(texts[2].font.face.family, texts[0].font.face.family);
}

// Symbols of the common symbol fonts, which the system lacks here, show as their Unicode
// equivalents, measured as drawn; the paragraph keeps its own characters.
TEST_F(LinePainterTest, SymbolsOfMissingSymbolFontsShowTheirUnicodeEquivalents) {
  // The first two rows give one symbol by two codes, 0xF0B7 and its low byte 0xB7. Lower-case
  // "wingdings" shows that case in the name doesn't count. The last two rows stay as they are: "a"
  // has no replacement, and Liberation Serif isn't treated as a symbol font.
  const struct {
    const char16_t* font;
    char16_t code;
    char16_t drawn;
  } cases[] = {
      {u"Symbol", 0xF0B7, 0x2022},     // a Word bullet
      {u"Symbol", 0x00B7, 0x2022},     // the same as RTF gives it
      {u"Wingdings", 0xF0A7, 0x25AA},  // small square
      {u"wingdings", 0xF0D8, 0x27A2},  // arrowhead
      {u"Symbol", u'a', u'a'},         // outside the table
      {u"Liberation Serif", 0xF0B7, 0xF0B7},
  };
  for (const auto& c : cases) {
    const std::u16string fontName = c.font;
    TCharProps props = DefaultCharProps();
    // The font property holds the font's handle, not its name, so the name is looked up or added
    // first and the handle goes into both the props and the content.
    props[cpFont] = static_cast<int32_t>(FontManager().FindOrAddFont(fontName, 0).Handle);
    props[cpSize] = 24;
    canvas.Clear();
    Lay(TContentBuilder().Token(cpFont, props[cpFont]).Text(std::u16string(1, c.code)).Mark());
    Paint(FirstLine(), plText);
    ASSERT_FALSE(canvas.Texts().empty());
    EXPECT_EQ(canvas.Texts()[0].text, std::u16string(1, c.drawn)) << testing::PrintToString(fontName);
    // The replacement happens in drawing alone; the stored character is still the original code.
    EXPECT_EQ(LineChar(FirstLine(), 0), c.code);
    TSharedFont& font = FontManager().SelectFont(props, doc.View().FontHeightFromSize(24));
    // Both codes have to measure alike, or the text that follows would drift from the drawn
    // symbol.
    EXPECT_EQ(font.GetCharWidth(c.code), font.GetCharWidth(c.drawn)) << testing::PrintToString(fontName);
  }
}

TEST_F(LinePainterTest, ParagraphPropertySquareMarksKeptParagraphsInTheSpecialSymbolsView) {
  SetParProp(doc.Par(0).Format(), ppKeepWithNext, 1);
  TLine& line = FirstLine(Lay(TContentBuilder().Text(u"kept").Mark()).GetIndex());
  Paint(line, plBackground);
  EXPECT_TRUE(Fills(canvas).empty());
  ToggleSpecialSymbols(doc);
  canvas.Clear();
  Paint(line, plBackground);
  const std::vector<TFill> fills = Fills(canvas);
  ASSERT_EQ(fills.size(), 1u);
  const int32_t side = std::max(1, doc.View().TwipsToPixelsX(60));
  EXPECT_EQ(fills[0].rect.Width(), side);
  EXPECT_EQ(fills[0].rect.Height(), side);
  // 60 twips make a side of 4 pixels; a third of that is 1 in whole numbers, so the minimum of 2
  // decides.
  EXPECT_EQ(fills[0].rect.left, std::max(2, side / 3));  // left of the text, at least 2 pixels in
  // The option hides the square even in the special symbols view, which is still on.
  paintOptions->paragraphFormatMarks = false;
  canvas.Clear();
  Paint(line, plBackground);
  EXPECT_TRUE(Fills(canvas).empty());
}

TEST_F(LinePainterTest, NoteMarkOfRepeatedSymbolsSharesItsWidth) {
  TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  // The note number is one character in the content, scNoteNumber, and shows this text of two
  // characters instead.
  reference->noteNumberText = u"**";
  FillParagraphs(doc, {{TContentBuilder()
                            .Text(u"note")
                            .Start(reference->Handle())
                            .Token(ttSpecialChar, scNoteNumber)
                            .End(reference->Handle())
                            .Mark()}},
                 {reference});
  RebuildParLines(doc.Par(0), TFormatNow::Yes, 9360);
  TLine& line = FirstLine();
  // With format 9 the two asterisks divide the width of the one character between them; with 0 the
  // first keeps its normal width.
  for (const uint8_t format : {0, 9}) {
    doc.SectionOfPar(0).footnotes.numberFormat = format;
    canvas.Clear();
    Paint(line, plText);
    ASSERT_EQ(canvas.Texts().size(), 2u);
    const TRecordedText& mark = canvas.Texts()[1];
    EXPECT_EQ(mark.text, u"**");
    EXPECT_EQ(mark.x, GetLineCharX(LayoutContextOf(doc), line, 4));
    const int32_t width = ScreenWidthOf(line, 4);
    if (format == 9) {
      // Together they fill the width exactly, and the first is at most a pixel wider: a width of
      // 15 can split into 8 and 7.
      EXPECT_EQ(mark.advances[0] + mark.advances[1], width);
      EXPECT_LE(mark.advances[0] - mark.advances[1], 1);
    } else {
      EXPECT_EQ(mark.advances[0], Font().GetCharWidth(u'*'));
    }
  }
}

TEST_F(LinePainterTest, InactiveHeaderTextIsDimmed) {
  FillParagraphs(doc, {{TContentBuilder().Text(u"body").Mark()},
                       {TContentBuilder().Token(cpColor, kRed).Text(u"header").Mark(), TStory::HeadersFooters}});
  for (int32_t i = 0; i < 2; ++i) {
    // The shading is set before the layout and gives each paragraph one fill with a known colour.
    SetParProp(doc.Par(i).Format(), ppShading, 0x00FF00);
    RebuildParLines(doc.Par(i), TFormatNow::Yes, 9360);
  }
  std::unique_ptr<TBox> box = CreateBoxOfKind(TBoxKind::Plain);
  box->rect = {0, 0, 9360, 2000};
  for (int32_t i = 0; i < 2; ++i) {
    // The box lives in this test alone, so each line is attached for its own paint and let go
    // right after.
    FirstLine(i).Box = box.get();
    Paint(FirstLine(i));
    FirstLine(i).Box = nullptr;
  }
  const std::vector<TRecordedText>& texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].font.color, PickContrastingColor(kColorBlack, 0x00FF00));  // automatic on shading
  // The second paragraph is in the headers story, which isn't the active one, so its red gives way
  // to grey and its shading is lightened; the body keeps its colours.
  EXPECT_EQ(texts[1].font.color, ColorManager().AdaptColor(0xC0C0C0));
  const std::vector<TFill> fills = Fills(canvas);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].color, ColorText(0x00FF00));
  EXPECT_EQ(fills[1].color, ColorText(LightenColor(0x00FF00)));
}

TEST_F(LinePainterTest, InlinePictureStandsOnTheBaselineAndShowsItsSelection) {
  auto* picture = new TShape(&doc);
  doc.AddShape(picture);
  picture->Props().naturalWidth = 720;  // 48 x 32 pixels
  picture->Props().naturalHeight = 480;
  testsupport::TScopedOptions pictureOptions(PictureOptions());
  pictureOptions->showPlaceholders = true;  // an outline in place of the (empty) picture
  TLine& line = FirstLine(
      Lay(TContentBuilder().Text(u"a").Token(ttShape, static_cast<int32_t>(picture->Handle())).Text(u"b").Mark())
          .GetIndex());
  Paint(line, plText | plDecoration);
  EXPECT_TRUE(canvas.LinesOf("FrameRect").empty());  // pictures belong to the background layer
  Paint(line, plBackground);
  const std::vector<std::string> frames = canvas.LinesOf("FrameRect");
  ASSERT_EQ(frames.size(), 1u);  // the placeholder's outline
  const int32_t left = GetLineCharX(LayoutContextOf(doc), line, 1);
  // The baseline is the line's top plus the space above it and its ascent, scaled by the view. The
  // picture's lower edge stands on it, so its top is 32 pixels higher.
  const int32_t baseline = kY + doc.View().ZoomScale(line.Ascent / 16) + doc.View().TwipsToPixelsY(GetLineSpaceAbove(line));
  EXPECT_EQ(frames[0], "FrameRect " + platform::RectText({left, baseline - 32, left + 48, baseline}) + " " +
                           ColorText(ColorManager().ActivePalette().PaintColor(crPageBorder)));

  // The picture is character 1, between "a" and "b", so this selects it alone.
  doc.Selection().SetRange(0, 1, 0, 2);
  platform::TRegion region;
  canvas.Clear();
  PaintLine(LayoutContextOf(doc), line, TLinePaintTarget{canvas, false, &region}, 0, plBackground, kY);
  // Its frame and handles go to the selection, no text selection over it.
  EXPECT_TRUE(canvas.LinesOf("FrameRect").empty());
  EXPECT_LE(region.Bounds().left, left);
  EXPECT_GE(region.Bounds().bottom, baseline);
  EXPECT_TRUE(region.Contains({left, baseline - 1}));
  // The middle of the 48 by 32 picture. A text selection over the picture would contain this
  // point; a frame with handles covers its edge and leaves the middle free.
  EXPECT_FALSE(region.Contains({left + 24, baseline - 16}));
}

TEST_F(LinePainterTest, SpotlightDimsTheLinesOutsideItsRange) {
  FillParagraphs(doc, {{TContentBuilder().Text(u"lit").Mark()}, {TContentBuilder().Text(u"dark").Mark()}});
  for (int32_t i = 0; i < 2; ++i) RebuildParLines(doc.Par(i), TFormatNow::Yes, 9360);
  // Two of the three letters are selected, yet "lit" stays one text in full colour: the line isn't
  // split at the end of the selection.
  doc.Selection().SetRange(0, 0, 0, 2);
  doc.View().spotlight = true;
  for (const bool dimming : {true, false}) {
    // With the option set the spotlight is still on, but the second line keeps its normal colour.
    paintOptions->spotlightWithoutDimming = !dimming;
    canvas.Clear();
    Paint(FirstLine(0), plText);
    Paint(FirstLine(1), plText);
    ASSERT_EQ(canvas.Texts().size(), 2u);
    const uint32_t text = ColorManager().ActivePalette().PaintColor(crAutoText);
    EXPECT_EQ(canvas.Texts()[0].font.color, text);
    EXPECT_EQ(canvas.Texts()[1].font.color, dimming ? ColorManager().AdaptColor(0xC0C0C0) : text);
  }
  doc.View().spotlight = false;
}

TEST_F(LinePainterTest, NumberedSectionsShowEveryStepthLineNumberLeftOfTheBox) {
  TLine& line = FirstLine(Lay(TContentBuilder().Text(u"counted").Mark()).GetIndex());
  TLineNumbering& numbering = doc.Sections().front()->lineNumbering;
  // Numbers divisible by 5 are shown: 10 is, 7 isn't. 0 is divisible too but stands for a line
  // without a number.
  numbering.countBy = 5;
  struct TCase {
    int32_t number;
    int32_t distance;  // twips, 0 the default
    uint32_t layers;
    bool shown;
  };
  for (const TCase& c : {TCase{10, 0, plText, true}, TCase{10, 720, plAll, true}, TCase{7, 0, plText, false},
                         TCase{10, 0, plBackground | plDecoration, false}, TCase{0, 0, plText, false}}) {
    line.LineNumber = c.number;
    numbering.distance = c.distance;
    canvas.Clear();
    Paint(line, c.layers, 100);
    const std::vector<TRecordedText>& texts = canvas.Texts();
    // With the text layer the line's own text is one entry, and a shown number adds another before
    // it.
    ASSERT_EQ(texts.size(), (c.shown ? 1u : 0u) + ((c.layers & plText) ? 1u : 0u)) << c.number;
    if (!c.shown) continue;
    EXPECT_EQ(texts[0].text, u"10");
    int32_t end = texts[0].x;
    for (int32_t advance : texts[0].advances) end += advance;
    // The number ends at a set distance left of x, however wide it is: 100 - 24 = 76 for the
    // default of 360 twips, 100 - 48 = 52 for 720.
    EXPECT_EQ(end, 100 - doc.View().TwipsToPixelsX(c.distance > 0 ? c.distance : 360));
    EXPECT_EQ(texts[0].baseline, texts[1].baseline);
  }
  line.LineNumber = 0;
}

TEST_F(LinePainterTest, MultiSelectionTypingPointsShowAsRedBarsOnScreen) {
  // The escape takes exactly four hex digits, so the name is the character U+0001 followed by the
  // digit 0.
  TField* point = CreateBookmark(u"\u00010").release();
  point->flags = ffHidden | ffMultiSelection;
  FillParagraphs(doc, {{TContentBuilder().Text(u"ab").Start(point->Handle()).End(point->Handle()).Text(u"c").Mark()}},
                 {point});
  RebuildParLines(doc.Par(0), TFormatNow::Yes, 9360);
  TLine& line = FirstLine();
  Paint(line, plBackground);
  EXPECT_TRUE(Fills(canvas).empty());  // not while typing into the places is off

  doc.Flags().Set(TDocFlag::MultiSelectionTyping);
  Paint(line, plBackground);
  const std::vector<TFill> fills = Fills(canvas);
  ASSERT_EQ(fills.size(), 1u);  // one bar for the start, none for the end, with no marks shown
  // The bookmark is empty and sits between "b" and "c", so its start and end share the left edge
  // of character 2, and the bar reaches FrameWidth to either side of it.
  const int32_t x = GetLineCharX(LayoutContextOf(doc), line, 2);
  EXPECT_EQ(fills[0].rect.left, x - FrameWidth);
  EXPECT_EQ(fills[0].rect.right, x + FrameWidth);
  EXPECT_EQ(fills[0].color, ColorText(ColorManager().AdaptColor(0x0000FF)));
  canvas.Clear();
  PaintLine(LayoutContextOf(doc), line, TLinePaintTarget{canvas, true}, 0, plBackground, kY);
  EXPECT_TRUE(Fills(canvas).empty());
  doc.Flags().Clear(TDocFlag::MultiSelectionTyping);
}

TEST_F(LinePainterTest, DimmedLinesShowTheirPicturesLightened) {
  auto* rule = new TShape(&doc);
  doc.AddShape(rule);
  rule->Props().naturalWidth = 1440;
  rule->Props().naturalHeight = 60;
  // Marked as a horizontal rule, the shape is drawn as one filled rectangle in its fill colour,
  // which the recording can show.
  rule->Props().SetProp(kShapePropFHorizRule, 1);
  rule->Props().SetProp(kShapePropFillColor, 0x0000FF);
  const TContentBuilder withRule = TContentBuilder().Token(ttShape, static_cast<int32_t>(rule->Handle())).Mark();
  FillParagraphs(doc, {{TContentBuilder().Text(u"lit").Mark()}, {withRule}});
  for (int32_t i = 0; i < 2; ++i) RebuildParLines(doc.Par(i), TFormatNow::Yes, 9360);
  const uint32_t red = ColorManager().AdaptColor(0x0000FF);
  // Painted first without the spotlight, to have the full colour as a reference. The canvas is
  // cleared before the second paint, so that its fill is again the single one.
  Paint(FirstLine(1), plBackground);
  ASSERT_EQ(Fills(canvas).size(), 1u);
  EXPECT_EQ(Fills(canvas)[0].color, ColorText(red));

  // Spotlight on the first paragraph dims the second.
  doc.Selection().SetRange(0, 0, 0, 2);
  doc.View().spotlight = true;
  canvas.Clear();
  Paint(FirstLine(1), plBackground);
  doc.View().spotlight = false;
  ASSERT_EQ(Fills(canvas).size(), 1u);
  // Text is dimmed by replacing its colour with grey; a picture keeps its colours but gets them
  // lightened.
  EXPECT_EQ(Fills(canvas)[0].color, ColorText(LightenColor(red)));
}

TEST_F(LinePainterTest, SelectedListLabelsShowTheSelectionInPlaceOfTheirText) {
  TPar& par = doc.Par(0);
  par.SetListLabel(NewPar(doc));
  TPar& label = *par.ListLabel();
  label.listState.owner = &par;
  label.SetFlags(pfListLabel);
  TContentBuilder().Text(u"1.").Mark().Into(label);
  RebuildParLines(label, TFormatNow::Yes, 9360);
  Lay(TContentBuilder().Text(u"Item").Mark());
  TLine& line = FirstLine();
  TLine& labelLine = *label.Lines().front();
  doc.Selection().SetRange(0, 0, 0, 4);
  const int32_t textStart = GetLineCharX(LayoutContextOf(doc), line, 0);
  // The label ends where the text starts, so its left edge is that point less the width of its
  // line.
  const int32_t labelStart = textStart - (GetLineCharX(LayoutContextOf(doc), labelLine, labelLine.CharCount) - GetLineCharX(LayoutContextOf(doc), labelLine, 0));
  const int32_t height = GetLinePixelHeight(line);
  for (const bool labels : {false, true}) {
    // The selection stays 0 to 4 in both rounds. The flag alone decides whether the rectangle
    // covers the label or the text, never both at once.
    doc.listLabelsSelected = labels;
    // New in each round, since painting adds to a region and doesn't clear it.
    platform::TRegion region;
    PaintLine(LayoutContextOf(doc), line, TLinePaintTarget{canvas, false, &region}, 0, plBackground, kY);
    const platform::TRegion expected(labels ? platform::TRect{labelStart, kY, textStart, kY + height}
                                            : platform::TRect{textStart, kY, GetLineCharX(LayoutContextOf(doc), line, 4), kY + height});
    EXPECT_EQ(region, expected) << labels;
  }
  doc.listLabelsSelected = false;
}
