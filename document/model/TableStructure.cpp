/*
 * Derives cell, row and table extents from the paragraphs: an attribute marks table paragraphs,
 * and closing cell-end and row-end codes delimit cells and rows. The row format hangs by handle on
 * the row-end paragraph, so column positions come from there, with the column found by counting
 * cell ends. Long spans and whole tables are kept in the document's TTableCaches, which hold
 * paragraph indexes and so are good only until paragraphs move. The selection queries build on
 * these ranges, mostly after cutting the selection at rows; merges are read from the layout when
 * usable, else from the row format.
 */
#include "document/model/TableStructure.h"

#include <algorithm>
#include <map>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableRow.h"

// The lists belong together: cellColumns is filled alongside cellRanges, and tableRows is read
// with the index of tableRanges.
void TTableCaches::Clear() {
  cellRanges.clear();
  cellColumns.clear();
  rowRanges.clear();
  tableRanges.clear();
  tableRows.clear();
}

namespace {

constexpr char16_t kCellEndCode = 4;
constexpr char16_t kRowEndCode = 5;

char16_t LastCode(const TDoc& doc, int32_t par) { return doc.Par(par).GetLastChar(); }

bool EndsCellOrRow(const TDoc& doc, int32_t par) {
  const char16_t c = LastCode(doc, par);
  return c == kCellEndCode || c == kRowEndCode;
}

int32_t StoryFirst(const TDoc& doc, int32_t par) { return doc.StoryFirstPar(doc.StoryOfPar(par)); }
int32_t StoryLast(const TDoc& doc, int32_t par) { return doc.StoryLastPar(doc.StoryOfPar(par)); }

TTextRange ParsRange(const TDoc& doc, int32_t first, int32_t last) {
  TTextRange r;
  SetTextRange(r, first, 0, last, doc.Par(last).CharCount());
  return r;
}

// A cell stores its right boundary alone; the left one is the right boundary of the cell before
// it, or the row's left edge for column 0. Column 2 therefore reads cells[1].
int32_t CellLeft(const TRowFormat& f, int32_t column) {
  return column == 0 ? f.leftEdge : f.cells[static_cast<size_t>(column - 1)].rightBoundary;
}

// Null without a row format, and also for the row-end paragraph: in a row of 3 cells it counts as
// column 3, which has no cell.
const TCellFormat* CellFormatOf(const TDoc& doc, int32_t par) {
  const TTableRow* row = RowProps(doc, par);
  if (row == nullptr) return nullptr;
  const int32_t column = CellColumn(doc, par);
  if (column >= row->format.cellCount) return nullptr;
  return &row->format.cells[static_cast<size_t>(column)];
}

// During an operation or an undo the layout may lag behind the text, so merge questions are then
// answered from the row format.
bool LayoutDataUsable(const TDoc& doc) {
  return !doc.Flags().Test(TDocFlag::PerformingOperation) && !doc.Flags().Test(TDocFlag::UndoRedoRunning);
}

}  // namespace

// rowFirstPar has to be the first paragraph of its row, as column and paragraph advance together
// from there. Edges are compared with IsNearlyEqual, so rows that differ by a small rounding still
// line up. Returns the cell's first paragraph, or -1 when no cell ends at that boundary; column is
// written on success alone.
int32_t FindCellAtBoundary(const TDoc& doc, int32_t rowFirstPar, int32_t right, int32_t* column) {
  const TTableRow* row = RowProps(doc, rowFirstPar);
  if (row == nullptr) return -1;
  int32_t par = rowFirstPar;
  for (int32_t c = 0; c < row->format.cellCount; ++c) {
    if (IsNearlyEqual(row->format.cells[static_cast<size_t>(c)].rightBoundary, right)) {
      if (column != nullptr) *column = c;
      return par;
    }
    par = CellRange(doc, par).end.paragraph + 1;
  }
  return -1;
}

bool IsTablePar(const TDoc& doc, int32_t par) {
  return par >= 0 && par < doc.ParCount() && GetParProp(doc.Par(par).Format(), ppInTable) > 0;
}

bool IsRowEnd(const TDoc& doc, int32_t par) {
  if (par < 0 || par >= doc.ParCount()) return false;
  const TPar& p = doc.Par(par);
  return GetParProp(p.Format(), ppInTable) > 0 && p.CharCount() == 1 && p.GetLastChar() == kRowEndCode;
}

bool EndsCell(const TDoc& doc, int32_t par) {
  return par >= 0 && par < doc.ParCount() && LastCode(doc, par) == kCellEndCode;
}

bool StartsCell(const TDoc& doc, int32_t par) {
  return IsTablePar(doc, par) && CellRange(doc, par).start.paragraph == par;
}

bool StartsRow(const TDoc& doc, int32_t par) {
  return IsTablePar(doc, par) && RowRange(doc, par).start.paragraph == par;
}

bool InSameTable(const TDoc& doc, int32_t a, int32_t b) {
  // Both are tested first because TableRange also gives a range for a paragraph outside a table,
  // joined to a table next to it.
  return IsTablePar(doc, a) && IsTablePar(doc, b) &&
         TableRange(doc, a).start.paragraph == TableRange(doc, b).start.paragraph;
}

