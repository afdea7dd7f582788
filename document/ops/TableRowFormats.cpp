/*
 * Finds the cells of table rows, and snaps, repairs and aligns row formats. The functions that
 * change formats work on copies and hand the rows to FormatRows, which performs them as one
 * operation. FixUpTable and FormatRows can call each other: the repair holds TableRepairWaits
 * while it runs, so a nested repair returns at once. The repair matches cells of neighbouring rows
 * by nearly equal right boundaries, not by index, so rows with different cell counts can still
 * share a merge.
 */
#include "document/ops/TableRowFormats.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/ContentToken.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/FormatRowsOperation.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/UndoHistory.h"

namespace {

constexpr int32_t kMergedRowHeight = 360;

int32_t CellCount(const TRowFormat& f) { return std::clamp(f.cellCount, 0, kMaxTableCells); }

// The cell of the row whose right boundary is nearly x; -1 when none.
int32_t CellAtBoundary(const TRowFormat& f, int32_t x) {
  for (int32_t c = 0; c < CellCount(f); ++c)
    if (IsNearlyEqual(f.cells[static_cast<size_t>(c)].rightBoundary, x)) return c;
  return -1;
}

// In a vertical merge the top cell has both merged and mergeStart set, the cells below it only
// merged.
bool IsContinuation(const TCellFormat& cell) { return cell.merged != 0 && cell.mergeStart == 0; }

bool SameBorders(const TCellFormat& a, const TCellFormat& b) { return a.borders == b.borders; }

// The format is a working copy. FixUpTable compares it with the row's own at the end and passes on
// only the rows that differ.
struct TRowWork {
  TTableRow* row = nullptr;
  int32_t firstPar = 0;
  std::vector<int32_t> cellStarts;
  TRowFormat format{};
};

}  // namespace

std::vector<int32_t> RowCellStarts(const TDoc& doc, int32_t par) {
  const TTextRange row = RowRange(doc, par);
  std::vector<int32_t> out;
  // The steps go from cell to cell and stop before the row-end paragraph, so the index in the
  // result is the cell's column.
  for (int32_t p = row.start.paragraph; p < row.end.paragraph; p = CellRange(doc, p).end.paragraph + 1) out.push_back(p);
  return out;
}

bool IsEmptyCell(const TDoc& doc, int32_t cellFirstPar) {
  const TPar& par = doc.Par(cellFirstPar);
  // Both tests count: a first paragraph whose only character is some other mark does not make the
  // cell empty.
  return par.CharCount() == 1 && par.GetLastChar() == 4;
}

void DeleteParagraphs(TDoc& doc, int32_t first, int32_t last) {
  TTextRange range;
  // The range ends at the start of the paragraph after last, so the mark of last goes too: 3 to 5
  // is deleted from (3, 0) to (6, 0).
  SetTextRange(range, first, 0, last + 1, 0);
  RemoveRangeKeepingObjects(doc, range);
}

