/*
 * Answers questions about a table from the boxes that layout has already made, without changing
 * them. A paragraph leads through its first line to the cell box around it, and a paragraph that
 * is not placed yields no answer. Row heights are taken per piece of the table, as the tallest
 * counted cell of each row, and then added up over the pieces.
 */
#include "document/layout/TableBoxQueries.h"

#include <algorithm>

#include "base/FormatRecords.h"
#include "document/layout/BoxTree.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"

namespace {

// The first line alone decides, so for a paragraph whose lines lie in several boxes the result is
// the cell box where it begins.
TCellBox* PlacedCellBox(const TDoc& doc, int32_t par) {
  if (par < 0 || par >= doc.ParCount()) return nullptr;
  const std::vector<TLine*>& lines = doc.Par(par).Lines();
  if (lines.empty() || !lines.front()->Box) return nullptr;
  return FindCellBox(lines.front()->Box);
}

bool IsShownCell(const TCellBox& cell) { return !cell.HasFlag(bfRowEnd) && !cell.HasFlag(bfHiddenCell); }

// The shown box of the merge a hidden lower part belongs to: the same column, the same merge.
const TCellBox* UpperOfHiddenCell(const TCellBox& hidden) {
  if (!hidden.parent) return nullptr;
  for (const TBox* child : hidden.parent->children) {
    if (child->kind != TBoxKind::Cell) continue;
    const auto& cell = static_cast<const TCellBox&>(*child);
    if (IsShownCell(cell) && cell.rect.left == hidden.rect.left && cell.mergeEnd == hidden.mergeEnd) return &cell;
  }
  return nullptr;
}

int32_t ContentHeight(const TCellBox& cell) {
  int32_t height = 0;
  for (const TLine* line : CollectBoxLines(cell, 0)) height += line->Height;
  return height;
}

}  // namespace

std::optional<TCellBoxMerge> GetCellBoxMerge(const TDoc& doc, int32_t par) {
  const TCellBox* cell = PlacedCellBox(doc, par);
  if (!cell || cell->HasFlag(bfRowEnd)) return std::nullopt;
  TCellBoxMerge merge;
  merge.lastRowNumber = cell->mergeEnd;
  merge.mergeStartPar = cell->cellRange.start.paragraph;
  // A hidden lower part reports the start paragraph of the shown cell above it. If no such box
  // stands among its siblings, the hidden cell's own start paragraph remains.
  if (cell->HasFlag(bfHiddenCell)) {
    merge.continuation = true;
    if (const TCellBox* upper = UpperOfHiddenCell(*cell)) merge.mergeStartPar = upper->cellRange.start.paragraph;
  }
  return merge;
}

std::optional<int32_t> GetCellBoxHeight(const TDoc& doc, int32_t par) {
  const TCellBox* cell = PlacedCellBox(doc, par);
  if (!cell || !IsShownCell(*cell)) return std::nullopt;
  return cell->Height();
}

std::vector<TTableRowHeight> MeasureTableRowHeights(const TDoc& doc, const std::vector<TTableRow*>& rows) {
  if (rows.empty()) return {};
  const int32_t first = TableRange(doc, RowEndPar(doc, rows.front())).start.paragraph;
  const int32_t last = RowEndPar(doc, rows.back());
  // The table's pieces, in page order: the table boxes its own paragraphs are placed in.
  std::vector<const TTableBox*> pieces;
  for (int32_t p = first; p <= last && p < doc.ParCount(); ++p)
    for (const TLine* line : doc.Par(p).Lines()) {
      const TTableBox* table = line->Box ? FindTableBox(line->Box) : nullptr;
      // Comparing tableStart keeps out boxes of other tables, and the search in pieces keeps each
      // box from being counted once per line.
      if (table && table->tableStart == first && std::find(pieces.begin(), pieces.end(), table) == pieces.end())
        pieces.push_back(table);
    }
  if (pieces.empty()) return {};
  std::vector<TTableRowHeight> heights(rows.size());
  bool anyCounted = false;
  for (const TTableBox* piece : pieces) {
    std::vector<TTableRowHeight> tallest(rows.size());
    std::vector<bool> shown(rows.size(), false);
    for (const TBox* child : piece->children) {
      if (child->kind != TBoxKind::Cell || child->HasFlag(bfRowEnd)) continue;
      const auto& cell = static_cast<const TCellBox&>(*child);
      const auto at = std::find(rows.begin(), rows.end(), cell.row);
      if (at == rows.end()) continue;
      // Merged cells span other rows; a lone merge start still speaks for a one-piece table.
      const TCellFormat* record = cell.cellRecord;
      // Hidden lower parts drop out here as well, since their record is merged without being a
      // merge start. A merge start gets through only while no other cell has been counted.
      if (record && record->merged != 0 && !(record->mergeStart != 0 && !anyCounted && pieces.size() == 1)) continue;
      anyCounted = true;
      const auto k = static_cast<size_t>(at - rows.begin());
      shown[k] = true;
      tallest[k].height = std::max(tallest[k].height, cell.Height());
      tallest[k].contentHeight = std::max(tallest[k].contentHeight, ContentHeight(cell));
    }
    // A row split over two pieces, with tallest cells of 300 and 200, ends with height 500 and 2
    // pieces. A row without a counted cell in a piece gets nothing from that piece.
    for (size_t k = 0; k < rows.size(); ++k) {
      if (!shown[k]) continue;
      heights[k].height += tallest[k].height;
      heights[k].contentHeight += tallest[k].contentHeight;
      ++heights[k].pieces;
    }
  }
  return heights;
}
