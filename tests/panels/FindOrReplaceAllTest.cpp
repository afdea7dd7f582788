/*
 * Checks FindOrReplaceAll in its two actions, replacing and selecting: the resulting text or
 * selection, the count, the messages and the undo steps. A replace run may take two passes, one
 * from the caret onward and, once the question is agreed to, one over the rest up to where the run
 * began. Text inserted by the first pass must not be matched by the second, and one Undo takes
 * back both. A select run turns the matches into one selection of many ranges, up to
 * kMaxSelectedMatches.
 */
#include "panels/FindOrReplaceAll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/ops/UndoHistory.h"
#include "platform/TickClock.h"
#include "tests/panels/FindCommandDoc.h"

namespace {

std::string Replaced(int count) { return "Search complete. Replaced " + std::to_string(count) + " occurrence(s)."; }

TEST(ReplaceAll, TextTheRunPutInIsNeverSearchedAgain) {
  struct TCase {
    const char* name;
    std::vector<std::u16string> pars;
    const char16_t* find;
    const char16_t* replace;
    uint8_t options;
    TTextPos caret;
    std::string expected;
    int32_t count;
    std::vector<std::string> asked;
  };
  const std::vector<std::u16string> twoPars = {u"a a", u"a a"};
  // In the shrinking case the run starts at 0:2: the pair at 2-4 becomes one a, giving aaa, and
  // after the wrap the pair at 0-2 becomes another, giving aa. That result matches the search text
  // again but is left alone, so the count is 2.
  for (const TCase& c : std::vector<TCase>{
           {"from the start: one pass, no question", twoPars, u"a", u"ab", 0, At(0, 0), "ab ab|ab ab", 4, {Replaced(4)}},
           {"from the middle: the pass after the wrap ends where the run began", twoPars, u"a", u"ab", 0, At(1, 0),
            "ab ab|ab ab", 4, {kAskOtherEnd, Replaced(4)}},
           {"the run began at a match", twoPars, u"a", u"ab", 0, At(0, 2), "ab ab|ab ab", 4, {kAskOtherEnd, Replaced(4)}},
           {"backward", twoPars, u"a", u"ab", 4, At(0, 3), "ab ab|ab ab", 4, {kAskOtherEnd, Replaced(4)}},
           {"shrinking text is not joined up again", {u"aaaa"}, u"aa", u"a", 0, At(0, 2), "aa", 2,
            {kAskOtherEnd, Replaced(2)}},
       }) {
    SCOPED_TRACE(c.name);
    TFindDoc f(c.pars);
    const std::string before = DumpDocumentState(f.doc());
    f.Options(c.find, c.replace, c.options);
    f.PlaceCaret(c.caret.paragraph, c.caret.character);
    // No case expects more than one question, so a run that wrapped again would show up as an
    // extra entry in Asked.
    for (int i = 0; i < 3; ++i) f.prompts.PushChoice("Yes");
    int32_t count = 0;
    EXPECT_TRUE(FindOrReplaceAll(f.state, f.doc(), TAllAction::Replace, TQuiet::No, count));
    EXPECT_EQ(f.DocText(), c.expected);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(f.Asked(), c.asked);
    EXPECT_EQ(f.state.lastAction, TFindAction::ReplaceAll);
    // Every pass of the run goes in one undo step.
    const std::string after = DumpDocumentState(f.doc());
    f.doc().History().Undo();
    EXPECT_EQ(DumpDocumentState(f.doc()), before);
    EXPECT_FALSE(f.doc().History().CanUndo());
    f.doc().History().Redo();
    EXPECT_EQ(DumpDocumentState(f.doc()), after);
  }
}

TEST(ReplaceAll, ARunThatBeginsWithAnEmptyPassDoesNotJoinTheStepBefore) {
  TFindDoc f({u"x a", u"b"});
  f.Options(u"b", u"c");
  int32_t count = 0;
  ASSERT_TRUE(FindOrReplaceAll(f.state, f.doc(), TAllAction::Replace, TQuiet::Yes, count));
  ASSERT_EQ(f.DocText(), "x a|c");
  f.Options(u"a", u"d");
  // The caret stands behind the c, the last text of the document, so the first pass finds nothing
  // and the a in paragraph 0 is replaced only after the wrap.
  f.PlaceCaret(1, 1);
  f.prompts.PushChoice("Yes");
  ASSERT_TRUE(FindOrReplaceAll(f.state, f.doc(), TAllAction::Replace, TQuiet::No, count));
  EXPECT_EQ(f.DocText(), "x d|c");
  // Takes back the second run alone; had the two runs shared a step, the c would turn back into b
  // here as well.
  f.doc().History().Undo();
  EXPECT_EQ(f.DocText(), "x a|c");
  f.doc().History().Undo();
  EXPECT_EQ(f.DocText(), "x a|b");
}

TEST(ReplaceAll, EscKeepsWhatWasReplacedAndSaysNothing) {
  TFindDoc f({u"a a a", u"a"});
  const std::string before = DumpDocumentState(f.doc());
  f.Options(u"a", u"b");
  // The run's own poll, the first search's, then Esc at the second search.
  int polls = 0;
  f.state.escapePressed = [&] { return ++polls > 2; };
  uint32_t ticks = 0;
  const platform::TTickSource previous = platform::SetTickSource([&] { return ticks += 2000; });
  int32_t count = 0;
  const bool completed = FindOrReplaceAll(f.state, f.doc(), TAllAction::Replace, TQuiet::No, count);
  platform::SetTickSource(previous);
  // False tells that the run was cut short; the count and the undo step still cover the
  // replacement made before that.
  EXPECT_FALSE(completed);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(f.DocText(), "b a a|a");
  EXPECT_TRUE(f.Asked().empty());
  f.doc().History().Undo();
  EXPECT_EQ(DumpDocumentState(f.doc()), before);
}

TEST(ReplaceAll, NeverTakesTheStorysFinalParagraphMark) {
  // The match in paragraph 0 includes its mark, so replacing it joins the two paragraphs into a
  // cb. The match in paragraph 1 would take the last mark of the story and is passed over.
  TFindDoc f({u"a b", u"b"});
  f.Options(u"b^p", u"c");
  int32_t count = 0;
  ASSERT_TRUE(FindOrReplaceAll(f.state, f.doc(), TAllAction::Replace, TQuiet::Yes, count));
  EXPECT_EQ(f.DocText(), "a cb");
  EXPECT_EQ(count, 1) << "the skipped match is not counted";
}

TEST(FindAndSelectAll, SelectsEveryMatchOfTheScope) {
  struct TCase {
    const char* name;
    const char16_t* find;
    uint8_t options;
    TTextRange selection;
    std::string selected;
    std::vector<std::string> asked;
  };
  const std::vector<std::u16string> pars = {u"one cat here", u"no match", u"a cat and a cat", u"end"};
  // The caret at 2:3 does not limit the forward case: the whole document is covered without a
  // question. The backward case gives its ranges in document order too.
  for (const TCase& c : std::vector<TCase>{
           {"forward", u"cat", 0, RangeOf(2, 3, 2, 3), "0:4-0:7 2:2-2:5 2:12-2:15",
            {"Search complete. Corvanta found and selected 3 occurrence(s)."}},
           {"backward", u"cat", 4, RangeOf(0, 5, 0, 5), "0:4-0:7 2:2-2:5 2:12-2:15",
            {"Search complete. Corvanta found and selected 3 occurrence(s)."}},
           {"within a selection over paragraphs", u"cat", 0, RangeOf(1, 0, 2, 9), "2:2-2:5",
            {"Search complete. Corvanta found and selected 1 occurrence(s)."}},
           {"nothing: the selection stays", u"dog", 0, RangeOf(0, 0, 0, 3), "0:0-0:3", {kNothingFound}},
       }) {
    SCOPED_TRACE(c.name);
    TFindDoc f(pars);
    f.Options(c.find, u"", c.options);
    f.Select(c.selection.start.paragraph, c.selection.start.character, c.selection.end.paragraph,
             c.selection.end.character);
    int32_t count = 0;
    EXPECT_TRUE(FindOrReplaceAll(f.state, f.doc(), TAllAction::Select, TQuiet::No, count));
    EXPECT_EQ(f.Selection(), c.selected);
    EXPECT_EQ(f.Asked(), c.asked);
    EXPECT_FALSE(f.state.windowVisible) << "the window stays out of the way of the selection";
    EXPECT_EQ(f.doc().Navigation().findState.scope, TFindScope::WholeRange);
  }
}

TEST(FindAndSelectAll, StopsAtTheLargestSelection) {
  // 3300 paragraphs of ten matches make 33000, just over the 32767 that can be selected.
  std::vector<std::u16string> pars(3300, u"a a a a a a a a a a");
  TFindDoc f(pars);
  f.Options(u"a", u"");
  int32_t count = 0;
  EXPECT_TRUE(FindOrReplaceAll(f.state, f.doc(), TAllAction::Select, TQuiet::No, count));
  EXPECT_EQ(count, kMaxSelectedMatches);
  EXPECT_EQ(f.doc().Selection().GetCount(), kMaxSelectedMatches);
  EXPECT_EQ(f.Asked(), std::vector<std::string>{"Corvanta found too many items. They cannot all be selected together."});
  // Asked keeps just the first line of a message, so the second line is read from the prompt
  // itself.
  EXPECT_EQ(f.prompts.Asked().at(0).text.substr(f.prompts.Asked().at(0).text.find('\n') + 1),
            "Only the first 32767 items were actually selected.");
}

}  // namespace
