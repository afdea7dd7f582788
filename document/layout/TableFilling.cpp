/*
 * Lays out one table, or the rest of one, as a new table box inside the box being filled. Fill
 * collects the rows, looks for the cells of an earlier part, then places row after row until the
 * table or the range ends, a row is split or a row is refused. m_above hands the cells of the last
 * placed row to the next round, which takes from them its row index, its top, the merges that go
 * on and the point where split text resumes. Checkpoints on the filler let a row, a keep chain or
 * the whole table be taken back.
 */
#include "document/layout/TableFilling.h"

#include <algorithm>
#include <cstdlib>

#include "base/FormatProps.h"
#include "document/layout/BoxFiller.h"
#include "document/layout/BoxFilling.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/LineQueries.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/TableBorders.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"

namespace {

// Cells whose right boundaries lie this close stand in one column of a vertical merge.
constexpr int32_t kMergeTolerance = 4;
// Room left of the row-end mark beyond half the last cell's border.
constexpr int32_t kRowEndInset = 20;

bool SameColumn(int32_t a, int32_t b) { return std::abs(a - b) <= kMergeTolerance; }

bool IsRealCell(const TCellBox* cell) { return !cell->HasFlag(bfRowEnd) && !cell->HasFlag(bfHiddenCell); }

// The number is the one Fill stores in the row just before placing it; a cell without a row counts
// as row 0.
int32_t RowOrdinal(const TCellBox& cell) { return cell.row ? cell.row->rowNumber : 0; }

bool IsPlaced(TPar& par) { return !par.Lines().empty() && par.Lines().front()->Box != nullptr; }

// In paragraph 7 with 50 characters, a line of 20 characters from 30 gives {8, 0}, the start of
// the next paragraph, while a line of 10 from 30 gives {7, 40}.
TTextPos AfterLine(const TLine& line) {
  TPar& par = *line.Par;
  if (line.FirstChar + line.CharCount >= par.CharCount()) return {par.GetIndex() + 1, 0};
  return {par.GetIndex(), line.FirstChar + line.CharCount};
}

// Sets the document's forced-growth flag for the life of the object.
class TForcedGrowth {
 public:
  // The previous state is kept and put back, so an object made while the flag is already set
  // leaves it set.
  explicit TForcedGrowth(TDoc& doc) : m_doc(doc), m_was(doc.Flags().Test(TDocFlag::ForceGrowth)) {
    doc.Flags().Set(TDocFlag::ForceGrowth);
  }
  ~TForcedGrowth() { m_doc.Flags().Set(TDocFlag::ForceGrowth, m_was); }
  TForcedGrowth(const TForcedGrowth&) = delete;
  TForcedGrowth& operator=(const TForcedGrowth&) = delete;

 private:
  TDoc& m_doc;
  bool m_was;
};

// Hidden lower merge parts of the row are included; only the row-end box is left out. Callers that
// need shown cells filter with IsRealCell.
std::vector<TCellBox*> CellsOfRow(const TTableBox& table, const TTableRow* row) {
  std::vector<TCellBox*> cells;
  for (TBox* child : table.children)
    if (child->kind == TBoxKind::Cell) {
      auto* cell = static_cast<TCellBox*>(child);
      if (cell->row == row && !cell->HasFlag(bfRowEnd)) cells.push_back(cell);
    }
  return cells;
}

}  // namespace

struct TTableFiller::TRowState {
  int32_t index = 0;  // into the table's rows
  TTableRow* row = nullptr;
  TTextRange range;
  int32_t counter = 0;  // rows placed in this table box
  bool continues = false;  // the same row goes on from an earlier page
  // In column order. Where a vertical merge goes on, the merge's upper box stands in for the lower
  // part, so an entry may belong to an earlier row.
  std::vector<TCellBox*> cells;
  std::vector<TCellBox*> fresh;  // boxes made for this row
  TCellBox* rowEnd = nullptr;
};

TTableFiller::TTableFiller(TBoxFiller& filler) : m_filler(filler), m_doc(filler.doc()) {}

