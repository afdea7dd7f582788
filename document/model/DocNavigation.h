#pragma once
// What a document keeps for finding one's way in it, beside its text: the bookmark visited last,
// the hyperlink history, the temporary show, the instance search, the remembered Find start and Find's state, the
// split view, the collapsed headings, header and footer editing, the revealed formatting, the Find page's matches
// and the Control Board's list pages.

#include <cstdint>

#include "base/HandleTable.h"
#include "document/model/BoardListState.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/FindHighlights.h"
#include "document/model/FindState.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/HyperlinkHistory.h"
#include "document/model/InstanceSearch.h"
#include "document/model/RevealedFormatting.h"
#include "document/model/SplitView.h"
#include "document/model/TemporaryShow.h"

struct TDocNavigation {
  THandle lastVisitedBookmark = kNoHandle;
  THyperlinkHistory hyperlinks;
  TTemporaryShowState show;
  TInstanceSearchState instances;
  TFindStart findStart;
  TDocFindState findState;
  TSplitViewState split;
  TCollapsedRanges collapsed;
  THeaderFooterEditState headerFooter;
  TRevealedState revealed;
  TFindHighlights find;
  TBoardListState boardLists;
};
