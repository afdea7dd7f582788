/*
 * Carries out a find command over a whole scope at once, collecting the matches into one selection
 * or replacing them one after another. FindOrReplaceAll checks and compiles the texts, settles the
 * scope and sets up a guard, then hands over to SelectAll or ReplaceAll. Both repeat a search
 * request whose start is moved past the last match. ReplaceAll keeps two fragments, the part of
 * the current pass and everything searched so far, and shifts both after each replacement so they
 * still fit the changed text.
 */
#include "panels/FindOrReplaceAll.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/MessageBox.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/InstanceSearch.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "panels/FindInput.h"
#include "panels/FindNext.h"
#include "panels/FindReplaceState.h"
#include "panels/FindScope.h"
#include "panels/ReplaceMatch.h"

namespace {

constexpr char kNothingFound[] = "No (other) instance of the search item could be found.";
// Searches over more paragraphs than this show their progress.
constexpr int32_t kProgressParagraphs = 100;

TTextPos Earlier(const TTextPos& a, const TTextPos& b) { return ComparePositions(a, b) <= 0 ? a : b; }
TTextPos Later(const TTextPos& a, const TTextPos& b) { return ComparePositions(a, b) >= 0 ? a : b; }

TTextPos OneBefore(TTextPos pos) {
  --pos.character;
  return pos;
}

// A match's end as the start of the next search: at a paragraph's end, the next paragraph.
TTextPos ResumeAfter(const TDoc& doc, const TTextPos& end) {
  // In a paragraph of 12 characters an end at 12 resumes at character 0 of the next; in the last
  // paragraph the end is returned unchanged.
  if (end.character >= doc.Par(end.paragraph).CharCount() && end.paragraph + 1 < doc.ParCount()) {
    return TextPosAt(end.paragraph + 1, 0);
  }
  return end;
}

// The fragment's ranges follow the replacement of the match by the result.
void FollowReplacement(TCompoundFragment& fragment, const TTextRange& match, const TTextRange& result) {
  for (int32_t i = 0; i < fragment.GetCount(); ++i) {
    TTextRange& range = fragment.GetRange(i);
    range.start = FollowReplacedText(range.start, match, result.end, TRangeEdge::Start);
    range.end = FollowReplacedText(range.end, match, result.end, TRangeEdge::End);
  }
}

// The parts of the fragment between the positions.
TFragmentPtr Clip(const TCompoundFragment& fragment, const TTextPos& from, const TTextPos& to) {
  TFragmentPtr clipped = NewCompoundFragment();
  clipped->SetCount(0);
  for (int32_t i = 0; i < fragment.GetCount(); ++i) {
    TTextRange range = fragment.GetRange(i);
    range.start = Later(range.start, from);
    range.end = Earlier(range.end, to);
    // Ranges outside the two positions come out reversed or without length and are dropped:
    // paragraphs 2 to 4 clipped from paragraph 6 would start after their end.
    if (ComparePositions(range.start, range.end) < 0) clipped->InsertRange(clipped->GetCount(), range);
  }
  if (clipped->GetCount() == 0) clipped->Clear();
  return clipped;
}

// What a run hands back at its end, whatever it did.
class TRunGuard {
 public:
  // The window flag is copied before FindOrReplaceAll clears it, so WindowWasVisible gives the
  // value from before the run.
  TRunGuard(TFindReplaceState& state, TDoc& doc)
      : m_state(state), m_doc(doc), m_windowVisible(state.windowVisible) {
    state.searching = true;
    state.cancelRequested = false;
    (void)PollCancel(state);
  }
  ~TRunGuard() {
    TDocFindState& find = m_doc.Navigation().findState;
    // The scope goes back to the whole range on each way out, also after a cancel, so a selection
    // scope does not outlast the run.
    find.scope = TFindScope::WholeRange;
    SearchWholeRange(m_doc);
    m_state.searching = false;
    m_state.cancelRequested = false;
  }
  TRunGuard(const TRunGuard&) = delete;
  TRunGuard& operator=(const TRunGuard&) = delete;

  bool WindowWasVisible() const { return m_windowVisible; }

