#pragma once
// The refresh after an operation: from what the editing methods left in the document's
// post-actions, re-paginate from the first changed page to a little past the visible pages,
// place the caret and selection, scroll and repaint. Editing methods and sub-operations record
// the first page a changed paragraph invalidates with MarkRepaginateFrom.

#include <cstdint>

class TDoc;

// Records in the current post-actions the first page to re-paginate because the paragraph
// changed: the page before the one that shows the first paragraph kept with it, moved further
// back over pages that continue material from earlier ones.
void MarkRepaginateFrom(TDoc& doc, int32_t parIndex);

// Brings layout, caret, selection and view up to date after an operation, an undo or a redo.
void RefreshAfterOperation(TDoc& doc);
