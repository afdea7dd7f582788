#pragma once
// Where the pages stand in the window: pages per row, the rows' tops, the gaps between pages,
// the Draft views' single column, the shortened pages of hidden space between pages, and what
// the scroll bars are told. Also the page measures the layout reads from it: a page side's
// margins and the widths of the Draft views.

#include <cstdint>

class TDoc;
struct TPageSettings;

struct TPageSideMargins {
  int32_t left = 0;  // twips
  int32_t right = 0;
  int32_t leftPixels = 0;
  int32_t rightPixels = 0;
};
// Left and right margins of the page; mirrored margins swap them on odd page indexes.
TPageSideMargins GetPageSideMargins(const TDoc& doc, const TPageSettings& settings, int32_t pageIndex);

struct TDraftWidths {
  int32_t margin = 0;  // twips
  int32_t layoutWidth = 0;
  int32_t sectionTextWidth = 0;
  bool operator==(const TDraftWidths&) const = default;
};
// Served from the document's cache while it is valid.
TDraftWidths GetDraftLayoutWidths(TDoc& doc);

// The general options of the arrangement; the shell fills them from the user's settings.
struct TPageArrangementOptions {
  // "Cen&tered Print Layout view".
  bool centeredPrintLayout = false;
  // "One column of pages under the &Print Layout view".
  bool oneColumnOfPages = false;
  // "&Show title page on its own under the "Two pages" zoom".
  bool titlePageOnItsOwn = false;
};
TPageArrangementOptions& PageArrangementOptions();

// Pixels between pages, and between the rows of pages around hidden space between pages.
constexpr int32_t kPageGap = 10;
constexpr int32_t kHiddenSpaceGap = 2;

// Places the pages (and estimated slots for pages not yet paginated) in document pixels, sets the
// document's size, clamps the scroll position and tells the scroll bars; nothing without a window.
void ArrangePages(TDoc& doc);
