#pragma once
// The page measures the layout reads from the page arrangement: a page side's margins and the
// widths of the Draft views.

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
