#pragma once
// The refresh after an operation: from what the editing methods left in the document's
// post-actions (document/model/PostActions.h), re-paginate from the first changed page to a
// little past the visible pages, place the caret and selection, scroll and repaint.

class TDoc;

// Brings layout, caret, selection and view up to date after an operation, an undo or a redo.
void RefreshAfterOperation(TDoc& doc);
