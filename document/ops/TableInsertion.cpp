/*
 * Builds tables, rows, columns and cells as formatted text, inserts them, and moves the caret
 * between cells. A row is its cell paragraphs followed by a row-end paragraph whose token names a
 * TTableRow, so cell text and row format have to change together: text goes in through
 * InsertTableText, while formats of existing rows are edited as copies and applied by FormatRow or
 * FormatRows. Row insertion and downward shifts set the document's insert marker, which
 * InsertAtMarker reads. InsertRows, InsertColumns and the downward shift hold TableRepairWaits
 * during their edits and call FixUpTable after lifting it.
 */
#include "document/ops/TableInsertion.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "base/ContentToken.h"
#include "base/MessageBox.h"
#include "base/ScreenMeasures.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DefaultTableFormat.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/FormatRowsOperation.h"
#include "document/ops/ParagraphOperations.h"
#include "document/ops/TableRowFormats.h"
#include "document/ops/TextInsertion.h"

namespace {

// Loops over a row use this clamped count rather than cellCount itself, which keeps them inside
// the cells array.
int32_t CellCount(const TRowFormat& f) { return std::clamp(f.cellCount, 0, kMaxTableCells); }
TCellFormat& Cell(TRowFormat& f, int32_t c) { return f.cells[static_cast<size_t>(c)]; }
const TCellFormat& Cell(const TRowFormat& f, int32_t c) { return f.cells[static_cast<size_t>(c)]; }
// A cell stores only its right boundary; its left one is the previous cell's right or the row's
// left edge. An index equal to the cell count is allowed and gives the row's right edge: with edge
// 0 and boundaries 1000 and 2500, index 2 gives 2500.
int32_t LeftOf(const TRowFormat& f, int32_t c) { return c == 0 ? f.leftEdge : Cell(f, c - 1).rightBoundary; }

void ClearMergeMarks(TRowFormat& f) {
  for (int32_t c = 0; c < CellCount(f); ++c) Cell(f, c).merged = Cell(f, c).mergeStart = 0;
}

// One empty cell paragraph of formatted text.
void AppendEmptyCell(TMemory& text, const TCharProps& props, const TParFormat& format) {
  // The order matters: the character properties come first so that they apply to the cell-end
  // mark, and the paragraph end with its format closes the cell.
  AppendCharPropTokens(text, props, &DefaultCharProps());
  AppendContentToken(text, ttCellEnd, 0);
  AppendParagraphEnd(text, format);
}

// The row-end paragraph carrying a new row of that format; the text owns the row until inserted.
void AppendRowEnd(TMemory& text, const TRowFormat& format, const TParFormat& rowEndFormat) {
  // Each call makes its own TTableRow with a copy of the format, so rows built from one model can
  // later be formatted separately.
  auto* row = new TTableRow();
  row->format = format;
  AppendContentToken(text, ttRowEnd, static_cast<int32_t>(row->Handle()));
  AppendParagraphEnd(text, rowEndFormat);
}

// Walks the text in two-byte units and counts the paragraph ends.
int32_t CountParEnds(const TMemory& text) {
  int32_t n = 0;
  for (int32_t offset = 0; offset + 2 <= text.Length(); offset += 2)
    if (ReadTextUnit(text.Data(), offset) == kParagraphEndUnit) ++n;
  return n;
}

// Takes the paragraph count that InsertFragment needs from the text itself, so the code that
// builds rows does not have to keep one.
TTextPos InsertTableText(TDoc& doc, TMemory& text, const TTextPos& at) {
  return InsertFragment(doc, text, at, 0, doc.StoryOfPar(at.paragraph), CountParEnds(text));
}

size_t DefaultCellFor(int32_t c, int32_t columns, size_t count) { return DefaultRowFor(c, columns, count); }

// Selects the cell's content without its cell-end mark, or puts the caret into an empty cell.
void GoToCell(TDoc& doc, int32_t cellFirst) {
  const TTextRange cell = CellRange(doc, cellFirst);
  TPostActions& post = doc.CurrentPostActions();
  // An end of at most 1 in a one-paragraph cell means that it holds nothing but its cell-end mark.
  const bool onlyMark = cell.start.paragraph == cell.end.paragraph && cell.end.character <= 1;
  if (onlyMark) {
    post.selection->Clear();
    post.caret = cell.start;
  } else {
    post.selection->SetRange(cell.start.paragraph, 0, cell.end.paragraph, cell.end.character - 1);
    post.caret = TextPosAt(cell.end.paragraph, cell.end.character - 1);
  }
  // The caret is also set directly, so code that runs before the post actions already sees the new
  // place.
  doc.caret = post.caret;
  doc.Flags().Set(TDocFlag::ScrollCaretWithContext);
}

// An empty row in the look of the source row, each cell taking its model cell's first character
// properties and paragraph format.
void AppendEmptyRowCopy(const TDoc& doc, TMemory& text, const TTableRow& source, bool clearMerges) {
  TRowFormat format = source.format;
  if (clearMerges) ClearMergeMarks(format);
  const std::vector<int32_t> cells = RowCellStarts(doc, RowEndPar(doc, &source));
  for (int32_t c = 0; c < CellCount(format); ++c) {
    // A row may have fewer cell paragraphs than its format has cells. With 4 format cells and 3
    // starts, the fourth cell takes its look from the third; with no starts at all the row-end
    // paragraph serves as model.
    const int32_t model = cells.empty() ? RowEndPar(doc, &source) : cells[std::min<size_t>(static_cast<size_t>(c), cells.size() - 1)];
    TCharProps props;
    CharPropsAt(doc.Par(model), 0, props);
    AppendEmptyCell(text, props, doc.Par(model).Format());
  }
  AppendRowEnd(text, format, doc.Par(RowEndPar(doc, &source)).Format());
}

// Row mode at the marker: one new row before the next row or after the table.
void InsertMarkerRow(TDoc& doc, const TTableInsertMarker& marker) {
  const TTableRow* source = marker.sourceRow;
  // A source row without a place in the document gives nothing to copy, so the call changes
  // nothing.
  if (source == nullptr || RowEndPar(doc, source) < 0) return;
  TMemory text;
  // Only a row added at the table's end loses its merge marks. Between two rows the copy keeps
  // them, so a vertical merge that runs through the source row can run through the copy as well.
  AppendEmptyRowCopy(doc, text, *source, marker.nextRow == nullptr);
  // Read afresh on each call: repeated calls with the same nextRow put each new row directly
  // before it, and without one each new row goes below those already added.
  const int32_t at = marker.nextRow != nullptr ? RowRange(doc, RowEndPar(doc, marker.nextRow)).start.paragraph
                                               : TableRange(doc, marker.tablePar).end.paragraph + 1;
  InsertTableText(doc, text, TextPosAt(at, 0));
  TPostActions& post = doc.CurrentPostActions();
  post.caret = TextPosAt(at, 0);
  post.selection->Clear();
  doc.Flags().Clear(TDocFlag::TypingAttributesFromSelection);
  doc.Flags().Set(TDocFlag::ScrollCaretWithContext);
}

void ShowTooManyColumns() { ShowInfo(kMsgTooManyColumns); }

// Shrink mode of a column inserted at x: per row the span of selected columns (first, last),
// when whole columns (or the table) are selected, the new column would be wider than 179 twips,
// x is an edge of the first row and every row has the span's boundaries; else empty.
std::vector<std::pair<int32_t, int32_t>> ShrinkSpan(TDoc& doc, const std::vector<TTableRow*>& rows, int32_t x) {
  constexpr int32_t kMinShrinkWidth = 179;
  const TTableSelection type = GetTableSelectionType(doc);
  if (type != TTableSelection::Columns && type != TTableSelection::Table) return {};
  const TRowFormat& first = rows.front()->format;
  const int32_t firstRowStart = RowRange(doc, RowEndPar(doc, rows.front())).start.paragraph;
  // The span is taken from the first row's selected cells alone; the other rows are matched to it
  // by their boundaries further down. If that row has no selected cell, s1 stays -1 and shrink
  // mode is off.
  int32_t s0 = INT32_MAX;
  int32_t s1 = -1;
  for (int32_t start : GetSelectedCellStarts(doc)) {
    if (RowRange(doc, start).start.paragraph != firstRowStart || IsRowEnd(doc, start)) continue;
    s0 = std::min(s0, CellColumn(doc, start));
    s1 = std::max(s1, CellColumn(doc, start));
  }
  if (s1 < 0) return {};
  const int32_t n = s1 - s0 + 1;
  int32_t smallest = INT32_MAX;
  for (int32_t c = s0; c <= s1; ++c) smallest = std::min(smallest, Cell(first, c).rightBoundary - LeftOf(first, c));
  // The narrowest selected column decides, since n columns have to make room for n + 1. Two
  // columns of at least 1200 give 2 * 1200 / 3 = 800, which is enough; with 250 the result is 166
  // and shrink mode is refused.
  if (n * smallest / (n + 1) <= kMinShrinkWidth) return {};
  bool atEdge = IsNearlyEqual(x, first.leftEdge);
  for (int32_t c = 0; c < CellCount(first) && !atEdge; ++c) atEdge = IsNearlyEqual(x, Cell(first, c).rightBoundary);
  if (!atEdge) return {};
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (const TTableRow* row : rows) {
    const TRowFormat& f = row->format;
    int32_t r0 = -1;
    // Looks for the first selected boundary by position and not by index, because a row with split
    // or joined cells to the left has the same column at another index.
    for (int32_t c = 0; c < CellCount(f) && r0 < 0; ++c)
      if (IsNearlyEqual(Cell(f, c).rightBoundary, Cell(first, s0).rightBoundary)) r0 = c;
    // All n boundaries have to fit in the row and match. One row that differs switches shrink mode
    // off for the whole table, since shrinking only some rows would put the columns out of line.
    if (r0 < 0 || r0 + n - 1 >= CellCount(f)) return {};
    for (int32_t k = 0; k < n; ++k)
      if (!IsNearlyEqual(Cell(f, r0 + k).rightBoundary, Cell(first, s0 + k).rightBoundary)) return {};
    spans.emplace_back(r0, r0 + n - 1);
  }
  return spans;
}

// Shifting cells down: the selected cells' contents move down k rows (k the number of rows the
// selection touches) along chains of cells, k new rows at the table's end taking the overflow.
class TCellShiftDown {
 public:
  // tableFirst is a paragraph number that stays good for the whole run, because the edits happen
  // inside the table or below its start. An object serves one Run, which fills the row lists by
  // appending.
  TCellShiftDown(TDoc& doc, int32_t tableFirst) : m_doc(doc), m_tableFirst(tableFirst) {}