// Returns true only when a row format differs from the present one. Rows and NewRows are paired by
// index and must be equally long; NewRows is snapped in place, so the caller sees the adjusted
// edges.
bool FormatRows(TDoc& doc, TFormatRowsInfo& info) {
  if (info.Rows.empty() || info.Rows.size() != info.NewRows.size()) return false;
  if (info.Alignment != -1) {
    // Everything but the alignment is unset, so the paragraphs' other properties stay. Without a
    // selection the caret's cell is aligned.
    TParFormat alignment = AllUnsetParFormat();
    SetParProp(alignment, ppAlignment, info.Alignment);
    TFragmentPtr cells = doc.Selection().IsEmpty() ? NewCompoundFragmentFromRange(CellRange(doc, doc.caret.paragraph))
                                                   : SplitFragmentsAtRows(doc, doc.Selection());
    if (!cells->IsEmpty()) FormatParagraphs(doc, cells.get(), nullptr, alignment);
  }
  const std::vector<int32_t> grid = GetTableColumnBoundaries(doc, info.Par, nullptr, TMergeGrid::MergeNearlyEqual);
  bool changes = false;
  for (size_t r = 0; r < info.Rows.size(); ++r) {
    TRowFormat& f = info.NewRows[r];
    f.leftEdge = SnapToListValue(f.leftEdge, grid);
    for (int32_t c = 0; c < CellCount(f); ++c) {
      int32_t& right = f.cells[static_cast<size_t>(c)].rightBoundary;
      // An unset boundary is a marker, not a position, and must not be snapped.
      if (right != kUnsetProp) right = SnapToListValue(right, grid);
    }
    // Compared after snapping, so a difference that the snap removes is no change.
    if (!(f == info.Rows[r]->format)) changes = true;
  }
  if (!changes) return false;
  Perform(std::make_unique<TFormatRowsOperation>(doc, info));
  TPostActions& post = doc.CurrentPostActions();
  post.caret = doc.caret;
  post.selection->Assign(doc.Selection());
  // The repair may call FormatRows again, but with TableRepairWaits set, so the recursion ends
  // there.
  if (doc.Flags().Test(TDocFlag::TablePropertiesRunning)) FixUpTable(doc, info.Par);
  return true;
}

bool FormatRow(TDoc& doc, TTableRow* row, int32_t anchorPar, const TRowFormat& format) {
  TFormatRowsInfo info;
  info.Rows = {row};
  info.NewRows = {format};
  info.Par = anchorPar;
  return FormatRows(doc, info);
}

