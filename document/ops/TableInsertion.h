#pragma once
// Making tables and making them bigger: inserting a table, moving between cells with Tab,
// splitting a table, and inserting rows, columns and cells. Each runs inside the operation of
// its dispatcher kind and ends with the table repair pass.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/FormatRecords.h"
#include "document/model/DefaultTableFormat.h"
#include "document/model/TextRange.h"

class TDoc;
class TCompoundFragment;
class TMemory;

constexpr const char* kMsgTooManyColumns = "This operation would exceed the maximum number of columns in a table row.";

enum class TTableSplit : uint8_t { AtPoint, NoSplit };
// R rows of C cells (1..63) at the end of the selection or the caret; formats, when given, are
// the rows' formats (AutoFormat), else the user's default table shapes them.
bool InsertTable(TDoc& doc, int32_t rows, int32_t columns, TTableSplit split = TTableSplit::AtPoint,
                 const std::vector<TRowFormat>* formats = nullptr);
// Count empty copies of the table's last row (merges cleared) after the table around par.
void AddEmptyRowsAtTableEnd(TDoc& doc, int32_t par, int32_t count);
// Tab in a table: the next cell, or a new row after the last cell of the table.
bool NextCell(TDoc& doc, int32_t par);
// Shift+Tab: the previous cell; nothing in the table's first cell.
bool PreviousCell(TDoc& doc, int32_t par);
// Before typing or pasting: a caret on a row-end mark moves to the next paragraph, past
// continuation cells. Returns false.
bool SkipRowEnd(TDoc& doc);
// A paragraph before the first selected paragraph's row cuts the table in two.
bool SplitTable(TDoc& doc);
// Inserts at the document's table insertion marker: a row, or a column at its x.
bool InsertAtMarker(TDoc& doc);
enum class TRowSide : uint8_t { Above, Below };
// As many new rows as rows are selected, above or below each run of them.
bool InsertRows(TDoc& doc, TRowSide side);
enum class TColumnSide : uint8_t { Left, Right };
enum class TLimitTest : uint8_t { Perform, TestOnly };
// New columns beside the selected cells (in fragment's row only when given); false, after the
// message unless only testing, when a row would pass 63 cells.
bool InsertColumns(TDoc& doc, TColumnSide side, const TCompoundFragment* fragment = nullptr,
                   TLimitTest test = TLimitTest::Perform);
enum class TCellShift : uint8_t { Right = 0, Down = 1 };
// Right: new empty cells before the selected ones in each row; a refusal of one row changes
// nothing. Down (as right on a row end): the selected cells' contents move down as many rows as
// the selection touches, the table growing by as many rows; the emptied cells become selected.
bool InsertCells(TDoc& doc, TCellShift shift);
// False, after the message, when a row of the marker's table already has more than 62 cells.
bool CheckTableColumnLimit(TDoc& doc);
// The format a cell paragraph starts from: the paragraph's own without keeps and page break,
// in a table cell.
TParFormat CellBaseFormat(const TParFormat& from);
// Splits the paragraph at the position with a paragraph break; returns the new paragraph's start.
TTextPos SplitParagraphAt(TDoc& doc, const TTextPos& at);
// A row's fresh format: C cells with unset boundaries, default paddings and single borders.
TRowFormat FreshRowFormat(int32_t columns);
// The formatted text of a table of the rows, every cell empty with its model cell's paragraph
// format and character properties (cells without a model take the default ones); returns the
// number of paragraph ends. The text owns its rows until it is inserted.
int32_t AppendEmptyTableText(TMemory& text, const std::vector<TRowFormat>& rows,
                             const std::vector<std::vector<TDefaultTableCell>>& cells);
// Which of count default-table rows row r (0-based) of a rows-row table copies: the first, the
// last, or the middle ones in turn.
size_t DefaultRowFor(int32_t r, int32_t rows, size_t count);
