#pragma once
// The row-format channel of the table operations: applying new row formats as one undoable
// step, the repair pass every table change ends with, and aligning a table joined under another.

#include <cstdint>
#include <vector>

#include "base/FormatRecords.h"

class TDoc;
class TTableRow;
struct TFormatRowsInfo;

// Snaps the new formats to the table's column grid and records the change; false (nothing
// recorded) when every new format equals its row's current one.
bool FormatRows(TDoc& doc, TFormatRowsInfo& info);
bool FormatRow(TDoc& doc, TTableRow* row, int32_t anchorPar, const TRowFormat& format);
// The repair pass over the table around the paragraph: rows of only continuation cells go,
// merges, paddings, borders, heights and header rows are made consistent. True when it deleted
// rows. Does nothing while state flag TableRepairWaits is set.
bool FixUpTable(TDoc& doc, int32_t par);
// Fits the rows from par to the table's end under the row above them.
bool AlignJoinedTable(TDoc& doc, int32_t par);

// The first paragraph of each cell of the row around par, the row end left out.
std::vector<int32_t> RowCellStarts(const TDoc& doc, int32_t par);
// A cell of one paragraph holding only its cell-end mark.
bool IsEmptyCell(const TDoc& doc, int32_t cellFirstPar);
// Deletes whole paragraphs first..last (rows, cells) as one step of the running operation.
void DeleteParagraphs(TDoc& doc, int32_t first, int32_t last);
