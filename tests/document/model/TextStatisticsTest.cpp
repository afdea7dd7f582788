/*
 * Checks the document statistics: words, sentences, characters, paragraphs, tables, lines and
 * pages. The fixture fills a document shown in a fake view and counts it in one of three modes,
 * either whole or limited to the selection. The last test uses a real page layout instead, because
 * its line and page totals are compared with the laid-out document.
 */
#include "document/model/TextStatistics.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "document/layout/PageLayout.h"
#include "document/model/Paragraph.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"

namespace {

TContentBuilder Text(std::u16string_view text) { return TContentBuilder().Text(text); }
TContentBuilder Special(TContentBuilder content, TSpecialChar c) { return content.Token(ttSpecialChar, c); }

class TextStatisticsTest : public testing::Test {
 protected:
  void Fill(const std::vector<TParDescription>& pars) {
    // Copied because a mark is appended to each paragraph; the tests therefore pass their contents
    // without one.
    std::vector<TParDescription> marked = pars;
    for (TParDescription& par : marked) par.content.Mark();
    FillParagraphs(doc(), marked);
  }
  TDoc& doc() { return *shown.doc; }
  TStatistics Count(TCountMode mode = TCountMode::Full) { return CountStatistics(doc(), mode, false); }

  TShownDocument shown;
};

struct TCharCase {
  const char* name;
  TContentBuilder content;
  int64_t words, sentences, withSpaces, withoutSpaces;
};

TEST_F(TextStatisticsTest, OneParagraphCountsWordsSentencesAndBothKindsOfCharacters) {
  // Separating words and counting as a character are independent. A tab or line break splits "one"
  // and "two" but adds no character, an optional hyphen does neither, and a no-break hyphen does
  // both. "It rains. We stay in." has 21 characters, 17 without its four spaces.
  const TCharCase cases[] = {
      {"two words and a full stop", Text(u"Hello, world."), 2, 1, 13, 12},
      {"a tab is no character", Text(u"one").Token(ttSpecialChar, scTab).Text(u"two"), 2, 1, 6, 6},
      {"a line break is no character", Special(Text(u"one"), scLineBreak).Text(u"two"), 2, 1, 6, 6},
      {"an optional hyphen is no character", Special(Text(u"hy"), scOptionalHyphen).Text(u"phen"), 1, 1, 6, 6},
      {"a no-break space counts with spaces only", Special(Text(u"ab"), scNonBreakingSpace).Text(u"cd"), 2, 1, 5, 4},
      {"a no-break hyphen counts as both", Special(Text(u"ab"), scNonBreakingHyphen).Text(u"cd"), 2, 1, 5, 5},
      {"a U+00A0 space counts with spaces only", Text(u"ab\u00A0cd"), 2, 1, 5, 4},
      {"a list marker alone is no sentence", Text(u"1."), 1, 0, 2, 2},
      {"a number alone is no sentence", Text(u"1984"), 1, 0, 4, 4},
      {"two sentences", Text(u"It rains. We stay in."), 5, 2, 21, 17},
      {"an empty paragraph", Text(u""), 0, 0, 0, 0},
  };
  for (const TCharCase& c : cases) {
    Fill({{c.content}});
    const TStatistics full = Count();
    EXPECT_EQ(full.words, c.words) << c.name;
    EXPECT_EQ(full.sentences, c.sentences) << c.name;
    EXPECT_EQ(full.charsWithSpaces, c.withSpaces) << c.name;
    EXPECT_EQ(full.charsWithoutSpaces, c.withoutSpaces) << c.name;
    // Holds for the empty paragraph too, which has no words, sentences or characters.
    EXPECT_EQ(full.paragraphs, 1) << c.name;
    // The live counts see the same words and characters.
    const TTextCounts live = CountParagraphText(doc(), 0, 0, INT32_MAX);
    // The braces list characters without spaces first, then with spaces, then words, which is not
    // the column order of the table.
    EXPECT_EQ(live, (TTextCounts{c.withoutSpaces, c.withSpaces, c.words})) << c.name;
  }
}

TEST_F(TextStatisticsTest, TwoRangesInOneParagraphCountItOnce) {
  Fill({{Text(u"Alpha beta gamma. Delta epsilon.")}, {Text(u"Zeta.")}});
  doc().Selection().SetCount(2);
  SetTextRange(doc().Selection().GetRange(0), 0, 0, 0, 10);  // "Alpha beta"
  SetTextRange(doc().Selection().GetRange(1), 0, 8, 0, 23);   // "ta gamma. Delta"
  // The two ranges overlap in "ta", characters 8 and 9, and are still kept apart instead of being
  // merged.
  ASSERT_EQ(StatisticsRanges(doc()).size(), 2u);
  const TStatistics counts = Count();
  EXPECT_EQ(counts.paragraphs, 1);
  EXPECT_EQ(counts.words, 4);      // beta is reached twice and counted once
  // Both sentences are only partly selected, yet each counts.
  EXPECT_EQ(counts.sentences, 2);
  // Characters count per range, as each range shows them.
  EXPECT_EQ(counts.charsWithSpaces, 10 + 15);
  // This mode adds up the ranges separately: two words in the first and three in the second, where
  // "ta" counts again.
  EXPECT_EQ(CountStatistics(doc(), TCountMode::CountOnly, false).words, 5);
}

TEST_F(TextStatisticsTest, HeadersAndFootersCountOnlyWhenSelected) {
  Fill({{Text(u"Main text here.")}, {Text(u"Note words."), TStory::Footnotes}, {Text(u"Page header"), TStory::HeadersFooters}});
  // Three words of main text and two of the footnote; the two header words stay out until the
  // header itself is selected.
  EXPECT_EQ(Count().words, 5);
  doc().Selection().SetCount(1);
  SetTextRange(doc().Selection().GetRange(0), 2, 0, 2, 11);
  const TStatistics header = Count();
  EXPECT_EQ(header.words, 2);
  EXPECT_EQ(header.paragraphs, 1);
}

TEST_F(TextStatisticsTest, ModesSkipWhatTheyDoNotNeed) {
  Fill({{Text(u"One two. Three.")}, {Text(u"Four.")}});
  // Of the values checked here, this mode fills in only the words; sentences, paragraphs and lines
  // stay zero.
  const TStatistics fields = Count(TCountMode::Fields);
  EXPECT_EQ(fields.words, 4);
  EXPECT_EQ(fields.sentences, 0);
  EXPECT_EQ(fields.paragraphs, 0);
  EXPECT_EQ(fields.lines, 0);
  const TStatistics live = Count(TCountMode::CountOnly);
  EXPECT_EQ(live.words, 4);
  // 15 characters in "One two. Three." and 5 in "Four."; the paragraph marks add nothing.
  EXPECT_EQ(live.charsWithSpaces, 20);
  EXPECT_EQ(live.sentences, 0);
  const TStatistics full = Count();
  EXPECT_EQ(full.sentences, 3);
  EXPECT_EQ(full.paragraphs, 2);
}

TEST_F(TextStatisticsTest, TablesCountOnceAndRowEndsCountNothing) {
  // The first grid has four cells with five words, the second one cell with one word. With "after"
  // and "end" that makes 8 words and 4 + 1 + 1 + 1 = 7 paragraphs; the three row ends are left
  // out.
  TTableBuilder(doc()).Grid("a|b;c d|e").Text(u"after").Grid("f").Text(u"end");
  const TStatistics counts = Count();
  EXPECT_EQ(counts.words, 8);
  EXPECT_EQ(counts.tables, 2);
  EXPECT_EQ(counts.paragraphs, 7);  // the cells and the two paragraphs between the tables
}

// Laid out for real: lines and pages come from the layout.
TEST(TextStatisticsLayout, LinesAndPagesAreThoseOfTheCountedStretch) {
  // Declared before the document, which is given its address and must not outlive it.
  TPageLayout layout;
  TDoc doc(&layout);
  std::u16string longText;
  for (int i = 0; i < 60; ++i) longText += u"several words ";
  std::vector<TParDescription> pars = {{Text(longText).Mark()}, {TContentBuilder().Mark()}};
  for (int i = 0; i < 80; ++i) pars.push_back({Text(u"Line.").Mark()});
  FillParagraphs(doc, pars);
  const TStatistics whole = CountRanges(doc, TCountMode::Full, WholeTextRanges(doc));
  // More than three lines in the first paragraph make sure that counting one line below differs
  // from counting the whole paragraph.
  ASSERT_GT(doc.Par(0).Lines().size(), 3u);
  const auto firstLines = static_cast<int64_t>(doc.Par(0).Lines().size());
  EXPECT_EQ(whole.lines, firstLines + 1 + 80);  // the empty paragraph shows one line
  EXPECT_EQ(whole.pages, static_cast<int64_t>(doc.Pages().size()));
  // Needs several pages, or the single page expected for the short stretch would prove nothing.
  ASSERT_GT(whole.pages, 1);

  // A stretch within the first line counts that line and the first page only.
  TTextRange start;
  SetRangeInPar(start, 0, 0, 5);
  const TStatistics few = CountRanges(doc, TCountMode::Full, {start});
  EXPECT_EQ(few.lines, 1);
  EXPECT_EQ(few.pages, 1);
  // Characters 0 to 5 cover only "sever", and a partly covered word counts as one.
  EXPECT_EQ(few.words, 1);
}

}  // namespace
