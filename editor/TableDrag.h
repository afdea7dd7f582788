#pragma once
// Tables dragged in the document window: moved by the move handle, resized by the resize
// handle, a column border dragged (Shift takes the borders right of it along, Ctrl rescales both
// sides in proportion) or a row border. The feedback is the table's outline or a dotted guide
// across the document area; the release commits operation kind 63 on the rows it changes.

#include "editor/ObjectDrag.h"

// Starts the drag of the hit's table handle or border: false when a border drag finds no row
// to change.
bool BeginTableDrag(TDocForm& form, const TDocHitInfo& hit, platform::TPoint client, TDragKeys keys);
void TrackTableDrag(TDocForm& form, platform::TPoint client, TDragKeys keys);
// True when the rows changed.
bool CommitTableDrag(TDocForm& form, platform::TPoint client, TDragKeys keys);
