#pragma once
// The row questions of the table commands: which rows a selection touches, whether they can be
// header rows, and whether rows and columns can be distributed evenly.

#include <cstdint>
#include <vector>

#include "document/ops/WhyDisabled.h"

class TDoc;
class TTableRow;

// The rows the selection touches (split into whole cells first), or the caret's row, in order.
std::vector<TTableRow*> TouchedRows(TDoc& doc);

// Repeat as header row: the rows are contiguous and the first is the table's first row or
// follows a header row.
bool HeaderRowsQualify(TDoc& doc, const std::vector<TTableRow*>& rows);
// 1 when every row is a header row, 0 when none is, 2 when some are.
uint8_t HeaderRowsState(const std::vector<TTableRow*>& rows);
// None, or HeaderRowsNotAtTop when no row is a header row yet and the rows do not qualify.
TWhyDisabled CanRepeatHeaderRows(TDoc& doc);
// All become header rows when they qualify and one is not yet; else all become ordinary rows.
// Recorded as one "format table" step.
void ToggleHeaderRows(TDoc& doc);

// None, or NonadjacentRows, OneRowSelected, SingleRowTable.
TWhyDisabled CanDistributeRows(TDoc& doc);
// None, or NotDistributable for selected columns; without a selection MergedRowsCellCounts or
// MergedRowsCellEdges where a vertical merge spans rows of other cells, SingleCellRows.
TWhyDisabled CanDistributeTableColumns(TDoc& doc);
// None, or MergedRowsCellCounts for different cell counts, MergedRowsCellEdges for a different
// left edge or right boundary.
TWhyDisabled RowsHaveEqualCellEdges(const TTableRow& a, const TTableRow& b);
