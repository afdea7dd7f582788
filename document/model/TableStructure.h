#pragma once
// Finding one's way in tables: a table is a run of paragraphs in a table cell inside one story,
// cut into cells by cell-end marks and into rows by row-end paragraphs that carry the row's
// TTableRow. These queries answer the cell, row and table around a paragraph, columns, the
// column grid, vertical merges, the shape of a selection in a table and the paragraph groups
// that share borders or shading. Long cells and rows and every table are cached in the document
// until the paragraph list changes (TDoc::ResetTableCaches).

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "document/model/CompoundFragment.h"
#include "document/model/TextRange.h"

class TDoc;
class TTableRow;

// The boundaries of the row-end pseudo-cell.
constexpr int32_t kNoCellBoundary = 0x3FFFFFFF;
// No row-number bound (GetColumnCellRanges).
constexpr int32_t kNoRowBound = INT32_MIN;
// Cells and rows longer than this many paragraphs beyond their first are cached.
constexpr int32_t kCachedSpanLength = 64;

// The caches of the queries; see TDoc::TableCaches.
struct TTableCaches {
  std::vector<std::pair<int32_t, int32_t>> cellRanges;      // first, last paragraph
  std::vector<std::array<int32_t, 3>> cellColumns;          // first, last paragraph, column
  std::vector<std::pair<int32_t, int32_t>> rowRanges;       // first, row-end paragraph
  std::vector<TTextRange> tableRanges;
  std::vector<std::vector<TTableRow*>> tableRows;  // parallel to tableRanges
  void Clear();
};

// Filled by the document window when the user clicks the insertion marker at a table edge, and
// by the row insertions themselves.
enum class TMarkerMode : uint8_t { None = 0, Row = 1, Column = 2 };
struct TTableInsertMarker {
  TMarkerMode mode = TMarkerMode::None;
  int32_t tablePar = 0;            // first paragraph of the table
  TTableRow* sourceRow = nullptr;  // row mode: the format the new row copies
  TTableRow* nextRow = nullptr;    // row mode: the new row goes before it; null: after the table
  int32_t x = 0;                   // column mode: the boundary (twips)
};

// What the table commands remember in a document between calls.
struct TTableEditState {
  TTableInsertMarker marker;
  // The last Tab jump into a merge: its merge-start paragraph and the continuation it came from.
  int32_t tabMergeStartPar = -1;
  int32_t tabContinuationPar = -1;
};

// Attribute 20 is set (no paragraph outside the document is).
bool IsTablePar(const TDoc& doc, int32_t par);
// In a table, one character, and that character is a row-end mark.
bool IsRowEnd(const TDoc& doc, int32_t par);
// Ends with a cell-end mark.
bool EndsCell(const TDoc& doc, int32_t par);
// The paragraph is the first of its cell / of its row.
bool StartsCell(const TDoc& doc, int32_t par);
bool StartsRow(const TDoc& doc, int32_t par);
// Both paragraphs lie in one table.
bool InSameTable(const TDoc& doc, int32_t a, int32_t b);

// The index of the cell that holds the paragraph; the cell count for a row-end paragraph.
int32_t CellColumn(const TDoc& doc, int32_t par);
// Left and right boundary of the paragraph's cell; kNoCellBoundary twice for a row end.
std::pair<int32_t, int32_t> GetCellBoundaries(const TDoc& doc, int32_t par);
// The room between the paragraph's cell paddings; none while the row has no widths.
std::optional<int32_t> CellInnerWidth(const TDoc& doc, int32_t par);
// First paragraph at 0 to the last at its count (cell-end mark included); a row-end paragraph is
// a cell of its own.
TTextRange CellRange(const TDoc& doc, int32_t par);
// The cell n cells after the one that starts at firstPar, walking over row ends.
TTextRange GetNthCellRange(const TDoc& doc, int32_t firstPar, int32_t n);
bool InSameCell(const TDoc& doc, int32_t a, int32_t b);
// First paragraph at 0 to the row-end paragraph at 1.
TTextRange RowRange(const TDoc& doc, int32_t par);
// The row format of the paragraph's row; null when the row has no row end (damaged).
TTableRow* RowProps(const TDoc& doc, int32_t par);
// First paragraph at 0 to the last at its count.
TTextRange TableRange(const TDoc& doc, int32_t par);
// The table range; rows receives the table's rows in order.
TTextRange GetTableRows(const TDoc& doc, int32_t par, std::vector<TTableRow*>& rows);
// At the start of the first selected range, or at the caret.
TTextRange GetTableRowsAtSelection(const TDoc& doc, std::vector<TTableRow*>& rows);
// The row-end paragraph that carries the row; -1 when the row is not in the document.
int32_t RowEndPar(const TDoc& doc, const TTableRow* row);
// The rows of the table around the paragraph.
std::vector<TTableRow*> TableRowsOf(const TDoc& doc, int32_t par);

