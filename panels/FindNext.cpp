/*
 * Searches once from the caret or selection and, when that fails, repeats the search in a wider
 * scope if the user agrees. FindNext loops over the search request; a failure goes to
 * AskToContinue, which moves the caret and advances the scope held in the document's find state,
 * and the loop reads both back. Because the question moves the caret, the selection is copied
 * first so that it can be put back.
 */
#include "panels/FindNext.h"

#include <algorithm>

#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/InstanceSearch.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "panels/FindInput.h"
#include "panels/FindReplaceState.h"
#include "panels/FindScope.h"

namespace {

constexpr int kTextFoundEvent = 2500;
constexpr int kOptMsgContinueFromOtherEnd = 14;
constexpr int kOptMsgSearchRemainder = 30;

constexpr char kNothingFound[] = "No (other) instance of the search item could be found.";

// What the user had before the question or the search, to put back.
struct TSavedSelection {
  explicit TSavedSelection(TDoc& doc)
      : selection(CloneCompoundFragment(doc.Selection())),
        caret(doc.caret),
        placedByFind(doc.Navigation().findState.PlacedSelection(doc.Selection())) {}
  // The selection is assigned before it is noted as Find's own, since the note is taken from the
  // live selection; one made by the user gets no note.
  void Restore(TDoc& doc) const {
    doc.Selection().Assign(*selection);
    doc.caret = caret;
    doc.Layout().SelectionChanged(doc);
    TDocFindState& find = doc.Navigation().findState;
    find.matchShown = false;
    if (placedByFind) find.NotePlacedSelection(doc.Selection());
  }
  TFragmentPtr selection;
  TTextPos caret;
  bool placedByFind;
};

// Only the paragraph of the range's end counts: with 12 characters it gives index 11, and an empty
// paragraph gives 0.
TTextPos LastCharacter(const TDoc& doc, const TTextRange& range) {
  return TextPosAt(range.end.paragraph, std::max(doc.Par(range.end.paragraph).CharCount() - 1, 0));
}

std::string ContinueQuestion(TFindScope scope, bool headerFooter) {
  if (scope == TFindScope::Selection) {
    return headerFooter ? "Corvanta has finished searching the selection.\rWould you like to search the remainder "
                          "of the Header/Footer?"
                        : "Corvanta has finished searching the selection.\rWould you like to search the remainder "
                          "of this document?";
  }
  return headerFooter ? "Corvanta has reached one end of the Header/Footer.\rWould you like to relaunch searching "
                        "from the other end of the Header/Footer?"
                      : "Corvanta has reached one end of the document.\rWould you like to relaunch searching from "
                        "the other end of this document?";
}

}  // namespace

void ShowMatch(TFindReplaceState& state, TDoc& doc, const TTextRange& match) {
  // The caret sits at the match's start while scrolling, so that end is the one brought into view,
  // and moves to the match's end afterwards.
  doc.caret = match.start;
  SelectRange(doc, match.start, match.end, sfReplace);
  doc.Layout().ScrollToCaret(doc, state.windowVisible ? TScrollMode::Middle : TScrollMode::Context);
  doc.Navigation().findState.NotePlacedSelection(doc.Selection());
  doc.caret = match.end;
}

bool AskToContinue(TFindReplaceState& state, TDoc& doc) {
  if (state.continueCount >= kMaxFindRestarts || state.quiet || state.cancelRequested) return false;
  TDocFindState& find = doc.Navigation().findState;
  const bool forward = !state.options.backward;
  const TSavedSelection saved(doc);
  const TTextRange outer = find.searchFragment->GetOuterRange();
  // The user sees where the search stopped.
  MoveCaretTo(doc, forward ? outer.end : outer.start);
  doc.Layout().Paint(doc, nullptr);

  const TTextRange searched = SearchRange(doc);
  // Paragraphs 4 to 5 make 2, which is not enough alone, so the first paragraph must then hold
  // more than one character. When neither test passes, no message appears and the run goes on as
  // if answered no.
  const bool worthAsking =
      searched.end.paragraph - searched.start.paragraph + 1 > 2 || doc.Par(searched.start.paragraph).CharCount() > 1;
  const bool headerFooter = EditedHeaderFooter(doc) != nullptr;
  const int id = find.scope == TFindScope::Selection ? kOptMsgSearchRemainder : kOptMsgContinueFromOtherEnd;
  const bool yes = worthAsking && ShowOptionalMessage(ContinueQuestion(find.scope, headerFooter),
                                                      TMessageKind::Confirmation, id) == kResultYes;
  if (!yes) {
    saved.Restore(doc);
    doc.Layout().Paint(doc, nullptr);
    return false;
  }
  MoveCaretTo(doc, forward ? searched.start : LastCharacter(doc, searched));
  // Scopes widen in one direction, from Selection to Remainder to WholeRange; only another turn
  // over the whole range uses up one of the restarts.
  switch (find.scope) {
    case TFindScope::Selection:
      find.scope = TFindScope::Remainder;
      ComplementFragments(doc, *find.searchFragment, searched);
      break;
    case TFindScope::Remainder:
      find.scope = TFindScope::WholeRange;
      SearchWholeRange(doc);
      break;
    case TFindScope::WholeRange:
      ++state.continueCount;
      break;
  }
  return true;
}

