/*
 * Holds the Find matches as a compound fragment that can trade places with the selection, so
 * drawing code can treat them as the selected ranges.
 */
#include "document/model/FindHighlights.h"

#include "document/model/ControlBoardHooks.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"

TFindHighlights::TFindHighlights() : matches(NewCompoundFragment()), collapsedParts(NewCompoundFragment()) {
  matches->SetCount(0);
  collapsedParts->SetCount(0);
}

bool HasVisibleFindMatches(TDoc& doc) {
  const TFindHighlights& find = doc.Navigation().find;
  return !doc.View().PrintPreview() && ControlBoard().HighlightsMatchesOf(doc) && find.found &&
         find.matches->GetCount() > 0;
}

void SwapFindHighlights(TDoc& doc) {
  TFindHighlights& find = doc.Navigation().find;
  // The selection is copied first because the next line overwrites it; a second call restores both
  // fragments and the flag.
  TFragmentPtr selection = CloneCompoundFragment(doc.Selection());
  doc.Selection().Assign(*find.matches);
  find.matches->Assign(*selection);
  find.swapped = !find.swapped;
}

void RefreshFindHighlights(TDoc& doc) {
  if (HasVisibleFindMatches(doc)) doc.Layout().Paint(doc, nullptr);
  doc.Navigation().find.found = false;
}
