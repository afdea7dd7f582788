#pragma once
// What a document keeps beside its selection: the copy with collapsed text included, the base a
// multi-selection grows from, the anchor, the floating shapes of wholly selected paragraphs and
// the formats common to the selection that the interface shows.

#include <vector>

#include "base/FormatProps.h"
#include "document/model/CompoundFragment.h"
#include "document/model/TextRange.h"

class TShape;

struct TSelectionState {
  // The selection with the text under collapsed headings it covers, for copying.
  TFragmentPtr copy = NewCompoundFragment();
  // The selection split at cells, which a new range joins while a multi-selection is extended.
  TFragmentPtr base = NewCompoundFragment();
  // The fixed end of the selection while it is extended.
  TTextPos anchor;
  // The floating shapes anchored in paragraphs that a selected range covers wholly.
  std::vector<TShape*> shapesOfSelectedText;
  // Common to the selection, or those of the caret's place without one.
  TParFormat commonParFormat{};
  TCharProps commonCharFormat{};
};