  // Collects the selected cells, adds k rows at the end, makes k passes that each move the
  // selected content one row down, then writes the row formats, repairs the table and selects the
  // emptied cells. Returns false, with nothing changed, when no movable cell is selected.
  bool Run(const TCompoundFragment& selectedCells) {
    std::vector<std::pair<TTableRow*, int32_t>> starts;  // row, column
    std::vector<TTableRow*> touched;
    for (int32_t k = 0; k < selectedCells.GetCount(); ++k) {
      const int32_t first = selectedCells.GetRange(k).start.paragraph;
      // Row ends hold no cell content, and a continuation cell is represented by the top cell of
      // its merge.
      if (!IsTablePar(m_doc, first) || IsRowEnd(m_doc, first) || IsMergedContinuationCell(m_doc, first)) continue;
      TTableRow* row = RowProps(m_doc, first);
      if (row == nullptr) continue;
      starts.emplace_back(row, CellColumn(m_doc, first));
      if (std::find(touched.begin(), touched.end(), row) == touched.end()) touched.push_back(row);
    }
    if (starts.empty()) return false;
    const int32_t k = static_cast<int32_t>(touched.size());

    const std::vector<TTableRow*> before = TableRowsOf(m_doc, m_tableFirst);
    if (before.empty()) return false;
    // Optional, so that the waiting flag can be lifted before the end of the function, ahead of
    // the repair.
    std::optional<TFlagGuard> repairWaits(std::in_place, m_doc.Flags(), TDocFlag::TableRepairWaits);
    TTableInsertMarker& marker = m_doc.TableEditState().marker;
    marker = {};
    marker.mode = TMarkerMode::Row;
    marker.tablePar = m_tableFirst;
    // With nextRow left unset, InsertAtMarker appends below the table. The old last row stays the
    // source for all k rows, so they share its look.
    marker.sourceRow = before.back();
    for (int32_t r = 0; r < k; ++r) InsertAtMarker(m_doc);

    // Read again so that the new rows are included. From here m_rows, m_formats and m_states share
    // one row index; the formats are working copies that reach the document only through
    // FormatRows.
    m_rows = TableRowsOf(m_doc, m_tableFirst);
    for (const TTableRow* row : m_rows) {
      m_formats.push_back(row->format);
      m_states.emplace_back(RowCellStarts(m_doc, RowEndPar(m_doc, row)).size(), kOpen);
    }
    // The new rows are empty, so chains can end in them. One is added for each touched row because
    // each pass may use up one empty cell per chain.
    for (size_t r = before.size(); r < m_rows.size(); ++r) std::fill(m_states[r].begin(), m_states[r].end(), kEmptied);
    int32_t topRow = static_cast<int32_t>(m_rows.size());
    for (const auto& [row, column] : starts) {
      const int32_t r = RowIndex(row);
      // A format may name more cells than the row has cell paragraphs; a column without a state is
      // left out.
      if (column < static_cast<int32_t>(m_states[static_cast<size_t>(r)].size())) State(r, column) = kSelected;
      topRow = std::min(topRow, r);
    }

    // A pass moves selected content one row. In one column with rows A (selected), B, C and a new
    // row, k is 1 and the result is an empty cell, A, B, C.
    for (int32_t pass = 0; pass < k; ++pass) {
      // Cells that took other content in the last pass may be used again in this one; selected,
      // emptied and failed cells keep their state.
      for (std::vector<int32_t>& row : m_states) std::replace(row.begin(), row.end(), kMoved, kOpen);
      // From the bottom, so that a chain never meets content this pass has already moved.
      std::vector<std::pair<int32_t, int32_t>> selected;
      for (int32_t r = static_cast<int32_t>(m_rows.size()) - 1; r >= 0; --r)
        for (int32_t c = 0; c < static_cast<int32_t>(m_states[static_cast<size_t>(r)].size()); ++c)
          if (State(r, c) == kSelected) selected.emplace_back(r, c);
      // The list was finished before any move, because MoveDown carries the selected state down
      // with the content and a live scan could meet the same content twice.
      for (const auto& [r, c] : selected) MoveDown(r, c);
    }

    TFormatRowsInfo info;
    info.Par = m_tableFirst;
    info.Rows = m_rows;
    info.NewRows = m_formats;
    FormatRows(m_doc, info);
    // The flag has to be lifted first, since it makes the table repair wait.
    repairWaits.reset();
    FixUpTable(m_doc, m_tableFirst);

    // The emptied cells where the selection was become the selection.
    TPostActions& post = m_doc.CurrentPostActions();
    post.selection->SetCount(0);
    // Only the rows from the topmost selected one down to k rows are looked at, so emptied cells
    // left in the added rows further down are not selected.
    for (int32_t r = topRow; r < std::min<int32_t>(topRow + k, static_cast<int32_t>(m_rows.size())); ++r) {
      const int32_t rowEnd = RowEndPar(m_doc, m_rows[static_cast<size_t>(r)]);
      if (rowEnd < 0) continue;
      const std::vector<int32_t> cells = RowCellStarts(m_doc, rowEnd);
      for (size_t c = 0; c < cells.size() && c < m_states[static_cast<size_t>(r)].size(); ++c)
        if (m_states[static_cast<size_t>(r)][c] == kEmptied)
          post.selection->InsertRange(post.selection->GetCount(), CellRange(m_doc, cells[c]));
    }
    if (post.selection->GetCount() == 0) post.selection->Clear();
    else post.caret = post.selection->GetRange(0).start;
    return true;
  }

