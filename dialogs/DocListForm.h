#pragma once
// The document list: one list of the open documents by their window captions, from which the
// user picks one (Activate Window, the partner of side-by-side viewing).

#include <cstdint>
#include <string>
#include <vector>

class TDoc;

struct TDocListEntry {
  TDoc* doc = nullptr;
  std::u16string caption;
};

// What the list shows and which item is chosen; the form only draws it.
class TDocListModel {
 public:
  // Every open document but leaveOut, in the given order; the active one chosen (else the first).
  TDocListModel(const std::vector<TDocListEntry>& openDocuments, const TDoc* leaveOut, const TDoc* active);

  const std::vector<TDocListEntry>& Entries() const { return m_entries; }
  // -1 when the list is empty.
  int Chosen() const { return m_chosen; }
  void Choose(int index);
  TDoc* ChosenDocument() const;

  // The list's width for the widest caption's width: with margins, at least 300 pixels scaled
  // to the interface font, at most four fifths of the screen.
  static int ListWidth(int widestCaption, int screenWidth);
  // The list's height for items of that height: 15 items or fewer, at most two thirds of the
  // screen.
  int ListHeight(int itemHeight, int screenHeight) const;

 private:
  std::vector<TDocListEntry> m_entries;
  int m_chosen = -1;
};

// Asks for one of the open documents under the caption with the help topic; null on Cancel or
// when there is none to choose. A scripted answer names the chosen item by its index in value.
TDoc* ChooseOpenDocument(const std::string& caption, const std::vector<TDocListEntry>& openDocuments,
                         const TDoc* leaveOut, const TDoc* active, int32_t helpTopic);