// Counts the cell ends back to the previous row end or the table's start. In a row of three cells
// the last one finds two and gets 2; the row-end paragraph gets 3. Cached entries hold first
// paragraph, last paragraph and column.
int32_t CellColumn(const TDoc& doc, int32_t par) {
  const TTableCaches& caches = doc.TableCaches();
  for (auto it = caches.cellColumns.rbegin(); it != caches.cellColumns.rend(); ++it)
    if ((*it)[0] <= par && par <= (*it)[1]) return (*it)[2];
  int32_t column = 0;
  for (int32_t i = par - 1; i >= 0 && IsTablePar(doc, i); --i) {
    const char16_t c = LastCode(doc, i);
    if (c == kRowEndCode) break;
    if (c == kCellEndCode) ++column;
  }
  return column;
}

std::pair<int32_t, int32_t> GetCellBoundaries(const TDoc& doc, int32_t par) {
  const TTableRow* row = RowProps(doc, par);
  const int32_t column = CellColumn(doc, par);
  if (row == nullptr || column >= row->format.cellCount) return {kNoCellBoundary, kNoCellBoundary};
  return {CellLeft(row->format, column), row->format.cells[static_cast<size_t>(column)].rightBoundary};
}

std::optional<int32_t> CellInnerWidth(const TDoc& doc, int32_t par) {
  const TTableRow* row = RowProps(doc, par);
  const auto [left, right] = GetCellBoundaries(doc, par);
  // Past this test the column is a valid index, since the boundaries were read from the same cell.
  if (row == nullptr || left == kNoCellBoundary || left == kUnsetProp || right == kUnsetProp) return std::nullopt;
  const TCellFormat& cell = row->format.cells[static_cast<size_t>(CellColumn(doc, par))];
  // The cell's own padding goes before the row's; one unset in both counts as 0.
  auto padding = [&](size_t side) {
    const int32_t own = cell.paddings[side] != kUnsetProp ? cell.paddings[side] : row->format.paddings[side];
    return own == kUnsetProp ? 0 : own;
  };
  // A cell 100 wide with paddings of 60 on both sides gives 0, not -20.
  return std::max(0, right - left - padding(0) - padding(2));
}

// Walks back until the paragraph before ends a cell or row or is outside a table, and forward to
// the next such end, without leaving the story. The forward walk does not look at the in-table
// attribute, so the result is a cell only when par is a table paragraph.
TTextRange CellRange(const TDoc& doc, int32_t par) {
  TTableCaches& caches = doc.TableCaches();
  for (auto it = caches.cellRanges.rbegin(); it != caches.cellRanges.rend(); ++it)
    if (it->first <= par && par <= it->second) return ParsRange(doc, it->first, it->second);
  const int32_t storyFirst = StoryFirst(doc, par);
  const int32_t storyLast = StoryLast(doc, par);
  int32_t first = par;
  while (first > storyFirst && IsTablePar(doc, first - 1) && !EndsCellOrRow(doc, first - 1)) --first;
  int32_t last = par;
  while (last < storyLast && !EndsCellOrRow(doc, last)) ++last;
  // Short spans are quickly walked again and stay out of the cache. The column is stored with a
  // long one, since CellColumn would otherwise walk back through the cell for its paragraphs.
  if (last - first > kCachedSpanLength) {
    const int32_t column = CellColumn(doc, first);
    caches.cellRanges.emplace_back(first, last);
    caches.cellColumns.push_back({first, last, column});
  }
  return ParsRange(doc, first, last);
}

// Steps n cells on and passes over row-end paragraphs, so the count runs into the following rows:
// with two cells a row, n = 2 from a row's first cell gives the first cell of the next row. If the
// document ends earlier, the last cell reached is returned.
TTextRange GetNthCellRange(const TDoc& doc, int32_t firstPar, int32_t n) {
  TTextRange cell = CellRange(doc, firstPar);
  for (int32_t k = 0; k < n && cell.end.paragraph + 1 < doc.ParCount(); ++k) {
    int32_t next = cell.end.paragraph + 1;
    if (IsRowEnd(doc, next) && next + 1 < doc.ParCount()) ++next;
    cell = CellRange(doc, next);
  }
  return cell;
}

bool InSameCell(const TDoc& doc, int32_t a, int32_t b) {
  return CellRange(doc, a).start.paragraph == CellRange(doc, b).start.paragraph;
}

// The same walk as CellRange, but it passes over cell ends and stops at row ends.
TTextRange RowRange(const TDoc& doc, int32_t par) {
  TTableCaches& caches = doc.TableCaches();
  TTextRange r;
  for (auto it = caches.rowRanges.rbegin(); it != caches.rowRanges.rend(); ++it) {
    if (it->first <= par && par <= it->second) {
      SetTextRange(r, it->first, 0, it->second, 1);
      return r;
    }
  }
  const int32_t storyFirst = StoryFirst(doc, par);
  const int32_t storyLast = StoryLast(doc, par);
  int32_t first = par;
  while (first > storyFirst && IsTablePar(doc, first - 1) && !IsRowEnd(doc, first - 1)) --first;
  int32_t last = par;
  while (last < storyLast && !IsRowEnd(doc, last)) ++last;
  if (last - first > kCachedSpanLength) caches.rowRanges.emplace_back(first, last);
  // The row-end paragraph holds just its mark, so the range ends at character 1.
  SetTextRange(r, first, 0, last, 1);
  return r;
}