// Returns the cells of the last row laid out in an earlier box of the same table, or nothing when
// the table starts here. Fill derives m_continued from that. If the table's first paragraph is not
// placed, no earlier part can exist and the pages are not searched. Pages are walked from the last
// one back, and a table box without children is passed over.
std::vector<TCellBox*> TTableFiller::EarlierPartCells() const {
  if (m_filler.box().story == static_cast<uint8_t>(TStory::HeadersFooters)) return {};
  if (!IsPlaced(m_doc.Par(m_table->tableStart))) return {};
  const std::vector<TPage*>& pages = m_doc.Pages();
  for (size_t p = pages.size(); p-- > 0;) {
    std::vector<TBox*> stack{pages[p]};
    TTableBox* latest = nullptr;
    while (!stack.empty()) {
      TBox* box = stack.back();
      stack.pop_back();
      if (box->kind == TBoxKind::Table && box != m_table && static_cast<TTableBox*>(box)->tableStart == m_table->tableStart)
        latest = static_cast<TTableBox*>(box);
      for (TBox* child : box->children) stack.push_back(child);
    }
    if (!latest || latest->children.empty()) continue;
    for (size_t i = latest->children.size(); i-- > 0;) {
      TBox* child = latest->children[i];
      if (child->kind == TBoxKind::Cell && !child->HasFlag(bfRowEnd))
        return CellsOfRow(*latest, static_cast<TCellBox*>(child)->row);
    }
  }
  return {};
}

// The cells of the row above get one bottom: the lowest of those that end in that row, at least
// the row's height.
void TTableFiller::SetCommonBottom(const std::vector<TCellBox*>& cells, int32_t rowOrdinal, bool rowHeight) {
  int32_t bottom = 0;
  for (const TCellBox* cell : cells) {
    if (cell->parent != m_table || !IsRealCell(cell)) continue;
    // The height is used without its sign. With a top of 100, a height of 150 and cell bottoms of
    // 160 and 220, the common bottom becomes 250.
    if (rowHeight && cell->row) bottom = std::max(bottom, cell->rect.top + std::abs(cell->row->format.height));
    if (!cell->cellRecord || cell->cellRecord->merged == 0 || cell->mergeEnd <= rowOrdinal) bottom = std::max(bottom, cell->rect.bottom);
  }
  // A cell whose merge runs past this row keeps its bottom, as a later row will set it. The others
  // are only ever moved down, never up.
  for (TCellBox* cell : cells) {
    if (cell->parent != m_table || !IsRealCell(cell)) continue;
    if (!cell->cellRecord || cell->cellRecord->merged == 0 || cell->mergeEnd <= rowOrdinal) cell->rect.bottom = std::max(cell->rect.bottom, bottom);
    AlignCellContent(*cell);
  }
  // Taken at the last header row, in the part where the table starts. Later parts copy the value,
  // and CellTop begins their first row at that height.
  if (m_table->HasFlag(bfTableStarts) && m_table->headerRows > 0 && rowOrdinal + 1 == m_table->headerRows)
    m_table->headerHeight = bottom;
}

// Decides from the cells above which row comes next. Either the row they belong to was split and
// goes on, or the next index follows; an index equal to the number of rows tells Fill that the
// table is finished. The borders are resolved with the width the rows already have, which does
// nothing unless a row changed in the meantime.
void TTableFiller::StartRowAfter(const std::vector<TCellBox*>& above, TRowState& row) {
  ResolveTableBorders(m_rows.front()->resolvedWidth, m_rows);
  if (!AllCellsComplete(above, true)) {
    // The row above was split: the same row goes on.
    const TTableRow* same = above.front()->row;
    row.index = static_cast<int32_t>(std::find(m_rows.begin(), m_rows.end(), same) - m_rows.begin());
    row.continues = true;
    return;
  }
  // The highest number is needed because the list can hold merged cells that began in earlier
  // rows. Cells lying in an earlier table box are finished, so their bottoms are not touched.
  int32_t highest = 0;
  for (const TCellBox* cell : above) highest = std::max(highest, RowOrdinal(*cell));
  if (above.front()->parent == m_table) SetCommonBottom(above, highest, true);
  row.index = highest + 1;
  row.continues = false;
  if (row.index < static_cast<int32_t>(m_rows.size())) {
    m_filler.range().start = {m_rowRanges[static_cast<size_t>(row.index)].start.paragraph, 0};
    m_filler.StartKeepChain();
  }
}

