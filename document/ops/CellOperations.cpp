/*
 * Edits table structure: deletes, merges and splits cells and evens out row heights and column
 * widths. A row's look lives in its TRowFormat while its contents are paragraphs ending in a cell
 * end, so an edit has to change both to the same number of cells. Paragraph numbers shift with
 * each insertion, deletion or move, which is why work mostly runs from the bottom up or looks
 * cells up again. The structural edits finish with FixUpTable, and caret and selection are left in
 * the post actions.
 */
#include "document/ops/CellOperations.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "base/ContentToken.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ScreenMeasures.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/TableRow.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableStructure.h"
#include "document/ops/FastReplaceTextOperation.h"
#include "document/ops/FormatRowsOperation.h"
#include "document/ops/InsDelOperation.h"
#include "document/ops/ParagraphOperations.h"
#include "document/ops/TableInsertion.h"
#include "document/ops/TableRowFormats.h"
#include "document/ops/TextInsertion.h"

namespace {

// Bounds the stored count, so column loops stay within 0..kMaxTableCells whatever the record
// holds.
int32_t CellCount(const TRowFormat& f) { return std::clamp(f.cellCount, 0, kMaxTableCells); }
TCellFormat& Cell(TRowFormat& f, int32_t c) { return f.cells[static_cast<size_t>(c)]; }
// Cells store just their right boundary; the left one is the previous cell's right, or the row's
// left edge for column 0.
int32_t LeftOf(const TRowFormat& f, int32_t c) {
  return c == 0 ? f.leftEdge : f.cells[static_cast<size_t>(c - 1)].rightBoundary;
}

// Inserts one empty cell paragraph (the look of the model paragraph) before paragraph `at`.
void InsertEmptyCell(TDoc& doc, int32_t at, int32_t model) {
  TMemory text;
  TCharProps props;
  CharPropsAt(doc.Par(model), 0, props);
  AppendCharPropTokens(text, props, &DefaultCharProps());
  AppendContentToken(text, ttCellEnd, 0);
  AppendParagraphEnd(text, doc.Par(model).Format());
  InsertFragment(doc, text, TextPosAt(at, 0), 0, doc.StoryOfPar(at), 1);
}

// Overwrites the paragraph's last character. Turning a cell end into a paragraph mark joins the
// cell with the next one; the reverse splits a cell after this paragraph. The row's format is not
// touched, so the caller has to adjust its cell count.
void SetCellEnd(TDoc& doc, int32_t par, TBreakCode code) {
  Perform(std::make_unique<TFastReplaceTextOperation2>(doc, par, doc.Par(par).CharCount() - 1, code));
}

// The first paragraph of the cell at column c of the row around par.
int32_t CellStartAt(const TDoc& doc, int32_t par, int32_t c) {
  // Gives -1 when the row has fewer cells than c + 1, which callers test before using the result.
  const std::vector<int32_t> cells = RowCellStarts(doc, par);
  return c < static_cast<int32_t>(cells.size()) ? cells[static_cast<size_t>(c)] : -1;
}

int32_t FirstSelectedPar(const TDoc& doc) {
  return doc.Selection().IsEmpty() ? doc.caret.paragraph : doc.Selection().GetRange(0).start.paragraph;
}

// Without a selection this is the caret's cell. A selection that leaves nothing once split at rows
// is copied as it stands, so the expansion to whole cells still has ranges to work on.
TFragmentPtr SelectedCells(const TDoc& doc) {
  TFragmentPtr f;
  if (doc.Selection().IsEmpty()) {
    f = NewCompoundFragmentFromRange(CellRange(doc, doc.caret.paragraph));
  } else {
    f = SplitFragmentsAtRows(doc, doc.Selection());
    if (f->IsEmpty()) f = CloneCompoundFragment(doc.Selection());
  }
  ExpandFragmentsToCells(doc, *f);
  return f;
}

// Notes the first paragraph of each row touched, once per row, and deletes the rows afterwards; a
// selection of several cells in one row therefore deletes that row a single time.
void DeleteRows(TDoc& doc) {
  std::vector<int32_t> rowStarts;
  auto note = [&](int32_t par) {
    const int32_t start = RowRange(doc, par).start.paragraph;
    if (std::find(rowStarts.begin(), rowStarts.end(), start) == rowStarts.end()) rowStarts.push_back(start);
  };
  if (doc.Selection().IsEmpty()) {
    note(doc.caret.paragraph);
  } else {
    TFragmentPtr f = SplitFragmentsAtRows(doc, doc.Selection());
    const TCompoundFragment& ranges = f->IsEmpty() ? doc.Selection() : *f;
    for (int32_t k = 0; k < ranges.GetCount(); ++k)
      for (int32_t p = ranges.GetRange(k).start.paragraph; p <= ranges.GetRange(k).end.paragraph; ++p)
        if (IsTablePar(doc, p)) note(p);
  }
  // Sorting through reverse iterators gives descending order: the lowest row goes first and the
  // starts above it stay valid. The back element is then the topmost row, where the caret is put.
  std::sort(rowStarts.rbegin(), rowStarts.rend());
  for (int32_t start : rowStarts) DeleteParagraphs(doc, start, RowRange(doc, start).end.paragraph);
  if (!rowStarts.empty()) SetParStartPos(doc.CurrentPostActions().caret, std::min(rowStarts.back(), doc.ParCount() - 1));
}

// Mode 0 for one cell: the cells below in its column move up, the lowest gets an empty cell.
void DeleteCellShiftingUp(TDoc& doc, int32_t cellFirst) {
  const TTextRange table = TableRange(doc, cellFirst);
  const auto [left, right] = GetCellBoundaries(doc, cellFirst);
  std::vector<int32_t> column;  // first paragraphs of the cells below
  for (int32_t rowEnd = RowRange(doc, cellFirst).end.paragraph; rowEnd < table.end.paragraph;) {
    const int32_t rowStart = rowEnd + 1;
    rowEnd = RowRange(doc, rowStart).end.paragraph;
    for (int32_t c : RowCellStarts(doc, rowStart)) {
      const auto [l, r] = GetCellBoundaries(doc, c);
      // A cell belongs to the column when its left boundary is equal and its right one nearly so.
      // Rows without such a cell are skipped, and the shifted cells pass over them.
      if (l == left && IsNearlyEqual(r, right) && !IsMergedContinuationCell(doc, c)) column.push_back(c);
    }
  }
  const TTextRange cell = CellRange(doc, cellFirst);
  if (column.empty()) {
    // The cell stays, emptied.
    TTextRange content;
    // The range ends one character early to spare the cell's end mark, which the row still needs
    // for its cell count.
    SetTextRange(content, cell.start.paragraph, 0, cell.end.paragraph, cell.end.character - 1);
    if (!IsRangeEmpty(content))
      Perform(TInsDelOperation::Removal(doc, doc.StoryOfPar(cellFirst), content, TTextObjects::Held));
    return;
  }
  // From the top: the cell goes, the one below moves into its place, and so on; the lowest place
  // gets an empty cell.
  const int32_t removed = cell.end.paragraph - cell.start.paragraph + 1;
  // Deleting first moves the cells below up by `removed`, which the loop subtracts from their
  // noted starts. With cells at 0 and 1, row end 2, and the next row at 3, 4, 5, deleting cell 0
  // puts cell 3 at 2.
  DeleteParagraphs(doc, cell.start.paragraph, cell.end.paragraph);
  int32_t place = cell.start.paragraph;
  int32_t model = place;
  for (int32_t below : column) {
    const TTextRange moving = CellRange(doc, below - removed);
    const int32_t count = moving.end.paragraph - moving.start.paragraph + 1;
    MoveParagraphs(doc, moving.start.paragraph, moving.end.paragraph, place);
    model = place;
    // A move upwards leaves the paragraphs after the moved cell where they were, so the gap is now
    // just behind its old position. In the example the cell at 2 moves to 0 and the empty cell
    // goes in before paragraph 3.
    place = moving.start.paragraph + count;
  }
  InsertEmptyCell(doc, place, model);
}

// Puts `count` new rows below the row: the cell at x splits off, every other cell continues a
// merge from the row above. Each new cell holds one empty paragraph in the look of the row's start.
void InsertSplitRows(TDoc& doc, int32_t rowFirstPar, int32_t x, int32_t count) {
  // The row is read into two formats: `above` for the row itself, `below` for the rows added under
  // it. Cells away from x become one vertical merge across them, so just the cell at x looks
  // split.
  TTableRow* props = RowProps(doc, rowFirstPar);
  const TTextRange row = RowRange(doc, rowFirstPar);
  const int32_t cells = CellCount(props->format);
  TRowFormat above = props->format;
  TRowFormat below = props->format;
  for (int32_t c = 0; c < cells; ++c) {
    const bool atX = IsNearlyEqual(Cell(above, c).rightBoundary, x);
    // A cell already in a merge keeps its role, since marking it as a start would cut it off from
    // the rows above.
    if (!atX && Cell(above, c).merged == 0) Cell(above, c).merged = Cell(above, c).mergeStart = 1;
    Cell(below, c).merged = atX ? 0 : 1;
    Cell(below, c).mergeStart = 0;
  }
  TCharProps props0;
  CharPropsAt(doc.Par(row.start.paragraph), 0, props0);
  const TParFormat format0 = doc.Par(row.start.paragraph).Format();
  TMemory text;
  for (int32_t r = 0; r < count; ++r) {
    for (int32_t c = 0; c < cells; ++c) {
      AppendCharPropTokens(text, props0, &DefaultCharProps());
      AppendContentToken(text, ttCellEnd, 0);
      AppendParagraphEnd(text, format0);
    }
    // The row end token refers to the new row by its handle, which ties the inserted paragraphs to
    // this format.
    auto* added = new TTableRow();
    added->format = below;
    AppendContentToken(text, ttRowEnd, static_cast<int32_t>(added->Handle()));
    AppendParagraphEnd(text, doc.Par(row.end.paragraph).Format());
  }
  // The last argument counts paragraphs: one per cell and one for the row end, so two rows of
  // three cells make 8.
  InsertFragment(doc, text, TextPosAt(row.end.paragraph + 1, 0), 0, doc.StoryOfPar(rowFirstPar), count * (cells + 1));
  FormatRow(doc, props, rowFirstPar, above);
}

// The first paragraph of the cell at x in each of the `count` rows below the cell's row.
std::vector<int32_t> CellsBelowAt(const TDoc& doc, int32_t cellStart, int32_t x, int32_t count) {
  // Follows the boundary x from row to row, not the column index, because rows may divide their
  // width differently. The result is shorter than `count` when a row has no cell there.
  std::vector<int32_t> out;
  for (int32_t rowEnd = RowRange(doc, cellStart).end.paragraph; static_cast<int32_t>(out.size()) < count;) {
    const int32_t below = FindCellAtBoundary(doc, rowEnd + 1, x, nullptr);
    if (below < 0) break;
    out.push_back(below);
    rowEnd = RowRange(doc, below).end.paragraph;
  }
  return out;
}

// Which of the n rows below a cell whose merge already spans k of them begin a new one of the
// `rows` parts; with fewer rows than parts every row does.
std::vector<bool> RowsStartingParts(int32_t n, int32_t k, int32_t rows) {
  std::vector<bool> starts(static_cast<size_t>(n), rows - 1 >= k);
  if (rows - 1 >= k) return starts;
  // Part borders are placed at the rows whose scaled position rounds to the next part number; of
  // two rows rounding to the same number the nearer one wins. With k = 4 and 3 parts q is 0.6:
  // positions 0.6, 1.2, 1.8, 2.4 mark the second and third row below, giving parts of 2, 1 and 2
  // rows.
  const double q = static_cast<double>(rows) / (k + 1);
  for (int32_t i = 0, p = 1; i < n; ++i) {
    const double here = q * (i + 1);
    const double next = q * (i + 2);
    const auto w = static_cast<int32_t>(std::nearbyint(here));
    const auto a = static_cast<int32_t>(std::nearbyint(next));
    if (p <= rows - 1 && w == p && (w < a || std::fabs(w - here) < std::fabs(a - next))) {
      starts[static_cast<size_t>(i)] = true;
      ++p;
    }
  }
  return starts;
}

// Splits the cell into `rows` parts stacked in rows: a cell whose merge spans fewer rows gets
// new rows spread over them, whose other cells continue merges; the rows that begin a part start
// a merge at the cell's place and take their share of its paragraphs, from the top. Returns the
// first paragraph of the cell's place in each of its rows, top to bottom.
std::vector<int32_t> SplitCellIntoRows(TDoc& doc, int32_t cellStart, int32_t rows) {
  // The boundary x identifies the cell's place in the rows below, and k is the number of rows its
  // merge already spans under the first.
  const int32_t column = CellColumn(doc, cellStart);
  const int32_t x = RowProps(doc, cellStart)->format.cells[static_cast<size_t>(column)].rightBoundary;
  const TTextRange cell = CellRange(doc, cellStart);
  const int32_t n = cell.end.paragraph - cell.start.paragraph + 1;
  const auto k = static_cast<int32_t>(GetMergedRowsBelow(doc, cellStart).size());
  if (k < rows - 1) {
    // The extra rows are spread over the rows of the merge, from the bottom so that the rows
    // above keep their places.
    std::vector<int32_t> mergeRows = {cellStart};
    for (int32_t below : CellsBelowAt(doc, cellStart, x, k)) mergeRows.push_back(below);
    const int32_t extra = rows - 1 - k;
    for (int32_t i = k; i >= 0; --i) {
      // The remainder goes to the topmost rows. Splitting into 5 with k = 1 needs 3 more rows: two
      // under the first row and one under the second.
      const int32_t count = extra / (k + 1) + (i < extra % (k + 1) ? 1 : 0);
      if (count > 0) InsertSplitRows(doc, RowRange(doc, mergeRows[static_cast<size_t>(i)]).start.paragraph, x, count);
    }
  }
  const int32_t rowsBelow = std::max(rows - 1, k);
  const std::vector<bool> startsPart = RowsStartingParts(rowsBelow, k, rows);
  std::vector<int32_t> below = CellsBelowAt(doc, cellStart, x, rowsBelow);
  std::vector<int32_t> partStarts;
  for (size_t i = 0; i < below.size(); ++i) {
    if (!startsPart[i]) continue;
    partStarts.push_back(below[i]);
    TTableRow* props = RowProps(doc, below[i]);
    TRowFormat f = props->format;
    // Beginning a merge here ends the previous part, as the rows that follow and are not marked
    // continue this one.
    Cell(f, CellColumn(doc, below[i])).merged = Cell(f, CellColumn(doc, below[i])).mergeStart = 1;
    FormatRow(doc, props, below[i], f);
  }
  std::vector<int32_t> shares;
  for (int32_t p = 0, given = 0; p <= static_cast<int32_t>(partStarts.size()); ++p) {
    // SplitShare gives at least 1, so the share is capped by what is left. Five paragraphs in
    // three parts become 2, 2, 1; two become 1, 1, 0, and the last part keeps its empty paragraph.
    const int32_t share = given >= n ? 0 : std::min(SplitShare(p, n, rows), n - given);
    shares.push_back(share);
    given += share;
  }
  // From the bottom part up; each part moved down past the rows above it moves them up.
  int32_t movedDown = 0;
  for (auto p = static_cast<int32_t>(partStarts.size()); p >= 1; --p) {
    const int32_t share = shares[static_cast<size_t>(p)];
    if (share == 0) continue;
    int32_t first = cell.start.paragraph;
    for (int32_t m = 0; m < p; ++m) first += shares[static_cast<size_t>(m)];
    const int32_t last = first + share - 1;
    // Paragraphs already taken to lower parts came from above this place and pulled it up by that
    // many.
    const int32_t target = partStarts[static_cast<size_t>(p - 1)] - movedDown;
    // A place that already holds text keeps it after the moved paragraphs.
    const bool emptyTarget = doc.Par(target).CharCount() == 1 && CellRange(doc, target).end.paragraph == target;
    // Filling an empty place, the moved block must bring its own cell end. In front of existing
    // text it must end in a paragraph mark instead, or the place would become two cells.
    if (emptyTarget != (doc.Par(last).GetLastChar() == 4))
      SetCellEnd(doc, last, emptyTarget ? TBreakCode::CellEnd : TBreakCode::ParagraphMark);
    MoveParagraphs(doc, first, last, target);
    // Moving a block down to just before the target leaves the target's number unchanged, so it
    // still names the empty paragraph to remove.
    if (emptyTarget) DeleteParagraphs(doc, target, target);
    movedDown += share;
  }
  const int32_t kept = cell.start.paragraph + shares[0] - 1;
  // The paragraph that closed the cell may have moved away, so the last one kept has to close it
  // now.
  if (doc.Par(kept).GetLastChar() != 4) SetCellEnd(doc, kept, TBreakCode::CellEnd);
  std::vector<int32_t> starts = {cellStart};
  // Looked up afresh because the moves shifted the lower rows; cellStart itself lies above the
  // changes and still holds.
  for (int32_t start : CellsBelowAt(doc, cellStart, x, rowsBelow)) starts.push_back(start);
  return starts;
}

}  // namespace