enum class TMergeGrid : uint8_t { Keep, MergeNearlyEqual };
// The distinct left edges and right boundaries of the rows (given, or the table's), sorted; with
// MergeNearlyEqual, of two nearly equal neighbours the one fewer rows use goes.
std::vector<int32_t> GetTableColumnBoundaries(const TDoc& doc, int32_t par, const std::vector<TTableRow*>* rows,
                                              TMergeGrid merge);
// Every cell, row by row, that meets x0..x1 (row-end pseudo-cells when x0 is kNoCellBoundary);
// rows outside lowRow..highRow are skipped unless they are kNoRowBound.
TFragmentPtr GetColumnCellRanges(TDoc& doc, const TTextRange& table, int32_t x0, int32_t x1, int32_t lowRow,
                                 int32_t highRow);
// Each range cut at row boundaries, row-end marks left out.
TFragmentPtr SplitFragmentsAtRows(const TDoc& doc, const TCompoundFragment& f);
// Each range widened to whole cells, one range per cell.
void ExpandFragmentsToCells(const TDoc& doc, TCompoundFragment& f);

enum class TTableSelection : uint8_t { Partial = 0, Columns = 1, Rows = 2, Table = 3 };
TTableSelection GetTableSelectionType(TDoc& doc);
// The first paragraph of every cell the selection touches (the caret's cell without one).
std::vector<int32_t> GetSelectedCellStarts(const TDoc& doc);
// The selection as whole-cell ranges when its columns can be spread evenly; else empty.
TFragmentPtr GetDistributableColumns(const TDoc& doc, const TTextRange& table);

// The paragraph's cell continues a vertical merge from the row above.
bool IsMergedContinuationCell(const TDoc& doc, int32_t par);
// The first paragraph of the cell that starts the merge the paragraph's cell continues; the
// paragraph itself when its cell continues none.
int32_t GetMergeStartPar(const TDoc& doc, int32_t par);
// For a merge start: the column of each following row's cell that continues its merge.
std::vector<int32_t> GetMergedRowsBelow(const TDoc& doc, int32_t par);
// The first paragraph of the row's cell whose right boundary is nearly `right` (its column in
// *column when given); -1 when none is.
int32_t FindCellAtBoundary(const TDoc& doc, int32_t rowFirstPar, int32_t right, int32_t* column);

enum class TParGroup : uint8_t { Border = 22, Shading = 23 };
// First and last paragraph of the run around the paragraph that shares its borders (shading).
std::pair<int32_t, int32_t> GetParGroupRange(TDoc& doc, int32_t par, TParGroup kind);
std::pair<int32_t, int32_t> GetBorderGroupRange(TDoc& doc, int32_t par);
std::pair<int32_t, int32_t> GetShadingGroupRange(TDoc& doc, int32_t par);

// ---- Selection services the table queries rest on.

// The caret's paragraph is in a table and the selection lies in one table.
bool IsSelectionInTable(const TDoc& doc);
// Not empty, starts and ends in one table, and no range lies inside one cell without its end.
bool IsTableCellSelection(const TDoc& doc, const TCompoundFragment& f);
// Pagination reaches the paragraph: its table rows carry their row numbers and ranges.
void PaginateToPar(TDoc& doc, int32_t par);
// Writes row numbers and ranges of every table up to the paragraph, as the layout does.
void NumberTableRows(TDoc& doc, int32_t lastPar);
