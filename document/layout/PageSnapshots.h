#pragma once
// Page snapshots: what tentative layout records of a page's tree (per box its line count,
// bottom and fill position; the page's note counters, pending notes and floating shapes) so that
// it can cut the page back to that state.

#include "document/model/LayoutBox.h"

void PushSnapshot(TPage& page);
// Applies the top snapshot and keeps it; boxes made since are released. With the page flag
// bfKeepShapesOnRestore the floating shapes stay as they are.
void RestoreSnapshot(TPage& page);
void DropSnapshot(TPage& page, TPageSnapshot* snapshot);
void DropTopSnapshot(TPage& page);
// Spare snapshot records kept for reuse.
size_t SpareSnapshotCount();
