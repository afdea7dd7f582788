/*
 * Turns the layout positions of a line into whole pixel widths per character, and finds x from a
 * character and a character from x. Lay sets the zoom and formats paragraph 0 at a width of 3000.
 * GetLineCharX then computes the screen widths when they are missing or belong to another zoom, so
 * it has to run before SumOfWidths reads them. SpreadScreenWidths is also tested alone, on
 * positions and widths given by hand.
 */
#include "document/layout/ScreenPositions.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/ScreenMeasures.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/ParLines.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "tests/support/ContentBuilder.h"

namespace {

constexpr char16_t kText[] = u"Justified text spreads its spaces so that every line but the last one ends at the limit.";

class ScreenPositionsTest : public testing::Test {
 protected:
  // Reuses paragraph 0 and rebuilds its lines, so a line reference from an earlier call must not
  // be used after the next one. Alignment 0 is left, 2 right and 3 justified.
  TPar& Lay(int32_t alignment, int32_t zoom, const TContentBuilder& content) {
    doc.View().SetZoom(zoom);
    TPar& par = doc.Par(0);
    SetParProp(par.Format(), ppAlignment, alignment);
    content.Into(par);
    RebuildParLines(par, TFormatNow::Yes, 3000);
    return par;
  }
  int32_t SumOfWidths(TLine& line, int32_t count) {
    int32_t sum = 0;
    // ScreenWidthOf takes an index into the paragraph, while count is relative to the line, hence
    // the added FirstChar.
    for (int32_t i = 0; i < count; ++i) sum += ScreenWidthOf(line, line.FirstChar + i);
    return sum;
  }

  TDoc doc;
};

}  // namespace

TEST_F(ScreenPositionsTest, CharXSumsTheWidthsAndScalesToOneHundredPercent) {
  for (const int32_t zoom : {100, 150, 50}) {
    TPar& par = Lay(0, zoom, TContentBuilder().Text(kText).Mark());
    TLine& line = *par.Lines()[0];
    for (int32_t k = 0; k <= line.CharCount; ++k) {
      const int32_t x = GetLineCharX(LayoutContextOf(doc), line, k);
      const int32_t sum = SumOfWidths(line, k);
      int32_t expected = line.ScreenX + sum * 100 / zoom;
      // The step up comes at a remainder of 50 whatever the zoom: at 150 %, a sum of 101 gives 67
      // with remainder 50 and so 68.
      if (sum * 100 % zoom >= 50) ++expected;  // never at 50 %: the remainder is always 0
      EXPECT_EQ(x, expected) << zoom << " " << k;
      if (zoom == 100) {
        EXPECT_EQ(x, line.ScreenX + sum);
      }
    }
    EXPECT_TRUE(line.HasFlag(lfScreenWidthsValid));
  }
}

TEST_F(ScreenPositionsTest, JustifiedSpacesAndTabsEndAtTheirLayoutPositions) {
  for (const int32_t zoom : {100, 150}) {
    TPar& justified = Lay(3, zoom, TContentBuilder().Text(kText).Mark());
    for (TLine* line : justified.Lines()) {
      // Called for its effect, which is to fill in the widths; the result is not needed.
      GetLineCharX(LayoutContextOf(doc), *line, 0);
      // A pixel is 16 layout units at 100 %, so 3200 units are 200 pixels there and 300 at 150 %.
      const int32_t start = MulDiv(line->Positions[0], zoom, 1600);
      for (int32_t i = 1; i <= line->CharCount; ++i)
        if (GetParChar(justified, line->FirstChar + i - 1) == u' ') {
          // Just the ends of spaces are checked: letters between them may drift from layout, and
          // the space takes up the difference.
          EXPECT_EQ(start + SumOfWidths(*line, i), MulDiv(line->Positions[static_cast<size_t>(i)], zoom, 1600)) << zoom;
        }
    }
    TPar& tabs = Lay(0, zoom, TContentBuilder().Text(u"a").Token(ttSpecialChar, scTab).Text(u"bb").Token(ttSpecialChar, scTab).Text(u"c").Mark());
    TLine& line = *tabs.Lines()[0];
    GetLineCharX(LayoutContextOf(doc), line, 0);
    const int32_t start = MulDiv(line.Positions[0], zoom, 1600);
    // The characters are a, tab, b, b, tab, c, so index 2 is the end of the first tab and index 5
    // the end of the second.
    EXPECT_EQ(start + SumOfWidths(line, 2), MulDiv(line.Positions[2], zoom, 1600));
    EXPECT_EQ(start + SumOfWidths(line, 5), MulDiv(line.Positions[5], zoom, 1600));
  }
}