 private:
  // Working states of the cells.
  static constexpr int32_t kOpen = 0;
  static constexpr int32_t kSelected = 1;  // holds selected content
  static constexpr int32_t kEmptied = 2;   // empty, ends a chain
  static constexpr int32_t kMoved = 3;     // took other content this pass
  static constexpr int32_t kFailed = 4;    // its chain found no room

  int32_t& State(int32_t r, int32_t c) { return m_states[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
  // Finds a row by address, which stays the same while paragraph numbers shift. The row has to be
  // in m_rows; otherwise the result is the row count, which is no valid index.
  int32_t RowIndex(const TTableRow* row) const {
    return static_cast<int32_t>(std::find(m_rows.begin(), m_rows.end(), row) - m_rows.begin());
  }
  int32_t ColumnCount(int32_t r) const { return static_cast<int32_t>(m_states[static_cast<size_t>(r)].size()); }
  TRowFormat& Format(int32_t r) { return m_formats[static_cast<size_t>(r)]; }
  // Read from the document each time, because each deletion, move and insertion shifts the
  // paragraph numbers.
  std::vector<int32_t> CellStarts(int32_t r) const {
    return RowCellStarts(m_doc, RowEndPar(m_doc, m_rows[static_cast<size_t>(r)]));
  }
  // Where cell c of row r starts, or goes when the row lacks it for the moment.
  int32_t CellPlace(int32_t r, int32_t c) const {
    // While a chain is being moved, a row can be one cell short. The place of the absent cell is
    // then the start of the cell after it, or the row end if it was the last, so an insertion
    // there puts it back in order.
    const std::vector<int32_t> cells = CellStarts(r);
    return c < static_cast<int32_t>(cells.size()) ? cells[static_cast<size_t>(c)]
                                                   : RowEndPar(m_doc, m_rows[static_cast<size_t>(r)]);
  }

  // The cell of row r that continues a chain running down through left..right; -1 when the row
  // can take no more cells.
  int32_t ChainCell(int32_t r, int32_t left, int32_t right) {
    // The search starts to the right of the last cell that is selected, moved or failed, so chains
    // of one pass cannot cross or take the same cell twice.
    const int32_t count = ColumnCount(r);
    int32_t from = 0;
    for (int32_t c = 0; c < count; ++c)
      if (State(r, c) == kSelected || State(r, c) == kMoved || State(r, c) == kFailed) from = c + 1;
    if (from >= count) {
      if (count == 0 || count >= kMaxTableCells) return -1;
      // A new empty cell after the row's last, as wide as it.
      TRowFormat& f = Format(r);
      // The row grows by a cell as wide as its last: boundaries 1000, 2000 and 3500 get a fourth
      // at 5000.
      const int32_t width = Cell(f, count - 1).rightBoundary - LeftOf(f, count - 1);
      Cell(f, count) = Cell(f, count - 1);
      Cell(f, count).rightBoundary += width;
      Cell(f, count).merged = Cell(f, count).mergeStart = 0;
      f.cellCount = count + 1;
      // Format, paragraph and state are extended together, so the three still agree on the number
      // of cells. The new cell counts as emptied, which lets the chain end in it.
      InsertEmptyCellBefore(RowEndPar(m_doc, m_rows[static_cast<size_t>(r)]), CellStarts(r).back());
      m_states[static_cast<size_t>(r)].push_back(kEmptied);
      return count;
    }
    const TRowFormat& f = Format(r);
    int32_t leftOfChain = -1;
    for (int32_t c = from; c < count; ++c) {
      const int32_t l = LeftOf(f, c);
      const int32_t rb = Cell(f, c).rightBoundary;
      if (IsNearlyEqual(l, left) || IsNearlyEqual(l, right) || IsNearlyEqual(rb, left) || IsNearlyEqual(rb, right) ||
          (l < right && rb > left))
        return c;
      if (rb <= left) leftOfChain = c;
    }
    // No cell touches the chain's span: takes the nearest one wholly to its left, else the first
    // cell still free.
    return leftOfChain >= 0 ? leftOfChain : from;
  }

  void InsertEmptyCellBefore(int32_t at, int32_t model) {
    // Properties and format of the model are put into the text before the insertion, which may
    // shift the model's paragraph number.
    TCharProps props;
    CharPropsAt(m_doc.Par(model), 0, props);
    TMemory text;
    AppendEmptyCell(text, props, m_doc.Par(model).Format());
    InsertTableText(m_doc, text, TextPosAt(at, 0));
  }

  // Moves the content of cell (r0, c0) one step down its chain, each chain cell's content one
  // further, the last (empty) cell's content dropped.
  void MoveDown(int32_t r0, int32_t c0) {
    // The span comes from the starting cell and is used for all rows below, so the chain does not
    // drift sideways with cells of other widths.
    const int32_t left = LeftOf(Format(r0), c0);
    const int32_t right = Cell(Format(r0), c0).rightBoundary;
    std::vector<std::pair<int32_t, int32_t>> chain{{r0, c0}};
    bool ended = false;
    for (int32_t r = r0 + 1; r < static_cast<int32_t>(m_rows.size()) && !ended; ++r) {
      const int32_t c = ChainCell(r, left, right);
      if (c < 0) break;
      const TCellFormat& cell = Cell(Format(r), c);
      // The lower part of a vertical merge is passed over; its content belongs to the merge's top
      // cell, and the chain goes on in the next row.
      if (cell.merged != 0 && cell.mergeStart == 0) continue;
      chain.emplace_back(r, c);
      ended = State(r, c) == kEmptied;
    }
    // Without an empty cell to end in, nothing moves, as the last content would be lost. The
    // failed state blocks this cell for other chains and keeps later passes from trying it again.
    if (!ended) {
      State(r0, c0) = kFailed;
      return;
    }
    // From the chain's end, so that each cell is read before it is overwritten. The look travels
    // with the content, but the right boundary belongs to the place and stays, which keeps the
    // column widths.
    for (size_t j = chain.size() - 1; j > 0; --j) {
      const auto [r, c] = chain[j];
      const auto [ra, ca] = chain[j - 1];
      const int32_t ownRight = Cell(Format(r), c).rightBoundary;
      Cell(Format(r), c) = Cell(Format(ra), ca);
      Cell(Format(r), c).rightBoundary = ownRight;
      State(r, c) = State(ra, ca) == kSelected ? kSelected : kMoved;
    }
    // The start is now empty, so a chain from a row above may end in it.
    State(r0, c0) = kEmptied;

    const auto [rEnd, cEnd] = chain.back();
    const int32_t last = CellPlace(rEnd, cEnd);
    // Removing the empty end cell opens the gap that the cell before it moves into; each move
    // opens the next gap one step up, which is why this loop also runs from the end.
    DeleteParagraphs(m_doc, last, CellRange(m_doc, last).end.paragraph);
    for (size_t j = chain.size() - 1; j > 0; --j) {
      const auto [ra, ca] = chain[j - 1];
      const int32_t first = CellPlace(ra, ca);
      MoveParagraphs(m_doc, first, CellRange(m_doc, first).end.paragraph, CellPlace(chain[j].first, chain[j].second));
    }
    // The second chain cell now holds what was here, so the new empty cell takes the look of the
    // old one. That cell exists because a chain that ended has at least two members.
    InsertEmptyCellBefore(CellPlace(r0, c0), CellPlace(chain[1].first, chain[1].second));
  }

  TDoc& m_doc;
  int32_t m_tableFirst;
  // The table's rows from top to bottom, the added ones included; the document holds the rows,
  // these are only pointers.
  std::vector<TTableRow*> m_rows;
  std::vector<TRowFormat> m_formats;
  // One state for each cell paragraph of the row; ChainCell extends it together with the matching
  // format.
  std::vector<std::vector<int32_t>> m_states;
};

}  // namespace

// Right boundaries and cell paddings stay unset, so no column width is decided here. The cell
// index is not checked, so columns must not exceed kMaxTableCells; InsertTable and TextToTable
// clamp it first.
TRowFormat FreshRowFormat(int32_t columns) {
  TRowFormat f{};
  f.preferredWidth = 5000;
  f.paddings = {108, 0, 108, 0};
  f.shading = kColorAuto;
  f.cellCount = columns;
  for (int32_t c = 0; c < columns; ++c) {
    TCellFormat& cell = Cell(f, c);
    cell.rightBoundary = kUnsetProp;
    cell.paddings = {kUnsetProp, kUnsetProp, kUnsetProp, kUnsetProp};
    for (TCellBorder& b : cell.borders) b.border = {10, kBorderStyleSingle, kColorAuto, 0};
    cell.shading = kColorAuto;
  }
  return f;
}

// First maps to first, last to last, and the rest to inner entries, repeating the last inner one:
// 5 rows over 3 defaults give 0, 1, 1, 1, 2. With one default all rows get 0. The count must not
// be 0, as count - 1 would wrap around.
size_t DefaultRowFor(int32_t r, int32_t rows, size_t count) {
  if (r == 0) return 0;
  if (r == rows - 1) return count - 1;
  return static_cast<size_t>(std::max(0, std::min<int32_t>(r, static_cast<int32_t>(count) - 2)));
}

// Changes just these four settings; alignment, indents and the rest of the source paragraph's
// format carry over into the cell.
TParFormat CellBaseFormat(const TParFormat& from) {
  TParFormat f = from;
  SetParProp(f, ppKeepWithNext, 0);
  SetParProp(f, ppKeepLinesTogether, 0);
  SetParProp(f, ppPageBreakBefore, 0);
  SetParProp(f, ppInTable, 1);
  return f;
}

TTextPos SplitParagraphAt(TDoc& doc, const TTextPos& at) {
  // Read before the insertion, so that the new paragraph mark takes the character look of the
  // place where the text is split.
  const TCharProps typing = TypingAttributesAt(doc, at);
  InsertPlainText(doc, u"\r", at, ifNoFallbackFonts, &typing);
  // The start of the second part. A split at character 0 leaves an empty paragraph in front, which
  // InsertTable uses to keep two tables apart.
  return TextPosAt(at.paragraph + 1, 0);
}

bool InsertTable(TDoc& doc, int32_t rows, int32_t columns, TTableSplit split, const std::vector<TRowFormat>* formats) {
  if (rows < 1) return false;
  columns = std::clamp(columns, 1, kMaxTableCells);
  const TCompoundFragment& sel = doc.Selection();
  TTextPos point = doc.caret;
  if (!sel.IsEmpty()) {
    // The table goes after the selection, whose text stays. An end behind the paragraph's last
    // character means the start of the next paragraph.
    point = sel.Current().end;
    if (point.character >= doc.Par(point.paragraph).CharCount()) point = TextPosAt(point.paragraph + 1, 0);
  }
  const TStory story = doc.StoryOfPar(doc.caret.paragraph);
  const int32_t storyLast = doc.StoryLastPar(story);
  if (point.paragraph <= storyLast) {
    const bool inside = point.character > 0;
    // Directly under another table the new rows would join it, so a split at character 0 puts an
    // empty paragraph between the two.
    const bool belowTable = point.character == 0 && split == TTableSplit::AtPoint &&
                            point.paragraph > doc.StoryFirstPar(story) && IsTablePar(doc, point.paragraph - 1);
    if (inside || belowTable) point = SplitParagraphAt(doc, point);
  } else {
    // A table never ends a story.
    point = SplitParagraphAt(doc, TextPosAt(storyLast, doc.Par(storyLast).CharCount() - 1));
  }

  const TCharProps base = TypingAttributesAt(doc, point);
  const TParFormat baseFormat = CellBaseFormat(doc.Par(point.paragraph).Format());
  TDefaultTable defaults;
  if (formats == nullptr) defaults = LoadDefaultTableFormat(TWithCellFormats::Yes);

  TMemory text;
  for (int32_t r = 0; r < rows; ++r) {
    TRowFormat format;
    const TRowFormat* model = nullptr;
    const std::vector<TDefaultTableCell>* modelCells = nullptr;
    if (formats != nullptr) {
      // Rows beyond the list repeat its last format: 3 rows with 2 formats use 0, 1, 1. The list
      // must not be empty, or at() throws.
      format = formats->at(static_cast<size_t>(std::min<int32_t>(r, static_cast<int32_t>(formats->size()) - 1)));
    } else {
      format = FreshRowFormat(columns);
      if (!defaults.rows.empty()) {
        const size_t d = DefaultRowFor(r, rows, defaults.rows.size());
        model = &defaults.rows[d];
        if (d < defaults.cells.size()) modelCells = &defaults.cells[d];
        // The outline settings come from the first default row for all rows, so that the rows line
        // up; height, paddings and the row flags come from the row's own default.
        const TRowFormat& first = defaults.rows.front();
        format.alignment = first.alignment;
        format.leftEdge = first.leftEdge;
        format.preferredWidth = first.preferredWidth;
        format.keepTogether = model->keepTogether;
        format.headerRow = model->headerRow;
        format.height = model->height;
        format.paddings = model->paddings;
      }
    }
    // Given formats bring their own cell counts, which may differ from row to row; columns counts
    // only for tables built from the defaults.
    const int32_t cellCount = formats != nullptr ? CellCount(format) : columns;
    for (int32_t c = 0; c < cellCount; ++c) {
      TCellFormat& cell = Cell(format, c);
      cell.merged = cell.mergeStart = 0;
      TCharProps props = base;
      TParFormat parFormat = baseFormat;
      if (model != nullptr && CellCount(*model) > 0) {
        const size_t m = DefaultCellFor(c, columns, static_cast<size_t>(CellCount(*model)));
        const TCellFormat& modelCell = Cell(*model, static_cast<int32_t>(m));
        cell.paddings = modelCell.paddings;
        cell.verticalAlignment = modelCell.verticalAlignment;
        cell.borders = modelCell.borders;
        cell.shading = modelCell.shading;
        if (modelCells != nullptr && m < modelCells->size()) {
          const TDefaultTableCell& dc = (*modelCells)[m];
          // The character style is left out, so the cell keeps the one at the insertion point
          // while the single properties follow the default cell.
          for (int k = cpBold; k <= cpKerning; ++k)
            if (k != cpCharStyle) props[static_cast<size_t>(k)] = dc.charProps[static_cast<size_t>(k)];
          for (int k = 0; k < kParPropCount; ++k) {
            // These settings stay as in the paragraph at the insertion point: a table look should
            // not change style, outline level or list membership, nor bring back a page break that
            // CellBaseFormat has turned off.
            if (k == ppPageBreakBefore || k == ppStyle || k == ppOutlineLevel || k == ppList || k == ppListLevel)
              continue;
            SetParProp(parFormat, k, GetParProp(dc.parFormat, k));
          }
          // Set again because the loop above also copies this property from the default cell.
          SetParProp(parFormat, ppInTable, 1);
        }
      }
      AppendEmptyCell(text, props, parFormat);
    }
    AppendRowEnd(text, format, TableCellParFormat());
  }
  // All rows go in as one fragment, so the document never holds a half-built table between rows.
  InsertTableText(doc, text, point);
  TPostActions& post = doc.CurrentPostActions();
  post.caret = point;
  post.selection->Clear();
  doc.Flags().Clear(TDocFlag::TypingAttributesFromSelection);
  return true;
}

int32_t AppendEmptyTableText(TMemory& text, const std::vector<TRowFormat>& rows,
                             const std::vector<std::vector<TDefaultTableCell>>& cells) {
  // Used for cells without a default of their own, when the cell lists are shorter than the rows
  // or missing altogether.
  const TDefaultTableCell plain{.parFormat = TableCellParFormat(), .charProps = DefaultCharProps()};
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int32_t c = 0; c < CellCount(rows[r]); ++c) {
      const bool modelled = r < cells.size() && static_cast<size_t>(c) < cells[r].size();
      const TDefaultTableCell& model = modelled ? cells[r][static_cast<size_t>(c)] : plain;
      TParFormat format = model.parFormat;
      SetParProp(format, ppInTable, 1);
      AppendEmptyCell(text, model.charProps, format);
    }
    AppendRowEnd(text, rows[r], TableCellParFormat());
  }
  // Counts the whole text, so paragraphs that were in it before the call are included.
  return CountParEnds(text);
}

