/*
 * Chooses between searching the whole range and searching the selection, and fills the document's
 * search fragment to match. UpdateSearchScope takes the scope from the window's choice, or from
 * DecideScope when the window shows none, then either copies the selection into the fragment or
 * hands over to SearchWholeRange. Scope and fragment live in the document's findState, so each
 * document keeps its own. The selection has to be copied before MoveCaretTo runs, because that
 * call empties it.
 */
#include "panels/FindScope.h"

#include "base/CharClasses.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "panels/FindReplaceState.h"

namespace {

// A selection this short, in one paragraph, is a phrase to look for rather than a place to look in.
constexpr int32_t kShortSelection = 128;
constexpr int32_t kPhraseWords = 6;

// Units below 32 are breaks whatever their character class, so a tab (9) parts two words.
bool IsWordUnit(char16_t c) { return c >= 32 && !IsNonWordChar(c); }

// Counts the starts of runs, not the breaks: "ab", a tab and "cd" give 2, and further breaks
// between them add nothing.
int32_t CountWords(std::u16string_view text) {
  int32_t words = 0;
  bool inWord = false;
  for (char16_t c : text) {
    const bool word = IsWordUnit(c);
    if (word && !inWord) ++words;
    inWord = word;
  }
  return words;
}

std::u16string ParText(TDoc& doc, int32_t par) {
  std::u16string text;
  doc.Par(par).BuildText(text);
  return text;
}

// The range within one paragraph starts and ends at word edges and holds a word.
bool IsWholeWords(TDoc& doc, const TTextRange& range) {
  const std::u16string text = ParText(doc, range.start.paragraph);
  const auto first = static_cast<size_t>(range.start.character);
  // The end is held to the text's length so that text[end - 1] and text[end] below stay inside the
  // string; the check that follows also turns away an empty range.
  const auto end = std::min(static_cast<size_t>(range.end.character), text.size());
  if (first >= end) return false;
  // An edge cuts a word only when the units on both sides of it belong to words: in "abc", a range
  // starting at 1 fails on "a" and "b".
  if (first > 0 && IsWordUnit(text[first - 1]) && IsWordUnit(text[first])) return false;
  if (end < text.size() && IsWordUnit(text[end - 1]) && IsWordUnit(text[end])) return false;
  return CountWords(std::u16string_view(text).substr(first, end - first)) > 0;
}

}  // namespace

TFindScope DecideScope(TFindReplaceState& state, TDoc& doc) {
  const TDocFindState& find = doc.Navigation().findState;
  // A scope already narrowed stands, so selections made during that search don't decide it anew.
  if (find.scope != TFindScope::WholeRange) return find.scope;
  if (!HasSelection(doc) || find.PlacedSelection(doc.Selection())) return TFindScope::WholeRange;
  const TCompoundFragment& selection = doc.Selection();
  if (selection.GetCount() == 1 && SameRange(selection.GetRange(0), SearchRange(doc))) return TFindScope::WholeRange;
  const TTextRange& range = selection.GetRange(0);
  if (selection.GetCount() > 1 || range.start.paragraph != range.end.paragraph) return TFindScope::Selection;
  const std::u16string text = GetRangeText(doc, RangeToSpan(doc, range), 0);
  // Both limits must hold: 127 characters with 5 words is a phrase, while 6 words or 128
  // characters go on to the comparison with the search text.
  if (range.end.character - range.start.character < kShortSelection && CountWords(text) < kPhraseWords) {
    return TFindScope::WholeRange;
  }
  const TWildcards wildcards = state.options.wildcards ? TWildcards::On : TWildcards::Off;
  // The text is read again with caret codes and escaped, to bring it into the form of findText. A
  // long selection equal to it is what is being looked for, not a place to look in.
  const std::u16string asFindText = EscapeFindWhatText(GetRangeText(doc, RangeToSpan(doc, range), rtCaretCodes), wildcards);
  return asFindText != state.findText ? TFindScope::Selection : TFindScope::WholeRange;
}

bool IsSelectionScopeCandidate(TDoc& doc) {
  if (!HasSelection(doc) || doc.Navigation().findState.PlacedSelection(doc.Selection())) return false;
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    const TTextRange& range = selection.GetRange(i);
    if (range.start.paragraph != range.end.paragraph) return true;
    const int32_t length = range.end.character - range.start.character;
    // One qualifying range is enough, and a single character never qualifies.
    if (length >= kShortSelection) return true;
    if (length > 1 && IsWholeWords(doc, range)) return true;
  }
  return false;
}

void UpdateSearchScope(TFindReplaceState& state, TDoc& doc) {
  TDocFindState& find = doc.Navigation().findState;
  const TFindScope old = find.scope;
  switch (state.scopeChoice) {
    case TScopeChoice::Hidden: find.scope = DecideScope(state, doc); break;
    case TScopeChoice::Selection: find.scope = TFindScope::Selection; break;
    case TScopeChoice::WholeDocument: find.scope = TFindScope::WholeRange; break;
  }
  // The fragment is filled only on the change from the whole range; later calls with the selection
  // scope keep the copy, though the selection itself has been emptied by then.
  if (old == TFindScope::WholeRange && find.scope == TFindScope::Selection) {
    find.searchFragment->Assign(doc.Selection());
    const TTextRange outer = find.searchFragment->GetOuterRange();
    MoveCaretTo(doc, state.options.backward ? outer.end : outer.start);
  }
  if (find.scope != TFindScope::WholeRange) return;
  SearchWholeRange(doc);
  const TTextRange searched = SearchRange(doc);
  // A selection of exactly the searched range collapses to its start; other selections are left
  // alone.
  if (HasSingleSelection(doc) && SameRange(doc.Selection().GetRange(0), searched)) MoveCaretTo(doc, searched.start);
}

void SearchWholeRange(TDoc& doc) {
  TCompoundFragment& fragment = *doc.Navigation().findState.searchFragment;
  const TTextRange searched = SearchRange(doc);
  fragment.SetRange(searched.start.paragraph, searched.start.character, searched.end.paragraph, searched.end.character);
  RemoveCollapsedFromFragments(doc, fragment);
}

void MoveCaretTo(TDoc& doc, const TTextPos& pos) {
  doc.Selection().SetRange(pos.paragraph, pos.character, pos.paragraph, pos.character);
  // Selection and caret are both set before the layout is told, so it finds them in agreement.
  doc.caret = pos;
  doc.Layout().SelectionChanged(doc);
}
