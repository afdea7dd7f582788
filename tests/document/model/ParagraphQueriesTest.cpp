#include "document/model/ParagraphQueries.h"

#include <gtest/gtest.h>

#include "base/ContentToken.h"
#include "base/StyleSheet.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "tests/support/ContentBuilder.h"

namespace {

// Gives the paragraph lines of the given lengths.
void SetLines(TPar& par, const std::vector<int32_t>& counts) {
  int32_t first = 0;
  for (const int32_t count : counts) {
    TLine* line = par.Owner().Layout().NewLine();
    line->FirstChar = first;
    line->CharCount = count;
    par.Lines().push_back(line);
    first += count;
  }
}

}  // namespace

TEST(ParagraphQueries, FindLine) {
  TDoc doc;
  TPar& par = doc.Par(0);
  EXPECT_EQ(FindLine(par, 0, 0, TPreferPrevious::No), -1);
  // The second line ends in a line break.
  TContentBuilder().Text(u"abcdefghi").Token(ttSpecialChar, scLineBreak).Text(u"klmn").Mark().Into(par);
  SetLines(par, {5, 5, 5});
  struct TCase {
    int32_t character, hint;
    TPreferPrevious prefer;
    int32_t line;
  };
  const TCase cases[] = {
      {0, 0, TPreferPrevious::No, 0},   {4, 0, TPreferPrevious::No, 0},
      {5, 0, TPreferPrevious::No, 0},   // first of line 1 after a soft wrap: the end of line 0
      {5, 1, TPreferPrevious::No, 1},   {7, 0, TPreferPrevious::No, 1},
      {10, 0, TPreferPrevious::No, 2},  // after a line break: line 2 itself
      {10, 0, TPreferPrevious::Yes, 1}, {99, 2, TPreferPrevious::No, 2},
  };
  for (const TCase& c : cases) EXPECT_EQ(FindLine(par, c.character, c.hint, c.prefer), c.line) << c.character;
  par.ReleaseLines();
}

TEST(ParagraphQueries, BreaksMarksAndStyle) {
  TDoc doc;
  TPar& par = doc.Par(0);
  TContentBuilder().Token(ttSpecialChar, scPageBreak).Token(ttSpecialChar, scColumnBreak).Text(u"ab").Mark().Into(par);
  EXPECT_TRUE(OnlyBreaksBefore(par, 2));
  EXPECT_FALSE(OnlyBreaksBefore(par, 3));
  EXPECT_TRUE(HasPageOrColumnBreak(par, TCountSectionBreak::No));
  EXPECT_FALSE(ContainsNoteMark(par));
  EXPECT_FALSE(IsPlaced(par));
  EXPECT_FALSE(HasListLabel(par));
  EXPECT_FALSE(IsNumberedListPar(par));
  EXPECT_EQ(GetListLabelText(par), u"");
  ASSERT_NE(GetParStyle(par), nullptr);
  EXPECT_EQ(GetParStyle(par), &doc.Styles()[GetParProp(par.Format(), ppStyle)]);

  TSection section(doc);
  TContentBuilder().Text(u"x").Token(ttSpecialChar, scNoteNumber).Token(ttSectionBreak, static_cast<int32_t>(section.Handle())).Into(par);
  EXPECT_FALSE(HasPageOrColumnBreak(par, TCountSectionBreak::No));
  EXPECT_TRUE(HasPageOrColumnBreak(par, TCountSectionBreak::Yes));
  EXPECT_TRUE(ContainsNoteMark(par));

  TContentBuilder().Token(cpBold, 1).Text(u"a").Token(cpItalic, 1).Mark().Into(par);
  const TCharProps mark = ParMarkCharProps(par);
  EXPECT_EQ(mark[cpBold], 1);
  EXPECT_EQ(mark[cpItalic], 1);
}

TEST(ParagraphQueries, WordBreaksByLanguage) {
  TDoc doc;
  TPar& par = doc.Par(0);
  TContentBuilder().Token(cpLanguage, 1033).Text(u"it's ").Token(cpLanguage, 1036).Text(u"l'eau").Mark().Into(par);
  EXPECT_FALSE(IsWordBreakChar(par, u'\'', 2));
  EXPECT_TRUE(IsWordBreakChar(par, u'\'', 6));
  EXPECT_TRUE(IsWordBreakChar(par, u' ', 4));
  EXPECT_FALSE(IsWordBreakChar(par, u'e', 7));
}

TEST(ParagraphQueries, SpellBookkeeping) {
  TDoc doc;
  TPar& par = doc.Par(0);
  AddCheckedSpan(par, 3, 3);
  EXPECT_EQ(par.spell.checkedLast, 0);
  AddCheckedSpan(par, 0, 5);
  AddCheckedSpan(par, 10, 20);
  EXPECT_EQ(par.spell.checkedFirst, 0);
  EXPECT_EQ(par.spell.checkedLast, 5);
  AddCheckedSpan(par, 5, 10);
  AddCheckedSpan(par, 10, 20);
  EXPECT_EQ(par.spell.checkedLast, 20);
  EXPECT_TRUE(IsSpellCheckValid(par, 2, 18));
  EXPECT_FALSE(IsSpellCheckValid(par, 2, 21));

  AddSpellMark(par, 1, 2, 0x800000);
  AddSpellMark(par, 1, 2, 7);
  EXPECT_EQ(par.spell.marks.size(), 1u);
  EXPECT_EQ(par.spell.countWord, 1u | (1u << 30));
  AddSpellMark(par, 1, 3, 7);
  EXPECT_EQ(par.spell.countWord, 2u | (1u << 30) | (1u << 31));
}