void AddEmptyRowsAtTableEnd(TDoc& doc, int32_t par, int32_t count) {
  const std::vector<TTableRow*> rows = TableRowsOf(doc, par);
  if (count <= 0 || rows.empty() || RowEndPar(doc, rows.back()) < 0) return;
  TMemory text;
  // All copies are built from the last row before anything is inserted, and without merge marks,
  // so the new rows do not continue a merge from above.
  for (int32_t n = 0; n < count; ++n) AppendEmptyRowCopy(doc, text, *rows.back(), true);
  const int32_t at = TableRange(doc, par).end.paragraph + 1;
  InsertTableText(doc, text, TextPosAt(at, 0));
  doc.CurrentPostActions().caret = TextPosAt(at, 0);
  doc.Flags().Clear(TDocFlag::TypingAttributesFromSelection);
}

// Moves to the next cell, or adds a row when the caret is in the last cell of the last row. False
// means that the caret was not moved.
bool NextCell(TDoc& doc, int32_t par) {
  if (!IsTablePar(doc, par)) return false;
  TTableEditState& state = doc.TableEditState();
  const int32_t cellStart = CellRange(doc, par).start.paragraph;
  // A Tab into a merged cell puts the caret in the merge's top row. The remembered continuation
  // cell lets the next Tab go on from the row the caret came from, as long as the caret is still
  // in that merged cell.
  if (cellStart == state.tabMergeStartPar && state.tabContinuationPar >= 0 &&
      state.tabContinuationPar < doc.ParCount() && IsTablePar(doc, state.tabContinuationPar))
    par = state.tabContinuationPar;
  // Forgotten after one use; the loop below sets both again if this step lands in a merge.
  state.tabMergeStartPar = state.tabContinuationPar = -1;
  const TTableRow* row = RowProps(doc, par);
  if (row == nullptr) return false;
  const int32_t column = CellColumn(doc, par);
  const TTextRange rowRange = RowRange(doc, par);
  const TTextRange table = TableRange(doc, par);
  if (column >= CellCount(row->format) - 1 && rowRange.end.paragraph == table.end.paragraph) {
    // A new last row in the look of the caret's cell.
    TRowFormat format = row->format;
    ClearMergeMarks(format);
    // On the row-end paragraph there is no cell to copy, so the row's last cell, just before it,
    // is the model.
    const int32_t model = IsRowEnd(doc, par) ? CellRange(doc, par - 1).start.paragraph : CellRange(doc, par).start.paragraph;
    TCharProps props;
    CharPropsAt(doc.Par(model), 0, props);
    TMemory text;
    for (int32_t c = 0; c < CellCount(format); ++c) AppendEmptyCell(text, props, doc.Par(model).Format());
    AppendRowEnd(text, format, doc.Par(rowRange.end.paragraph).Format());
    const int32_t at = table.end.paragraph + 1;
    InsertTableText(doc, text, TextPosAt(at, 0));
    TPostActions& post = doc.CurrentPostActions();
    post.caret = TextPosAt(at, 0);
    post.selection->Clear();
    doc.caret = post.caret;
    doc.Flags().Clear(TDocFlag::TypingAttributesFromSelection);
    doc.Flags().Set(TDocFlag::ScrollCaretWithContext);
    return true;
  }
  int32_t target = CellRange(doc, par).end.paragraph + 1;
  // A row end is no place for the caret, so the step goes on to the first cell of the next row.
  // Starting on a row end, the next paragraph already is that cell.
  if (IsRowEnd(doc, target)) target += 1;
  if (IsRowEnd(doc, par)) target = par + 1;
  while (target <= table.end.paragraph && IsMergedContinuationCell(doc, target)) {
    // Keeps the cell really reached before going up to the top of its merge, where the content is.
    state.tabContinuationPar = target;
    target = GetMergeStartPar(doc, target);
    state.tabMergeStartPar = CellRange(doc, target).start.paragraph;
  }
  if (target > table.end.paragraph) return false;
  GoToCell(doc, target);
  return true;
}