// The number of items part a gets when b items go to c parts, the first b % c parts taking one
// more: 7 in 3 gives 3, 2, 2. The minimum of 1 can exceed the supply, so callers cap it.
int32_t SplitShare(int32_t a, int32_t b, int32_t c) {
  if (c <= 0) return 1;
  return std::max(1, b / c + (a < b % c ? 1 : 0));
}

// Works on the caret's cell or the selection and returns false, with nothing changed, outside a
// table. Rows and Table remove whole paragraphs ranges directly; the shifting modes first gather
// whole cells, and a row whose cells are all covered is deleted entirely in either of them.
bool DeleteCells(TDoc& doc, TDeleteCellsMode mode) {
  const int32_t first = FirstSelectedPar(doc);
  if (!IsTablePar(doc, first)) return false;
  const TTextRange table = TableRange(doc, first);
  const auto repairFlags = {TDocFlag::TableRepairWaits, TDocFlag::CellEndsDeletable};
  // Held in an optional so that the flags can be released before FixUpTable runs, not at the end
  // of the function.
  std::optional<TFlagGuard> repairWaits(std::in_place, doc.Flags(), repairFlags);
  TPostActions& post = doc.CurrentPostActions();
  if (mode == TDeleteCellsMode::Rows) {
    DeleteRows(doc);
  } else if (mode == TDeleteCellsMode::Table) {
    DeleteParagraphs(doc, table.start.paragraph, table.end.paragraph);
    SetParStartPos(post.caret, std::min(table.start.paragraph, doc.ParCount() - 1));
  } else {
    TFragmentPtr f = SelectedCells(doc);
    if (mode == TDeleteCellsMode::ShiftLeft) {
      // The count is fixed beforehand, because the loop appends the cells that continue a merge in
      // lower rows and those need no visit of their own. Appended ranges can be out of document
      // order, hence the normalizing afterwards.
      const int32_t count = f->GetCount();
      for (int32_t k = 0; k < count; ++k) {
        const int32_t start = f->GetRange(k).start.paragraph;
        const std::vector<int32_t> below = GetMergedRowsBelow(doc, start);
        int32_t rowEnd = RowRange(doc, start).end.paragraph;
        for (int32_t column : below) {
          const int32_t c = CellStartAt(doc, rowEnd + 1, column);
          if (c < 0) break;
          f->InsertRange(f->GetCount(), CellRange(doc, c));
          rowEnd = RowRange(doc, c).end.paragraph;
        }
      }
      NormalizeFragments(doc, *f);
      ExpandFragmentsToCells(doc, *f);
    }
    // Runs of cells from a row's start absorb their neighbours; reaching the last cell they are
    // the whole row.
    std::vector<TTextRange> ranges;
    for (int32_t k = 0; k < f->GetCount(); ++k) {
      const TTextRange& r = f->GetRange(k);
      const TTextRange row = RowRange(doc, r.start.paragraph);
      // Example: in a row of paragraphs 10 to 13 with its row end at 13, selected cells 10, 11 and
      // 12 grow into 10..12. That touches the row end, so the range becomes 10..13 and equals the
      // whole row.
      if (!ranges.empty() && RowRange(doc, ranges.back().start.paragraph).start.paragraph == row.start.paragraph &&
          ranges.back().start.paragraph == row.start.paragraph && ranges.back().end.paragraph + 1 == r.start.paragraph)
        ranges.back().end = r.end;
      else
        ranges.push_back(r);
      if (ranges.back().start.paragraph == row.start.paragraph && ranges.back().end.paragraph + 1 == row.end.paragraph)
        ranges.back().end = row.end;
    }
    // Backwards, so that deleting one range leaves the paragraph numbers of those before it valid.
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
      const TTextRange row = RowRange(doc, r->start.paragraph);
      if (SameRange(*r, row)) {
        DeleteParagraphs(doc, row.start.paragraph, row.end.paragraph);
        continue;
      }
      // Each cell of the range, from the last.
      std::vector<int32_t> cells;
      for (int32_t p = r->start.paragraph; p <= r->end.paragraph; p = CellRange(doc, p).end.paragraph + 1) cells.push_back(p);
      for (auto c = cells.rbegin(); c != cells.rend(); ++c) {
        if (mode == TDeleteCellsMode::ShiftUp) {
          DeleteCellShiftingUp(doc, *c);
          continue;
        }
        TTableRow* props = RowProps(doc, *c);
        const int32_t column = CellColumn(doc, *c);
        TRowFormat format = props->format;
        const int32_t width = format.cells[static_cast<size_t>(column)].rightBoundary - LeftOf(format, column);
        // Closes the gap in the format: later cells move one column left and their boundaries drop
        // by the removed width. With boundaries 1000, 2500, 4000, removing column 1 (width 1500)
        // leaves 1000, 2500.
        for (int32_t k = column; k + 1 < CellCount(format); ++k) {
          Cell(format, k) = Cell(format, k + 1);
          Cell(format, k).rightBoundary -= width;
        }
        format.cellCount -= 1;
        // The format is changed while the cell's paragraph still exists, since that paragraph is
        // what names the row here.
        FormatRow(doc, props, *c, format);
        DeleteParagraphs(doc, *c, CellRange(doc, *c).end.paragraph);
      }
    }
    if (!ranges.empty()) post.caret = TextPosAt(std::min(ranges.front().start.paragraph, doc.ParCount() - 1), 0);
  }
  repairWaits.reset();
  // Deleting may have removed the last row, so the paragraph at the old table start is checked to
  // be in a table before the repair.
  if (mode != TDeleteCellsMode::Table && table.start.paragraph < doc.ParCount() && IsTablePar(doc, table.start.paragraph))
    FixUpTable(doc, table.start.paragraph);
  post.selection->Clear();
  return true;
}

