/*
 * Answers which rows a table command acts on and whether they can become header rows or be
 * distributed evenly. TouchedRows supplies the rows in document order, and the adjacency and
 * header tests depend on that order. The enabled tests return None or the reason for refusing,
 * while ToggleHeaderRows collects the rows again and performs the change.
 */
#include "commands/TableRowRules.h"

#include <algorithm>

#include "document/model/Document.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/CellOperations.h"
#include "document/ops/FormatRowsOperation.h"
#include "document/ops/OperationDispatcher.h"

namespace {

// The clamp keeps loops over the cells inside the fixed array whatever count the format holds.
int32_t CellsOf(const TRowFormat& format) { return std::clamp(format.cellCount, 0, kMaxTableCells); }

// A cell stores only its right boundary. With a left edge of 0 and boundaries 100 and 250, cell 1
// starts at 100.
int32_t CellLeft(const TRowFormat& format, int32_t cell) {
  return cell == 0 ? format.leftEdge : format.cells[static_cast<size_t>(cell - 1)].rightBoundary;
}

int32_t RowStart(const TDoc& doc, const TTableRow* row) { return RowRange(doc, RowEndPar(doc, row)).start.paragraph; }

// Each row starts right after the previous one's row end.
bool RowsFollowEachOther(const TDoc& doc, const std::vector<TTableRow*>& rows) {
  // Expects rows in document order. An empty list or a single row passes.
  for (size_t k = 1; k < rows.size(); ++k)
    if (RowStart(doc, rows[k]) != RowEndPar(doc, rows[k - 1]) + 1) return false;
  return true;
}

// The row whose row end comes before the row's first paragraph in the same table; null when none.
TTableRow* RowAbove(const TDoc& doc, const TTableRow* row) {
  const int32_t start = RowStart(doc, row);
  // The paragraph before the row's start is the previous row's end only within the same table; at
  // the document's start there is none.
  if (start <= 0 || !InSameTable(doc, start - 1, start)) return nullptr;
  return RowProps(doc, start - 1);
}

}  // namespace

