#pragma once
// Which pages the window shows, from the rows of pages the page arrangement placed, and where a
// page lies in document pixels.

#include <cstdint>
#include <optional>

#include "document/model/LayoutBox.h"

class TDoc;

// The page's rectangle in document pixels; past the paginated pages the arrangement's estimate
// for that slot (the last one stored beyond them); none without either.
std::optional<TRect> GetPageRect(const TDoc& doc, int32_t page);
// The left edge of the page's text area in document pixels, by the margins of that side of the
// page; none for a page not paginated.
std::optional<int32_t> TextAreaLeft(const TDoc& doc, int32_t page);
int32_t FirstVisiblePage(const TDoc& doc);
int32_t LastVisiblePage(const TDoc& doc);
// The first page wholly in the window, else the one nearest to filling it (earlier pages win ties).
int32_t MostVisiblePage(const TDoc& doc);