// The format is reached through the row-end token, so the row's last paragraph is found first.
// Callers have to expect null.
TTableRow* RowProps(const TDoc& doc, int32_t par) {
  const int32_t rowEnd = RowRange(doc, par).end.paragraph;
  return TableRowHandles().Lookup(doc.Par(rowEnd).GetEndObject(ttRowEnd));
}

// Fills rows in document order, one for each row-end paragraph whose handle resolves. The cached
// row pointers own nothing, so the caches have to be cleared when a row is deleted.
TTextRange GetTableRows(const TDoc& doc, int32_t par, std::vector<TTableRow*>& rows) {
  TTableCaches& caches = doc.TableCaches();
  for (size_t k = caches.tableRanges.size(); k-- > 0;) {
    const TTextRange& r = caches.tableRanges[k];
    if (r.start.paragraph <= par && par <= r.end.paragraph) {
      rows = caches.tableRows[k];
      return r;
    }
  }
  const int32_t storyFirst = StoryFirst(doc, par);
  const int32_t storyLast = StoryLast(doc, par);
  // A table is an unbroken run of table paragraphs within a story; two tables with nothing between
  // them are one.
  int32_t first = par;
  while (first > storyFirst && IsTablePar(doc, first - 1)) --first;
  int32_t last = par;
  while (last < storyLast && IsTablePar(doc, last + 1)) ++last;
  rows.clear();
  for (int32_t i = first; i <= last; ++i)
    if (TTableRow* row = TableRowHandles().Lookup(doc.Par(i).GetEndObject(ttRowEnd))) rows.push_back(row);
  const TTextRange range = ParsRange(doc, first, last);
  // Range and rows are found again by the same index, so the two additions must stay paired.
  caches.tableRanges.push_back(range);
  caches.tableRows.push_back(rows);
  return range;
}

TTextRange TableRange(const TDoc& doc, int32_t par) {
  std::vector<TTableRow*> rows;
  return GetTableRows(doc, par, rows);
}

// parIndex is a hint, used while that paragraph still carries the row's handle. Otherwise the
// whole document is searched and the index written back, even through a const row, so that the
// next call is quick. -1 when no paragraph carries the row.
int32_t RowEndPar(const TDoc& doc, const TTableRow* row) {
  if (row == nullptr) return -1;
  const int32_t hint = row->parIndex;
  if (hint >= 0 && hint < doc.ParCount() && doc.Par(hint).GetEndObject(ttRowEnd) == row->Handle()) return hint;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    if (doc.Par(i).GetEndObject(ttRowEnd) != row->Handle()) continue;
    const_cast<TTableRow*>(row)->parIndex = i;
    return i;
  }
  return -1;
}

std::vector<TTableRow*> TableRowsOf(const TDoc& doc, int32_t par) {
  std::vector<TTableRow*> rows;
  GetTableRows(doc, par, rows);
  return rows;
}

TTextRange GetTableRowsAtSelection(const TDoc& doc, std::vector<TTableRow*>& rows) {
  const TCompoundFragment& sel = doc.Selection();
  const int32_t par = sel.IsEmpty() ? doc.caret.paragraph : sel.GetRange(0).start.paragraph;
  return GetTableRows(doc, par, rows);
}

// Counts how many edges lie at each position; the map also sorts them and drops duplicates. The
// counts matter when nearly equal positions are merged, where the more used one stays.
std::vector<int32_t> GetTableColumnBoundaries(const TDoc& doc, int32_t par, const std::vector<TTableRow*>* rows,
                                              TMergeGrid merge) {
  std::vector<TTableRow*> own;
  if (rows == nullptr) {
    GetTableRows(doc, par, own);
    rows = &own;
  }
  std::map<int32_t, int32_t> uses;
  for (const TTableRow* row : *rows) {
    ++uses[row->format.leftEdge];
    for (int32_t c = 0; c < row->format.cellCount; ++c) ++uses[row->format.cells[static_cast<size_t>(c)].rightBoundary];
  }
  std::vector<std::pair<int32_t, int32_t>> values(uses.begin(), uses.end());
  if (merge == TMergeGrid::MergeNearlyEqual) {
    for (size_t i = values.size(); i >= 2;) {
      auto& lower = values[i - 2];
      auto& upper = values[i - 1];
      if (!IsNearlyEqual(lower.first, upper.first)) {
        --i;
        continue;
      }
      // If 1000, used three times, and 1001, used once, count as nearly equal, 1000 stays; on a
      // tie the lower value does.
      values.erase(values.begin() + static_cast<std::ptrdiff_t>(upper.second <= lower.second ? i - 1 : i - 2));
      // Steps past the survivor without comparing it again, so a chain of close values does not
      // collapse into one: of three, two remain.
      i = i >= 2 ? i - 2 : 0;
    }
  }
  std::vector<int32_t> out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(v.first);
  return out;
}