// Unlike NextCell, this changes no text and never adds a row: in the table's first cell it returns
// false. Selection and caret are set directly and not through the post actions.
bool PreviousCell(TDoc& doc, int32_t par) {
  if (!IsTablePar(doc, par)) return false;
  const TTextRange table = TableRange(doc, par);
  int32_t start = CellRange(doc, par).start.paragraph;
  if (start == table.start.paragraph) return false;
  int32_t target = start - 1;
  // The paragraph before a row's first cell is the previous row's end, so one more step back
  // reaches that row's last cell.
  if (IsRowEnd(doc, target)) {
    if (target == table.start.paragraph) return false;
    target -= 1;
  }
  target = CellRange(doc, target).start.paragraph;
  if (IsMergedContinuationCell(doc, target)) target = GetMergeStartPar(doc, target);
  const TTextRange cell = CellRange(doc, target);
  doc.Selection().Clear();
  if (cell.start.paragraph == cell.end.paragraph && cell.end.character <= 1) {
    doc.caret = cell.start;
  } else {
    doc.Selection().SetRange(cell.start.paragraph, 0, cell.end.paragraph, cell.end.character - 1);
    doc.caret = TextPosAt(cell.end.paragraph, cell.end.character - 1);
  }
  return true;
}

// Moves a caret from a row end to the next paragraph that is not a continuation cell. The result
// is false in each case, so it does not tell whether the caret moved.
bool SkipRowEnd(TDoc& doc) {
  if (!doc.Selection().IsEmpty() || !IsRowEnd(doc, doc.caret.paragraph)) return false;
  int32_t par = doc.caret.paragraph + 1;
  while (par < doc.ParCount() && IsMergedContinuationCell(doc, par)) par = CellRange(doc, par).end.paragraph + 1;
  if (par < doc.ParCount()) SetParStartPos(doc.caret, par);
  return false;
}

