#pragma once
// What the Control Board's bookmark, index-entry and list pages have chosen, for the commands
// that act on it. Each page registers itself as the source of its list while it exists; the rows
// name their objects by handle, so that an object freed since the page was filled is not found.

#include <cstdint>
#include <vector>

#include "base/HandleTable.h"
#include "document/model/BoardListState.h"

class TDoc;
class TField;

enum class TBoardList : uint8_t { Bookmarks, IndexEntries, Lists };

struct TBoardListChoice {
  const TDoc* doc = nullptr;  // the document the page lists; none when it lists nothing
  std::vector<THandle> rows;
  std::vector<bool> selected;
  int32_t highlighted = -1;

  THandle Highlighted() const;
  std::vector<THandle> Selected() const;
};

class TBoardListSource {
 public:
  virtual ~TBoardListSource() = default;
  virtual TBoardListChoice Choice() const = 0;
  // The page's Delete key runs the delete command: the page keeps the focus if it empties.
  virtual void NoteOwnDeleteKey() {}
};

// Registers the page (null: none again).
void SetBoardListSource(TBoardList list, TBoardListSource* source);
TBoardListSource* BoardListSource(TBoardList list);
// The page's choice when it lists this document; empty otherwise.
TBoardListChoice BoardListChoice(TBoardList list, const TDoc& doc);
// The range object of the handle when it is in the document's list (FieldList.h); null for a
// handle of an object freed or removed since the page listed it.
TField* ListedField(TDoc& doc, THandle handle, int rangeObjectList);
// The item becomes the page's current one and is brought into view at the next refresh.
void RevealOnPage(TBoardListMemory& memory, THandle item);
// The row that stays current when the selected rows go: the first unselected one from the
// highlighted row on, else the last unselected one before it; none when every row goes.
THandle CurrentAfterDeletion(const TBoardListChoice& choice);