void ReturnToFindStart(TDoc& doc) {
  const TFindStart& start = doc.Navigation().findStart;
  if (!start.stored) return;
  const TTextRange searched = SearchRange(doc);
  // The stored start may lie outside the range searched now. A start in paragraph 8 with a range
  // ending at 6 lands on paragraph 6, character 0; the stored character is used only in its own
  // paragraph.
  const int32_t par = std::clamp(start.range.start.paragraph, searched.start.paragraph, searched.end.paragraph);
  const int32_t lastChar = std::max(doc.Par(par).CharCount() - 1, 0);
  const int32_t ch = par == start.range.start.paragraph ? std::min(start.range.start.character, lastChar) : 0;
  MoveCaretTo(doc, TextPosAt(par, ch));
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  doc.Layout().Paint(doc, nullptr);
}

bool FindNext(TFindReplaceState& state, TDoc& doc) {
  if (!CheckFindInput(state, state.quiet)) return false;
  TDocFindState& find = doc.Navigation().findState;
  MarkFindStart(doc);
  const TSavedSelection saved(doc);
  state.continueCount = 0;
  AddToHistory(state.findHistory, state.findText, state.options.exactMatch);
  UpdateSearchScope(state, doc);
  state.searching = true;
  state.cancelRequested = false;
  (void)PollCancel(state);

  const bool forward = !state.options.backward;
  const bool selected = HasSelection(doc);
  TTextPos start = doc.caret;
  if (forward && selected) start = doc.Selection().Current().end;
  if (!forward) {
    if (selected) start = doc.Selection().GetRange(0).start;
    // Stepping back one keeps the search off the selection it starts from: a selection starting at
    // character 7 searches from 6.
    --start.character;
  }
  const TTextRange outer = find.searchFragment->GetOuterRange();
  // True when the first search already starts at the edge, so a failure over the whole range needs
  // no question. Backward, a range ending at character 10 counts from character 8 on.
  bool atEdge = forward ? SamePos(start, outer.start)
                        : ComparePositions(start, TextPosAt(outer.end.paragraph, outer.end.character - 2)) >= 0;
  TTextPos limit = selected ? doc.Selection().GetRange(0).start : doc.caret;

  bool found = false;
  bool cancelled = false;
  for (;;) {
    TSearchRequest request = SearchRequestFor(state, doc, start);
    request.limit = limit;
    const TSearchResult result = SearchRange(request);
    if (result.found) {
      find.lastMatch = result.complete;
      ShowMatch(state, doc, result.match);
      ShellServices().FireEvent(kTextFoundEvent);
      found = true;
      break;
    }
    cancelled = result.cancelled || state.cancelRequested;
    if (cancelled || (atEdge && find.scope == TFindScope::WholeRange)) break;
    if (!AskToContinue(state, doc)) break;
    const TTextRange searched = SearchRange(doc);
    start = forward ? searched.start : LastCharacter(doc, searched);
    limit = doc.caret;
    // A resumed search starts at an edge, so a failure over the whole range ends the loop, while
    // one in the Remainder scope may still ask once more.
    atEdge = true;
  }

  if (!found) {
    // A selection that Find itself had placed is not put back, and one that has not changed needs
    // no restoring.
    if (!saved.placedByFind && !doc.Selection().SameAs(*saved.selection)) saved.Restore(doc);
    if (!state.quiet) {
      ReturnToFindStart(doc);
      if (!cancelled) ShowInfo(kNothingFound);
    }
  }
  state.searching = false;
  state.cancelRequested = false;
  state.lastAction = TFindAction::Find;
  return found;
}