// Puts a plain paragraph before the row of the caret or of the selection's start. In the table's
// first row this places the paragraph above the table.
bool SplitTable(TDoc& doc) {
  const int32_t first = doc.Selection().IsEmpty() ? doc.caret.paragraph : doc.Selection().GetRange(0).start.paragraph;
  if (!IsTablePar(doc, first)) return false;
  TTableRow* row = RowProps(doc, first);
  if (row == nullptr) return false;
  const int32_t rowStart = RowRange(doc, first).start.paragraph;
  // Continuation cells become the tops of their merges.
  TRowFormat format = row->format;
  bool changed = false;
  for (int32_t c = 0; c < CellCount(format); ++c) {
    TCellFormat& cell = Cell(format, c);
    // Only cells that continue a merge need a change; ordinary cells and merge starts can stand at
    // the top of a table as they are.
    if (cell.merged == 0 || cell.mergeStart != 0) continue;
    for (int32_t above = rowStart - 1; above >= 0 && IsTablePar(doc, above);) {
      const TTableRow* up = RowProps(doc, above);
      if (up == nullptr) break;
      // Climbs row by row and matches cells by right boundary, not by index, since rows may be
      // divided differently. The merge's top cell gives its look, while the cell's own boundary is
      // kept.
      const auto it = std::find_if(up->format.cells.begin(), up->format.cells.begin() + CellCount(up->format),
                                   [&](const TCellFormat& u) { return IsNearlyEqual(u.rightBoundary, cell.rightBoundary); });
      if (it != up->format.cells.begin() + CellCount(up->format) && it->mergeStart != 0) {
        const int32_t right = cell.rightBoundary;
        cell = *it;
        cell.rightBoundary = right;
        break;
      }
      above = RowRange(doc, above).start.paragraph - 1;
    }
    // Set even when no top cell was found, so no cell of the new table's first row continues a
    // merge from above.
    cell.merged = cell.mergeStart = 1;
    changed = true;
  }
  if (changed) {
    FormatRow(doc, row, rowStart, format);
    FixUpTable(doc, rowStart);
  }
  TMemory text;
  AppendContentToken(text, ttSpecialChar, scParagraphMark);
  TParFormat plain = doc.Par(rowStart).Format();
  // The paragraph keeps the format of the row's first paragraph but leaves the table, which is
  // what separates the two parts.
  SetParProp(plain, ppInTable, 0);
  AppendParagraphEnd(text, plain);
  InsertTableText(doc, text, TextPosAt(rowStart, 0));
  TPostActions& post = doc.CurrentPostActions();
  post.caret = TextPosAt(rowStart, 0);
  post.selection->Clear();
  return true;
}

bool InsertAtMarker(TDoc& doc) {
  const TTableInsertMarker marker = doc.TableEditState().marker;
  if (marker.mode == TMarkerMode::Row) {
    InsertMarkerRow(doc, marker);
    return true;
  }
  if (marker.mode != TMarkerMode::Column || !IsTablePar(doc, marker.tablePar)) return false;
  const std::vector<TTableRow*> rows = TableRowsOf(doc, marker.tablePar);
  if (rows.empty()) return false;
  // With whole columns selected the new column may take its room from them (shrink mode).
  const std::vector<std::pair<int32_t, int32_t>> shrinkColumns = ShrinkSpan(doc, rows, marker.x);
  int32_t width = INT32_MAX;
  if (!shrinkColumns.empty()) {
    const TRowFormat& f = rows.front()->format;
    int32_t sum = 0;
    for (int32_t c = shrinkColumns.front().first; c <= shrinkColumns.front().second; ++c) sum += Cell(f, c).rightBoundary - LeftOf(f, c);
    // The selected columns and the new one share the old width equally: two columns of 1500 give
    // 3000 / 3 = 1000 for the new one.
    width = sum / (shrinkColumns.front().second - shrinkColumns.front().first + 2);
  } else {
    // The smallest width of the cells that end at x.
    for (const TTableRow* row : rows) {
      const TRowFormat& f = row->format;
      for (int32_t c = 0; c < CellCount(f); ++c) {
        // At the row's left edge no cell ends, so the first cell's width counts instead.
        const bool endsAtX = IsNearlyEqual(marker.x, f.leftEdge) ? c == 0 : IsNearlyEqual(Cell(f, c).rightBoundary, marker.x);
        if (endsAtX) width = std::min(width, Cell(f, c).rightBoundary - LeftOf(f, c));
      }
    }
  }
  // No cell ends at the marker, so there is no width to copy and nothing has been changed yet.
  if (width == INT32_MAX || width <= 0) return false;
  TFormatRowsInfo info;
  info.Par = marker.tablePar;
  TTextPos last;
  // From the last row, so that inserted cells do not shift the paragraphs of rows still to come.
  // The place kept for the caret ends up in the topmost row that got a cell.
  for (size_t r = rows.size(); r-- > 0;) {
    TTableRow* row = rows[r];
    TRowFormat f = row->format;
    const std::vector<int32_t> cells = RowCellStarts(doc, RowEndPar(doc, row));
    // The row begins to the right of the marker, so it gets no cell and moves right as a whole to
    // stay in line.
    if (SignificantDiff(marker.x, f.leftEdge) < 0) {
      f.leftEdge += width;
      for (int32_t c = 0; c < CellCount(f); ++c) Cell(f, c).rightBoundary += width;
    } else {
      int32_t insertAt = -1;  // the new cell's index
      if (IsNearlyEqual(marker.x, f.leftEdge)) insertAt = 0;
      for (int32_t c = 0; c < CellCount(f) && insertAt < 0; ++c) {
        if (IsNearlyEqual(Cell(f, c).rightBoundary, marker.x)) insertAt = c + 1;
        else if (SignificantDiff(marker.x, LeftOf(f, c)) > 0 && SignificantDiff(marker.x, Cell(f, c).rightBoundary) < 0) {
          // The marker falls inside cell c, which grows instead of being split. With the marker at
          // 1500, width 500 and boundaries 1000, 2000 and 3000, the result is 1000, 2500 and 3500.
          // The value -2 ends the search without an insertion.
          for (int32_t k = c; k < CellCount(f); ++k) Cell(f, k).rightBoundary += width;
          insertAt = -2;
        }
      }
      if (!shrinkColumns.empty()) {
        // The selected columns give up a share of their width; the cells after them follow.
        const auto [s0, s1] = shrinkColumns[r];
        const int32_t n = s1 - s0 + 1;
        int32_t moved = 0;
        for (int32_t c = s0; c < CellCount(f); ++c) {
          // LeftOf already returns the moved left edge, so what was taken so far is subtracted to
          // get the old width. For two columns of 1500 the boundaries 1500 and 3000 become 1000
          // and 2000, which frees 1000 for the new column.
          const int32_t w = Cell(f, c).rightBoundary - LeftOf(f, c) - moved;
          if (c <= s1) moved += w - MulDiv(w, n, n + 1);
          Cell(f, c).rightBoundary -= moved;
        }
      }
      if (insertAt >= 0 && CellCount(f) < kMaxTableCells && !cells.empty()) {
        // The new cell takes its look from the cell on its left, or from the first cell when it
        // becomes the first itself.
        const int32_t neighbour = std::max(0, insertAt - 1);
        const TCellFormat copy = Cell(f, neighbour);
        const int32_t left = LeftOf(f, insertAt);
        // From the end, so that no cell is overwritten before it has been copied one place on.
        for (int32_t k = CellCount(f); k > insertAt; --k) Cell(f, k) = Cell(f, k - 1);
        f.cellCount += 1;
        Cell(f, insertAt) = copy;
        Cell(f, insertAt).rightBoundary = left + width;
        for (int32_t k = insertAt + 1; k < CellCount(f); ++k) Cell(f, k).rightBoundary += width;
        const int32_t model = cells[static_cast<size_t>(std::min<int32_t>(neighbour, static_cast<int32_t>(cells.size()) - 1))];
        TCharProps props;
        CharPropsAt(doc.Par(model), 0, props);
        TMemory text;
        AppendEmptyCell(text, props, doc.Par(model).Format());
        // A cell added after the last one goes in front of the row-end paragraph, which has to
        // stay last in its row.
        const int32_t at = insertAt < static_cast<int32_t>(cells.size()) ? cells[static_cast<size_t>(insertAt)] : RowEndPar(doc, row);
        InsertTableText(doc, text, TextPosAt(at, 0));
        last = TextPosAt(at, 0);
      }
    }
    info.Rows.push_back(row);
    info.NewRows.push_back(f);
  }
  // Formats of all rows are applied in one step after the cell text is in place.
  FormatRows(doc, info);
  TPostActions& post = doc.CurrentPostActions();
  post.caret = last;
  post.selection->Clear();
  return true;
}

