#pragma once
// What Find keeps in a document between its commands: what is searched, whether the selection
// was placed by Find, and the last complete match.

#include <cstdint>

#include "document/model/CompoundFragment.h"
#include "document/model/TextRange.h"

// Which part of the document Find searches.
enum class TFindScope : uint8_t {
  WholeRange = 0,  // the document's searched range
  Selection = 1,
  Remainder = 2,   // the rest of the document after the selection was searched
};

struct TDocFindState {
  TDocFindState();
  // Find placed the current selection: it has not changed since Find showed it.
  [[nodiscard]] bool PlacedSelection(const TCompoundFragment& current) const;
  // Find has just placed the selection.
  void NotePlacedSelection(const TCompoundFragment& current);

  TFragmentPtr searchFragment;
  TFindScope scope = TFindScope::WholeRange;
  bool matchShown = false;        // the selection was placed by Find, unless the user changed it since
  TFragmentPtr placedSelection;   // the selection as Find placed it
  TTextRange lastMatch;           // context parts included
};
