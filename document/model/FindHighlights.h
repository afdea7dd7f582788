#pragma once
// The Find page's matches in a document, drawn by the painters as a second selection: they swap
// the matches in for the selection around drawing them.

#include "document/model/CompoundFragment.h"

class TDoc;

struct TFindHighlights {
  TFindHighlights();
  TFragmentPtr matches;  // filled by the Find page
  bool found = false;    // matches were found since the last repaint
  bool swapped = false;  // the matches stand in for the selection now
};

// Not in Print Preview, the Find page highlights all matches of this document and there are some.
bool HasVisibleFindMatches(TDoc& doc);
// Exchanges the selection with the matches.
void SwapFindHighlights(TDoc& doc);
// Repaints when matches are shown; the found flag is cleared.
void RefreshFindHighlights(TDoc& doc);