// Returns whether rows were deleted; changed formats alone give false.
bool FixUpTable(TDoc& doc, int32_t par) {
  if (doc.Flags().Test(TDocFlag::TableRepairWaits)) return false;
  if (par < 0 || par >= doc.ParCount() || !IsTablePar(doc, par)) return false;
  // The first flag stops a repair inside this one, the second is held because whole rows are
  // deleted with their cell ends.
  TFlagGuard repairing(doc.Flags(), {TDocFlag::TableRepairWaits, TDocFlag::CellEndsDeletable});

  // Rows of only continuation cells go, from the last up.
  bool deleted = false;
  TTextRange table = TableRange(doc, par);
  const int32_t tableStart = table.start.paragraph;
  for (int32_t rowEnd = table.end.paragraph; rowEnd >= tableStart;) {
    const TTextRange row = RowRange(doc, rowEnd);
    const TTableRow* props = RowProps(doc, rowEnd);
    if (props != nullptr && CellCount(props->format) > 0) {
      bool allContinue = true;
      for (int32_t c = 0; c < CellCount(props->format) && allContinue; ++c)
        allContinue = IsContinuation(props->format.cells[static_cast<size_t>(c)]);
      if (allContinue) {
        DeleteParagraphs(doc, row.start.paragraph, row.end.paragraph);
        deleted = true;
      }
    }
    // The row's range was read before the deletion, and the rows above it have not moved.
    rowEnd = row.start.paragraph - 1;
  }
  if (deleted) {
    TPostActions& post = doc.CurrentPostActions();
    // Deleting rows at the document's end can leave the caret past the last paragraph.
    if (post.caret.paragraph >= doc.ParCount()) SetParStartPos(post.caret, doc.ParCount() - 1);
  }
  // The whole table may be gone, and with it the paragraph the rest starts from.
  if (tableStart >= doc.ParCount() || !IsTablePar(doc, tableStart)) return deleted;

  table = TableRange(doc, tableStart);
  std::vector<TRowWork> rows;
  for (int32_t p = table.start.paragraph; p <= table.end.paragraph;) {
    const TTextRange row = RowRange(doc, p);
    if (TTableRow* props = RowProps(doc, p)) {
      TRowWork work;
      work.row = props;
      work.firstPar = row.start.paragraph;
      work.cellStarts = RowCellStarts(doc, p);
      work.format = props->format;
      rows.push_back(std::move(work));
    }
    p = row.end.paragraph + 1;
  }
  if (rows.empty()) return deleted;
  const std::vector<int32_t> grid = GetTableColumnBoundaries(doc, tableStart, nullptr, TMergeGrid::MergeNearlyEqual);
  const std::array<int32_t, 4> paddings = rows.front().format.paddings;

  // The last continuation cell below the cell of row r at that boundary; null when none.
  auto lastContinuationBelow = [&rows](size_t r, int32_t right) -> const TCellFormat* {
    // The walk stops at the first row that does not continue the merge: with a start in row 0,
    // continuations in rows 1 and 2 and a plain cell in row 3, row 0 gets the cell of row 2.
    const TCellFormat* last = nullptr;
    for (size_t below = r + 1; below < rows.size(); ++below) {
      const int32_t k = CellAtBoundary(rows[below].format, right);
      if (k < 0 || !IsContinuation(rows[below].format.cells[static_cast<size_t>(k)])) break;
      last = &rows[below].format.cells[static_cast<size_t>(k)];
    }
    return last;
  };
  // The rows are repaired top down: when row r is handled, row r - 1 is already repaired, while
  // the rows below still hold their old merges and borders.
  for (size_t r = 0; r < rows.size(); ++r) {
    TRowFormat& f = rows[r].format;
    f.leftEdge = SnapToListValue(f.leftEdge, grid);
    for (int32_t c = 0; c < CellCount(f); ++c) {
      int32_t& right = f.cells[static_cast<size_t>(c)].rightBoundary;
      if (right != kUnsetProp) right = SnapToListValue(right, grid);
    }
    f.paddings = paddings;
    for (int32_t c = 0; c < CellCount(f); ++c) {
      TCellFormat& cell = f.cells[static_cast<size_t>(c)];
      if (cell.mergeStart == 0) continue;
      // The start of a merge takes borders[3] from the merge's last cell. This must happen before
      // the loop reaches that cell's row, where its format may be replaced by that of the cell
      // above.
      if (const TCellFormat* last = lastContinuationBelow(r, cell.rightBoundary)) cell.borders[3] = last->borders[3];
    }
    // A continuation cell that holds text, or has no merged cell above, starts a merge itself.
    for (int32_t c = 0; c < CellCount(f); ++c) {
      TCellFormat& cell = f.cells[static_cast<size_t>(c)];
      if (!IsContinuation(cell)) continue;
      // A column without a cell in the text counts as holding text, which also keeps the lookup in
      // range.
      const bool hasText = static_cast<size_t>(c) >= rows[r].cellStarts.size() ||
                           !IsEmptyCell(doc, rows[r].cellStarts[static_cast<size_t>(c)]);
      const int32_t above = r == 0 ? -1 : CellAtBoundary(rows[r - 1].format, cell.rightBoundary);
      const TCellFormat* aboveCell = above < 0 ? nullptr : &rows[r - 1].format.cells[static_cast<size_t>(above)];
      if (hasText || aboveCell == nullptr || aboveCell->merged == 0) {
        cell.mergeStart = 1;
      } else if (!SameBorders(cell, *aboveCell)) {
        CopyCellFormat(*aboveCell, cell);
      }
    }
    bool allMerged = CellCount(f) > 0;
    bool holdsContinuation = false;
    for (int32_t c = 0; c < CellCount(f); ++c) {
      TCellFormat& cell = f.cells[static_cast<size_t>(c)];
      // A start with no continuation below, even one made just above, becomes a plain cell. The
      // two flags below are therefore worked out after this step.
      if (cell.mergeStart != 0 && lastContinuationBelow(r, cell.rightBoundary) == nullptr) cell.mergeStart = cell.merged = 0;
      allMerged = allMerged && cell.merged != 0;
      holdsContinuation = holdsContinuation || IsContinuation(cell);
    }
    if (f.height == 0 && allMerged) f.height = kMergedRowHeight;
    if (r > 0) {
      const uint8_t aboveHeader = rows[r - 1].format.headerRow;
      // Header rows stay in one block from the top: flags 1, 0, 1 become 1, 0, 0. A row that
      // continues a merge from a header row becomes a header too.
      if (aboveHeader == 0) f.headerRow = 0;
      else if (holdsContinuation) f.headerRow = 1;
    }
  }
  TFormatRowsInfo info;
  info.Par = tableStart;
  for (TRowWork& work : rows) {
    if (work.format == work.row->format) continue;
    info.Rows.push_back(work.row);
    info.NewRows.push_back(work.format);
  }
  if (!info.Rows.empty()) FormatRows(doc, info);
  return deleted;
}

