#pragma once
// What a document keeps for its line layout: the interned character states that lines start
// from, the switches the line formatter reads, the hyphenation settings and the layout's own
// working state.

#include <cstdint>
#include <memory>
#include <vector>

#include "document/model/LayoutBox.h"

#include "base/FormatProps.h"

struct THyphenationSettings {
  bool automatic = false;
  bool capitals = true;         // hyphenate words in capitals
  int32_t zone = 0;             // twips; 0 none
  int32_t consecutiveLimit = 0;  // hyphenated lines in a row; 0 no limit
};

// A manual hyphenation pass: the hyphenation command lays out one line of a paragraph again and
// the line formatter records here the word at the line end and where it would break.
struct THyphenationPass {
  bool active = false;
  bool prompt = false;  // the user is to be asked about the word
  int32_t paragraph = -1;
  int32_t line = -1;
  int32_t wordStart = 0;
  int32_t wordLength = 0;
  int32_t language = 0;
  int32_t breakPosition = 0;  // the word's characters, optional hyphens not counted, that stay
};

// The layout's working state for one document (TLayoutContext of document/layout), which the
// layout makes on first use; the document only owns it.
class TLayoutContextBase {
 public:
  virtual ~TLayoutContextBase() = default;
};

struct TDocLayoutState {
  // Character states with size and kerning threshold in layout units; entries never change.
  std::vector<TCharProps> charStates;
  // The formatter never breaks (drop caps, the screen-measuring pass).
  bool noLimit = false;
  // Sizes and widths are measured in screen pixels at the zoom (the screen-measuring pass).
  bool screenMeasuring = false;
  THyphenationSettings hyphenation;
  THyphenationPass hyphenationPass;
  // Pagination: columns are being balanced (growth is never forced), the background work stopped
  // at its page ceiling.
  bool balancingColumns = false;
  bool paginationSuspended = false;
  // The page count of the last complete Print Layout pagination; while a re-pagination of a
  // complete document is still shorter, the status bar keeps showing it.
  int32_t lastCompletePageCount = 0;
  bool keepPageTotalShown = false;
  // The Draft views' margin, layout width and widest section text width (twips), valid while
  // state flag DraftLayoutFixed is set.
  int32_t draftMargin = 0;
  int32_t draftLayoutWidth = 0;
  int32_t draftSectionTextWidth = 0;
  // Where the page arrangement put the pages (window pixels): the top of each row of pages, the
  // pages per row, estimates for page slots not yet paginated, and whether the two-page zoom shows
  // the title page on its own.
  std::vector<int32_t> rowTops;
  int32_t pagesPerRow = 1;
  std::vector<TRect> estimatedPageRects;
  int32_t lastEstimatedPage = -1;
  bool titlePageAlone = false;
  std::unique_ptr<TLayoutContextBase> context;
};