// Decides whether the selected cells form a full rectangle. The column spans covered by the
// selection are collected per row number, a merged cell counting in each row it spans, and then
// compared. On refusal `why` holds the reason reached so far; on success the result carries the
// edges and row numbers MergeCells needs.
TMergeTest CanMergeCells(TDoc& doc) {
  TMergeTest test;
  test.why = TWhyDisabled::NotMultipleCells;
  if (doc.Selection().IsEmpty() || !IsSelectionInTable(doc)) return test;
  TFragmentPtr f = SplitFragmentsAtRows(doc, doc.Selection());
  if (f->IsEmpty()) {
    test.why = TWhyDisabled::OnlyRowEnds;
    return test;
  }
  const int32_t firstCell = CellRange(doc, f->GetRange(0).start.paragraph).start.paragraph;
  bool oneCell = true;
  for (int32_t k = 0; k < f->GetCount() && oneCell; ++k)
    oneCell = InSameCell(doc, f->GetRange(k).start.paragraph, firstCell) && InSameCell(doc, f->GetRange(k).end.paragraph, firstCell);
  if (oneCell) return test;
  test.why = TWhyDisabled::CannotMerge;
  const TTextRange table = TableRange(doc, firstCell);
  // Lays out past the table's end before the layout is asked for merge extents below.
  PaginateToPar(doc, std::min(table.end.paragraph + 1, doc.ParCount() - 1));
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> spans;  // by row number
  auto add = [&spans](int32_t row, std::pair<int32_t, int32_t> span) {
    auto& list = spans[row];
    list.insert(std::upper_bound(list.begin(), list.end(), span), span);
  };
  for (int32_t k = 0; k < f->GetCount(); ++k) {
    const TTextRange& r = f->GetRange(k);
    const int32_t endCell = CellRange(doc, r.end.paragraph).start.paragraph;
    for (int32_t p = CellRange(doc, r.start.paragraph).start.paragraph;; p = CellRange(doc, p).end.paragraph + 1) {
      if (IsRowEnd(doc, p)) continue;
      // A continuation cell adds nothing itself; its span enters through the cell that starts the
      // merge.
      if (!IsMergedContinuationCell(doc, p)) {
        const TTableRow* row = RowProps(doc, p);
        const auto span = GetCellBoundaries(doc, p);
        add(row->rowNumber, span);
        int32_t lastRow = row->rowNumber;
        // The layout's merge extent is preferred; without one the rows are counted from the merged
        // cells below.
        if (const auto merge = doc.Layout().CellBoxMerge(doc, p)) lastRow = merge->lastRowNumber;
        else lastRow += static_cast<int32_t>(GetMergedRowsBelow(doc, p).size());
        for (int32_t n = row->rowNumber + 1; n <= lastRow; ++n) add(n, span);
      }
      if (p >= endCell) break;
    }
  }
  if (spans.empty()) return test;
  // Rows must be consecutive, spans must adjoin without gap or overlap, and the outer edges must
  // agree. Spans 0..1000 and 1000..3000 in one row fit 0..3000 in the next, but not 0..2000.
  int32_t expected = spans.begin()->first;
  const int32_t left = spans.begin()->second.front().first;
  const int32_t right = spans.begin()->second.back().second;
  for (const auto& [row, list] : spans) {
    if (row != expected++) return test;
    for (size_t k = 1; k < list.size(); ++k)
      if (list[k].first != list[k - 1].second) return test;
    if (list.front().first != left || list.back().second != right) return test;
  }
  test.possible = true;
  test.why = TWhyDisabled::None;
  test.left = left;
  test.right = right;
  test.firstRow = spans.begin()->first;
  test.lastRow = spans.rbegin()->first;
  return test;
}

