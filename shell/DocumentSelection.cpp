/*
 * Holds the selection as bare pointers that are only compared with the caller's list of open
 * documents. Both click operations append as needed and then prune, which restores the open list's
 * order and drops closed documents.
 */
#include "shell/DocumentSelection.h"

#include <algorithm>

std::vector<TDoc*> TDocumentSelection::Documents(const std::vector<TDoc*>& open) const {
  std::vector<TDoc*> selected;
  // Only pointers found in the open list are handed out: a closed document is never followed.
  for (TDoc* doc : open)
    if (Contains(doc)) selected.push_back(doc);
  return selected;
}

bool TDocumentSelection::Contains(const TDoc* doc) const {
  return std::find(m_documents.begin(), m_documents.end(), doc) != m_documents.end();
}

void TDocumentSelection::AddRange(const std::vector<TDoc*>& open, const TDoc* active, const TDoc* clicked) {
  const auto from = std::find(open.begin(), open.end(), active);
  const auto to = std::find(open.begin(), open.end(), clicked);
  if (to == open.end()) return;
  // An active document missing from the list leaves only the clicked one. Otherwise both ends
  // count, in either direction: active at 4 and clicked at 1 adds 1 to 4.
  const auto first = from == open.end() ? to : std::min(from, to);
  const auto last = from == open.end() ? to : std::max(from, to);
  for (auto it = first; it <= last; ++it)
    if (!Contains(*it)) m_documents.push_back(*it);
  Prune(open);
}

void TDocumentSelection::Toggle(const std::vector<TDoc*>& open, TDoc* active, TDoc* clicked) {
  Prune(open);
  // A Ctrl click on the active document with nothing selected adds it here and removes it next,
  // leaving nothing selected.
  if (m_documents.empty() && active) m_documents.push_back(active);
  if (Contains(clicked)) std::erase(m_documents, clicked);
  else m_documents.push_back(clicked);
  Prune(open);
}

TDocumentSelection& DocumentSelection() {
  static TDocumentSelection selection;
  return selection;
}