// The box points at the cell record inside the row's format rather than holding a copy, so the row
// has to outlive the box's use of it. The rectangle is left to the caller.
TCellBox& TTableFiller::NewCellBox(const TRowState& row, int32_t cell, const TTextRange& cellRange) {
  auto& box = static_cast<TCellBox&>(*AppendNewBox(*m_table, TBoxKind::Cell));
  const TRowFormat& f = row.row->format;
  const TCellFormat& record = f.cells[static_cast<size_t>(cell)];
  box.flags = bfCell | bfArea | (row.counter == 0 ? uint32_t{bfFirstRowCell} : 0u);
  box.story = m_filler.box().story;
  box.cellIndex = static_cast<int16_t>(cell);
  box.cellRange = cellRange;
  box.cellRecord = &record;
  box.row = row.row;
  box.rowRange = row.range;
  box.mergeEnd = row.index;
  if (record.mergeStart != 0) {
    // mergeEnd is the index of the last row the merge covers: a start in row 2 with matching lower
    // parts in rows 3 and 4 gives 4. A cell that is not merged ends in its own row.
    for (size_t below = static_cast<size_t>(row.index) + 1; below < m_rows.size(); ++below) {
      const TRowFormat& next = m_rows[below]->format;
      bool continues = false;
      for (int32_t c = 0; c < RowCellCount(next) && !continues; ++c) {
        const TCellFormat& other = next.cells[static_cast<size_t>(c)];
        continues = IsLowerMergePart(other) && SameColumn(other.rightBoundary, record.rightBoundary);
      }
      if (!continues) break;
      ++box.mergeEnd;
    }
  }
  return box;
}

// Needs cell.cellRecord to be set. Below another row the top is the bottom of a cell that ends
// above, which SetCommonBottom has already evened out; if every merge goes on, the leftmost cell
// has to serve. The first row in the box starts under the repeated header rows, at 0 in a
// continued draft table, or half the top border down: 15 for a resolved width of 30.
int32_t TTableFiller::CellTop(const TRowState& row, const TCellBox& cell) const {
  if (row.counter > 0) {
    const TCellBox* leftmost = nullptr;
    const TCellBox* chosen = nullptr;
    for (const TCellBox* above : m_above) {
      if (above->parent != m_table || !IsRealCell(above)) continue;
      if (!leftmost) leftmost = above;
      if (!above->cellRecord || above->cellRecord->merged == 0 || above->mergeEnd <= RowOrdinal(*above)) chosen = above;
    }
    if (chosen) return chosen->rect.bottom;
    return leftmost ? leftmost->rect.bottom : 0;
  }
  if (m_table->headerRows > 0 && m_continued) return m_table->headerHeight;
  if (m_continued && m_doc.View().IsDraft()) return 0;
  return ResolvedBorderWidth(*cell.cellRecord, bsTop) / 2;
}

// Gives the paragraphs of a lower merge part a box of their own, with no height and at the top of
// the upper cell, so that they count as placed without taking room. Paragraphs that are placed
// already are left alone, which keeps a row met again on a later page from placing them twice.
void TTableFiller::LayoutHiddenCell(const TTextRange& cellRange, const TCellBox& upper, int32_t cellIndex, TRowState& row) {
  if (IsPlaced(m_doc.Par(cellRange.start.paragraph))) return;
  auto& hidden = static_cast<TCellBox&>(*AppendNewBox(*m_table, TBoxKind::Cell));
  hidden.flags = bfCell | bfArea | bfHiddenCell;
  hidden.heightLimit = 0;
  hidden.story = m_filler.box().story;
  hidden.cellIndex = static_cast<int16_t>(cellIndex);
  hidden.cellRange = cellRange;
  hidden.cellRecord = &row.row->format.cells[static_cast<size_t>(cellIndex)];
  hidden.row = row.row;
  hidden.rowRange = row.range;
  hidden.mergeEnd = upper.mergeEnd;
  hidden.rect = {upper.rect.left, upper.rect.top, upper.rect.right, upper.rect.top};
  TForcedGrowth forced(m_doc);
  TTextRange range = cellRange;
  if (FillBox(hidden, range) & frRelayout) m_filler.relayout() = true;
}