 private:
  TFindReplaceState& m_state;
  TDoc& m_doc;
  bool m_windowVisible;
};

void StartProgress(std::optional<TProgressDisplay>& progress, const TCompoundFragment& fragment) {
  const TTextRange outer = fragment.GetOuterRange();
  const int32_t paragraphs = outer.end.paragraph - outer.start.paragraph + 1;
  // Counted across the outer range, gaps included: paragraphs 10 to 110 make 101 and show
  // progress, 10 to 109 make 100 and do not.
  if (paragraphs > kProgressParagraphs) progress.emplace("Searching... Press Esc to cancel.", paragraphs);
}

void ReportProgress(TSearchRequest& request, std::optional<TProgressDisplay>& progress, const TCompoundFragment& fragment,
                    bool backward) {
  if (!progress) return;
  const TTextRange outer = fragment.GetOuterRange();
  const int32_t paragraphs = outer.end.paragraph - outer.start.paragraph + 1;
  // The callback holds the caller's progress by reference and copies of the rest, so the display
  // must outlive the request. With an outer range of paragraphs 10 to 129, reaching 39 reports 30
  // of 120 forward and 90 backward.
  request.paragraphReached = [&progress, outer, paragraphs, backward](int32_t par) {
    const int32_t done = par - outer.start.paragraph + 1;
    progress->Step(backward ? paragraphs - done : done);
  };
}

// Find & Select All.
bool SelectAll(TFindReplaceState& state, TDoc& doc, TQuiet quiet, int32_t& count) {
  TDocFindState& find = doc.Navigation().findState;
  const bool backward = state.options.backward;
  const TTextRange outer = find.searchFragment->GetOuterRange();
  TFragmentPtr savedSelection = CloneCompoundFragment(doc.Selection());
  const TTextPos savedCaret = doc.caret;
  std::optional<TProgressDisplay> progress;
  StartProgress(progress, *find.searchFragment);

  std::vector<TTextRange> matches;
  TTextPos next = backward ? OneBefore(outer.end) : outer.start;
  bool cancelled = false;
  while (static_cast<int32_t>(matches.size()) < kMaxSelectedMatches) {
    TSearchRequest request = SearchRequestFor(state, doc, next);
    // A backward search is limited by the start of the match found before it, which keeps the
    // matches from overlapping.
    if (backward) request.limit = matches.empty() ? outer.end : matches.back().start;
    ReportProgress(request, progress, *find.searchFragment, backward);
    const TSearchResult result = SearchRange(request);
    if (!result.found) {
      cancelled = result.cancelled || state.cancelRequested;
      break;
    }
    find.lastMatch = result.complete;
    matches.push_back(result.match);
    // The match is what gets selected, but the next search starts from the complete range, which
    // is kept separately from it.
    next = backward ? OneBefore(result.complete.start) : ResumeAfter(doc, result.complete.end);
  }
  count = static_cast<int32_t>(matches.size());
  if (matches.empty()) {
    doc.Selection().Assign(*savedSelection);
    doc.caret = savedCaret;
    doc.Layout().SelectionChanged(doc);
    if (!cancelled && quiet == TQuiet::No) ShowInfo(kNothingFound);
    return !cancelled;
  }
  // Backward finds the last match first; reversed, the ranges go into the selection in document
  // order and the caret lands on the first.
  if (backward) std::reverse(matches.begin(), matches.end());
  TCompoundFragment& selection = doc.Selection();
  selection.SetCount(0);
  for (const TTextRange& match : matches) selection.InsertRange(selection.GetCount(), match);
  doc.caret = matches.front().start;
  SelectionChanged(doc);
  doc.Layout().SelectionChanged(doc);
  find.NotePlacedSelection(selection);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Context);
  doc.Layout().Paint(doc, nullptr);
  if (cancelled || quiet == TQuiet::Yes) return !cancelled;
  if (count >= kMaxSelectedMatches) {
    ShowInfoFmtInt("Corvanta found too many items. They cannot all be selected together.\rOnly the first %d items "
                   "were actually selected.",
                   kMaxSelectedMatches);
  } else {
    ShowInfoFmtInt("Search complete. Corvanta found and selected %d occurrence(s).", count);
  }
  return true;
}

// What the scope leaves to search once the user agrees to go on, less what the run searched.
bool AnythingLeftAfterQuestion(TDoc& doc, const TCompoundFragment& searched) {
  const TDocFindState& find = doc.Navigation().findState;
  const TTextRange whole = SearchRange(doc);
  TFragmentPtr next = NewCompoundFragmentFromRange(whole);
  // Mirrors the scope change that AskToContinue would make, on a copy, so the question is not
  // asked when the part it would open has been searched already.
  if (find.scope == TFindScope::Selection) {
    next->Assign(*find.searchFragment);
    ComplementFragments(doc, *next, whole);
  }
  next->Subtract(searched);
  return !next->IsEmpty();
}