TFragmentPtr GetColumnCellRanges(TDoc& doc, const TTextRange& table, int32_t x0, int32_t x1, int32_t lowRow,
                                 int32_t highRow) {
  // The row numbers compared below are written by the layout, so it has to get past the table
  // first. The minimum covers a table that ends the document.
  PaginateToPar(doc, std::min(table.end.paragraph + 1, doc.ParCount() - 1));
  TFragmentPtr out = NewCompoundFragment();
  out->SetCount(0);
  for (int32_t rowFirst = table.start.paragraph; rowFirst <= table.end.paragraph;) {
    const TTextRange row = RowRange(doc, rowFirst);
    const TTableRow* props = RowProps(doc, rowFirst);
    // Advanced before the tests below, so a skipped row cannot stall the loop.
    rowFirst = row.end.paragraph + 1;
    if (props == nullptr) continue;
    if (lowRow != kNoRowBound && props->rowNumber < lowRow) continue;
    if (highRow != kNoRowBound && props->rowNumber > highRow) continue;
    for (int32_t cellFirst = row.start.paragraph; cellFirst <= row.end.paragraph;) {
      const TTextRange cell = CellRange(doc, cellFirst);
      const auto [l, r] = GetCellBoundaries(doc, cellFirst);
      cellFirst = cell.end.paragraph + 1;
      // Taken are cells whose left edge is in the band, x1 excluded, whose right edge is in it, x0
      // excluded, or which span it. For 100 to 200, a cell from 50 to 150 is in by its right edge,
      // while one from 0 to 100 merely touches and is out. With kNoCellBoundary as x0, paragraphs
      // without a cell, such as row ends, are taken.
      const bool take = (SignificantDiff(l, x0) >= 0 && SignificantDiff(l, x1) < 0) ||
                        (SignificantDiff(r, x0) > 0 && SignificantDiff(r, x1) <= 0) ||
                        (SignificantDiff(l, x0) < 0 && SignificantDiff(r, x1) > 0) ||
                        (x0 == kNoCellBoundary && l == kNoCellBoundary);
      if (take) out->InsertRange(out->GetCount(), cell);
    }
  }
  // A result without cells still holds one range, so callers ask IsEmpty and not the count.
  if (out->GetCount() == 0) out->SetCount(1);
  return out;
}

namespace {

TTextPos ParEnd(const TDoc& doc, int32_t par) {
  TTextPos p;
  SetTextPos(p, par, doc.Par(par).CharCount());
  return p;
}

}  // namespace

// Works on a normalized clone, so f stays unchanged. A range is cut from its end backwards, one
// row at a time, and the row-end marks drop out: a selection over two full rows becomes two
// ranges, from a row's first cell to the end of its last.
TFragmentPtr SplitFragmentsAtRows(const TDoc& doc, const TCompoundFragment& f) {
  TFragmentPtr source = CloneCompoundFragment(f);
  NormalizeFragments(doc, *source);
  TFragmentPtr out = NewCompoundFragment();
  out->SetCount(0);
  for (int32_t k = 0; k < source->GetCount(); ++k) {
    TTextRange cur = source->GetRange(k);
    // A range that stops short of the end of its single paragraph contains no mark and passes
    // unchanged. So does one with both ends outside tables, even with a table between them.
    const bool spans = cur.start.paragraph != cur.end.paragraph ||
                       cur.end.character >= doc.Par(cur.end.paragraph).CharCount();
    if (!spans || !IsTablePar(doc, cur.end.paragraph)) {
      if (!spans || !IsTablePar(doc, cur.start.paragraph)) {
        out->InsertRange(out->GetCount(), cur);
        continue;
      }
    }
    std::vector<TTextRange> pieces;
    for (;;) {
      if (IsRowEnd(doc, cur.end.paragraph)) {
        // Nothing but the row-end mark is left, so the piece is made empty here and dropped below.
        if (cur.start.paragraph >= cur.end.paragraph) {
          SetTextPos(cur.end, cur.end.paragraph, 0);
          if (ComparePositions(cur.start, cur.end) > 0) cur.start = cur.end;
          pieces.push_back(cur);
          break;
        }
        cur.end = ParEnd(doc, cur.end.paragraph - 1);
      }
      // Once the end is outside a table, the rest stays one piece back to its start.
      if (!IsTablePar(doc, cur.end.paragraph)) {
        pieces.push_back(cur);
        break;
      }
      const TTextRange row = RowRange(doc, cur.end.paragraph);
      if (ComparePositions(cur.start, row.start) >= 0) {
        pieces.push_back(cur);
        break;
      }
      TTextRange part;
      MakeTextRange(part, row.start, cur.end);
      pieces.push_back(part);
      cur.end = ParEnd(doc, row.start.paragraph - 1);
    }
    // The pieces were gathered from last to first and go in reversed, in document order.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
      if (!IsRangeEmpty(*it)) out->InsertRange(out->GetCount(), *it);
  }
  if (out->GetCount() == 0) out->SetCount(1);
  NormalizeFragments(doc, *out);
  return out;
}

