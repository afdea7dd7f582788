#pragma once
// The rules of the "Bookmarks" dialog apart from its widgets: the document's bookmark names in
// the sort order in force, the name to highlight, the row that typing scrolls to, the sort
// buttons and the check of OK.

#include <string>
#include <vector>

class TDoc;

class TBookmarkDialogModel {
 public:
  explicit TBookmarkDialogModel(TDoc& doc);

  // The names again, highlighting the given one (the first when it is not there; -1 without names).
  void Fill(std::u16string_view select);
  const std::vector<std::u16string>& Names() const { return m_names; }
  int Highlighted() const { return m_highlighted; }
  bool OkEnabled() const { return !m_names.empty(); }
  bool SortedByName() const;
  // Runs the sort command and fills the names again keeping the highlighted one.
  void SortByName(bool byName);
  // The first row whose name begins with the typed text, in any case (-1: none).
  int RowForTyped(std::u16string_view typed) const;
  // A blank name or one that is not a bookmark is refused with its message.
  bool CheckOk(const std::u16string& name) const;

 private:
  TDoc& m_doc;
  std::vector<std::u16string> m_names;
  int m_highlighted = -1;
};
