/*
 * Checks the questions asked about finished lines: how they end, whether they are the first with
 * text, which pieces share a row, which columns an x range covers, and what labels, highlights and
 * borders add. Most tests build content, lay it out in paragraph 0 through a shared helper, then
 * query the resulting lines. Tests that need obstacles or a forced break call the formatter
 * directly with their own context. Layout has to come before the queries, since they take the
 * lines it produces.
 */
#include "document/layout/LineQueries.h"

#include <gtest/gtest.h>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/LineFormatter.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/ParLines.h"
#include "document/layout/ScreenPositions.h"
#include "document/layout/WrapContext.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/LayoutDump.h"

namespace {

using TTexts = std::vector<std::string>;

// Replaces whatever paragraph 0 held, so one document can serve several cases in turn. The
// returned reference is that same paragraph, so a later call changes what an earlier result shows.
TPar& Lay(TDoc& doc, const TContentBuilder& content, int32_t width = 9360) {
  TPar& par = doc.Par(0);
  content.Into(par);
  RebuildParLines(par, TFormatNow::Yes, width);
  return par;
}

TContentBuilder Special(TContentBuilder b, int32_t code) { return b.Token(ttSpecialChar, code); }

}  // namespace

TEST(LineQueries, HowLinesEnd) {
  TDoc doc;
  // The sections must outlive the cases, whose break tokens carry their handles. Only the
  // continuous one sets a break type; the other keeps its default, which is expected to count as a
  // page break.
  TSection continuous(doc);
  continuous.format.breakType = TSectionBreak::Continuous;
  TSection newPage(doc);
  struct TCase {
    TContentBuilder content;
    bool endsWithBreak, endsWithPageOrColumnBreak, loneBreak;
  };
  const TCase cases[] = {
      {Special(TContentBuilder().Text(u"a"), scLineBreak).Text(u"b").Mark(), true, false, false},
      {Special(TContentBuilder().Text(u"a"), scColumnBreak).Text(u"b").Mark(), true, true, false},
      {Special(TContentBuilder(), scPageBreak).Text(u"b").Mark(), true, true, true},
      {TContentBuilder().Text(u"a").Token(ttSectionBreak, static_cast<int32_t>(continuous.Handle())), false, false, false},
      {TContentBuilder().Text(u"a").Token(ttSectionBreak, static_cast<int32_t>(newPage.Handle())), false, true, false},
      {TContentBuilder().Text(u"a").Mark(), false, false, false},
  };
  for (const TCase& c : cases) {
    TPar& par = Lay(doc, c.content);
    const TLine& line = *par.Lines()[0];
    EXPECT_EQ(LineEndsWithBreak(line), c.endsWithBreak) << LineTexts(par)[0];
    EXPECT_EQ(LineEndsWithPageOrColumnBreak(line), c.endsWithPageOrColumnBreak) << LineTexts(par)[0];
    EXPECT_EQ(IsLoneBreakLine(line), c.loneBreak) << LineTexts(par)[0];
    // Ties the flag to the text: it must be set exactly when the line's last character has code 3,
    // for every case and not just the two with section breaks.
    EXPECT_EQ(line.HasFlag(lfSectionBreak), LineChar(line, line.CharCount - 1) == 3);
  }
  // A page break kept with the mark still ends the line as a page break.
  doc.InsertPar(1, NewPar(doc));
  TPar& kept = Lay(doc, Special(TContentBuilder().Text(u"a"), scPageBreak).Mark());
  EXPECT_TRUE(LineEndsWithPageOrColumnBreak(*kept.Lines()[0]));
}

TEST(LineQueries, FirstTextLineAfterBreaks) {
  TDoc doc;
  // Set before the layout, so the lines are built in this view mode.
  doc.View().SetViewMode(TViewMode::Draft);
  TPar& par = Lay(doc, Special(Special(TContentBuilder(), scPageBreak), scColumnBreak).Text(u"text").Mark());
  ASSERT_EQ(LineTexts(par), (TTexts{"<8>", "<6>", "text¶"}));
  EXPECT_FALSE(IsFirstTextLine(*par.Lines()[0]));  // a lone break
  EXPECT_FALSE(IsFirstTextLine(*par.Lines()[1]));
  EXPECT_TRUE(IsFirstTextLine(*par.Lines()[2]));
}

TEST(LineQueries, PiecesOfARow) {
  TDoc doc;
  TPar& par = doc.Par(0);
  TContentBuilder().Text(u"The quick brown fox jumps over the lazy dog again and again.").Mark().Into(par);
  TWrapContext wrap;
  wrap.Obstacles = {{1500, 0, 2500, 300}};
  wrap.Y = 0;
  FormatParLines(LayoutContextOf(doc), par, 0, 4000, &wrap);
  std::vector<TLine*>& lines = par.Lines();
  // With at least three lines, the last one is neither piece of the split row, so it must be its
  // own first and last piece.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(&FirstPieceOfRow(*lines[1]), lines[0]);
  EXPECT_EQ(&LastPieceOfRow(*lines[0]), lines[1]);
  TLine& plain = *lines.back();
  EXPECT_EQ(&FirstPieceOfRow(plain), &plain);
  EXPECT_EQ(&LastPieceOfRow(plain), &plain);
}

