#pragma once
// Settles the borders of one table before it is laid out: cell widths for the table width, and
// for every border of every cell the effective width (its own, 0 when it draws nothing) and the
// resolved width (the widest border on its grid line, shared by the cells that meet there,
// SetResolvedBorderWidth).

#include <cstdint>
#include <vector>

#include "base/FormatRecords.h"

class TTableRow;

// Does nothing when the rows, their neighbours and the width are those resolved last time and
// no row format changed since.
void ResolveTableBorders(int32_t width, const std::vector<TTableRow*>& rows);

// The border's own width as it counts for the cell's insets (0 when it draws nothing); the
// resolved widths are read with ResolvedBorderWidth.
int32_t EffectiveBorderWidth(const TCellBorder& border);

// The cell continues a vertical merge from the row above.
bool IsLowerMergePart(const TCellFormat& cell);
// The number of cell records of the row (0..63 whatever the stored count).
int32_t RowCellCount(const TRowFormat& format);
// The cell's left edge: the row's left edge for the first cell, else the previous right boundary.
int32_t CellLeftEdge(const TRowFormat& format, int32_t cell);
