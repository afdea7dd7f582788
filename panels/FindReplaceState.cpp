/*
 * Holds the single find state and what a run needs around it: the cancel check, the history update
 * and the building of a search request. A request takes its options, pattern and format from the
 * state and its scope from the document, and carries PollCancel so that a search can be stopped.
 */
#include "panels/FindReplaceState.h"

#include <algorithm>

#include "base/ShellServices.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/SelectionQueries.h"
#include "platform/LocaleServices.h"

namespace {

// Texts of different length go to the plain comparison, which is then false, so the loop can index
// both with i.
bool SameEntry(std::u16string_view a, std::u16string_view b, bool exactMatch) {
  if (exactMatch || a.size() != b.size()) return a == b;
  for (size_t i = 0; i < a.size(); ++i)
    if (platform::SimpleLowerCase(a[i]) != platform::SimpleLowerCase(b[i])) return false;
  return true;
}

}  // namespace

TFindReplaceState& FindReplaceState() {
  static TFindReplaceState state;
  return state;
}

bool PollCancel(TFindReplaceState& state) {
  // Once set, the flag answers without asking the poll again; with no poll installed nothing is
  // asked.
  if (!state.cancelRequested && state.escapePressed && state.escapePressed()) state.cancelRequested = true;
  return state.cancelRequested;
}

void AddToHistory(std::vector<std::u16string>& history, std::u16string_view text, bool exactMatch) {
  if (text.empty()) return;
  std::erase_if(history, [&](const std::u16string& entry) { return SameEntry(entry, text, exactMatch); });
  history.insert(history.begin(), std::u16string(text));
  // A recent-list length of 0 or less empties the history, the new text included.
  const auto length = static_cast<size_t>(std::clamp(ShellServices().RecentListLength(), 0, kMaxFindHistory));
  if (history.size() > length) history.resize(length);
}

TSearchRequest SearchRequestFor(TFindReplaceState& state, TDoc& doc, const TTextPos& start) {
  TSearchRequest request;
  request.doc = &doc;
  request.root = &state.findRoot;
  request.options = state.options;
  request.format = state.findFormat.IsEmpty() ? nullptr : &state.findFormat;
  const TDocFindState& find = doc.Navigation().findState;
  // The whole searched range needs no fragment unless collapsed text is left out of it.
  if (find.scope != TFindScope::WholeRange || find.searchFragment->GetCount() != 1 ||
      !SameRange(find.searchFragment->GetRange(0), SearchRange(doc))) {
    request.fragment = find.searchFragment.get();
  }
  request.start = start;
  // The request points into the state and the document and captures the state by reference, so
  // both must outlive it.
  request.cancelRequested = [&state] { return PollCancel(state); };
  return request;
}