TEST(LineQueries, ColumnRange) {
  TDoc doc;
  TPar& par = Lay(doc, TContentBuilder().Text(u"abcdefgh").Mark());
  TLine& line = *par.Lines()[0];
  // Starting at -1 makes the test fail if the call leaves either result unset.
  int32_t first = -1;
  int32_t last = -1;
  LineColumnRange(LayoutContextOf(doc), line, 40, 40, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  const int32_t x2 = GetLineCharX(LayoutContextOf(doc), line, 2);
  const int32_t x5 = GetLineCharX(LayoutContextOf(doc), line, 5);
  // The x values are passed right to left on purpose: the range must still come back ordered, 2 to
  // 5.
  LineColumnRange(LayoutContextOf(doc), line, x5, x2, first, last);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 5);
  // Eight letters and the mark make nine characters, so an x far past the end stops at column 8.
  LineColumnRange(LayoutContextOf(doc), line, x2, 100000, first, last);
  EXPECT_EQ(last, line.CharCount - 1);  // not past the paragraph mark
}

TEST(LineQueries, ListLabelStartsTheFirstTextLine) {
  TDoc doc;
  TPar& par = doc.Par(0);
  par.SetListLabel(NewPar(doc));
  TPar& label = *par.ListLabel();
  label.listState.owner = &par;
  TContentBuilder().Token(cpSize, 48).Text(u"1.").Mark().Into(label);
  // The label needs its own lines before the item is laid out, because the item's first line takes
  // its starting x and ascent from them.
  RebuildParLines(label, TFormatNow::Yes, 9360);
  const TLine& labelLine = *label.Lines()[0];
  const int32_t labelWidth = labelLine.Positions.back() - labelLine.Positions.front();

  // The narrow width forces a second line, which must start at 0 with no label.
  Lay(doc, TContentBuilder().Text(u"Item text that goes on to a second line of the paragraph.").Mark(), 3000);
  ASSERT_GE(par.Lines().size(), 2u);
  const TLine& first = *par.Lines()[0];
  EXPECT_TRUE(LineShowsListLabel(first));
  EXPECT_EQ(first.Positions[0], labelWidth);
  EXPECT_EQ(first.Ascent, labelLine.Ascent);  // the larger label raises the line
  EXPECT_FALSE(LineShowsListLabel(*par.Lines()[1]));
  EXPECT_EQ(par.Lines()[1]->Positions[0], 0);
}

TEST(LineQueries, HighlightAndForcedBreak) {
  TDoc doc;
  TPar& par = Lay(doc, TContentBuilder().Text(u"plain ").Token(cpHighlight, 7).Text(u"marked").Mark());
  EXPECT_TRUE(par.Lines()[0]->HasFlag(lfHighlight));
  Lay(doc, TContentBuilder().Text(u"plain").Mark());
  EXPECT_FALSE(par.Lines()[0]->HasFlag(lfHighlight));

  // The break needs both the paragraph flag and the index in the context. Index 3 splits after
  // three characters, giving "abc" and "def" with the mark.
  par.SetFlags(pfForcedBreak);
  TLayoutContext forcing;
  forcing.SetForcedBreakIndex(3);
  TContentBuilder().Text(u"abcdef").Mark().Into(par);
  FormatParLines(forcing, par, 0, 9360, nullptr);
  EXPECT_EQ(LineTexts(par), (TTexts{"abc", "def¶"}));
}

TEST(LineQueries, BorderSpaceAboveAndBelow) {
  TDoc doc;
  TBorderSet set;
  InitBorderSet(set);
  set.borders[bsTop] = {20, kBorderStyleSingle, 0, 40};
  set.borders[bsBottom] = {30, kBorderStyleSingle, 0, 50};
  set.borders[bsBetween] = {10, kBorderStyleSingle, 0, 60};
  const int32_t index = InternBorderSet(set);
  doc.InsertPar(1, NewPar(doc));
  // Both paragraphs get the same interned border set, which joins them into one group.
  for (int32_t i = 0; i < 2; ++i) {
    SetParProp(doc.Par(i).Format(), ppBorderSet, index);
    TContentBuilder().Text(u"text").Mark().Into(doc.Par(i));
    RebuildParLines(doc.Par(i), TFormatNow::Yes, 9360);
  }
  // Width plus spacing of the top border: 20 + 40 = 60.
  EXPECT_EQ(GetLineSpaceAbove(*doc.Par(0).Lines()[0]), 60);  // first of its group: top border
  // Between borders take the top border's spacing.
  EXPECT_EQ(GetLineSpaceAbove(*doc.Par(1).Lines()[0]), 50);
  // Another paragraph of the group follows, so the between border applies with the top's spacing:
  // 10 + 40 = 50. The last paragraph uses the bottom border: 30 + 50 = 80.
  EXPECT_EQ(BottomBorderSpace(doc.Par(0)), 50);
  EXPECT_EQ(BottomBorderSpace(doc.Par(1)), 80);
}
