#pragma once
// TPostActions: what the refresh after an operation must do, left there by the operation: the
// first page to re-paginate, the text to repaint, where the caret and the selection go and a point
// to scroll into view. Editing methods and sub-operations record the first page a changed
// paragraph invalidates with MarkRepaginateFrom.

#include <cstdint>

#include "document/model/CompoundFragment.h"
#include "document/model/TextRange.h"

constexpr int32_t kNoPage = INT32_MIN;     // no page to re-paginate
constexpr int32_t kNoScrollX = INT32_MIN;  // no point to scroll to

struct TPostActions {
  // Takes a pooled fragment for the selection and resets.
  TPostActions();

  // No page to re-paginate, no scroll point, repaint range and selection cleared.
  void Reset();

  int32_t firstPageToRepaginate = kNoPage;
  TTextRange repaintRange;  // empty: repaint everything affected
  TTextPos caret;           // where the caret goes when re-pagination runs
  TFragmentPtr selection;   // the selection to set after the operation
  int32_t scrollX = kNoScrollX;  // twips
  int32_t scrollY = 0;
  TTextPos scrollAnchor;  // the position on whose line the scroll point lies
};

class TDoc;

// Records in the current post-actions the first page to re-paginate because the paragraph
// changed: the page before the one that shows the first paragraph kept with it, moved further
// back over pages that continue material from earlier ones.
void MarkRepaginateFrom(TDoc& doc, int32_t parIndex);
