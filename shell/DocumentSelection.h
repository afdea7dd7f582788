#pragma once
// The documents selected on the document bar with Shift and Ctrl clicks, for the commands of the
// bar's menu. Kept in the order of the open documents; it counts as a selection of several
// documents only when it holds more than one.

#include <vector>

class TDoc;

class TDocumentSelection {
 public:
  // The selected documents that are still open, in the open list's order.
  std::vector<TDoc*> Documents(const std::vector<TDoc*>& open) const;
  bool Contains(const TDoc* doc) const;
  // Shift click: the documents from the active one to the clicked one are added.
  void AddRange(const std::vector<TDoc*>& open, const TDoc* active, const TDoc* clicked);
  // Ctrl click: the active document first when nothing is selected, then the clicked one added
  // or removed.
  void Toggle(const std::vector<TDoc*>& open, TDoc* active, TDoc* clicked);
  void SelectAll(const std::vector<TDoc*>& open) { m_documents = open; }
  void Clear() { m_documents.clear(); }
  // Keeps only documents that are still open, in the open list's order.
  void Prune(const std::vector<TDoc*>& open) { m_documents = Documents(open); }

 private:
  std::vector<TDoc*> m_documents;
};

TDocumentSelection& DocumentSelection();