// The row-end paragraph gets its box once, in the first part of the row that has cells. The box
// starts with no width and no height; PlaceRow fills it and sets its right edge after the cells
// are done.
void TTableFiller::AddRowEndBox(TRowState& row) {
  const int32_t rowEndPar = row.range.end.paragraph;
  if (IsPlaced(m_doc.Par(rowEndPar)) || row.cells.empty()) return;
  const TCellBox& last = *row.cells.back();
  int32_t top = -1;
  for (const TCellBox* cell : row.cells)
    if (cell->row == row.row) top = cell->rect.top;
  int32_t left = last.rect.right;
  // No cell of the list belongs to this row, because each one is a merge from above. The lowest of
  // their tops is used instead.
  if (top < 0) {
    for (const TCellBox* cell : row.cells) top = std::max(top, cell->rect.top);
    // Beside an earlier row's end mark at the same height.
    for (size_t i = m_table->children.size(); i-- > 0;) {
      const TBox* child = m_table->children[i];
      if (child->HasFlag(bfRowEnd) && child->rect.top == top) left = child->rect.right;
      if (child->kind == TBoxKind::Cell) break;
    }
  }
  auto& box = static_cast<TCellBox&>(*AppendNewBox(*m_table, TBoxKind::Cell));
  box.flags = bfCell | bfArea | bfRowEnd;
  box.story = m_filler.box().story;
  box.cellIndex = -1;
  box.cellRange = {{rowEndPar, 0}, {rowEndPar, 1}};
  box.cellRecord = last.cellRecord;
  box.row = row.row;
  box.rowRange = row.range;
  box.mergeEnd = row.index;
  box.rect = {left, top, left, top};
  box.insets.left = (last.cellRecord ? ResolvedBorderWidth(*last.cellRecord, bsRight) / 2 : 0) + kRowEndInset;
  row.rowEnd = &box;
}

// False when the cell stops the row.
bool TTableFiller::FillCell(TCellBox& cell, const TRowState& row) {
  const TRowFormat& f = row.row->format;
  const TCellFormat& record = *cell.cellRecord;
  // Insets are set only for boxes made for this row; a merged box carried down from an earlier row
  // has them already.
  if (std::find(row.fresh.begin(), row.fresh.end(), &cell) != row.fresh.end()) {
    int32_t pad[4];
    for (size_t k = 0; k < 4; ++k) pad[k] = record.paddings[k] != kUnsetProp ? record.paddings[k] : f.paddings[k];
    // At the sides padding and half the border overlap, while above and below they add up. A left
    // padding of 100 with a border of 30 gives max(100, 15) = 100; a top padding of 10 with a
    // resolved width of 30 gives 10 + 15 = 25.
    cell.insets.left = std::max(pad[0], EffectiveBorderWidth(record.borders[bsLeft]) / 2);
    cell.insets.top = pad[1] + ResolvedBorderWidth(record, bsTop) / 2;
    cell.insets.right = std::max(pad[2], EffectiveBorderWidth(record.borders[bsRight]) / 2);
    cell.insets.bottom = pad[3] + ResolvedBorderWidth(record, bsBottom) / 2;
  }
  // A merged box that got its text in an earlier row appears again in each row it spans and must
  // not be filled twice.
  if (!IsEmptyTree(cell)) return true;
  const TCellBox* earlier = nullptr;
  // A part of the same cell in the list above is known by its start paragraph, which PlaceRow
  // copies when a merge crosses into a new box. The text then resumes after that part's last line.
  for (const TCellBox* above : m_above)
    if (above != &cell && above->cellRange.start.paragraph == cell.cellRange.start.paragraph && IsRealCell(above)) earlier = above;
  TTextRange range = cell.cellRange;
  if (!earlier) {
    cell.flags |= bfCellStarts;
  } else {
    const TLine* last = GetLastBoxLine(*earlier, 0);
    if (!last) return true;
    range.start = AfterLine(*last);
  }
  if (const auto* placed = m_filler.page().shapesPlacedThisPass.get()) {
    // Text has to stop before the anchor of a shape placed in this pass. An anchor in the start
    // paragraph at or before the start stops the whole row; one further inside shortens the range,
    // so the nearest anchor wins. For a range from {10, 0} to {12, 5}, an anchor at {11, 3} moves
    // the end to {11, 3}.
    for (const TShape* shape : *placed) {
      const TTextPos anchor{shape->AnchorParIndex(), shape->AnchorChar()};
      if (anchor.paragraph == range.start.paragraph && anchor.character <= range.start.character) return false;
      const bool inside = (anchor.paragraph > range.start.paragraph || anchor.character > range.start.character) &&
                          (anchor.paragraph < range.end.paragraph ||
                           (anchor.paragraph == range.end.paragraph && anchor.character < range.end.character));
      if (inside) range.end = anchor;
    }
  }
  // Nothing is left for this cell, for example because its earlier part ended exactly at the end
  // of the range; the row itself goes on.
  if (IsRangeEmpty(range)) return true;
  const uint8_t result = FillBox(cell, range);
  if (result & frRelayout) m_filler.relayout() = true;
  return (result & frNothingPlaced) == 0;
}