// Merges in two stages. Within each row the cells of the span are joined into one, then the lower
// rows' contents move up into the first row's cell and the cells are marked as one vertical merge.
bool MergeCells(TDoc& doc) {
  const TMergeTest test = CanMergeCells(doc);
  if (!test.possible) return false;
  TFlagGuard changing(doc.Flags(), TDocFlag::CellEndsDeletable);
  const int32_t tableFirst = TableRange(doc, FirstSelectedPar(doc)).start.paragraph;
  // Rows are held by pointer because paragraph numbers change during the merge; RowEndPar finds
  // their current place from it.
  std::vector<TTableRow*> rows;
  for (TTableRow* row : TableRowsOf(doc, tableFirst))
    if (row->rowNumber >= test.firstRow && row->rowNumber <= test.lastRow) rows.push_back(row);
  if (rows.empty()) return false;
  std::vector<TRowFormat> formats;
  for (const TTableRow* row : rows) formats.push_back(row->format);
  std::vector<int32_t> mergedColumn(rows.size(), 0);
  for (size_t r = rows.size(); r-- > 0;) {
    TRowFormat& f = formats[r];
    // Finds the row's columns between the merge edges, which can differ from row to row. With
    // boundaries 1000, 2000, 3000 and edges 1000 and 3000 the span is columns 1 to 2.
    int32_t last = CellCount(f) - 1;
    for (int32_t c = 0; c < CellCount(f); ++c)
      if (IsNearlyEqual(Cell(f, c).rightBoundary, test.right)) last = c;
    int32_t firstCell = 0;
    while (firstCell < last && Cell(f, firstCell).rightBoundary <= test.left) ++firstCell;
    mergedColumn[r] = firstCell;
    const int32_t rowEnd = RowEndPar(doc, rows[r]);
    const std::vector<int32_t> cells = RowCellStarts(doc, rowEnd);
    if (f.height == 0 && rows.size() > 1) {
      bool outsideMerged = true;
      for (int32_t c = 0; c < CellCount(f); ++c)
        if ((c < firstCell || c > last) && Cell(f, c).merged == 0) outsideMerged = false;
      // The contents that gave this row its height may move to the first row, so the laid-out
      // height is stored before that happens.
      if (outsideMerged && static_cast<size_t>(firstCell) < cells.size())
        if (const auto height = doc.Layout().CellBoxHeight(doc, cells[static_cast<size_t>(firstCell)])) f.height = *height;
    }
    if (last > firstCell) {
      // Join the contents into the first cell of the span.
      bool textMet = false;
      int32_t remainingLast = -1;
      // Right to left, so the noted starts stay valid. Empty cells after the last text are
      // deleted; the rightmost one left keeps its cell end and those before it get paragraph
      // marks. "A", empty, "B", empty thus becomes one cell with A, a blank paragraph and B.
      for (int32_t c = last; c >= firstCell; --c) {
        const int32_t start = cells[static_cast<size_t>(c)];
        const bool empty = IsEmptyCell(doc, start);
        if (empty && !textMet && c > firstCell) {
          DeleteParagraphs(doc, start, start);
          continue;
        }
        textMet = textMet || !empty;
        if (remainingLast < 0) {
          remainingLast = c;
          continue;
        }
        SetCellEnd(doc, CellRange(doc, start).end.paragraph, TBreakCode::ParagraphMark);
      }
      Cell(f, firstCell).rightBoundary = Cell(f, last).rightBoundary;
      if (r == 0) Cell(f, firstCell).borders[2] = Cell(f, last).borders[2];
      // The columns after the span close up: joining columns 1 to 3 of five removes 2, column 4
      // becomes column 2 and three cells remain.
      const int32_t removed = last - firstCell;
      for (int32_t c = firstCell + 1; c + removed < CellCount(f); ++c) Cell(f, c) = Cell(f, c + removed);
      f.cellCount -= removed;
    }
    Cell(f, firstCell).merged = 1;
    // The first row starts the merge and the rows below continue it.
    Cell(f, firstCell).mergeStart = r == 0 ? 1 : 0;
  }
  // The merged cells above take this border from the lowest one, so the whole merge agrees on it.
  for (size_t r = 0; r + 1 < rows.size(); ++r)
    Cell(formats[r], mergedColumn[r]).borders[3] = Cell(formats.back(), mergedColumn.back()).borders[3];
  TFormatRowsInfo info;
  info.Par = tableFirst;
  info.Rows = rows;
  info.NewRows = formats;
  FormatRows(doc, info);
  // The lower rows' contents go to the merged cell of the first row.
  for (size_t r = 1; r < rows.size(); ++r) {
    const int32_t topCell = CellStartAt(doc, RowEndPar(doc, rows[0]), mergedColumn[0]);
    const int32_t lowCell = CellStartAt(doc, RowEndPar(doc, rows[r]), mergedColumn[r]);
    if (topCell < 0 || lowCell < 0 || IsEmptyCell(doc, lowCell)) continue;
    const TTextRange low = CellRange(doc, lowCell);
    const TTextRange top = CellRange(doc, topCell);
    // The low cell moves out whole, including its cell end, so an empty cell is put behind it
    // first to keep the row's cell count.
    InsertEmptyCell(doc, low.end.paragraph + 1, low.end.paragraph);
    const bool topEmpty = IsEmptyCell(doc, topCell);
    // The moved block brings a cell end, so the one here would leave two cells; an empty top cell
    // is removed instead, which avoids a blank first paragraph.
    if (!topEmpty) SetCellEnd(doc, top.end.paragraph, TBreakCode::ParagraphMark);
    MoveParagraphs(doc, low.start.paragraph, low.end.paragraph, top.end.paragraph + 1);
    if (topEmpty) DeleteParagraphs(doc, top.start.paragraph, top.start.paragraph);
  }
  FixUpTable(doc, tableFirst);
  const int32_t merged = CellStartAt(doc, RowEndPar(doc, rows[0]), mergedColumn[0]);
  if (merged >= 0) {
    const TTextRange cell = CellRange(doc, merged);
    TPostActions& post = doc.CurrentPostActions();
    post.selection->SetRange(cell.start.paragraph, 0, cell.end.paragraph, cell.end.character);
    post.caret = cell.end;
  }
  return true;
}

