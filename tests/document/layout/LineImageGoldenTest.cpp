// Lines painted offscreen at 100 % with the Liberation fonts, compared with the PNGs in
// tests/data/images/ (see GoldenImage.h; CORVANTA_UPDATE_GOLDEN=1 rewrites them).

#include <gtest/gtest.h>

#include <vector>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/TabTable.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LinePainter.h"
#include "document/layout/ParLines.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/TemporaryShow.h"
#include "platform/PainterCanvas.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/GoldenImage.h"

namespace {

// At 15 twips a pixel the 8640 twips of text are 576 pixels. With the left margin they end at 588,
// which leaves 52 pixels free on the right.
constexpr int32_t kWidth = 640;
constexpr int32_t kMargin = 12;

class LineImageGoldenTest : public testing::Test {
 protected:
  void TearDown() override {
    // SpecialSymbolsShown() takes no document, so the view is state that outlives this fixture's
    // doc; a test leaving it on would change the images of tests that follow in the same process.
    if (SpecialSymbolsShown()) ToggleSpecialSymbols(doc);
  }

  // One paragraph per content, laid out 6 inches wide.
  void Fill(const std::vector<TContentBuilder>& pars) {
    for (size_t i = 0; i < pars.size(); ++i) {
      // A new document already has paragraph 0, so for three contents just two paragraphs are
      // inserted, at 1 and 2.
      if (i > 0) {
        std::unique_ptr<TPar> par = NewPar(doc);
        par->Format() = DefaultParFormat();
        doc.InsertPar(static_cast<int32_t>(i), std::move(par));
      }
      pars[i].Into(doc.Par(static_cast<int32_t>(i)));
    }
    // Layout comes last, once the paragraphs are in and filled, at the same 8640 twips a test must
    // use when it lays one out again.
    for (int32_t i = 0; i < doc.ParCount(); ++i) RebuildParLines(doc.Par(i), TFormatNow::Yes, 8640);
  }

  // Every line of every paragraph, one below the other, on white; on screen unless direct.
  platform::TBitmap Render(bool direct) {
    // The bitmap needs its height before painting starts, so the line heights are added up first.
    // The paint loop below steps by the same GetLinePixelHeight values, so the last line ends
    // kMargin above the bottom edge.
    int32_t height = 2 * kMargin;
    for (int32_t i = 0; i < doc.ParCount(); ++i)
      for (TLine* line : doc.Par(i).Lines()) height += GetLinePixelHeight(*line);
    platform::TBitmap bitmap;
    // An ASSERT_ macro returns without a value and can't be used in a function that returns a
    // bitmap; a failed SetSize is reported and the code goes on.
    EXPECT_TRUE(bitmap.SetSize(kWidth, height, platform::TPixelFormat::Bits32));
    bitmap.Fill(0xFFFFFF);
    platform::TPainterCanvas canvas(bitmap);
    int32_t y = kMargin;
    for (int32_t i = 0; i < doc.ParCount(); ++i)
      for (TLine* line : doc.Par(i).Lines()) {
        // Later layers go over earlier ones: shading and leaders first, then text, then underlines
        // and strikes.
        for (const uint32_t layer : {plBackground, plText, plDecoration})
          PaintLine(LayoutContextOf(doc), *line, TLinePaintTarget{canvas, direct}, kMargin, layer, y);
        y += GetLinePixelHeight(*line);
      }
    return bitmap;
  }

  TDoc doc;
};

// Stops at 1.5, 3 and 5 inches, inside the 6-inch line, with a different alignment and leader for
// each. The paragraph property holds the number that InternTable returns, not the table.
int32_t LeaderTabs() {
  TTabTable tabs;
  tabs.AddTabStop(2160, TTabAlign::Left, TTabLeader::Dots);
  tabs.AddTabStop(4320, TTabAlign::Center, TTabLeader::Hyphens);
  tabs.AddTabStop(7200, TTabAlign::Right, TTabLeader::Underline);
  return TabManager().InternTable(tabs);
}

}  // namespace