// Goes from the last range to the first, so that deleting and inserting at k does not shift the
// ranges still to be visited.
void ExpandFragmentsToCells(const TDoc& doc, TCompoundFragment& f) {
  for (int32_t k = f.GetCount() - 1; k >= 0; --k) {
    TTextRange& r = f.GetRange(k);
    // Two ranges that start in one cell become one, with the later of their ends, so that the cell
    // is not listed twice.
    if (k > 0 && InSameCell(doc, f.GetRange(k - 1).start.paragraph, r.start.paragraph)) {
      if (ComparePositions(r.end, f.GetRange(k - 1).end) > 0) f.GetRange(k - 1).end = r.end;
      f.DeleteRange(k);
      continue;
    }
    const TTextRange startCell = CellRange(doc, r.start.paragraph);
    int32_t endPar = r.end.paragraph;
    // A range ending at character 0 of a later paragraph selects nothing in it, so that
    // paragraph's cell is left out.
    if (r.end.character == 0 && endPar > r.start.paragraph) --endPar;
    std::vector<TTextRange> split;
    // Takes whole cells off the end until the start's cell is reached. A range over cells A, B and
    // C collects C, B; A replaces the range and the others follow it reversed. A row-end paragraph
    // on the way counts as a cell of its own.
    while (!InSameCell(doc, r.start.paragraph, endPar)) {
      const TTextRange last = CellRange(doc, endPar);
      split.push_back(last);
      endPar = last.start.paragraph - 1;
    }
    f.GetRange(k) = startCell;
    int32_t at = k + 1;
    for (auto it = split.rbegin(); it != split.rend(); ++it) f.InsertRange(at++, *it);
  }
}

bool IsSelectionInTable(const TDoc& doc) {
  const TCompoundFragment& sel = doc.Selection();
  if (sel.IsEmpty()) return doc.caret.paragraph < doc.ParCount() && IsTablePar(doc, doc.caret.paragraph);
  const int32_t first = sel.GetRange(0).start.paragraph;
  const int32_t last = sel.Current().end.paragraph;
  if (!IsTablePar(doc, first) || !IsTablePar(doc, last)) return false;
  // Both ends being in tables is not enough: a selection from one table into another is refused.
  return SameRange(TableRange(doc, first), TableRange(doc, last));
}

bool IsTableCellSelection(const TDoc& doc, const TCompoundFragment& f) {
  if (f.IsEmpty()) return false;
  const int32_t first = f.GetRange(0).start.paragraph;
  const int32_t last = f.Current().end.paragraph;
  if (!IsTablePar(doc, first) || !IsTablePar(doc, last)) return false;
  if (!SameRange(TableRange(doc, first), TableRange(doc, last))) return false;
  for (int32_t k = 0; k < f.GetCount(); ++k) {
    const TTextRange& r = f.GetRange(k);
    // A range that leaves its cell passes. One that stays inside has to reach the cell's end, or
    // it is a mere text selection.
    if (!InSameCell(doc, r.start.paragraph, r.end.paragraph)) continue;
    const TTextRange cell = CellRange(doc, r.start.paragraph);
    if (ComparePositions(r.end, cell.end) < 0) return false;
  }
  return true;
}

// Rows count from 0 in each table. The walk starts at the document's beginning, and only a
// paragraph that carries a row moves the number on.
void NumberTableRows(TDoc& doc, int32_t lastPar) {
  int32_t number = 0;
  for (int32_t i = 0; i <= lastPar && i < doc.ParCount(); ++i) {
    if (!IsTablePar(doc, i)) {
      number = 0;
      continue;
    }
    TTableRow* row = TableRowHandles().Lookup(doc.Par(i).GetEndObject(ttRowEnd));
    if (row == nullptr) continue;
    row->rowNumber = number++;
    row->rowRange = RowRange(doc, i);
    // A table ending one story and a table starting the next have no paragraph between them, so
    // the count restarts here as well.
    if (i + 1 < doc.ParCount() && doc.StoryOfPar(i + 1) != doc.StoryOfPar(i)) number = 0;
  }
}

void PaginateToPar(TDoc& doc, int32_t par) { doc.Layout().PaginateToPar(doc, par); }

namespace {

// The row's cells without the row-end mark.
TTextRange RowWithoutEnd(const TDoc& doc, const TTextRange& row) {
  TTextRange r;
  // Ends where SplitFragmentsAtRows ends a piece over a whole row, so that GetTableSelectionType
  // can compare the two for equality.
  MakeTextRange(r, row.start, ParEnd(doc, row.end.paragraph - 1));
  return r;
}

int32_t CountRows(const TDoc& doc, const TTextRange& table) {
  int32_t n = 0;
  for (int32_t i = table.start.paragraph; i <= table.end.paragraph; ++i)
    if (IsRowEnd(doc, i)) ++n;
  return n;
}

// The row's cell count (the cells of its row format).
int32_t RowCellCount(const TDoc& doc, int32_t par) {
  const TTableRow* row = RowProps(doc, par);
  return row == nullptr ? 0 : row->format.cellCount;
}

// Step 4 of the selection type: ranges ending at a cell end widen over neighbouring continuation
// cells of their row.
bool WidenOverContinuations(const TDoc& doc, TCompoundFragment& f) {
  bool moved = false;
  for (int32_t k = 0; k < f.GetCount(); ++k) {
    TTextRange& r = f.GetRange(k);
    const TTextRange endCell = CellRange(doc, r.end.paragraph);
    // A range that stops inside a cell is a text selection there and is not widened.
    if (!SamePos(r.end, endCell.end)) continue;
    const TTextRange row = RowRange(doc, r.start.paragraph);
    int32_t start = CellRange(doc, r.start.paragraph).start.paragraph;
    while (start > row.start.paragraph && IsMergedContinuationCell(doc, start - 1))
      start = CellRange(doc, start - 1).start.paragraph;
    if (start < r.start.paragraph) {
      SetParStartPos(r.start, start);
      moved = true;
    }
    int32_t end = endCell.end.paragraph;
    // The strict comparison keeps the row-end paragraph out of the range.
    while (end + 1 < row.end.paragraph && IsMergedContinuationCell(doc, end + 1)) {
      end = CellRange(doc, end + 1).end.paragraph;
    }
    if (end != endCell.end.paragraph) {
      r.end = ParEnd(doc, end);
      moved = true;
    }
  }
  return moved;
}

}  // namespace