TSplitCellsSettings& SplitCellsSettings() { return OptionRecords().Get<TSplitCellsSettings>(); }

bool SplitCells(TDoc& doc) {
  TSplitCellsSettings& settings = SplitCellsSettings();
  // The settings are a reference into the option records, so the limited values are stored there
  // too.
  settings.columns = std::clamp(settings.columns, 1, kMaxTableCells);
  settings.rows = std::clamp(settings.rows, 1, kMaxTableCells);
  const int32_t columns = settings.columns;
  if (columns == 1 && settings.rows == 1) return false;
  std::vector<int32_t> starts = GetSelectedCellStarts(doc);
  // A merged cell is split through its first cell, so continuation cells and row ends are dropped.
  std::erase_if(starts, [&doc](int32_t p) { return IsRowEnd(doc, p) || IsMergedContinuationCell(doc, p); });
  if (starts.empty()) return false;
  // Refused before any change when a row would pass the cell limit.
  std::map<const TTableRow*, int32_t> added;
  for (int32_t start : starts) {
    // Totals the new cells per row, including rows reached through a merge. Two selected cells of
    // one row split into 3 columns add 4.
    added[RowProps(doc, start)] += columns - 1;
    int32_t rowEnd = RowRange(doc, start).end.paragraph;
    for (int32_t column : GetMergedRowsBelow(doc, start)) {
      const int32_t c = CellStartAt(doc, rowEnd + 1, column);
      if (c < 0) break;
      added[RowProps(doc, c)] += columns - 1;
      rowEnd = RowRange(doc, c).end.paragraph;
    }
  }
  for (const auto& [row, extra] : added) {
    if (row->format.cellCount + extra > kMaxTableCells) {
      ShowInfo(kMsgTooManyColumns);
      return false;
    }
  }
  TFlagGuard changing(doc.Flags(), TDocFlag::CellEndsDeletable);
  const int32_t tableFirst = TableRange(doc, starts.front()).start.paragraph;
  std::sort(starts.begin(), starts.end());
  TPostActions& post = doc.CurrentPostActions();
  int32_t selectFirst = -1;
  int32_t selectLast = -1;
  // From the last cell up, so earlier starts stay valid. Rows added for one cell extend its
  // neighbours' merges, so a neighbour split afterwards finds those rows and does not add them
  // again.
  for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
    const std::vector<int32_t> parts = SplitCellIntoRows(doc, *it, settings.rows);
    if (selectFirst < 0 || parts.back() > selectLast) selectLast = CellRange(doc, parts.back()).end.paragraph;
    selectFirst = parts.front();
    if (columns < 2) continue;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    const int32_t start = *part;
    TTableRow* props = RowProps(doc, start);
    const int32_t column = CellColumn(doc, start);
    const TTextRange cell = CellRange(doc, start);
    const int32_t n = cell.end.paragraph - cell.start.paragraph + 1;
    TRowFormat f = props->format;
    const int32_t l = LeftOf(f, column);
    const int32_t r = Cell(f, column).rightBoundary;
    // Whole-number width; counting back from the right edge leaves the rounding rest in the first
    // part. From 0 to 1000 in 3 columns w is 333 and the boundaries are 334, 667, 1000.
    const int32_t w = (r - l) / columns;
    // Starts with the last column, so no cell is overwritten before it has been copied.
    for (int32_t k = CellCount(f) - 1; k > column; --k) Cell(f, k + columns - 1) = Cell(f, k);
    for (int32_t m = 0; m < columns; ++m) {
      Cell(f, column + m) = props->format.cells[static_cast<size_t>(column)];
      Cell(f, column + m).rightBoundary = r - (columns - 1 - m) * w;
    }
    f.cellCount += columns - 1;
    // Share the paragraphs out: the cell keeps the first part, the new cells take the rest.
    std::vector<int32_t> shares;
    for (int32_t m = 0, given = 0; m < columns; ++m) {
      const int32_t share = given >= n ? 0 : std::min(SplitShare(m, n, columns), n - given);
      shares.push_back(share);
      given += share;
    }
    const auto parts = static_cast<int32_t>(std::count_if(shares.begin(), shares.end(), [](int32_t v) { return v > 0; }));
    // Columns that get no paragraph need an empty cell. A cell of one paragraph split in 3 has one
    // filled part, and two empty cells are inserted behind it.
    for (int32_t m = parts; m < columns; ++m) InsertEmptyCell(doc, cell.end.paragraph + 1 + (m - parts), cell.start.paragraph);
    // Closes a cell after each share but the last, which keeps the existing cell end. Paragraphs
    // 10 to 14 in 2 columns are shared 3 and 2, so paragraph 12 gets a cell end.
    for (int32_t m = 0, end = cell.start.paragraph - 1; m + 1 < parts; ++m) {
      end += shares[static_cast<size_t>(m)];
      SetCellEnd(doc, end, TBreakCode::CellEnd);
    }
    FormatRow(doc, props, start, f);
    }
  }
  if (selectFirst >= 0) {
    // The selection spans the new columns of the topmost split cell; if the last of them isn't
    // found, just its first cell.
    const int32_t lastCellStart = CellStartAt(doc, selectFirst, CellColumn(doc, selectFirst) + columns - 1);
    const TTextRange last = CellRange(doc, lastCellStart < 0 ? selectFirst : lastCellStart);
    post.selection->SetRange(selectFirst, 0, last.end.paragraph, last.end.character);
  }
  if (FixUpTable(doc, tableFirst)) post.selection->Clear();
  return true;
}