std::vector<TTableRow*> TouchedRows(TDoc& doc) {
  std::vector<TTableRow*> rows;
  if (!IsTablePar(doc, doc.caret.paragraph) && doc.Selection().IsEmpty()) return rows;
  for (const int32_t cell : GetSelectedCellStarts(doc)) {
    TTableRow* row = IsTablePar(doc, cell) ? RowProps(doc, cell) : nullptr;
    // Several touched cells of one row must add that row only once, or the counts and the
    // adjacency test would go wrong.
    if (row && std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
  }
  // Falls back to the caret's row when the selection yields no row.
  if (rows.empty() && IsTablePar(doc, doc.caret.paragraph)) {
    if (TTableRow* row = RowProps(doc, doc.caret.paragraph)) rows.push_back(row);
  }
  // Sorted by position, because the callers take front() as the topmost row.
  std::sort(rows.begin(), rows.end(),
            [&doc](const TTableRow* a, const TTableRow* b) { return RowEndPar(doc, a) < RowEndPar(doc, b); });
  return rows;
}

bool HeaderRowsQualify(TDoc& doc, const std::vector<TTableRow*>& rows) {
  // The empty case must be refused first, since front() needs a row.
  if (rows.empty() || !RowsFollowEachOther(doc, rows)) return false;
  const TTableRow* above = RowAbove(doc, rows.front());
  return above == nullptr || above->format.headerRow != 0;
}

uint8_t HeaderRowsState(const std::vector<TTableRow*>& rows) {
  const auto headers = std::count_if(rows.begin(), rows.end(), [](const TTableRow* r) { return r->format.headerRow != 0; });
  // An empty list also ends here, as not checked.
  if (headers == 0) return 0;
  return headers == static_cast<std::ptrdiff_t>(rows.size()) ? 1 : 2;
}

TWhyDisabled CanRepeatHeaderRows(TDoc& doc) {
  const std::vector<TTableRow*> rows = TouchedRows(doc);
  // One header row among them is enough to enable the command, because it can then be turned off
  // even where the rows do not qualify.
  if (HeaderRowsState(rows) != 0 || HeaderRowsQualify(doc, rows)) return TWhyDisabled::None;
  return TWhyDisabled::HeaderRowsNotAtTop;
}

void ToggleHeaderRows(TDoc& doc) {
  const std::vector<TTableRow*> rows = TouchedRows(doc);
  if (rows.empty()) return;
  // Qualifying rows with state 0 or 2 all become headers. With state 1, or when they do not
  // qualify, all are cleared.
  const uint8_t header = HeaderRowsQualify(doc, rows) && HeaderRowsState(rows) != 1 ? 1 : 0;
  TFormatRowsInfo info;
  info.Par = RowEndPar(doc, rows.front());
  for (TTableRow* row : rows) {
    info.Rows.push_back(row);
    info.NewRows.push_back(row->format);
    info.NewRows.back().headerRow = header;
  }
  (void)PerformOperation(doc, TOperationKind::FormatRows, TFormatRowsArgs{.info = &info});
}

TWhyDisabled CanDistributeRows(TDoc& doc) {
  // Without a selection the whole table is meant, so only its row count matters.
  if (doc.Selection().IsEmpty()) {
    return TableRowsOf(doc, doc.caret.paragraph).size() > 1 ? TWhyDisabled::None : TWhyDisabled::SingleRowTable;
  }
  // Row-end marks selected with their rows count as those rows.
  const std::vector<TTableRow*> rows = TouchedRows(doc);
  // Checked before the count, so separated rows are reported as nonadjacent.
  if (!RowsFollowEachOther(doc, rows)) return TWhyDisabled::NonadjacentRows;
  return rows.size() >= 2 ? TWhyDisabled::None : TWhyDisabled::OneRowSelected;
}

TWhyDisabled RowsHaveEqualCellEdges(const TTableRow& a, const TTableRow& b) {
  const TRowFormat& x = a.format;
  const TRowFormat& y = b.format;
  // Equal counts must be established first, since the loop below indexes both rows with one
  // counter.
  if (CellsOf(x) != CellsOf(y)) return TWhyDisabled::MergedRowsCellCounts;
  if (x.leftEdge != y.leftEdge) return TWhyDisabled::MergedRowsCellEdges;
  for (int32_t c = 0; c < CellsOf(x); ++c)
    if (x.cells[static_cast<size_t>(c)].rightBoundary != y.cells[static_cast<size_t>(c)].rightBoundary)
      return TWhyDisabled::MergedRowsCellEdges;
  return TWhyDisabled::None;
}

TWhyDisabled CanDistributeTableColumns(TDoc& doc) {
  if (!doc.Selection().IsEmpty()) return CanDistributeColumns(doc);
  const std::vector<TTableRow*> rows = TableRowsOf(doc, doc.caret.paragraph);
  bool someRowHasCells = false;
  for (size_t r = 0; r < rows.size(); ++r) {
    const TRowFormat& format = rows[r]->format;
    if (CellsOf(format) <= 1) continue;
    someRowHasCells = true;
    for (int32_t c = 0; c < CellsOf(format); ++c) {
      // Only a cell that starts a vertical merge is followed downwards.
      if (format.cells[static_cast<size_t>(c)].mergeStart == 0) continue;
      const int32_t left = CellLeft(format, c);
      // The merge goes on while the next row has a merged cell at the same left edge. For a merge
      // over rows 0 to 2, row 0 is compared with rows 1 and 2, and row 3 ends the search.
      for (size_t below = r + 1; below < rows.size(); ++below) {
        const TRowFormat& next = rows[below]->format;
        bool continues = false;
        for (int32_t k = 0; k < CellsOf(next) && !continues; ++k)
          continues = CellLeft(next, k) == left && next.cells[static_cast<size_t>(k)].merged != 0;
        if (!continues) break;
        if (const TWhyDisabled why = RowsHaveEqualCellEdges(*rows[r], *rows[below]); why != TWhyDisabled::None)
          return why;
      }
    }
  }
  return someRowHasCells ? TWhyDisabled::None : TWhyDisabled::SingleCellRows;
}