// Tests for whole rows or the whole table first, then for whole columns, then for a row of one
// cell, and falls back to Partial. Cutting and widening happen on copies, so the document's
// selection is not changed.
TTableSelection GetTableSelectionType(TDoc& doc) {
  if (!IsSelectionInTable(doc)) return TTableSelection::Partial;
  const TCompoundFragment& sel = doc.Selection();
  if (sel.IsEmpty()) {
    // For a caret, the only cell of a row stands for the row, and in a table of one row for the
    // table.
    if (RowCellCount(doc, doc.caret.paragraph) != 1) return TTableSelection::Partial;
    return CountRows(doc, TableRange(doc, doc.caret.paragraph)) > 1 ? TTableSelection::Rows : TTableSelection::Table;
  }
  const TTextRange table = TableRange(doc, sel.GetRange(0).start.paragraph);
  const int32_t rowCount = CountRows(doc, table);
  TFragmentPtr f = SplitFragmentsAtRows(doc, sel);
  // The cutting drops row-end marks, so an empty result means that nothing else was selected; the
  // ranges are then counted against the rows.
  if (f->IsEmpty()) return sel.GetCount() == rowCount ? TTableSelection::Table : TTableSelection::Rows;
  TFragmentPtr widened = CloneCompoundFragment(*f);
  if (WidenOverContinuations(doc, *widened)) f = SplitFragmentsAtRows(doc, *widened);

  bool wholeRows = true;
  std::vector<int32_t> rowsTouched;
  // The pieces come in document order, so comparing with the last entry is enough to count a row
  // once.
  for (int32_t k = 0; k < f->GetCount() && wholeRows; ++k) {
    const TTextRange& r = f->GetRange(k);
    const TTextRange row = RowRange(doc, r.start.paragraph);
    wholeRows = SameRange(r, RowWithoutEnd(doc, row));
    if (rowsTouched.empty() || rowsTouched.back() != row.start.paragraph) rowsTouched.push_back(row.start.paragraph);
  }
  if (wholeRows)
    return static_cast<int32_t>(rowsTouched.size()) == rowCount ? TTableSelection::Table : TTableSelection::Rows;

  // Whole columns: every cell of the first row's covered columns, in every row.
  const int32_t firstRowStart = RowRange(doc, f->GetRange(0).start.paragraph).start.paragraph;
  // The last row's number is read next and comes from the layout.
  PaginateToPar(doc, std::min(table.end.paragraph + 1, doc.ParCount() - 1));
  const TTableRow* lastRow = RowProps(doc, table.end.paragraph);
  const int32_t lastNumber = lastRow == nullptr ? 0 : lastRow->rowNumber;
  TFragmentPtr columns = NewCompoundFragment();
  columns->SetCount(0);
  // The first row's pieces set the columns; the cells at those positions are then collected from
  // the whole table and must equal the selection. Column 2 selected in two rows of a three-row,
  // two-column table is Partial, as the third row's cell is missing.
  for (int32_t k = 0; k < f->GetCount(); ++k) {
    const TTextRange& r = f->GetRange(k);
    if (RowRange(doc, r.start.paragraph).start.paragraph != firstRowStart) break;
    const int32_t left = GetCellBoundaries(doc, r.start.paragraph).first;
    const int32_t right = GetCellBoundaries(doc, r.end.paragraph).second;
    TFragmentPtr cells = GetColumnCellRanges(doc, table, left, right, 0, lastNumber);
    if (!cells->IsEmpty()) columns->AddRanges(*cells);
  }
  if (columns->GetCount() > 0 && FragmentsEqual(doc, *columns, *f)) return TTableSelection::Columns;
  // A selection that reaches the end of a row's only cell counts as the row, even when it starts
  // further into the cell.
  if (IsTableCellSelection(doc, *f) && InSameCell(doc, f->GetRange(0).start.paragraph, f->Current().end.paragraph) &&
      RowCellCount(doc, f->GetRange(0).start.paragraph) == 1)
    return TTableSelection::Rows;
  return TTableSelection::Partial;
}

std::vector<int32_t> GetSelectedCellStarts(const TDoc& doc) {
  std::vector<int32_t> out;
  const TCompoundFragment& sel = doc.Selection();
  if (sel.IsEmpty()) {
    out.push_back(CellRange(doc, doc.caret.paragraph).start.paragraph);
    return out;
  }
  TFragmentPtr f = SplitFragmentsAtRows(doc, sel);
  for (int32_t k = 0; k < f->GetCount(); ++k) {
    const TTextRange& r = f->GetRange(k);
    // A blank range at a row-end mark would otherwise be listed as a cell.
    if (IsRangeEmpty(r) && IsRowEnd(doc, r.start.paragraph)) continue;
    int32_t par = CellRange(doc, r.start.paragraph).start.paragraph;
    const int32_t lastCell = CellRange(doc, r.end.paragraph).start.paragraph;
    for (;;) {
      if (std::find(out.begin(), out.end(), par) == out.end()) out.push_back(par);
      // Tested after the cell is recorded and before the step, so a range within one cell still
      // lists it.
      if (par >= lastCell) break;
      par = CellRange(doc, par).end.paragraph + 1;
    }
  }
  return out;
}