bool AlignJoinedTable(TDoc& doc, int32_t par) {
  // The paragraph must begin the lower part, with a table paragraph right before it.
  if (par <= 0 || !IsTablePar(doc, par) || !IsTablePar(doc, par - 1)) return false;
  const TTextRange table = TableRange(doc, par);
  std::vector<TTableRow*> lower;
  for (int32_t p = par; p <= table.end.paragraph; p = RowRange(doc, p).end.paragraph + 1)
    if (TTableRow* row = RowProps(doc, p)) lower.push_back(row);
  if (lower.empty()) return false;
  const TRowFormat& first = lower.front()->format;
  // The lower rows must share exactly the same edges, since all of them are fitted by the widths
  // of the first.
  for (const TTableRow* row : lower) {
    const TRowFormat& f = row->format;
    if (f.cellCount != first.cellCount || f.leftEdge != first.leftEdge) return false;
    for (int32_t c = 0; c < CellCount(f); ++c)
      if (f.cells[static_cast<size_t>(c)].rightBoundary != first.cells[static_cast<size_t>(c)].rightBoundary) return false;
  }
  const TTableRow* reference = RowProps(doc, par - 1);
  if (reference == nullptr || CellCount(reference->format) == 0 || CellCount(first) == 0) return false;
  const TRowFormat& ref = reference->format;
  const int32_t refLast = ref.cells[static_cast<size_t>(CellCount(ref) - 1)].rightBoundary;
  const int32_t lowLast = first.cells[static_cast<size_t>(CellCount(first) - 1)].rightBoundary;
  const int32_t w1 = refLast - ref.leftEdge;
  const int32_t w2 = lowLast - first.leftEdge;
  // Also guards the division by w2 below.
  if (w2 <= 0) return false;
  // With different cell counts, the widths must differ by less than a tenth of the upper one,
  // rounded: for 9000 the limit is 900, so 899 passes and 900 does not. With equal counts the
  // width does not matter.
  if (ref.cellCount != first.cellCount &&
      std::abs(w1 - w2) >= static_cast<int32_t>((static_cast<int64_t>(w1) * 10 + 50) / 100))
    return false;
  TFormatRowsInfo info;
  info.Par = par;
  for (TTableRow* row : lower) {
    TRowFormat f = row->format;
    f.leftEdge = ref.leftEdge;
    if (ref.cellCount == f.cellCount) {
      for (int32_t c = 0; c < CellCount(f); ++c)
        f.cells[static_cast<size_t>(c)].rightBoundary = ref.cells[static_cast<size_t>(c)].rightBoundary;
    } else {
      for (int32_t c = 0; c < CellCount(f); ++c) {
        // Distances are scaled from the right edge, so the last cell ends exactly on refLast, and
        // w2 / 2 rounds to the nearest. With w1 9000, w2 8800 and both left edges 0, a boundary of
        // 4400 becomes 9000 - 4500 = 4500.
        const int64_t distance = lowLast - row->format.cells[static_cast<size_t>(c)].rightBoundary;
        f.cells[static_cast<size_t>(c)].rightBoundary = refLast - static_cast<int32_t>((distance * w1 + w2 / 2) / w2);
      }
    }
    info.Rows.push_back(row);
    info.NewRows.push_back(f);
  }
  // False also when the lower rows already fit the row above.
  return FormatRows(doc, info);
}