// Works in two stages: first a box with its left, right and top for every cell and the row-end
// mark, then the text. Returns false when the row cannot stay as it is; the caller then takes the
// boxes back through its row checkpoint, unless a relayout was requested.
bool TTableFiller::PlaceRow(TRowState& row) {
  const TRowFormat& f = row.row->format;
  row.cells.clear();
  row.fresh.clear();
  row.rowEnd = nullptr;
  int32_t start = row.range.start.paragraph;
  // Cell records and paragraph ranges are walked side by side, and the row ends with whichever
  // runs out first.
  for (int32_t c = 0; c < RowCellCount(f) && start < row.range.end.paragraph; ++c) {
    const TTextRange cellRange = CellRange(m_doc, start);
    start = cellRange.end.paragraph + 1;
    const TCellFormat& record = f.cells[static_cast<size_t>(c)];
    TCellBox* upper = nullptr;
    if (IsLowerMergePart(record))
      for (TCellBox* above : m_above)
        if (IsRealCell(above) && above->cellRecord && SameColumn(above->cellRecord->rightBoundary, record.rightBoundary)) upper = above;
    // The merge began in this table box, so its upper box covers this row too and no new visible
    // box is made.
    if (upper && upper->parent == m_table) {
      LayoutHiddenCell(cellRange, *upper, c, row);
      row.cells.push_back(upper);
      continue;
    }
    TCellBox& cell = NewCellBox(row, c, cellRange);
    if (upper) {
      // The merged cell goes on in this box, standing for its lower part.
      cell.cellIndex = upper->cellIndex;
      cell.cellRange = upper->cellRange;
      cell.cellRecord = upper->cellRecord;
      cell.mergeEnd = upper->mergeEnd;
      cell.row = upper->row;
      cell.rowRange = upper->rowRange;
    }
    // A cell begins where its left neighbour ends, so neighbours share an edge even if their
    // boundaries differ slightly between rows.
    cell.rect.left = row.cells.empty() ? m_table->insets.left + f.leftEdge : row.cells.back()->rect.right;
    cell.rect.right = m_table->insets.left + record.rightBoundary;
    cell.rect.top = cell.rect.bottom = CellTop(row, cell);
    row.cells.push_back(&cell);
    row.fresh.push_back(&cell);
    if (upper) LayoutHiddenCell(cellRange, *upper, c, row);
  }
  AddRowEndBox(row);

  bool stopped = false;
  for (TCellBox* cell : row.cells)
    if (cell->parent == m_table && !stopped && !FillCell(*cell, row)) stopped = true;

  // The first row of a table that begins at the top of a column may split even if it should be
  // kept together, since moving it on would gain no room.
  const bool splitsAnyway = row.counter == 0 && m_atColumnTop && !m_continued;
  if (!stopped && (f.keepTogether || m_doc.View().IsDraft()) && !splitsAnyway) {
    // Rows with merged cells are exempt from the test, as a merged cell may rightly have text left
    // for the rows below.
    const bool merged = std::any_of(row.cells.begin(), row.cells.end(), [](const TCellBox* c) { return c->cellRecord && c->cellRecord->merged; });
    std::vector<TCellBox*> check = row.cells;
    if (!merged && !AllCellsComplete(check, false)) stopped = true;
  }
  if (stopped) return false;
  if (TCellBox* rowEnd = row.rowEnd) {
    // The last cell of the row's own sets the height limit, so this has to wait until the cells
    // have been filled.
    for (const TCellBox* cell : row.cells)
      if (cell->row == row.row) rowEnd->heightLimit = cell->Height();
    {
      TForcedGrowth forced(m_doc);
      TTextRange range = rowEnd->cellRange;
      if (FillBox(*rowEnd, range) & frRelayout) m_filler.relayout() = true;
    }
    if (const TLine* mark = GetLastBoxLine(*rowEnd, 0); mark && !mark->Positions.empty()) {
      const int32_t endX = LayoutToTwipsX(m_doc, mark->Positions.back());
      // The width runs to the end of the mark plus a tenth: an end at 200 counts as 220.
      rowEnd->rect.right = rowEnd->rect.left + rowEnd->insets.left + rowEnd->insets.right + endX * 11 / 10;
    }
  }
  // Counts only rows that were placed, so a refused row leaves the next attempt in this box as the
  // first one.
  ++row.counter;
  return true;
}