// Gives an empty fragment as soon as the selection does not qualify. It has to consist of whole
// cells in adjoining rows, with some range over more than one cell and no continuation cell in the
// first range. With merges involved, the rows must also have the same cell boundaries.
TFragmentPtr GetDistributableColumns(const TDoc& doc, const TTextRange& table) {
  TFragmentPtr empty = NewCompoundFragment();
  TFragmentPtr f = SplitFragmentsAtRows(doc, doc.Selection());
  if (f->IsEmpty()) return empty;
  bool merges = false;
  // Whole cells only; starts move back over continuation cells.
  for (int32_t k = 0; k < f->GetCount(); ++k) {
    TTextRange& r = f->GetRange(k);
    const TTextRange startCell = CellRange(doc, r.start.paragraph);
    const TTextRange endCell = CellRange(doc, r.end.paragraph);
    if (!SamePos(r.start, startCell.start) || !SamePos(r.end, endCell.end)) return empty;
    const int32_t rowStart = RowRange(doc, r.start.paragraph).start.paragraph;
    int32_t start = r.start.paragraph;
    while (start > rowStart && IsMergedContinuationCell(doc, start - 1)) {
      start = CellRange(doc, start - 1).start.paragraph;
      merges = true;
    }
    SetParStartPos(r.start, start);
  }
  // Continuation cells below every merge start of a range.
  const int32_t count = f->GetCount();
  // The count was taken beforehand because the loop appends to f; the appended continuation cells
  // need no visit.
  for (int32_t k = 0; k < count; ++k) {
    // A copy, since inserting into f may move its ranges.
    const TTextRange r = f->GetRange(k);
    for (int32_t par = r.start.paragraph; par <= r.end.paragraph; par = CellRange(doc, par).end.paragraph + 1) {
      const TCellFormat* cell = CellFormatOf(doc, par);
      if (cell == nullptr || cell->mergeStart == 0) continue;
      merges = true;
      const int32_t right = GetCellBoundaries(doc, par).second;
      int32_t rowEnd = RowRange(doc, par).end.paragraph;
      // Follows the merge down by its right boundary and stops at the first row without a
      // continuation cell there.
      while (rowEnd + 1 <= table.end.paragraph) {
        const int32_t below = FindCellAtBoundary(doc, rowEnd + 1, right, nullptr);
        if (below < 0 || !IsMergedContinuationCell(doc, below)) break;
        f->InsertRange(f->GetCount(), CellRange(doc, below));
        rowEnd = RowRange(doc, below).end.paragraph;
      }
    }
  }
  // The appended cells sit behind the others; the row check below needs them in document order.
  NormalizeFragments(doc, *f);
  bool wide = false;
  int32_t previousRowEnd = -1;
  std::vector<std::vector<std::pair<int32_t, int32_t>>> spans;
  for (int32_t k = 0; k < f->GetCount(); ++k) {
    const TTextRange& r = f->GetRange(k);
    if (!InSameCell(doc, r.start.paragraph, r.end.paragraph)) wide = true;
    const TTextRange row = RowRange(doc, r.start.paragraph);
    // A piece has to be in the previous piece's row or in the row right after it: after a row
    // ending at paragraph 4, a row starting at 5 passes and one starting at 10 does not.
    if (previousRowEnd >= 0 && row.end.paragraph != previousRowEnd && row.start.paragraph != previousRowEnd + 1)
      return empty;
    if (row.end.paragraph != previousRowEnd) spans.emplace_back();
    previousRowEnd = row.end.paragraph;
    for (int32_t par = r.start.paragraph; par <= r.end.paragraph; par = CellRange(doc, par).end.paragraph + 1)
      spans.back().push_back(GetCellBoundaries(doc, par));
  }
  // With no range wider than a cell there are no columns to even out between.
  if (!wide) return empty;
  for (int32_t par = f->GetRange(0).start.paragraph; par <= f->GetRange(0).end.paragraph;
       par = CellRange(doc, par).end.paragraph + 1)
    if (IsMergedContinuationCell(doc, par)) return empty;
  if (merges) {
    // Compared exactly: rows split 0-100-300 and 0-150-300 do not go together once a merge ties
    // them.
    for (size_t k = 1; k < spans.size(); ++k)
      if (spans[k] != spans[0]) return empty;
  }
  return f;
}

// The layout's answer goes first when it is usable and has one. By the row format, a continuation
// is a merged cell that does not start the merge.
bool IsMergedContinuationCell(const TDoc& doc, int32_t par) {
  if (!IsTablePar(doc, par)) return false;
  if (LayoutDataUsable(doc))
    if (const auto merge = doc.Layout().CellBoxMerge(doc, par)) return merge->continuation;
  const TCellFormat* cell = CellFormatOf(doc, par);
  return cell != nullptr && cell->merged != 0 && cell->mergeStart == 0;
}

