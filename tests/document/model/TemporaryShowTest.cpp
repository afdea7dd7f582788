/*
 * Drives two idle-time features over a two-paragraph document: blinking a range for a while, and
 * finding the other places of a selected phrase. Neither moves by itself here: a test advances the
 * fixture's tick counter and then calls the idle function, which acts only once enough ticks have
 * passed. Results are read back from the navigation state, the selection and the caret.
 */
#include "document/model/TemporaryShow.h"

#include <gtest/gtest.h>

#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/InstanceSearch.h"
#include "document/model/NavigationOptions.h"
#include "platform/TickClock.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

class TemporaryShowTest : public testing::Test {
 protected:
  void SetUp() override {
    // The call hands back the source used until now, which TearDown reinstalls. The lambda reads
    // now through this, so it must not stay installed after the fixture is destroyed.
    m_previous = platform::SetTickSource([this] { return now; });
    // With exclusive ends, "word" stands at 0:9-0:13, 0:27-0:31 and 1:4-1:8; the ranges in the
    // tests rely on these offsets.
    FillParagraphs(doc, {{TContentBuilder().Text(u"find the word here and the word there").Mark()},
                         {TContentBuilder().Text(u"the word again").Mark()}});
    doc.Selection().SetRange(0, 0, 0, 4);
    doc.caret = PosAt(0, 4);
  }
  void TearDown() override { platform::SetTickSource(m_previous); }

  uint32_t now = 5000;
  TShownDocument shown;
  // Bound to shown, so it has to be declared after it.
  TDoc& doc = *shown.doc;

 private:
  platform::TTickSource m_previous;
};

}  // namespace

TEST_F(TemporaryShowTest, StepsEvery500msBlinksAndRestores) {
  ShowRangeTemporarily(doc, RangeOf(0, 9, 0, 13), TShowSymbols::No);
  // A reference, so the later checks of show.state see each step without fetching it again.
  const TTemporaryShowState& show = doc.Navigation().show;
  EXPECT_EQ(show.state, 1);
  now += 500;
  EXPECT_FALSE(RunTemporaryShowIdle(doc));  // not more than 500 ms yet
  now += 1;
  EXPECT_TRUE(RunTemporaryShowIdle(doc));
  EXPECT_EQ(show.state, 2);
  EXPECT_TRUE(SameRange(doc.Selection().Current(), RangeOf(0, 9, 0, 13)));
  // Starting in state 2, six steps give 3, 4, 5, 6 and then 2 again, so state 1 is not revisited.
  // The plus sign records a grown highlight, which occurs in states 3 and 5.
  std::string blinks;
  for (int i = 0; i < 6; ++i) {
    now += 501;
    ASSERT_TRUE(RunTemporaryShowIdle(doc));
    blinks += std::to_string(show.state) + (TemporaryShowHighlightGrown(doc) ? "+" : "-");
  }
  EXPECT_EQ(blinks, "3+4-5+6-2-3+");
  EndTemporaryShow(doc);
  EXPECT_EQ(show.state, 0);
  EXPECT_TRUE(SameRange(doc.Selection().Current(), RangeOf(0, 0, 0, 4)));
  EXPECT_TRUE(SamePos(doc.caret, PosAt(0, 4)));
}

TEST_F(TemporaryShowTest, EndedBeforeItsFirstStepRestoresNothing) {
  ShowRangeTemporarily(doc, RangeOf(1, 0, 1, 3), TShowSymbols::Yes);
  doc.Selection().SetRange(0, 5, 0, 8);  // the user moved on meanwhile
  EndTemporaryShow(doc);
  EXPECT_EQ(doc.Navigation().show.state, 0);
  EXPECT_TRUE(SameRange(doc.Selection().Current(), RangeOf(0, 5, 0, 8)));
  // Symbols were requested, but no step has run; the second half shows them on after the first
  // step.
  EXPECT_FALSE(SpecialSymbolsShown());

  // Kept with a caret only: the caret at the shown start, no selection.
  ShowRangeTemporarily(doc, RangeOf(1, 4, 1, 8), TShowSymbols::Yes);
  now += 501;
  RunTemporaryShowIdle(doc);
  EXPECT_TRUE(SpecialSymbolsShown());
  KeepTemporaryShow(doc, TKeepShow::CaretOnly);
  EXPECT_FALSE(SpecialSymbolsShown());
  EXPECT_TRUE(doc.Selection().IsEmpty());
  EXPECT_TRUE(SamePos(doc.caret, PosAt(1, 4)));
}

TEST_F(TemporaryShowTest, InstanceSearchStartsOnlyForOneShortPhraseOfWholeWords) {
  struct Case {
    TTextRange selection;
    bool starts;
  } cases[] = {
      {RangeOf(0, 9, 0, 13), true},    // "word"
      {RangeOf(0, 5, 0, 13), true},    // "the word"
      {RangeOf(0, 10, 0, 13), false},  // part of a word
      {RangeOf(0, 27, 1, 3), false},   // two paragraphs
      {RangeOf(0, 4, 0, 5), false},    // a space: no letter or digit
  };
  for (const Case& c : cases) {
    doc.Selection().SetRange(c.selection.start.paragraph, c.selection.start.character, c.selection.end.paragraph,
                             c.selection.end.character);
    StartInstanceSearch(doc);
    EXPECT_EQ(InstanceSearchRunning(doc), c.starts) << c.selection.start.character;
  }
  // Over 1024 characters.
  FillParagraphs(doc, {{TContentBuilder().Text(std::u16string(1100, u'a')).Mark()}});
  // 1025 is the first length over the limit but also ends inside the run of letters. Selecting all
  // 1100 below leaves the length as the only reason to refuse.
  doc.Selection().SetRange(0, 0, 0, 1025);
  StartInstanceSearch(doc);
  EXPECT_FALSE(InstanceSearchRunning(doc));
  doc.Selection().SetRange(0, 0, 0, 1100);
  StartInstanceSearch(doc);
  EXPECT_FALSE(InstanceSearchRunning(doc));
}

TEST_F(TemporaryShowTest, InstancesAreFoundAndToggled) {
  doc.Selection().SetRange(0, 9, 0, 13);
  StartInstanceSearch(doc);
  RunInstanceSearchIdle(doc);  // the first slice waits for 100 ms
  EXPECT_TRUE(InstanceSearchRunning(doc));
  now += 101;
  RunInstanceSearchIdle(doc);
  EXPECT_FALSE(InstanceSearchRunning(doc));
  ASSERT_TRUE(CanToggleInstances(doc));
  ToggleInstanceSelection(doc);
  EXPECT_EQ(doc.Selection().GetCount(), 2);  // the other two places
  ToggleInstanceSelection(doc);
  EXPECT_EQ(doc.Selection().GetCount(), 1);
  EXPECT_TRUE(SameRange(doc.Selection().Current(), RangeOf(0, 9, 0, 13)));
  // Unlike the toggle, this includes the place the search started from: two in paragraph 0 and one
  // in paragraph 1.
  SelectAllInstances(doc);
  EXPECT_EQ(doc.Selection().GetCount(), 3);
}