TEST_F(ScreenPositionsTest, ZoomChangeInvalidatesTheWidths) {
  TPar& par = Lay(0, 100, TContentBuilder().Text(kText).Mark());
  TLine& line = *par.Lines()[0];
  const int32_t at100 = GetLineCharX(LayoutContextOf(doc), line, line.CharCount);
  // The paragraph is not formatted again, so the next call must notice by itself that its widths
  // belong to another zoom.
  doc.View().SetZoom(200);
  const int32_t at200 = GetLineCharX(LayoutContextOf(doc), line, line.CharCount);
  EXPECT_NEAR(at200, at100, 2);
  // The first entry holds the zoom for which the positions were computed.
  EXPECT_EQ(par.ScreenPositions()[0], 200);
}

TEST_F(ScreenPositionsTest, SpreadingKeepsADriftOfUpToTwoPixels) {
  // Layout puts 10 characters 20.5 pixels apart at 100 %; screen measuring says 21 each.
  std::vector<int32_t> x;
  // 328 / 16 = 20.5 pixels. Ten characters end at 205 in layout but at 210 when each takes 21. In
  // the first case three reach 63 and a fourth would reach 84 against 82, so the third drops to
  // 20.
  for (int32_t i = 0; i <= 10; ++i) x.push_back(i * 328);
  struct TCase {
    std::u16string chars;
    int32_t alignment;
    std::vector<int32_t> widths;
  };
  const TCase cases[] = {
      // Left: the third character gives a pixel back when the fourth would end two pixels right.
      {u"aaaaaaaaaa", 0, {21, 21, 20, 21, 20, 21, 20, 21, 20, 21}},
      // A space gives one back as soon as the character after it ends one pixel right.
      {u"a a a a a ", 0, {21, 20, 21, 20, 21, 20, 21, 20, 21, 21}},
      // Right-aligned and justified lines allow one pixel.
      {u"aaaaaaaaaa", 2, {20, 21, 20, 21, 20, 21, 20, 21, 20, 21}},
  };
  for (const TCase& c : cases) {
    std::vector<int32_t> widths(10, 21);
    SpreadScreenWidths(TLinePositions(x), c.chars, 100, c.alignment, false, widths);
    EXPECT_EQ(widths, c.widths) << c.alignment;
    int32_t h = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
      h += widths[i];
      // Compares in sixteenths of a pixel, because layout positions such as 20.5 pixels would lose
      // their half in whole pixels.
      EXPECT_LE(std::abs(h * 16 - x[i + 1]), 2 * 16) << i;
    }
  }
  // Measured too narrow: the previous character widens once two pixels are lost.
  std::vector<int32_t> narrow(10, 20);
  std::vector<int32_t> wide;
  for (int32_t i = 0; i <= 10; ++i) wide.push_back(i * 344);  // 21.5 pixels apart
  SpreadScreenWidths(TLinePositions(wide), u"aaaaaaaaaa", 100, 0, false, narrow);
  // A character gains one pixel at most, when the one after it shows the loss. The last has none
  // after it and stays at 20, so the line ends at 9 * 21 + 20 = 209 against 215 in layout.
  EXPECT_EQ(narrow, (std::vector<int32_t>{21, 21, 21, 21, 21, 21, 21, 21, 21, 20}));
}

TEST_F(ScreenPositionsTest, CharAtX) {
  TPar& par = Lay(0, 100, TContentBuilder().Text(kText).Mark());
  TLine& first = *par.Lines().front();
  const int32_t x3 = GetLineCharX(LayoutContextOf(doc), first, 3);
  const int32_t x4 = GetLineCharX(LayoutContextOf(doc), first, 4);
  EXPECT_EQ(LineCharAtX(LayoutContextOf(doc), first, x3), 3);
  // The middle of a character decides: one pixel in is still before it if the character is wider
  // than two, otherwise the point belongs to the next position.
  EXPECT_EQ(LineCharAtX(LayoutContextOf(doc), first, x3 + 1), x4 - x3 > 2 ? 3 : 4);
  EXPECT_EQ(LineCharAtX(LayoutContextOf(doc), first, -50), 0);
  // On a line that is not the last, a point far to the right gives the position after its last
  // character.
  EXPECT_EQ(LineCharAtX(LayoutContextOf(doc), first, 100000), first.CharCount);
  TLine& last = *par.Lines().back();
  EXPECT_EQ(LineCharAtX(LayoutContextOf(doc), last, 100000), last.CharCount - 1);  // not past the paragraph mark
}