// A cell that continues no merge is its own start. Otherwise the rows above are searched upwards
// by the same right boundary, through merged cells, up to the one that starts the merge.
int32_t GetMergeStartPar(const TDoc& doc, int32_t par) {
  if (!IsMergedContinuationCell(doc, par)) return par;
  if (LayoutDataUsable(doc))
    if (const auto merge = doc.Layout().CellBoxMerge(doc, par)) return merge->mergeStartPar;
  const TTextRange table = TableRange(doc, par);
  const int32_t right = GetCellBoundaries(doc, par).second;
  int32_t rowStart = RowRange(doc, par).start.paragraph;
  while (rowStart > table.start.paragraph) {
    // The paragraph before a row's start is the row end above, which leads to that row's start.
    rowStart = RowRange(doc, rowStart - 1).start.paragraph;
    const int32_t above = FindCellAtBoundary(doc, rowStart, right, nullptr);
    if (above < 0) break;
    const TCellFormat* cell = CellFormatOf(doc, above);
    if (cell == nullptr || cell->merged == 0) break;
    if (cell->mergeStart != 0) return above;
  }
  // Reached when the chain upwards breaks off or the table's top is passed without a start cell.
  return table.start.paragraph;
}

// Lists the column of the continuation cell in the rows below, top down. The rows may be divided
// differently further left, so the column can change from row to row. Empty when the cell starts
// no merge.
std::vector<int32_t> GetMergedRowsBelow(const TDoc& doc, int32_t par) {
  std::vector<int32_t> out;
  const TCellFormat* cell = CellFormatOf(doc, par);
  if (cell == nullptr || cell->mergeStart == 0) return out;
  const TTextRange table = TableRange(doc, par);
  const int32_t right = GetCellBoundaries(doc, par).second;
  int32_t rowEnd = RowRange(doc, par).end.paragraph;
  while (rowEnd + 1 <= table.end.paragraph) {
    int32_t column = 0;
    const int32_t below = FindCellAtBoundary(doc, rowEnd + 1, right, &column);
    if (below < 0 || !IsMergedContinuationCell(doc, below)) break;
    out.push_back(column);
    rowEnd = RowRange(doc, below).end.paragraph;
  }
  return out;
}

// Widens from par both ways while the paragraphs match it. They are compared with par itself, not
// with their neighbour, so small differences in indent cannot add up. The limits are the cell, or
// outside tables the section, the header or footer field, or the story.
std::pair<int32_t, int32_t> GetParGroupRange(TDoc& doc, int32_t par, TParGroup kind) {
  int32_t low = 0;
  int32_t high = doc.ParCount() - 1;
  if (IsTablePar(doc, par)) {
    const TTextRange cell = CellRange(doc, par);
    low = cell.start.paragraph;
    high = cell.end.paragraph;
  } else {
    const TStory story = doc.StoryOfPar(par);
    low = doc.StoryFirstPar(story);
    high = doc.StoryLastPar(story);
    if (story == TStory::Main) {
      // Brought up to date before the section's first and last paragraph are read.
      doc.UpdateSectionRanges();
      const TSection& section = doc.SectionOfPar(par);
      low = std::max(low, section.firstPar);
      high = std::min(high, section.lastPar);
    } else if (story == TStory::HeadersFooters) {
      // The field ranges compared with par have to be current.
      RefreshFieldList(doc);
      for (const TField* field : doc.RangeObjects()) {
        if (field->Kind() != TFieldKind::HeaderFooter) continue;
        if (field->range.start.paragraph <= par && par <= field->range.end.paragraph) {
          low = std::max(low, field->range.start.paragraph);
          high = std::min(high, field->range.end.paragraph);
          break;
        }
      }
    }
  }
  const TParFormat& base = doc.Par(par).Format();
  auto matches = [&](int32_t i) {
    const TParFormat& f = doc.Par(i).Format();
    if (GetParProp(f, ppBorderSet) != GetParProp(base, ppBorderSet)) return false;
    // A negative shading value joins no group, not even beside an equal one, so such a paragraph
    // stands alone.
    if (kind == TParGroup::Shading && (GetParProp(f, ppShading) != GetParProp(base, ppShading) ||
                                       GetParProp(f, ppShading) < 0))
      return false;
    if (!IsNearlyEqual(GetParProp(f, ppLeftIndent), GetParProp(base, ppLeftIndent))) return false;
    if (!IsNearlyEqual(GetParProp(f, ppRightIndent), GetParProp(base, ppRightIndent))) return false;
    const int32_t a = GetParProp(f, ppFirstIndent);
    const int32_t b = GetParProp(base, ppFirstIndent);
    // First-line indents of 0 or more match whatever their size, such as 0 and 360. A negative one
    // needs a nearly equal partner: -200 beside 0 ends the group.
    return IsNearlyEqual(a, b) || (a >= 0 && b >= 0);
  };
  int32_t first = par;
  while (first > low && matches(first - 1)) --first;
  int32_t last = par;
  while (last < high && matches(last + 1)) ++last;
  return {first, last};
}

std::pair<int32_t, int32_t> GetBorderGroupRange(TDoc& doc, int32_t par) {
  return GetParGroupRange(doc, par, TParGroup::Border);
}

std::pair<int32_t, int32_t> GetShadingGroupRange(TDoc& doc, int32_t par) {
  return GetParGroupRange(doc, par, TParGroup::Shading);
}
