/*
 * Recognises a selection placed by Find by comparing the current one with a copy taken when Find
 * placed it.
 */
#include "document/model/FindState.h"

TDocFindState::TDocFindState() : searchFragment(NewCompoundFragment()), placedSelection(NewCompoundFragment()) {}

bool TDocFindState::PlacedSelection(const TCompoundFragment& current) const {
  return matchShown && current.SameAs(*placedSelection);
}

void TDocFindState::NotePlacedSelection(const TCompoundFragment& current) {
  matchShown = true;
  placedSelection->Assign(current);
}
