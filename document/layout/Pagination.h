#pragma once
// Pagination: the document's pages, built one after another on demand. Each page takes its
// section's size, measures its header and footer, fills section parts and columns, and is laid
// out again while floating shapes turn up whose wrapping changes the text.

#include <cstdint>

class TDoc;

// Keeps the first min(keep, page count) pages and builds pages until the document is complete or
// the page count exceeds lastPage. Once complete, page-count fields take the new total and are
// marked stale when pages were built.
void Paginate(TDoc& doc, int32_t keep, int32_t lastPage);
void PaginateAll(TDoc& doc);

// The page total the status bar shows: the pages laid out so far, or the last complete count
// while a re-pagination is still shorter; more when pagination stopped at its ceiling or is
// incomplete beyond it.
struct TPageTotal {
  int32_t count = 0;
  bool more = false;
};
TPageTotal StatusBarPageTotal(const TDoc& doc);

constexpr int32_t kBackgroundPageCeiling = 1000;
constexpr int32_t kBackgroundPagesPerStep = 5;
// One slice of background pagination; false when there is nothing left to do (complete or
// suspended at the page ceiling).
bool PaginateInBackground(TDoc& doc);