bool InsertRows(TDoc& doc, TRowSide side) {
  const TCompoundFragment& sel = doc.Selection();
  const int32_t anchor = sel.IsEmpty() ? doc.caret.paragraph : sel.GetRange(0).start.paragraph;
  if (!IsTablePar(doc, anchor)) return false;
  const int32_t tableFirst = TableRange(doc, anchor).start.paragraph;
  // The rows touched, as the paragraphs of their row ends.
  std::vector<TTableRow*> touched;
  if (sel.IsEmpty()) {
    touched.push_back(RowProps(doc, anchor));
  } else {
    // Works on a copy, because widening the ranges to whole cells must not change the user's
    // selection.
    TFragmentPtr f = CloneCompoundFragment(sel);
    ExpandFragmentsToCells(doc, *f);
    for (int32_t k = 0; k < f->GetCount(); ++k)
      for (int32_t p = f->GetRange(k).start.paragraph; p <= f->GetRange(k).end.paragraph; ++p) {
        if (!IsTablePar(doc, p)) continue;
        TTableRow* row = RowProps(doc, p);
        if (row != nullptr && std::find(touched.begin(), touched.end(), row) == touched.end()) touched.push_back(row);
      }
  }
  // Selection ranges need not come in document order, while the grouping into runs depends on it.
  std::sort(touched.begin(), touched.end(), [&doc](const TTableRow* a, const TTableRow* b) { return RowEndPar(doc, a) < RowEndPar(doc, b); });
  // Runs of consecutive rows, from the last so that earlier rows keep their places.
  std::vector<std::vector<TTableRow*>> runs;
  for (TTableRow* row : touched) {
    // A row belongs to the run when it starts right after the end of the run's last row.
    if (!runs.empty() && RowRange(doc, RowEndPar(doc, row)).start.paragraph == RowEndPar(doc, runs.back().back()) + 1)
      runs.back().push_back(row);
    else
      runs.push_back({row});
  }
  std::optional<TFlagGuard> repairWaits(std::in_place, doc.Flags(), TDocFlag::TableRepairWaits);
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    const std::vector<TTableRow*> tableRows = TableRowsOf(doc, tableFirst);
    TTableInsertMarker& marker = doc.TableEditState().marker;
    marker = {};
    marker.mode = TMarkerMode::Row;
    marker.tablePar = tableFirst;
    if (side == TRowSide::Above) {
      // Rows 2 and 3 selected with Above give two new rows before row 2, both in the look of row
      // 2. With Below they follow row 3 and look like it.
      marker.sourceRow = marker.nextRow = run->front();
    } else {
      marker.sourceRow = run->back();
      const auto it = std::find(tableRows.begin(), tableRows.end(), run->back());
      marker.nextRow = it != tableRows.end() && it + 1 != tableRows.end() ? *(it + 1) : nullptr;
    }
    // The marker stays as set between the calls, so each run gets as many new rows as it has.
    for (size_t k = 0; k < run->size(); ++k) InsertAtMarker(doc);
  }
  repairWaits.reset();
  return FixUpTable(doc, tableFirst);
}

