#pragma once
// The Find page's matches in a document, drawn by the painters as a second selection: they swap
// the matches in for the selection around drawing them.

#include <cstdint>
#include <string>
#include <vector>

#include "document/model/CompoundFragment.h"
#include "document/model/TextRange.h"

class TDoc;

struct TFindHighlights {
  TFindHighlights();
  TFragmentPtr matches;  // filled by the Find page: the reported range of each result
  bool found = false;    // matches were found since the last repaint
  bool swapped = false;  // the matches stand in for the selection now

  // The Find page's background search of the document.
  bool searched = false;
  std::vector<TTextRange> fullRanges;  // each result's whole match, context parts included
  std::vector<std::string> texts;      // each result's line of the results list
  int32_t resumeParagraph = -1;        // where the next slice starts; -1 done
  bool groupCollapsed = false;         // the document's results are folded in the list
  TFragmentPtr collapsedParts;         // collapsed text the search left out
};

// Not in Print Preview, the Find page highlights all matches of this document and there are some.
bool HasVisibleFindMatches(TDoc& doc);
// Exchanges the selection with the matches.
void SwapFindHighlights(TDoc& doc);
// Repaints when matches are shown; the found flag is cleared.
void RefreshFindHighlights(TDoc& doc);