TEST_F(LineImageGoldenTest, TextWithEffectsAndUnderlineStyles) {
  std::vector<TContentBuilder> pars = {
      TContentBuilder()
          .Text(u"Plain, ")
          .Token(cpBold, 1)
          .Text(u"bold, ")
          .Token(cpItalic, 1)
          .Text(u"bold italic, ")
          .Token(cpBold, 0)
          .Token(cpItalic, 0)
          .Token(cpColor, 0x0000C0)
          .Text(u"red, ")
          .Token(cpColor, static_cast<int32_t>(kColorAuto))
          .Token(cpHighlight, 0x00FFFF)
          .Text(u"highlighted")
          .Token(cpHighlight, static_cast<int32_t>(kColorAuto))
          .Text(u" and H")
          .Token(cpVerticalPosition, 2)
          .Text(u"2")
          .Token(cpVerticalPosition, 0)
          .Text(u"O, E = mc")
          .Token(cpVerticalPosition, 1)
          .Text(u"2")
          .Mark(),
      TContentBuilder()
          .Token(cpSize, 32)
          .Token(cpShadow, 1)
          .Text(u"Shadow ")
          .Token(cpShadow, 0)
          .Token(cpOutline, 1)
          .Text(u"Outline ")
          .Token(cpOutline, 0)
          .Token(cpEmboss, 1)
          .Text(u"Emboss ")
          .Token(cpEmboss, 0)
          .Token(cpEngrave, 1)
          .Text(u"Engrave ")
          .Token(cpEngrave, 0)
          .Token(cpSmallCaps, 1)
          .Text(u"Small Caps")
          .Mark(),
      TContentBuilder()
          .Token(cpStrike, 1)
          .Text(u"struck")
          .Token(cpStrike, 0)
          .Text(u" and ")
          .Token(cpDoubleStrike, 1)
          .Text(u"double struck")
          .Mark(),
  };
  // One paragraph gathers the underline samples. The space inside each sample sets usWords apart
  // from usSingle, and two plain spaces keep neighbouring samples from joining into one line.
  TContentBuilder underlines;
  for (const int32_t style : {usSingle, usWords, usDouble, usDotted, usThick, usDash, usDashDot, usDashDotDot, usWave,
                              usThickDotted, usThickDash, usThickDashDot, usThickDashDotDot, usHeavyWave, usLongDash,
                              usDoubleWave, usThickLongDash}) {
    underlines.Token(cpUnderline, style).Text(u"under lined").Token(cpUnderline, 0).Text(u"  ");
  }
  // Here the underline stays on up to the paragraph mark, so the image also records where a line
  // ends that nothing switched off.
  pars.push_back(underlines.Token(cpUnderline, usSingle).Text(u"to the mark").Mark());
  Fill(pars);
  EXPECT_TRUE(testsupport::MatchesGoldenImage(Render(true), "line-effects-underlines"));
}

TEST_F(LineImageGoldenTest, SpecialSymbolsWithBreaksTabsAndLeaders) {
  // Switched on before Fill, so that the lines are laid out and painted under the same view.
  ToggleSpecialSymbols(doc);
  Fill({
      TContentBuilder()
          .Text(u"Tabs")
          .Token(ttSpecialChar, scTab)
          .Text(u"dots")
          .Token(ttSpecialChar, scTab)
          .Text(u"hyphens")
          .Token(ttSpecialChar, scTab)
          .Text(u"line")
          .Mark(),
      TContentBuilder()
          .Text(u"Spaces and non")
          .Token(ttSpecialChar, scNonBreakingHyphen)
          .Text(u"breaking")
          .Token(ttSpecialChar, scNonBreakingSpace)
          .Text(u"marks, a line break")
          .Token(ttSpecialChar, scLineBreak)
          .Text(u"and opt")
          .Token(ttSpecialChar, scOptionalHyphen)
          .Text(u"ional hyphens")
          .Mark(),
      TContentBuilder().Text(u"Before a page break").Token(ttSpecialChar, scPageBreak).Mark(),
      TContentBuilder().Text(u"Before a column break").Token(ttSpecialChar, scColumnBreak).Mark(),
  });
  // Fill laid paragraph 0 out with the default tab stops, so its lines are built again after the
  // table changes. Its three tabs then meet the three stops in order.
  SetParProp(doc.Par(0).Format(), ppTabTable, LeaderTabs());
  RebuildParLines(doc.Par(0), TFormatNow::Yes, 8640);
  EXPECT_TRUE(testsupport::MatchesGoldenImage(Render(false), "line-formatting-marks"));
}