// Adds n columns beside the selected cells, in all rows with a matching edge, or only in the
// fragment's row when one is given. TestOnly checks the cell limit and changes nothing.
bool InsertColumns(TDoc& doc, TColumnSide side, const TCompoundFragment* fragment, TLimitTest test) {
  const TCompoundFragment& sel = doc.Selection();
  const int32_t anchor = fragment != nullptr ? fragment->GetRange(0).start.paragraph
                         : sel.IsEmpty()      ? doc.caret.paragraph
                                              : sel.GetRange(0).start.paragraph;
  if (!IsTablePar(doc, anchor)) return false;
  const int32_t tableFirst = TableRange(doc, anchor).start.paragraph;
  std::vector<TTableRow*> rows;
  if (fragment != nullptr) rows.push_back(RowProps(doc, anchor));
  else rows = TableRowsOf(doc, anchor);

  TFragmentPtr ranges;
  if (fragment != nullptr) ranges = CloneCompoundFragment(*fragment);
  else if (!sel.IsEmpty()) ranges = SplitFragmentsAtRows(doc, sel);
  else ranges = NewCompoundFragmentFromRange(CellRange(doc, doc.caret.paragraph));
  // True for a caret on a row end and for a selection that holds no cells; the new column then
  // goes after the last cell of each row.
  const bool atRowEnd = (sel.IsEmpty() && fragment == nullptr && IsRowEnd(doc, doc.caret.paragraph)) ||
                        (!sel.IsEmpty() && fragment == nullptr && ranges->IsEmpty());

  int32_t n = 1;
  int32_t x = 0;
  if (!atRowEnd) {
    // Text inside one cell counts as the caret in that cell.
    const TTextRange& firstRange = ranges->GetRange(0);
    const int32_t firstRowStart = RowRange(doc, firstRange.start.paragraph).start.paragraph;
    int32_t leftCell = CellRange(doc, firstRange.start.paragraph).start.paragraph;
    int32_t rightCell = leftCell;
    if (IsTableCellSelection(doc, *ranges)) {
      n = 0;
      for (int32_t k = 0; k < ranges->GetCount(); ++k) {
        const TTextRange& r = ranges->GetRange(k);
        // Counts the cells of the first row only, since a column selection has ranges in several
        // rows: 2 columns over 3 rows give n = 2, not 6.
        if (RowRange(doc, r.start.paragraph).start.paragraph != firstRowStart) continue;
        const int32_t endCell = CellRange(doc, r.end.paragraph).start.paragraph;
        for (int32_t p = CellRange(doc, r.start.paragraph).start.paragraph; p <= endCell; p = CellRange(doc, p).end.paragraph + 1) {
          ++n;
          leftCell = std::min(leftCell, p);
          rightCell = std::max(rightCell, p);
        }
      }
      n = std::max(n, 1);
    }
    x = side == TColumnSide::Left ? GetCellBoundaries(doc, leftCell).first : GetCellBoundaries(doc, rightCell).second;
  }

  // Which rows receive cells, where, and the width of the copied cells.
  struct TTarget {
    TTableRow* row;
    int32_t copied;    // the copied cell's index
    int32_t insertAt;  // the first new cell's index
  };
  std::vector<TTarget> targets;
  int32_t width = INT32_MAX;
  for (TTableRow* row : rows) {
    const TRowFormat& f = row->format;
    if (CellCount(f) == 0) continue;
    if (atRowEnd) {
      targets.push_back({row, CellCount(f) - 1, CellCount(f)});
      continue;
    }
    for (int32_t c = 0; c < CellCount(f); ++c) {
      // Rows are matched by the position of the edge, so a row divided differently gets cells only
      // if one of its own edges lies at x.
      const bool match = side == TColumnSide::Left ? IsNearlyEqual(LeftOf(f, c), x) : IsNearlyEqual(Cell(f, c).rightBoundary, x);
      if (!match) continue;
      targets.push_back({row, c, side == TColumnSide::Left ? c : c + 1});
      width = std::min(width, Cell(f, c).rightBoundary - LeftOf(f, c));
      break;
    }
  }
  // No edge was measured, as when appending at the row ends, so the last cell of the first row
  // gives the width.
  if (width == INT32_MAX) {
    const TRowFormat& f = rows.front()->format;
    width = CellCount(f) > 0 ? Cell(f, CellCount(f) - 1).rightBoundary - LeftOf(f, CellCount(f) - 1) : 0;
  }
  for (const TTarget& t : targets) {
    // Checked for all rows before the first change, so a refusal leaves the table as it was. A row
    // of 62 cells takes one more but not two.
    if (CellCount(t.row->format) + n > kMaxTableCells) {
      if (test == TLimitTest::Perform) ShowTooManyColumns();
      return false;
    }
  }
  if (test == TLimitTest::TestOnly) return true;
  if (targets.empty()) return false;

  std::optional<TFlagGuard> repairWaits(std::in_place, doc.Flags(), TDocFlag::TableRepairWaits);
  TFormatRowsInfo info;
  info.Par = tableFirst;
  for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
    TRowFormat f = t->row->format;
    const std::vector<int32_t> cells = RowCellStarts(doc, RowEndPar(doc, t->row));
    const int32_t copiedFirst = cells[static_cast<size_t>(std::min<int32_t>(t->copied, static_cast<int32_t>(cells.size()) - 1))];
    const int32_t copiedLast = CellRange(doc, copiedFirst).end.paragraph;
    // The look comes from the end of the copied cell's last paragraph, so new cells match its
    // cell-end mark.
    const TPar& model = doc.Par(copiedLast);
    TCharProps props;
    CharPropsAt(model, model.CharCount(), props);
    TMemory text;
    for (int32_t k = 0; k < n; ++k) AppendEmptyCell(text, props, model.Format());
    const int32_t at = t->insertAt < static_cast<int32_t>(cells.size()) ? cells[static_cast<size_t>(t->insertAt)] : RowEndPar(doc, t->row);
    const TCellFormat copy = Cell(f, t->copied);
    const int32_t left = LeftOf(f, t->insertAt);
    // The cells behind the gap move n places on and n widths to the right, from the end so that
    // none is overwritten early.
    for (int32_t k = CellCount(f) - 1; k >= t->insertAt; --k) {
      Cell(f, k + n) = Cell(f, k);
      Cell(f, k + n).rightBoundary += n * width;
    }
    for (int32_t k = 0; k < n; ++k) {
      Cell(f, t->insertAt + k) = copy;
      // With left edge 1000, width 500 and n = 2, the new cells end at 1500 and 2000, and a cell
      // that ended at 2000 now ends at 3000.
      Cell(f, t->insertAt + k).rightBoundary = left + (k + 1) * width;
    }
    f.cellCount += n;
    InsertTableText(doc, text, TextPosAt(at, 0));
    info.Rows.push_back(t->row);
    info.NewRows.push_back(f);
  }
  FormatRows(doc, info);
  repairWaits.reset();
  FixUpTable(doc, tableFirst);
  doc.CurrentPostActions().selection->Clear();
  return true;
}

// Shifting down moves content through TCellShiftDown; shifting sideways, and any call with the
// caret on a row end, adds cells to single rows through InsertColumns.
bool InsertCells(TDoc& doc, TCellShift shift) {
  const TCompoundFragment& sel = doc.Selection();
  if (shift == TCellShift::Down && !(sel.IsEmpty() && IsRowEnd(doc, doc.caret.paragraph))) {
    const int32_t anchor = sel.IsEmpty() ? doc.caret.paragraph : sel.GetRange(0).start.paragraph;
    if (!IsTablePar(doc, anchor)) return false;
    TFragmentPtr cells = sel.IsEmpty() ? NewCompoundFragmentFromRange(CellRange(doc, doc.caret.paragraph))
                                       : SplitFragmentsAtRows(doc, sel);
    ExpandFragmentsToCells(doc, *cells);
    return TCellShiftDown(doc, TableRange(doc, anchor).start.paragraph).Run(*cells);
  }
  TFragmentPtr split = sel.IsEmpty() ? NewCompoundFragmentFromRange(CellRange(doc, doc.caret.paragraph))
                                     : SplitFragmentsAtRows(doc, sel);
  // Groups of consecutive ranges in one row; all are tested before any changes.
  std::vector<TFragmentPtr> groups;
  for (int32_t k = 0; k < split->GetCount(); ++k) {
    const TTextRange& r = split->GetRange(k);
    // Two ranges lie in the same row when their rows have the same end paragraph; each group later
    // becomes one InsertColumns call for that row alone.
    const bool sameRow = !groups.empty() && RowRange(doc, groups.back()->Current().start.paragraph).end.paragraph ==
                                                RowRange(doc, r.start.paragraph).end.paragraph;
    if (!sameRow) {
      groups.push_back(NewCompoundFragment());
      groups.back()->SetCount(0);
    }
    groups.back()->InsertRange(groups.back()->GetCount(), r);
  }
  for (const TFragmentPtr& g : groups) {
    if (!InsertColumns(doc, TColumnSide::Left, g.get(), TLimitTest::TestOnly)) {
      ShowTooManyColumns();
      return false;
    }
  }
  // Read before the changes. Cells go in at or after this paragraph, so the number still names the
  // table's start when it is repaired.
  const int32_t tableFirst = TableRange(doc, split->GetRange(0).start.paragraph).start.paragraph;
  {
    // Held around the whole loop, because rows differ in their cells until the last group is done;
    // the repair of the table follows after it.
    TFlagGuard repairWaits(doc.Flags(), TDocFlag::TableRepairWaits);
    // From the last group, so that the earlier groups' paragraphs keep their places.
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) InsertColumns(doc, TColumnSide::Left, g->get());
  }
  FixUpTable(doc, tableFirst);
  return true;
}

bool CheckTableColumnLimit(TDoc& doc) {
  const TTableInsertMarker& marker = doc.TableEditState().marker;
  if (!IsTablePar(doc, marker.tablePar)) return true;
  for (const TTableRow* row : TableRowsOf(doc, marker.tablePar)) {
    // Leaves room for one more column: 62 cells pass, 63 do not. A marker outside a table sets no
    // limit.
    if (row->format.cellCount > kMaxTableCells - 1) {
      ShowTooManyColumns();
      return false;
    }
  }
  return true;
}
