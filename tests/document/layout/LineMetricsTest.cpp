/*
 * Checks how layout turns paragraph spacing into line heights in twips and how those become whole
 * pixels on screen. The fixture sets the spacing, fills the paragraph and lays it out, in that
 * order, then reads the first line's height. The pixel test instead puts two lines into a box by
 * hand and moves their tops.
 */
#include "document/layout/LineMetrics.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/ParLines.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/NullLayout.h"
#include "document/model/Paragraph.h"
#include "tests/support/ContentBuilder.h"

namespace {

class LineMetricsTest : public testing::Test {
 protected:
  // The height of the first line of "Text" at the size (half points) with the line spacing.
  int32_t HeightWith(int32_t size, int32_t spacing, int32_t mode) {
    TPar& par = doc.Par(0);
    SetParProp(par.Format(), ppLineSpacing, spacing);
    SetParProp(par.Format(), ppLineSpacingMode, mode);
    TContentBuilder().Token(cpSize, size).Text(u"Text").Mark().Into(par);
    RebuildParLines(par, TFormatNow::Yes, 9360);
    return par.Lines().front()->Height;
  }

  TDoc doc;
};

}  // namespace

TEST_F(LineMetricsTest, LineSpacing) {
  EXPECT_EQ(HeightWith(24, -400, 0), 400);
  EXPECT_EQ(HeightWith(96, -400, 0), 400);  // exact whatever the font

  const int32_t single = HeightWith(24, 240, 1);
  // A reference into the current lines, so it is read before the next HeightWith builds them anew.
  const TLine& line = *doc.Par(0).Lines().front();
  const int32_t textHeight = LayoutToTwipsY(doc, line.TextAscent + line.Descent);
  // In mode 1 the spacing counts in 240ths of the text height: 480 is one whole text height more
  // than 240.
  EXPECT_EQ(HeightWith(24, 480, 1), single + textHeight);
  EXPECT_EQ(HeightWith(24, 0, 1), 1);  // nothing left: one twip
  EXPECT_EQ(HeightWith(24, 600, 0), 600);     // at least
  EXPECT_EQ(HeightWith(24, 100, 0), single);  // a smaller minimum changes nothing
}

TEST_F(LineMetricsTest, SpaceAboveAndBelowTheParagraph) {
  TPar& par = doc.Par(0);
  par.effectiveSpaceBefore = 120;
  par.effectiveSpaceAfter = 60;
  // A one-line paragraph is both first and last line, so this height holds 120 above and 60 below.
  // In the wrapped text a middle line has neither, hence 180 less, and the last line lacks just
  // the 120.
  const int32_t single = HeightWith(24, 240, 1);
  TContentBuilder().Text(u"one two three four five six seven eight nine ten").Mark().Into(par);
  RebuildParLines(par, TFormatNow::Yes, 1500);
  const std::vector<TLine*>& lines = par.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(GetLineSpaceAbove(*lines[0]), 120);
  EXPECT_EQ(GetLineSpaceAbove(*lines[1]), 0);
  EXPECT_EQ(lines[1]->Height, single - 180);
  EXPECT_EQ(lines.back()->Height, single - 120);
}

TEST_F(LineMetricsTest, PixelHeightClosesRoundingGaps) {
  TNullLayout layout;
  TDoc shown(&layout);
  TPar& par = shown.Par(0);
  TContentBuilder().Text(u"a").Mark().Into(par);
  RebuildParLines(par, TFormatNow::Yes, 9360);
  TLine& line = *par.Lines().front();
  TBox* box = layout.NewBox(TBoxKind::Plain);
  TLine next;
  next.Par = &par;
  box->lines = {&line, &next};
  line.Box = box;
  line.Top = 0;
  line.Height = 262;  // 17.47 pixels
  next.Top = 270;     // 18 pixels down
  // At 15 twips a pixel the line's own 262 twips round to 17, but the next line starts at pixel
  // 18, so one more pixel is taken to leave no gap.
  EXPECT_EQ(GetLinePixelHeight(line), 18);
  next.Top = 262;
  EXPECT_EQ(GetLinePixelHeight(line), 17);
  box->lines = {&line};
  next.Top = 270;
  EXPECT_EQ(GetLinePixelHeight(line), 17);  // the box's last line
  line.Height = 0;
  EXPECT_EQ(GetLinePixelHeight(line), 1);
  // The box still points at the local line next, and the paragraph's line at the box, so both
  // links go before the box is freed.
  box->lines.clear();
  line.Box = nullptr;
  layout.FreePageBox(box);
}