// A stopped row does not count, so the cells above it form the last row and get the common bottom.
void TTableFiller::FinishTable(TRowState& row, bool stopped) {
  const std::vector<TCellBox*>& lastCells = stopped ? m_above : row.cells;
  if (!lastCells.empty() && lastCells.front()->parent == m_table) {
    int32_t highest = 0;
    for (const TCellBox* cell : lastCells) highest = std::max(highest, RowOrdinal(*cell));
    SetCommonBottom(lastCells, highest, false);
  }
  // Until here the children were placed from 0. The top inset is added once for all of them, after
  // the last use of CellTop and SetCommonBottom.
  for (TBox* child : m_table->children) {
    child->rect.top += m_table->insets.top;
    child->rect.bottom += m_table->insets.top;
  }
}

// Returns true only when the table is finished, or when a table without rows was skipped and
// paragraphs remain. On false, range.start and the result flags tell how to go on.
bool TTableFiller::Fill() {
  TBox& box = m_filler.box();
  TTextRange& range = m_filler.range();
  uint8_t& result = m_filler.result();
  // Taken before the table box exists, so that restoring it removes the box as well. Every path
  // below ends it with Discard or Restore.
  m_filler.Push(TTentativeTag::Table);
  m_tableRange = GetTableRows(m_doc, range.start.paragraph, m_rows);
  if (m_rows.empty()) {
    // A damaged table without rows: its paragraphs are skipped rather than looped over.
    m_filler.Discard(TTentativeTag::Table);
    range.start = {m_tableRange.end.paragraph + 1, 0};
    if (range.start.paragraph > range.end.paragraph) range.start = range.end;
    return !IsRangeEmpty(range);
  }
  // m_rowRanges runs parallel to m_rows: entry k is the range of row k, and each range starts in
  // the paragraph after the previous one's end.
  for (int32_t p = m_tableRange.start.paragraph; m_rowRanges.size() < m_rows.size();) {
    m_rowRanges.push_back(RowRange(m_doc, p));
    p = m_rowRanges.back().end.paragraph + 1;
  }
  m_atColumnTop = IsAtColumnTop(box);
  m_table = static_cast<TTableBox*>(AppendNewBox(box, TBoxKind::Table));
  m_table->flags = bfTable;
  m_table->tableStart = m_tableRange.start.paragraph;
  m_table->story = box.story;
  // The new table box is already the last child, so the box it must stand under is the second from
  // the end.
  const int32_t top = box.children.size() > 1 ? box.children[box.children.size() - 2]->rect.bottom : box.insets.top;
  m_table->rect = {0, top, box.Width(), top};
  m_table->insets.left = box.insets.left;
  m_table->insets.right = box.insets.right;

  m_above = EarlierPartCells();
  m_continued = !m_above.empty();
  if (m_continued) {
    // Header rows of the table's first part are drawn again at the top of this part. The pages
    // are searched from the last, which is where the first part lies, not from the document's
    // start: a long document has many tables that continue.
    const std::vector<TPage*>& pages = m_doc.Pages();
    const TTableBox* first = nullptr;
    for (auto page = pages.rbegin(); page != pages.rend() && !first; ++page) {
      std::vector<const TBox*> stack{*page};
      while (!stack.empty()) {
        const TBox* b = stack.back();
        stack.pop_back();
        if (b->kind == TBoxKind::Table && b->HasFlag(bfTableStarts) && static_cast<const TTableBox*>(b)->tableStart == m_table->tableStart)
          first = static_cast<const TTableBox*>(b);  // the last of the page's, as in a forward search
        for (const TBox* child : b->children) stack.push_back(child);
      }
    }
    if (first) {
      m_table->headerRows = first->headerRows;
      m_table->headerHeight = first->headerHeight;
      m_table->headerEnd = first->headerEnd;
    }
  }

  TRowState row;
  bool stopped = false;
  bool complete = false;
  for (;;) {
    if (!m_above.empty()) {
      StartRowAfter(m_above, row);
      if (row.index >= static_cast<int32_t>(m_rows.size())) {
        complete = true;
        break;
      }
    } else {
      // Only the part where the table starts chooses the width; later parts reuse the one stored
      // in the rows.
      m_table->flags |= bfTableStarts;
      m_filler.tableStartedHere() = true;
      range.start = {m_tableRange.start.paragraph, 0};
      m_filler.StartKeepChain();
      const int32_t width = m_doc.View().IsDraft() ? m_doc.PageSectionOfPar(m_table->tableStart).pageSettings.textWidth
                                                   : m_table->InnerWidth();
      ResolveTableBorders(width, m_rows);
      if (!m_doc.View().IsDraft()) {
        // Only leading rows count as header: with the flags 1, 1, 0, 1 there are 2 header rows.
        m_table->headerRows = 0;
        while (m_table->headerRows < static_cast<int32_t>(m_rows.size()) && m_rows[static_cast<size_t>(m_table->headerRows)]->format.headerRow)
          ++m_table->headerRows;
        if (m_table->headerRows > 0) m_table->headerEnd = m_rowRanges[static_cast<size_t>(m_table->headerRows - 1)].end.paragraph;
      }
      row.index = 0;
    }
    row.row = m_rows[static_cast<size_t>(row.index)];
    row.range = m_rowRanges[static_cast<size_t>(row.index)];
    // Must be set before PlaceRow, because cell tops, common bottoms and the completeness test
    // compare row numbers with mergeEnd.
    row.row->rowNumber = row.index;
    row.row->rowRange = row.range;
    m_filler.Push(TTentativeTag::TableRow);
    stopped = !PlaceRow(row);
    // When a relayout is requested the row's boxes stay as they are; otherwise the refused row is
    // undone, which can leave the table box empty.
    if (stopped && !m_filler.relayout()) m_filler.Restore(TTentativeTag::TableRow);
    m_filler.Discard(TTentativeTag::TableRow);
    if (stopped) break;
    // A row placed after the chain's last paragraph fulfils the chain.
    if (m_filler.IsPushed(TTentativeTag::KeepChain) && m_filler.ChainLast() < row.range.start.paragraph)
      m_filler.Discard(TTentativeTag::KeepChain);
    // The row was split: it keeps what fits here, and the next box finds its cells through
    // EarlierPartCells.
    if (!AllCellsComplete(row.cells, true)) break;
    m_above = row.cells;
    if (row.index + 1 >= static_cast<int32_t>(m_rows.size()) || row.range.end.paragraph >= range.end.paragraph) {
      complete = row.index + 1 >= static_cast<int32_t>(m_rows.size());
      if (!complete) range.start = {row.range.end.paragraph + 1, 0};
      break;
    }
  }

  FinishTable(row, stopped);
  // Not even one row stayed, so the table box goes too. A keep chain that already began at the
  // column top is given up, since going back to its start would lead to the same place again.
  if (m_table->children.empty()) {
    m_filler.Restore(TTentativeTag::Table);
    if (!(result & frBoxFull)) result |= frNothingPlaced;
    if (m_filler.ChainAtColumnTop()) m_filler.Discard(TTentativeTag::KeepChain);
    else m_filler.Restore(TTentativeTag::KeepChain);
    return false;
  }
  if (complete) {
    m_table->flags |= bfTableEnds;
    range.start = {m_tableRange.end.paragraph + 1, 0};
    if (range.start.paragraph > range.end.paragraph || IsRangeEmpty(range)) {
      range.start = range.end;
      result = static_cast<uint8_t>((result & ~frBoxFull) | frComplete);
    } else {
      result |= frBoxFull;
    }
    PlaceTableHorizontally(*m_table);
    m_filler.EndKeepChainAfter();
    m_filler.Discard(TTentativeTag::Table);
    return (result & frNothingPlaced) == 0;
  }
  result |= frBoxFull;
  // A split row is handed on by its first paragraph, not by where its text stopped. In the next
  // box FillCell finds for each cell the line after which it resumes.
  if (!stopped || row.continues || !AllCellsComplete(row.cells, true)) range.start = {row.range.start.paragraph, 0};
  PlaceTableHorizontally(*m_table);
  if (stopped && m_filler.IsPushed(TTentativeTag::KeepChain)) {
    // Normally the refused row takes its whole keep chain along to the next box. At the column
    // top, or before a relayout, the chain is dropped and the placed rows stay.
    if (m_filler.ChainAtColumnTop() || m_filler.relayout()) {
      m_filler.Discard(TTentativeTag::KeepChain);
    } else {
      // The table box is still there only when the chain began inside the table.
      m_filler.Restore(TTentativeTag::KeepChain);
      if (m_filler.IsPushed(TTentativeTag::Table)) {
        if (m_table->children.empty()) {
          m_filler.Restore(TTentativeTag::Table);
          if (!(result & frBoxFull)) result |= frNothingPlaced;
        } else {
          result |= frBoxFull;
        }
      }
    }
  }
  m_filler.Discard(TTentativeTag::Table);
  return false;
}