// Replace All: passes from the start to the end of the scope, and after each agreed question from
// the other end; a pass never searches what an earlier pass of the run searched, so text the run
// put in is never replaced again.
bool ReplaceAll(TFindReplaceState& state, TDoc& doc, TQuiet quiet, int32_t& total) {
  TDocFindState& find = doc.Navigation().findState;
  const bool backward = state.options.backward;
  TFragmentPtr savedSelection = CloneCompoundFragment(doc.Selection());
  const TTextPos savedCaret = doc.caret;
  const bool formatOnly = IsFormatOnlyReplacement(state);

  TTextPos passStart = doc.caret;
  if (HasSelection(doc)) passStart = backward ? doc.Selection().Current().end : doc.Selection().GetRange(0).start;
  TFragmentPtr searched = NewCompoundFragment();
  searched->SetCount(0);
  bool joinPrevious = false;
  bool cancelled = false;
  total = 0;
  for (;;) {
    const TTextRange outer = find.searchFragment->GetOuterRange();
    // With the caret in paragraph 20 of 50, numbered from 0, the first forward pass runs from
    // there to paragraph 49. A second one, once agreed, starts at the top, and subtracting what
    // was searched leaves the part before the caret.
    TFragmentPtr pass = backward ? Clip(*find.searchFragment, outer.start, passStart)
                                 : Clip(*find.searchFragment, passStart, outer.end);
    pass->Subtract(*searched);
    std::optional<TProgressDisplay> progress;
    StartProgress(progress, *pass);
    TReplaceStep step(doc);
    TTextPos next = backward ? OneBefore(pass->GetOuterRange().end) : pass->GetOuterRange().start;
    TTextPos limit = pass->GetOuterRange().end;
    while (!pass->IsEmpty()) {
      TSearchRequest request = SearchRequestFor(state, doc, next);
      // The request is narrowed to this pass; the find state's own fragment can still include
      // parts searched before.
      request.fragment = pass.get();
      if (backward) request.limit = limit;
      ReportProgress(request, progress, *pass, backward);
      const TSearchResult result = SearchRange(request);
      if (!result.found) {
        cancelled = result.cancelled || state.cancelRequested;
        break;
      }
      find.lastMatch = result.complete;
      // A match with a protected mark in it is passed over without counting, unless the
      // replacement changes only formatting.
      if (!formatOnly && ProtectedMarkIn(doc, result.match) != TProtectedMark::None) {
        next = backward ? OneBefore(result.match.start) : ResumeAfter(doc, result.match.end);
        limit = result.match.start;
        continue;
      }
      const TTextRange replaced = ReplaceMatch(state, doc, result);
      ++total;
      // Ranges behind the match shift with the replaced text; without this the pass would end at
      // the wrong place and the searched part would not match what was covered.
      FollowReplacement(*pass, result.match, replaced);
      FollowReplacement(*searched, result.match, replaced);
      // Resuming after the inserted text keeps a replacement of a by aa from finding its own
      // result.
      next = backward ? OneBefore(result.match.start) : ResumeAfter(doc, replaced.end);
      limit = result.match.start;
    }
    // Each pass commits its own step; after the first commit that returns true, later ones are
    // told to join, which makes the run a single undo.
    if (step.Commit(joinPrevious)) joinPrevious = true;
    searched->AddRanges(*pass);
    searched->Normalize();
    if (cancelled || quiet == TQuiet::Yes || !AnythingLeftAfterQuestion(doc, *searched)) break;
    if (!AskToContinue(state, doc)) break;
    const TTextRange whole = SearchRange(doc);
    passStart = backward ? whole.end : whole.start;
  }

  // After replacements the old selection is not put back, as its positions may no longer fit the
  // text.
  if (total > 0) {
    if (quiet == TQuiet::No) ReturnToFindStart(doc);
    if (!cancelled && quiet == TQuiet::No) ShowInfoFmtInt("Search complete. Replaced %d occurrence(s).", total);
  } else {
    doc.Selection().Assign(*savedSelection);
    doc.caret = savedCaret;
    doc.Layout().SelectionChanged(doc);
    if (!cancelled && quiet == TQuiet::No) ShowInfo(kNothingFound);
  }
  return !cancelled;
}

}  // namespace

// Refused input returns true with a count of zero, because false is kept for a cancelled run. The
// find text must be compiled before the replacement, which is compiled against it.
bool FindOrReplaceAll(TFindReplaceState& state, TDoc& doc, TAllAction action, TQuiet quiet, int32_t& count) {
  count = 0;
  if (!CheckFindInput(state, quiet == TQuiet::Yes)) return true;
  const bool replace = action == TAllAction::Replace;
  if (replace && !CompileReplaceText(state)) return true;
  MarkFindStart(doc);
  state.continueCount = 0;
  UpdateSearchScope(state, doc);
  bool completed = false;
  {
    const TRunGuard run(state, doc);
    state.windowVisible = false;  // the selection shows while the window is out of the way
    AddToHistory(state.findHistory, state.findText, state.options.exactMatch);
    if (replace) {
      AddToHistory(state.replaceHistory, state.replaceText, state.options.exactMatch);
      completed = ReplaceAll(state, doc, quiet, count);
      state.windowVisible = run.WindowWasVisible();
    } else {
      completed = SelectAll(state, doc, quiet, count);
    }
  }
  state.lastAction = replace ? TFindAction::ReplaceAll : TFindAction::Find;
  return completed;
}
