/*
 * Drives the find commands on small documents and checks which match ends up selected, what was
 * asked and which part of the document was searched. A test builds a TFindDoc, sets the options,
 * places the selection and queues the prompt answers before it calls FindNext, AskToContinue,
 * DecideScope or UpdateSearchScope. Progress lives in the document's selection and find state, so
 * repeated calls to FindNext walk on from where the last one ended. Positions are written
 * paragraph:character, both from zero.
 */
#include "panels/FindNext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/model/SelectionQueries.h"
#include "panels/FindScope.h"
#include "platform/TickClock.h"
#include "tests/panels/FindCommandDoc.h"

namespace {

// The matches of cat are 0:4-0:7, 2:2-2:5 and 2:12-2:15; the positions expected below rest on
// them, so editing a text moves them.
const std::vector<std::u16string> kPars = {u"one cat here", u"no match", u"a cat and a cat", u"end"};

TEST(FindNext, WalksTheMatchesAndAsksToGoOnFromTheOtherEnd) {
  struct TCase {
    const char* name;
    const char16_t* find;
    uint8_t options;
    TTextRange start;                   // the selection; empty: the caret there
    std::vector<const char*> answers;   // to the questions, in order
    std::vector<std::string> selected;  // after each Find Next
    std::vector<std::string> asked;
  };
  constexpr uint8_t kBackward = 4;
  // In the first case three calls take the three matches; the fourth asks to go on from the other
  // end, gets No and reports that nothing was found, which leaves two messages and an empty entry
  // in selected. The dog search began at the very start, so no text is left to ask about.
  for (const TCase& c : std::vector<TCase>{
           {"forward from the start, then a declined question",
            u"cat", 0, RangeOf(0, 0, 0, 0), {"No"}, {"0:4-0:7", "2:2-2:5", "2:12-2:15", ""},
            {kAskOtherEnd, kNothingFound}},
           {"nothing from the start: no question", u"dog", 0, RangeOf(0, 0, 0, 0), {}, {""}, {kNothingFound}},
           {"forward from the middle wraps once agreed",
            u"cat", 0, RangeOf(2, 3, 2, 3), {"Yes"}, {"2:12-2:15", "0:4-0:7"}, {kAskOtherEnd}},
           {"backward starts one character before the selection",
            u"cat", kBackward, RangeOf(2, 12, 2, 15), {}, {"2:2-2:5", "0:4-0:7"}, {}},
           {"backward never finds a match ending after the caret",
            u"cat", kBackward, RangeOf(2, 14, 2, 14), {"Yes"}, {"2:2-2:5", "0:4-0:7", "2:12-2:15"}, {kAskOtherEnd}},
       }) {
    SCOPED_TRACE(c.name);
    TFindDoc f(kPars);
    f.Options(c.find, u"", c.options);
    // Select leaves the caret at the end of the range. Where 2:12-2:15 is selected, that range is
    // itself a match, and a backward search from the caret alone would take it again instead of
    // 2:2-2:5.
    f.Select(c.start.start.paragraph, c.start.start.character, c.start.end.paragraph, c.start.end.character);
    for (const char* answer : c.answers) f.prompts.PushChoice(answer);
    std::vector<std::string> selected;
    for (size_t i = 0; i < c.selected.size(); ++i) {
      const bool found = FindNext(f.state, f.doc());
      selected.push_back(found ? f.Selection() : "");
    }
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(f.Asked(), c.asked);
    EXPECT_EQ(f.state.lastAction, TFindAction::Find);
  }
}

// The selection 1:0-2:9 holds the match at 2:2 but not the one at 2:12. After the first hit only
// that match is selected, yet the second call must still belong to the selection search, ask, and
// then go on in the remainder.
TEST(FindNext, SearchesALongSelectionFirstThenTheRest) {
  TFindDoc f(kPars);
  f.Options(u"cat", u"");
  f.Select(1, 0, 2, 9);  // over two paragraphs: the selection is the scope
  f.prompts.PushChoice("Yes");
  ASSERT_TRUE(FindNext(f.state, f.doc()));
  EXPECT_EQ(f.Selection(), "2:2-2:5");
  EXPECT_EQ(f.doc().Navigation().findState.scope, TFindScope::Selection);
  ASSERT_TRUE(FindNext(f.state, f.doc()));
  EXPECT_EQ(f.Selection(), "0:4-0:7") << "the rest of the document, from its start";
  EXPECT_EQ(f.doc().Navigation().findState.scope, TFindScope::Remainder);
  EXPECT_EQ(f.Asked(), std::vector<std::string>{kAskRemainder});
}

TEST(FindNext, QuietAndCancelledRunsNeitherAskNorTell) {
  TFindDoc quiet(kPars);
  quiet.Options(u"dog", u"");
  quiet.PlaceCaret(2, 0);
  quiet.state.quiet = true;
  EXPECT_FALSE(FindNext(quiet.state, quiet.doc()));
  EXPECT_TRUE(quiet.Asked().empty());

  TFindDoc cancelled(kPars);
  cancelled.Options(u"cat", u"");
  int polls = 0;
  cancelled.state.escapePressed = [&] { return ++polls > 1; };
  // Esc is asked for once a second; every tick here is two seconds later.
  uint32_t ticks = 0;
  // The new source refers to the local ticks, so the previous one is kept and put back before
  // ticks goes out of scope.
  const platform::TTickSource previous = platform::SetTickSource([&] { return ticks += 2000; });
  const bool found = FindNext(cancelled.state, cancelled.doc());
  platform::SetTickSource(previous);
  EXPECT_FALSE(found);
  EXPECT_TRUE(cancelled.Asked().empty()) << "Esc ends the search without a message";
  EXPECT_FALSE(cancelled.state.cancelRequested) << "the next run starts afresh";
}

TEST(FindNext, StopsAskingAfterSixteenRestarts) {
  TFindDoc f(kPars);
  f.Options(u"cat", u"");
  // More answers than the limit allows, so the loop ends because AskToContinue refuses and not
  // because the script runs dry.
  for (int i = 0; i < 20; ++i) f.prompts.PushChoice("Yes");
  int agreed = 0;
  while (AskToContinue(f.state, f.doc()) && agreed < 20) ++agreed;
  EXPECT_EQ(agreed, kMaxFindRestarts);
  EXPECT_EQ(f.prompts.Asked().size(), static_cast<size_t>(kMaxFindRestarts));
}

TEST(FindNext, AnEmptyDocumentIsNotWorthAQuestion) {
  TFindDoc f({u""});
  f.Options(u"cat", u"");
  f.prompts.PushChoice("Yes");
  EXPECT_FALSE(AskToContinue(f.state, f.doc()));
  EXPECT_TRUE(f.Asked().empty());
}

TEST(FindScope, TheSelectionDecidesWhatIsSearched) {
  // Long enough to become a search scope within a single paragraph. As paragraph 3 its text ends
  // at 140, and 3:141 lies behind the paragraph mark.
  const std::u16string longText(140, u'x');
  struct TCase {
    const char* name;
    TTextRange selection;
    std::u16string findText;
    bool placedByFind;
    TFindScope scope;
    // Independent of scope: the short phrase 0:0-0:8 is not the default scope, yet the user may
    // still choose to search just it.
    bool offersChoice;
  };
  for (const TCase& c : std::vector<TCase>{
           {"nothing selected", RangeOf(0, 3, 0, 3), u"x", false, TFindScope::WholeRange, false},
           {"a selection Find placed", RangeOf(1, 0, 2, 3), u"x", true, TFindScope::WholeRange, false},
           {"several paragraphs", RangeOf(1, 0, 2, 3), u"x", false, TFindScope::Selection, true},
           {"a short phrase", RangeOf(0, 0, 0, 8), u"x", false, TFindScope::WholeRange, true},
           {"half a word", RangeOf(0, 1, 0, 3), u"x", false, TFindScope::WholeRange, false},
           {"a long stretch", RangeOf(3, 0, 3, 140), u"x", false, TFindScope::Selection, true},
           {"a long stretch that is the find text", RangeOf(3, 0, 3, 140), longText, false, TFindScope::WholeRange, true},
           {"the whole searched range", RangeOf(0, 0, 3, 141), u"x", false, TFindScope::WholeRange, true},
       }) {
    SCOPED_TRACE(c.name);
    TFindDoc f({u"one cat here", u"no match", u"a cat", longText});
    f.Options(c.findText, u"");
    f.Select(c.selection.start.paragraph, c.selection.start.character, c.selection.end.paragraph,
             c.selection.end.character);
    // Must follow Select, since it records the selection as it stands now as one that Find placed.
    if (c.placedByFind) f.doc().Navigation().findState.NotePlacedSelection(f.doc().Selection());
    EXPECT_EQ(DecideScope(f.state, f.doc()), c.scope);
    EXPECT_EQ(IsSelectionScopeCandidate(f.doc()), c.offersChoice);
  }
}

TEST(FindScope, ASelectionTheUserMadeAfterFindIsTheUsers) {
  TFindDoc f({u"one cat here", u"no match", u"a cat"});
  f.Options(u"cat", u"");
  ASSERT_TRUE(FindNext(f.state, f.doc()));
  EXPECT_EQ(DecideScope(f.state, f.doc()), TFindScope::WholeRange) << "the match Find shows";
  // Differs from the 0:4-0:7 that FindNext placed, so it counts as the user's own and, spanning
  // several paragraphs, becomes the scope.
  f.Select(0, 0, 2, 3);
  EXPECT_EQ(DecideScope(f.state, f.doc()), TFindScope::Selection);
  EXPECT_TRUE(IsSelectionScopeCandidate(f.doc()));
}

TEST(FindScope, TheWindowsChoiceOverridesAndANewSelectionScopeMovesTheCaret) {
  TFindDoc f(kPars);
  f.Options(u"cat", u"", 4);
  f.Select(0, 0, 0, 8);
  f.state.scopeChoice = TScopeChoice::Selection;
  UpdateSearchScope(f.state, f.doc());
  TDocFindState& find = f.doc().Navigation().findState;
  EXPECT_EQ(find.scope, TFindScope::Selection);
  EXPECT_TRUE(SameRange(find.searchFragment->GetRange(0), RangeOf(0, 0, 0, 8)));
  EXPECT_TRUE(SamePos(f.doc().caret, At(0, 8))) << "backward: the caret goes to the selection's end";

  find.scope = TFindScope::WholeRange;
  f.state.scopeChoice = TScopeChoice::WholeDocument;
  UpdateSearchScope(f.state, f.doc());
  EXPECT_EQ(find.scope, TFindScope::WholeRange);
  EXPECT_TRUE(SameRange(find.searchFragment->GetRange(0), SearchRange(f.doc())));
}

}  // namespace