// Gives the chosen rows one common height, the average of their laid-out heights but no less than
// the tallest content needs. Without a selection the whole table is taken.
bool DistributeRowsEvenly(TDoc& doc) {
  const int32_t first = FirstSelectedPar(doc);
  if (!IsTablePar(doc, first)) return false;
  std::vector<TTableRow*> all = TableRowsOf(doc, first);
  std::vector<TTableRow*> rows;
  if (doc.Selection().IsEmpty()) {
    rows = all;
  } else {
    TFragmentPtr f = CloneCompoundFragment(doc.Selection());
    ExpandFragmentsToCells(doc, *f);
    for (int32_t k = 0; k < f->GetCount(); ++k) {
      TTableRow* row = RowProps(doc, f->GetRange(k).end.paragraph);
      if (row != nullptr && std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
    }
  }
  const std::vector<TTableRowHeight> heights = doc.Layout().GetTableRowHeights(doc, all);
  // Heights are matched to rows by position in `all`, so a result of another length cannot be
  // used.
  if (heights.size() != all.size() || rows.empty()) return false;
  double sum = 0;
  int32_t minimum = 0;
  for (TTableRow* row : rows) {
    const size_t k = static_cast<size_t>(std::find(all.begin(), all.end(), row) - all.begin());
    const TTableRowHeight& h = heights[k];
    if (h.pieces <= 0) continue;
    // Heights are divided by the number of pieces before they are summed. Single-piece rows of
    // 400, 600 and 800 average 600; if one has content of 700, the common height is 700.
    sum += static_cast<double>(h.height) / h.pieces;
    minimum = std::max(minimum, static_cast<int32_t>(std::lround(static_cast<double>(h.contentHeight) / h.pieces)));
  }
  const int32_t average = static_cast<int32_t>(std::lround(sum / static_cast<double>(rows.size())));
  const int32_t height = std::max(average, minimum);
  TFormatRowsInfo info;
  info.Par = TableRange(doc, first).start.paragraph;
  for (TTableRow* row : rows) {
    TRowFormat f = row->format;
    // The sign of the stored height is kept: with a common height of 700, -300 becomes -700, while
    // 0 becomes 700.
    f.height = f.height < 0 ? -height : height;
    info.Rows.push_back(row);
    info.NewRows.push_back(f);
  }
  return FormatRows(doc, info);
}

namespace {

// Evens out columns s to e between their fixed outer edges. Boundaries are computed from the left
// edge, not added up, so rounding does not accumulate: 0 to 900 in three columns gives 300 and
// 600.
void SpreadEvenly(TRowFormat& f, int32_t s, int32_t e) {
  const int32_t a = LeftOf(f, s);
  const int32_t b = Cell(f, e).rightBoundary;
  for (int32_t c = s; c < e; ++c)
    Cell(f, c).rightBoundary = a + MulDiv(b - a, c - s + 1, e - s + 1);
}

}  // namespace

TWhyDisabled CanDistributeColumns(TDoc& doc) {
  // Allowed without a selection even outside a table; DistributeColumnsEvenly then returns false
  // by itself.
  if (doc.Selection().IsEmpty()) return TWhyDisabled::None;
  const int32_t first = FirstSelectedPar(doc);
  if (!IsTablePar(doc, first)) return TWhyDisabled::NotDistributable;
  return GetDistributableColumns(doc, TableRange(doc, first))->IsEmpty() ? TWhyDisabled::NotDistributable
                                                                         : TWhyDisabled::None;
}

bool DistributeColumnsEvenly(TDoc& doc) {
  const int32_t first = FirstSelectedPar(doc);
  if (!IsTablePar(doc, first)) return false;
  const TTextRange table = TableRange(doc, first);
  TFormatRowsInfo info;
  info.Par = table.start.paragraph;
  // Hands out one working copy per row, so several ranges in a row add up in the same format. The
  // reference lasts until the next row is added, as the vector may grow.
  auto formatOf = [&info](TTableRow* row) -> TRowFormat& {
    const auto it = std::find(info.Rows.begin(), info.Rows.end(), row);
    if (it != info.Rows.end()) return info.NewRows[static_cast<size_t>(it - info.Rows.begin())];
    info.Rows.push_back(row);
    info.NewRows.push_back(row->format);
    return info.NewRows.back();
  };
  if (doc.Selection().IsEmpty()) {
    // Rows are spread independently over their own width; one without cells is skipped, as it has
    // no last column.
    for (TTableRow* row : TableRowsOf(doc, first))
      if (row->format.cellCount > 0) SpreadEvenly(formatOf(row), 0, CellCount(row->format) - 1);
  } else {
    TFragmentPtr f = GetDistributableColumns(doc, table);
    if (f->IsEmpty()) return false;
    for (int32_t k = 0; k < f->GetCount(); ++k) {
      const TTextRange& r = f->GetRange(k);
      TTableRow* row = RowProps(doc, r.start.paragraph);
      SpreadEvenly(formatOf(row), CellColumn(doc, r.start.paragraph), CellColumn(doc, r.end.paragraph));
    }
  }
  FormatRows(doc, info);
  // The result is FixUpTable's, so false here does not mean that no width was changed.
  return FixUpTable(doc, table.start.paragraph);
}
