/*
 * Turns the scroll position and window height into page numbers through the row tops kept in
 * layoutState. A binary search finds the top row, pagesPerRow converts rows to pages, and the page
 * nearest to filling the window is picked from that span by its rectangle. The functions only read
 * the document, so the arrangement's values must be current before they are called.
 */
#include "document/layout/VisiblePages.h"

#include <algorithm>
#include <cstdlib>

#include "document/layout/PageArrangement.h"
#include "document/model/Document.h"
#include "document/model/Section.h"

namespace {

// The row holding the scroll position's top; -1 when none.
int32_t FirstVisibleRow(const TDoc& doc) {
  // The search relies on ascending tops. With tops 0, 1000, 2000 and y 1500, the first probe is
  // row 1: it starts above y and row 2 does not, so 1 is returned.
  const std::vector<int32_t>& tops = doc.layoutState.rowTops;
  const int32_t y = doc.View().ScrollPos().y;
  int32_t lo = 0, hi = static_cast<int32_t>(tops.size()) - 1;
  while (lo <= hi) {
    const int32_t r = lo + (hi - lo) / 2;
    const bool last = r + 1 >= static_cast<int32_t>(tops.size());
    if (tops[static_cast<size_t>(r)] > y) hi = r - 1;
    else if (!last && tops[static_cast<size_t>(r) + 1] < y) lo = r + 1;
    else return r;
  }
  // Reached when no rows are placed or y lies above the first top.
  return -1;
}

// The two-page zoom shows the title page alone, so every later page sits one slot further on.
bool TitlePageAlone(const TDoc& doc) {
  return doc.layoutState.titlePageAlone && doc.View().ZoomMode() == TZoomMode::TwoPages && !doc.View().IsDraft();
}

int32_t WindowHeight(const TDoc& doc) { return doc.View().ClientRect().Height(); }

}  // namespace

std::optional<TRect> GetPageRect(const TDoc& doc, int32_t page) {
  const std::vector<TPage*>& pages = doc.Pages();
  if (page >= 0 && page < static_cast<int32_t>(pages.size())) return pages[static_cast<size_t>(page)]->pixelRect;
  const std::vector<TRect>& estimates = doc.layoutState.estimatedPageRects;
  // The limit is only from above, so a negative page stays negative and ends as none.
  const int32_t slot = std::min(page, doc.layoutState.lastEstimatedPage);
  if (slot < 0 || slot >= static_cast<int32_t>(estimates.size())) return std::nullopt;
  return estimates[static_cast<size_t>(slot)];
}

std::optional<int32_t> TextAreaLeft(const TDoc& doc, int32_t page) {
  const std::vector<TPage*>& pages = doc.Pages();
  if (page < 0 || page >= static_cast<int32_t>(pages.size())) return std::nullopt;
  const TPage& box = *pages[static_cast<size_t>(page)];
  if (!box.section) return std::nullopt;
  return box.pixelRect.left + GetPageSideMargins(doc, box.section->pageSettings, box.pageIndex).leftPixels;
}

int32_t FirstVisiblePage(const TDoc& doc) {
  const int32_t row = FirstVisibleRow(doc);
  if (row < 0) return 0;
  // With a lone title page and two pages per row, row 1 starts at 1 * 2 - 1 = page 1; row 0 gives
  // -1, which is raised to 0.
  const int32_t page = row * doc.layoutState.pagesPerRow - (TitlePageAlone(doc) ? 1 : 0);
  return std::max(page, 0);
}

int32_t LastVisiblePage(const TDoc& doc) {
  int32_t row = FirstVisibleRow(doc);
  if (row < 0) return 0;
  const std::vector<int32_t>& tops = doc.layoutState.rowTops;
  const int32_t bottom = doc.View().ScrollPos().y + WindowHeight(doc);
  while (row + 1 < static_cast<int32_t>(tops.size()) && tops[static_cast<size_t>(row) + 1] < bottom) ++row;
  // With a lone title page, row 0 ends at 2 - 1 - 1 = page 0 and row 1 at page 2. The result is
  // not limited to the number of existing pages.
  const int32_t slots = (row + 1) * doc.layoutState.pagesPerRow;
  return slots - 1 - (TitlePageAlone(doc) && slots >= 2 ? 1 : 0);
}

int32_t MostVisiblePage(const TDoc& doc) {
  const int32_t first = FirstVisiblePage(doc), last = LastVisiblePage(doc);
  if (last < first) return first;
  const int32_t top = doc.View().ScrollPos().y;
  const int32_t bottom = top + WindowHeight(doc);
  int32_t best = first;
  int64_t bestDistance = INT64_MAX;
  for (int32_t page = first; page <= last; ++page) {
    const std::optional<TRect> r = GetPageRect(doc, page);
    if (!r) continue;
    // Sums the gaps at both edges, in 64 bits against overflow: window 0 to 1000 and page -200 to
    // 700 give 200 + 300 = 500.
    const int64_t distance = std::llabs(int64_t{r->top} - top) + std::llabs(int64_t{r->bottom} - bottom);
    if (distance >= bestDistance) continue;
    if (r->top >= top && r->bottom < bottom) return page;
    best = page;
    bestDistance = distance;
  }
  return best;
}
