#pragma once
// What a table cell box shows behind its text: its highlight when the selection (or one of the
// range sets drawn like it) takes the whole cell, and the cell's shading.

#include <cstdint>

class TCompoundFragment;
struct TBox;
struct TCellBox;
struct TLinePaintTarget;

// The ranges are not empty, the box lies in a cell and the cell's start lies in one of them
// (its end included).
bool IsCellSelected(const TBox& box, const TCompoundFragment& ranges);
// The shading of the cell around the box, lightened while its text is dimmed; kColorAuto
// outside cells, for the row-end box and for a cell without shading.
uint32_t GetCellShading(const TBox& box);
// Adds the cell, at (x, y) of the target, to the highlight regions whose ranges select it, then
// fills it with its shading.
void PaintCellBackground(const TCellBox& cell, const TLinePaintTarget& target, int32_t x, int32_t y);