// A cell is complete when its last line is the last line of its last paragraph; a cell without
// lines passes. With respectMerges, merges that run past the lowest row are skipped: in row 3, a
// cell with mergeEnd 5. The flag is set on the checked cells only if all of them pass, so a failed
// test marks none.
bool AllCellsComplete(const std::vector<TCellBox*>& cells, bool respectMerges) {
  int32_t lowest = 0;
  for (const TCellBox* cell : cells) lowest = std::max(lowest, RowOrdinal(*cell));
  std::vector<TCellBox*> checked;
  for (TCellBox* cell : cells) {
    if (respectMerges && cell->mergeEnd > lowest) continue;
    checked.push_back(cell);
    const TLine* last = GetLastBoxLine(*cell, 0);
    if (!last) continue;
    if (last->Par->GetIndex() != cell->cellRange.end.paragraph || !IsLastLineOfPar(*last)) return false;
  }
  for (TCellBox* cell : checked) cell->flags |= bfCellComplete;
  return true;
}

// Moves the cells sideways by the first row's alignment, which holds for the whole table, then
// records the rectangle around the shown cells. It adds to the present positions, so it should run
// once per table box.
void PlaceTableHorizontally(TTableBox& table) {
  TDoc& doc = *table.doc;
  std::vector<TTableRow*> rows;
  GetTableRows(doc, table.tableStart, rows);
  const bool draft = doc.View().IsDraft();
  int32_t shift = 0;
  if (!rows.empty() && (draft || rows.front()->format.alignment != 0)) {
    int32_t smallestLeft = INT32_MAX;
    int32_t largestRight = INT32_MIN;
    for (const TTableRow* row : rows) {
      smallestLeft = std::min(smallestLeft, row->format.leftEdge);
      for (int32_t c = 0; c < RowCellCount(row->format); ++c)
        largestRight = std::max(largestRight, row->format.cells[static_cast<size_t>(c)].rightBoundary);
    }
    // Rows without cells give a table of no width, which keeps INT32_MIN out of the sums below.
    if (largestRight == INT32_MIN) largestRight = smallestLeft;
    int32_t available = table.InnerWidth();
    if (doc.View().ViewMode() == TViewMode::Draft) available = doc.SectionOfPar(0).pageSettings.textWidth;
    else if (doc.View().ViewMode() == TViewMode::DraftWrapped) available = GetDraftLayoutWidths(doc).layoutWidth;
    // With 9000 available and a table from -100 to 5900, case 1 shifts by (9000 - 100 - 5900) / 2
    // + 100 = 1600, leaving 1500 on both sides. Case 2 shifts by 3100, and the default by 100 to
    // bring the left edge to 0.
    switch (rows.front()->format.alignment) {
      case 1: shift = (available + smallestLeft - largestRight) / 2 - smallestLeft; break;
      case 2: shift = available - largestRight; break;
      default: shift = smallestLeft < 0 ? -smallestLeft : 0; break;
    }
  }
  int32_t leftmost = INT32_MAX;
  for (TBox* child : table.children) {
    if (child->HasFlag(bfHiddenCell)) continue;
    child->rect.left += shift;
    child->rect.right += shift;
    leftmost = std::min(leftmost, child->rect.left);
  }
  // In draft view the table is moved right once more if a cell would still begin left of the
  // inset.
  if (draft && leftmost != INT32_MAX && leftmost < table.insets.left) {
    const int32_t more = table.insets.left - leftmost;
    for (TBox* child : table.children) {
      child->rect.left += more;
      child->rect.right += more;
    }
  }
  // The first shown cell replaces the old rectangle and the others widen it; without a shown cell
  // it stays unchanged.
  bool any = false;
  for (const TBox* child : table.children) {
    if (child->kind != TBoxKind::Cell || !IsRealCell(static_cast<const TCellBox*>(child))) continue;
    if (!any) table.tableRect = child->rect;
    table.tableRect.left = std::min(table.tableRect.left, child->rect.left);
    table.tableRect.top = std::min(table.tableRect.top, child->rect.top);
    table.tableRect.right = std::max(table.tableRect.right, child->rect.right);
    table.tableRect.bottom = std::max(table.tableRect.bottom, child->rect.bottom);
    any = true;
  }
  if (!table.HasFlag(bfTableStarts) && table.headerRows > 0 && table.page) table.page->flags |= bfRepeatsHeaderRows;
}
