#pragma once
// The refresh after an operation: from what the editing methods left in the document's
// post-actions (document/model/PostActions.h), re-paginate from the first changed page to a
// little past the visible pages, place the caret and selection, scroll and repaint.

#include <memory>

class TDoc;
class TOperation;

// Brings layout, caret, selection and view up to date after an operation, an undo or a redo.
void RefreshAfterOperation(TDoc& doc);

// Commits an operation run outside the dispatcher when it recorded anything, after saving the
// field results and refreshing; windowless documents keep the change without a history. Whether
// it recorded anything.
bool CommitWhenRecorded(TDoc& doc, std::unique_ptr<TOperation> op);
