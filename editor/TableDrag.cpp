// Tables moved, resized and re-bordered by the mouse. All conversions between pixels and twips
// use the vertical resolution at the zoom, for both axes.

#include "editor/TableDrag.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>

#include "base/FormatRecords.h"
#include "document/layout/BoxGeometry.h"
#include "document/model/CaretPlacement.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/FormatRowsOperation.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "editor/DocForm.h"
#include "editor/DragPainters.h"

namespace {

// No cell gets narrower than this, and no row lower, by a drag.
constexpr int32_t kMinCellTwips = 180;

// The stored count is clamped to the size of the cell array, so loops over a row's cells or
// boundaries stay inside it.
int32_t CellCount(const TRowFormat& format) { return std::clamp(format.cellCount, 0, kMaxTableCells); }

// Boundary 0 is the row's left edge, boundary k the right edge of cell k - 1.
int32_t Boundary(const TRowFormat& format, int32_t k) {
  // Boundaries are positions, not widths, and k runs from 0 to CellCount. With a left edge of 0
  // and right boundaries 1000 and 2500, boundary 2 is 2500 and cell 1 is 1500 wide.
  return k == 0 ? format.leftEdge : format.cells[static_cast<size_t>(k - 1)].rightBoundary;
}
// Moves one boundary and no other: inside the row, one neighbouring cell gains what the other
// loses.
void SetBoundary(TRowFormat& format, int32_t k, int32_t value) {
  if (k == 0) format.leftEdge = value;
  else format.cells[static_cast<size_t>(k - 1)].rightBoundary = value;
}
// The boundary of the row at the dragged border; -1 when the row has none there.
int32_t BoundaryIndexAt(const TDocForm& form, const TTableRow& row) {
  const TDocForm::TBorderCells cells = form.BorderCellsOf(row);
  if (cells.left < 0 && cells.right < 0) return -1;
  // The cell left of the border gives the index: left cell 2 means boundary 3, and a border with
  // no cell to its left (-1) is the row's left edge, boundary 0.
  return cells.left + 1;
}

int32_t ToPixels(const TDocView& view, int32_t twips) { return view.TwipsToPixelsY(twips); }

// The table's cells in document pixels.
platform::TRect TableDocumentRect(const TTableBox& table) {
  // Just the corner is mapped; the width and height are taken over as they are.
  const ::TPoint topLeft = MapBoxPointToDocument(table, {table.tablePixelRect.left, table.tablePixelRect.top});
  return {topLeft.x, topLeft.y, topLeft.x + table.tablePixelRect.Width(), topLeft.y + table.tablePixelRect.Height()};
}

int32_t SmallestRowIndent(const std::vector<TTableRow*>& rows) {
  int32_t smallest = INT32_MAX;
  for (const TTableRow* row : rows) smallest = std::min(smallest, row->format.leftEdge);
  // Without rows the search value INT32_MAX would come out, so the indent is 0 instead.
  return rows.empty() ? 0 : smallest;
}

int32_t UsablePageHeight(TDoc& doc, int32_t par) {
  const TPageSettings& s = doc.SectionOfPar(par).pageSettings;
  // Margins that use up the page would give a negative height and so a lower limit above the upper
  // one. A page of 1000 with margins of 600 each gives -200, which becomes 180.
  return std::max(kMinCellTwips, s.pageHeight - s.marginTop - s.marginBottom);
}

// Draws the feedback for drag.point or, called again with the same point, removes it. Whoever
// changes the point must therefore call this before and after the change.
void ToggleTableFeedback(TDocForm& form) {
  TTableDragState& drag = form.ObjectDrags.table;
  if (drag.kind == TTableDragKind::Border) {
    const platform::TPoint client = form.DocumentToWindow(drag.point);
    const bool horizontal = drag.border == static_cast<uint8_t>(THitCellBorder::Bottom);
    form.ToggleDragFeedback(TableBorderGuide(form.DocArea, horizontal ? client.y : client.x, horizontal));
  } else {
    const platform::TRect table = TableDocumentRect(static_cast<const TTableBox&>(*drag.tableBox));
    form.ToggleDragFeedback(TableDragOutline(form, DraggedTableRect(table, drag.kind, drag.press, drag.point)));
  }
  drag.feedbackShown = !drag.feedbackShown;
}

// The rows of the table whose border at the dragged x continues the one under the pointer, run
// up and down from the pointer's row; with cells selected only rows holding a selected cell.
std::vector<TTableRow*> BorderRows(TDocForm& form, const std::vector<TTableRow*>& tableRows, const TTableRow* hitRow) {
  TDoc& doc = *form.Doc;
  const auto at = std::find(tableRows.begin(), tableRows.end(), hitRow);
  // A row that is not in the table, or that has no boundary at the border, gives an empty list,
  // and BeginTableDrag then starts no drag.
  if (at == tableRows.end() || BoundaryIndexAt(form, **at) < 0) return {};
  // The half-open range grows in both directions and stops at the first row without the border. If
  // rows 0 to 2 and row 4 have it and the pointer is on row 1, the result is rows 0 to 2.
  auto first = at, last = at + 1;
  while (first != tableRows.begin() && BoundaryIndexAt(form, **(first - 1)) >= 0) --first;
  while (last != tableRows.end() && BoundaryIndexAt(form, **last) >= 0) ++last;
  std::vector<TTableRow*> rows(first, last);
  if (IsTableCellSelection(doc, doc.Selection())) {
    std::set<const TTableRow*> selected;
    for (const int32_t par : GetSelectedCellStarts(doc)) selected.insert(RowProps(doc, par));
    // This may empty the list, when none of the selected cells lies in the run of rows; the drag
    // is refused then as well.
    std::erase_if(rows, [&](const TTableRow* row) { return !selected.contains(row); });
  }
  return rows;
}

// How far a column border may go (twips), from its neighbours in every dragged row.
struct TBorderLimits {
  // The extreme values mean that no neighbour limits this side; BeginBorderLimits tests for them.
  int32_t left = INT32_MIN;
  int32_t right = INT32_MAX;
};
TBorderLimits PlainBorderLimits(const TDocForm& form, const std::vector<TTableRow*>& rows) {
  TBorderLimits limits;
  for (const TTableRow* row : rows) {
    const int32_t k = BoundaryIndexAt(form, *row);
    if (k < 0) continue;
    // The strictest row wins. With boundaries 0, 1000 and 2500, boundary 1 may go from 180 to
    // 2320. A row's left edge gets no left limit and its right edge no right limit, because no
    // cell lies beyond them.
    if (k > 0) limits.left = std::max(limits.left, Boundary(row->format, k - 1) + kMinCellTwips);
    if (k < CellCount(row->format)) limits.right = std::min(limits.right, Boundary(row->format, k + 1) - kMinCellTwips);
  }
  return limits;
}

void BeginBorderLimits(TDocForm& form, TTableDragState& drag, TDragKeys keys) {
  const TDocView& view = form.Doc->View();
  const int32_t areaLeft = form.WindowToDocument({form.DocArea.left, 0}).x;
  const int32_t areaRight = form.WindowToDocument({form.DocArea.right, 0}).x;
  if (drag.border == static_cast<uint8_t>(THitCellBorder::Bottom)) {
    // A row border moves up and down only, so left and right are both the press point.
    drag.limits = {drag.press.x, drag.limits.top, drag.press.x,
                   drag.limits.top + ToPixels(view, UsablePageHeight(*form.Doc, drag.tablePar))};
    return;
  }
  TBorderLimits limits = PlainBorderLimits(form, drag.rows);
  // Ctrl rescales whole groups of cells, so the direct neighbours are no limit; Shift carries the
  // cells to the right along, so just the left neighbour still counts.
  if (keys.ctrl) limits = {};
  else if (keys.shift) limits.right = INT32_MAX;
  // Limits are placed relative to the press, which stands for borderTwips: a limit of 180 for a
  // border at 1000 lies 820 twips, in pixels, left of the press. A side without a limit ends at
  // the edge of the document area.
  drag.limits.left = limits.left == INT32_MIN ? areaLeft : drag.press.x + ToPixels(view, limits.left - drag.borderTwips);
  drag.limits.right = limits.right == INT32_MAX ? areaRight : drag.press.x + ToPixels(view, limits.right - drag.borderTwips);
  // The press point is kept inside its own limits. The border then does not jump on the first
  // move, and the lower limit never exceeds the upper one, as std::clamp requires.
  drag.limits.left = std::min(drag.limits.left, drag.press.x);
  drag.limits.right = std::max(drag.limits.right, drag.press.x);
  drag.limits.top = drag.limits.bottom = drag.press.y;
}

// Each row's height as laid out: the tallest cell of each of its pieces, the pieces added, and
// how many pieces it has.
struct TRowHeight {
  int32_t height = 0;
  int32_t pieces = 0;
};
void CollectRowPieces(const TBox& box, int32_t page, std::map<std::pair<const TTableRow*, int32_t>, int32_t>& pieces) {
  if (box.kind == TBoxKind::Cell && !box.HasFlag(bfHiddenCell)) {
    const auto& cell = static_cast<const TCellBox&>(box);
    if (cell.row && cell.cellIndex >= 0) {
      // A first visit to this row and page creates the entry at 0; further cells of the row on
      // that page raise it to the tallest.
      int32_t& height = pieces[{cell.row, page}];
      height = std::max(height, box.Height());
    }
  }
  // Goes into the cells too, so rows of nested tables get entries of their own.
  for (const TBox* child : box.children) CollectRowPieces(*child, page, pieces);
}
std::map<const TTableRow*, TRowHeight> RowLaidOutHeights(const TDoc& doc) {
  std::map<std::pair<const TTableRow*, int32_t>, int32_t> pieces;
  for (const TPage* page : doc.Pages()) CollectRowPieces(*page, page->pageIndex, pieces);
  std::map<const TTableRow*, TRowHeight> heights;
  for (const auto& [key, height] : pieces) {
    TRowHeight& row = heights[key.first];
    // A row 300 high on one page and 120 on the next ends with height 420 and 2 pieces.
    row.height += height;
    ++row.pieces;
  }
  return heights;
}

// The top of the row's first cell that does not continue a merge from above, document pixels:
// where a row border's height is measured from.
int32_t RowTop(const TCellBox& hit) {
  if (hit.parent)
    for (const TBox* child : hit.parent->children) {
      if (child->kind != TBoxKind::Cell) continue;
      const auto& cell = static_cast<const TCellBox&>(*child);
      if (cell.row == hit.row && cell.cellIndex >= 0 && cell.cellRecord && !cell.cellRecord->merged)
        return MapBoxPointToDocument(cell, {0, 0}).y;
    }
  // Reached when the cell has no parent box or no cell of the row passes the test above; the hit
  // cell's own top has to do.
  return MapBoxPointToDocument(hit, {0, 0}).y;
}

// ---- The release, by drag kind. Each changes copies of the rows' formats.

void MoveRows(const TTableDragState& drag, const std::vector<TTableRow*>& rows, std::vector<TRowFormat>& formats) {
  // newValue is the new indent of the leftmost row, and the other rows keep their distance to it:
  // indents 100 and 300 with a newValue of 250 move by 150, to 250 and 450.
  const int32_t offset = drag.newValue - SmallestRowIndent(rows);
  for (TRowFormat& format : formats) {
    format.alignment = 0;
    for (int32_t k = 0; k <= CellCount(format); ++k) SetBoundary(format, k, Boundary(format, k) + offset);
  }
}

// Works from the press and release points, not from newValue and newHeight. Widths are scaled
// about the smallest indent, heights in proportion to what was laid out.
void ResizeRows(TDocForm& form, const TTableDragState& drag, const std::vector<TTableRow*>& rows,
                std::vector<TRowFormat>& formats) {
  const TDocView& view = form.Doc->View();
  const platform::TRect table = TableDocumentRect(static_cast<const TTableBox&>(*drag.tableBox));
  const int32_t smallest = SmallestRowIndent(rows);
  // A press at the table's left edge would divide by zero; the widths then stay as they are.
  if (drag.press.x != table.left) {
    const double factor = static_cast<double>(drag.point.x - table.left) / (drag.press.x - table.left);
    for (TRowFormat& format : formats)
      for (int32_t k = 0; k <= CellCount(format); ++k)
        SetBoundary(format, k, smallest + static_cast<int32_t>(std::lround((Boundary(format, k) - smallest) * factor)));
  }
  const std::map<const TTableRow*, TRowHeight> heights = RowLaidOutHeights(*form.Doc);
  int64_t sum = 0;
  for (const TTableRow* row : rows)
    if (const auto it = heights.find(row); it != heights.end()) sum += it->second.height;
  // Without any laid-out height there is nothing to scale from, so the rows keep their heights;
  // the new widths still apply.
  if (sum <= 0) return;
  // The dragged distance is shared out by height: with 3000 in all and 600 added the factor is
  // 1.2, and a row of 500 becomes 600.
  const double factor = (static_cast<double>(view.PixelsToTwips(drag.point.y - drag.press.y)) + sum) / sum;
  const int32_t pageHeight = form.Doc->SectionOfPar(drag.tablePar).pageSettings.pageHeight;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto it = heights.find(rows[i]);
    if (it == heights.end() || it->second.pieces == 0) continue;
    // The new height is divided among the row's pieces: a row of 1000 in two pieces gets 1000 *
    // 1.2 / 2 = 600. No row is set higher than the page.
    const int32_t height = std::min(
        pageHeight, static_cast<int32_t>(std::lround(it->second.height * factor / it->second.pieces)));
    // A negative height stays negative, so that the row keeps the kind of height it had.
    formats[i].height = formats[i].height < 0 ? -height : height;
  }
}

bool AllCellsContinueMerges(const TRowFormat& format) {
  const int32_t count = CellCount(format);
  for (int32_t i = 0; i < count; ++i)
    if (!format.cells[static_cast<size_t>(i)].merged) return false;
  // A row without cells does not count as continuing merges.
  return count > 0;
}

void SetRowHeight(const TTableDragState& drag, TRowFormat& format) {
  int32_t height = drag.newValue;
  // The lower limit of 180 applies here when a row made up of merge continuations is being made
  // lower.
  if (height < std::abs(format.height) && AllCellsContinueMerges(format)) height = std::max(height, kMinCellTwips);
  // The sign survives: -400 dragged to 600 becomes -600. A height of 0 takes the new value when
  // the border was dragged down and stays 0 when it was dragged up.
  if (format.height < 0) format.height = -height;
  else if (format.height > 0 || drag.point.y > drag.press.y) format.height = height;
}

// A cell next to the border continues a merge from a row that is not dragged, or the row after
// the dragged ones continues one of them.
bool MergesCrossTheDraggedRows(const TDocForm& form, const std::vector<TTableRow*>& tableRows,
                               const std::vector<TTableRow*>& rows) {
  const auto adjacentMerged = [&](const TTableRow& row) {
    const int32_t k = BoundaryIndexAt(form, row);
    if (k < 0) return false;
    // The two cells that meet at boundary k are k - 1 and k; at the row's outer edges one of them
    // does not exist and is skipped.
    for (const int32_t cell : {k - 1, k})
      if (cell >= 0 && cell < CellCount(row.format) && row.format.cells[static_cast<size_t>(cell)].merged) return true;
    return false;
  };
  if (rows.empty()) return false;
  // A continuing cell in the first dragged row belongs to a merge that starts above it, in a row
  // that would not move along.
  if (adjacentMerged(*rows.front())) return true;
  const auto after = std::find(tableRows.begin(), tableRows.end(), rows.back());
  return after != tableRows.end() && after + 1 != tableRows.end() && adjacentMerged(**(after + 1));
}

bool SameTableEdges(const std::vector<TTableRow*>& rows) {
  for (const TTableRow* row : rows) {
    // All rows are compared with the first, not with their neighbours, so small differences cannot
    // add up down the table.
    const TRowFormat& a = rows.front()->format;
    if (!IsNearlyEqual(row->format.leftEdge, a.leftEdge) ||
        !IsNearlyEqual(Boundary(row->format, CellCount(row->format)), Boundary(a, CellCount(a))))
      return false;
  }
  return true;
}

// Boundary indices of the cells a Ctrl drag rescales in a row: from the left edge of the first
// to the right edge of the last.
struct TCellSpan {
  int32_t low = 0;
  int32_t high = 0;
  bool operator==(const TCellSpan&) const = default;
};

// With cells of the table selected, the span of the selected cells of each row holding one.
std::map<const TTableRow*, TCellSpan> SelectedCellSpans(const TDoc& doc) {
  std::map<const TTableRow*, TCellSpan> spans;
  if (!IsTableCellSelection(doc, doc.Selection())) return spans;
  for (const int32_t par : GetSelectedCellStarts(doc)) {
    const int32_t column = CellColumn(doc, par);
    // Spans are boundary indices, so one cell in column 2 gives 2 to 3. Selected cells in columns
    // 1 and 3 of a row give 1 to 4, with the unselected column 2 inside.
    const auto [it, added] = spans.try_emplace(RowProps(doc, par), TCellSpan{column, column + 1});
    if (!added) it->second = {std::min(it->second.low, column), std::max(it->second.high, column + 1)};
  }
  return spans;
}

// Per dragged row, the cells Ctrl rescales: only the selected ones when every row has the same
// selected span around the border, else the whole row.
std::vector<TCellSpan> RescaledSpans(const TDocForm& form, const std::vector<TTableRow*>& rows) {
  const std::map<const TTableRow*, TCellSpan> selected = SelectedCellSpans(*form.Doc);
  std::vector<TCellSpan> whole;
  // The result runs parallel to rows; LimitProportionalChange and MoveColumnBorder read it with
  // the same index.
  for (const TTableRow* row : rows) whole.push_back({0, CellCount(row->format)});
  if (selected.empty() || rows.empty()) return whole;
  const auto first = selected.find(rows.front());
  if (first == selected.end()) return whole;
  const TCellSpan span = first->second;
  for (const TTableRow* row : rows) {
    const auto it = selected.find(row);
    const int32_t k = BoundaryIndexAt(form, *row);
    // The border must lie strictly inside the span, with selected cells on both sides. For a span
    // of 0 to 2 that means boundary 1; at 0 or 2 all rows fall back to their full width.
    if (it == selected.end() || it->second != span || k <= span.low || k >= span.high) return whole;
  }
  return std::vector<TCellSpan>(rows.size(), span);
}

// Ctrl: the change limited so that the narrowest shrinking cell keeps its 180 twips.
int32_t LimitProportionalChange(const TDocForm& form, const std::vector<TTableRow*>& rows,
                                const std::vector<TCellSpan>& spans, int32_t change) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const TRowFormat& format = rows[i]->format;
    const int32_t k = BoundaryIndexAt(form, *rows[i]), low = spans[i].low, high = spans[i].high;
    // A change to the left shrinks the cells between low and the border, a change to the right
    // those between the border and high.
    const bool leftShrinks = change < 0;
    const int32_t first = leftShrinks ? low + 1 : k + 1, last = leftShrinks ? k : high;
    const int32_t side = leftShrinks ? Boundary(format, k) - Boundary(format, low) : Boundary(format, high) - Boundary(format, k);
    int32_t narrowest = INT32_MAX;
    for (int32_t j = first; j <= last; ++j) narrowest = std::min(narrowest, Boundary(format, j) - Boundary(format, j - 1));
    // One row whose narrowest shrinking cell is already at or below 180, or which has no cell on
    // that side, stops the change for all rows.
    if (narrowest == INT32_MAX || side <= 0 || narrowest <= kMinCellTwips) return 0;
    // All cells on the side shrink by the same factor, so the narrowest sets the limit. Cells of
    // 600 and 900 make a side of 1500, and 1500 * 420 / 600 = 1050 may go, which leaves 600 * 0.3
    // = 180. The product is taken in 64 bits so that it cannot overflow.
    const auto room = static_cast<int32_t>(static_cast<int64_t>(side) * (narrowest - kMinCellTwips) / narrowest);
    change = leftShrinks ? std::max(change, -room) : std::min(change, room);
  }
  return change;
}

void MoveColumnBorder(TDocForm& form, const TTableDragState& drag, const std::vector<TTableRow*>& tableRows,
                      TDragKeys keys, std::vector<TRowFormat>& formats) {
  const std::vector<TTableRow*>& rows = drag.rows;
  // Shift and Ctrl are dropped when a merge ties the dragged rows to others, and the border then
  // moves as in a plain drag. Ctrl also needs rows with matching outer edges, and it wins over
  // Shift.
  const bool mergesAllowKeys = !MergesCrossTheDraggedRows(form, tableRows, rows);
  const bool shift = keys.shift && !keys.ctrl && mergesAllowKeys;
  const bool ctrl = keys.ctrl && mergesAllowKeys && SameTableEdges(rows);
  const std::vector<TCellSpan> spans = RescaledSpans(form, rows);
  int32_t change = drag.newValue - drag.borderTwips;
  if (ctrl) change = LimitProportionalChange(form, rows, spans, change);
  for (size_t i = 0; i < rows.size(); ++i) {
    TRowFormat& format = formats[i];
    const int32_t k = BoundaryIndexAt(form, *rows[i]), count = CellCount(format);
    if (k < 0) continue;
    const int32_t border = Boundary(format, k);
    if (shift) {
      // The border and everything to its right move by the same amount: the cell left of the
      // border changes its width, the later ones keep theirs.
      for (int32_t j = k; j <= count; ++j) SetBoundary(format, j, Boundary(format, j) + change);
    } else if (ctrl && k > spans[i].low && k < spans[i].high) {
      const int32_t low = spans[i].low, high = spans[i].high;
      const int32_t left = Boundary(format, low), right = Boundary(format, high);
      // Both outer edges of the span stay in place. With left 0, border 1000, right 3000 and a
      // change of 500 the factors are 1.5 and 0.75: a boundary at 400 goes to 600, one at 2000 to
      // 3000 - 750 = 2250.
      const double leftFactor = static_cast<double>(change) / (border - left) + 1;
      const double rightFactor = 1 - static_cast<double>(change) / (right - border);
      for (int32_t j = low + 1; j < k; ++j)
        SetBoundary(format, j, left + static_cast<int32_t>(std::lround((Boundary(format, j) - left) * leftFactor)));
      for (int32_t j = k + 1; j < high; ++j)
        SetBoundary(format, j, right - static_cast<int32_t>(std::lround((right - Boundary(format, j)) * rightFactor)));
      SetBoundary(format, k, border + change);
    } else {
      // Limits are taken again for this row alone, from its unchanged format, so a row with less
      // room stops earlier than the others.
      const TBorderLimits limits = PlainBorderLimits(form, {rows[i]});
      // Rows whose borders were only nearly aligned end on the same newValue. Neighbours at 0 and
      // 300 give limits 180 and 120; raising the upper one to 180 keeps std::clamp valid.
      SetBoundary(format, k, std::clamp(drag.newValue, limits.left, std::max(limits.left, limits.right)));
    }
  }
}

}  // namespace

// Fills form.ObjectDrags.table for a move, resize or border drag and shows the first feedback.
// Needs a hit with a table box. On false the old drag state is already cleared, but neither the
// form's flag nor any feedback has been set.
bool BeginTableDrag(TDocForm& form, const TDocHitInfo& hit, platform::TPoint client, TDragKeys keys) {
  TDoc& doc = *form.Doc;
  const TDocView& view = doc.View();
  auto& tableBox = static_cast<TTableBox&>(*hit.TableBox);
  TTableDragState& drag = form.ObjectDrags.table;
  drag = {};
  drag.tableBox = &tableBox;
  drag.tablePar = tableBox.tableStart;
  drag.borderBox = hit.BorderBox;
  drag.border = static_cast<uint8_t>(hit.TableBorder);
  const std::vector<TTableRow*> tableRows = TableRowsOf(doc, drag.tablePar);
  if (tableRows.empty()) return false;
  const platform::TPoint mouse = form.WindowToDocument(client);
  const platform::TRect table = TableDocumentRect(tableBox);
  const TBox* column = tableBox.parent ? tableBox.parent : &tableBox;
  // Where an indent of 0 lies: a table at pixel 150 whose smallest indent is 50 pixels sits in a
  // column starting at 100.
  const int32_t columnLeft = table.left - ToPixels(view, SmallestRowIndent(tableRows));
  const int32_t columnRight = columnLeft + ToPixels(view, column->InnerWidth());
  if (hit.OnTableMoveHandle || hit.OnTableResizeHandle) {
    const bool move = hit.OnTableMoveHandle;
    drag.kind = move ? TTableDragKind::Move : TTableDragKind::Resize;
    // The grab of a move is from the point to the table's top-left, of a resize from the
    // bottom-right to the point.
    drag.grab = move ? platform::TPoint{hit.GrabDX, hit.GrabDY} : platform::TPoint{-hit.GrabDX, -hit.GrabDY};
    // The press is the dragged corner, not the mouse. TrackTableDrag adds the same grab to each
    // mouse position, so the corner does not jump to the pointer.
    drag.press = {mouse.x + drag.grab.x, mouse.y + drag.grab.y};
    if (move) {
      // The table may go left until it meets the column's left edge and right until its right edge
      // meets the column's. One that already sticks out keeps its present place as the limit; the
      // vertical position is fixed.
      drag.limits = {std::min(drag.press.x, drag.press.x - (table.left - columnLeft)), drag.press.y,
                     std::max(drag.press.x, drag.press.x + (columnRight - table.right)), drag.press.y};
      drag.newValue = SmallestRowIndent(tableRows);
    } else {
      int32_t mostCells = 1;
      // The fullest row sets the narrowest table: with 5 cells at most, 5 * 180 = 900 twips.
      for (const TTableRow* row : tableRows) mostCells = std::max(mostCells, CellCount(row->format));
      drag.limits = {std::min(drag.press.x, table.left + ToPixels(view, kMinCellTwips * mostCells)),
                     std::min(drag.press.y, table.top + ToPixels(view, kMinCellTwips)),
                     std::max(drag.press.x, columnRight),
                     std::max(drag.press.y, table.top + ToPixels(view, UsablePageHeight(doc, drag.tablePar)))};
      drag.newValue = view.PixelsToTwips(table.Width());
      drag.newHeight = view.PixelsToTwips(table.Height());
    }
  } else {
    auto* cell = static_cast<TCellBox*>(hit.BorderBox);
    if (!cell || !cell->row) return false;
    drag.kind = TTableDragKind::Border;
    drag.grab = {hit.GrabDX, hit.GrabDY};
    drag.press = {mouse.x + drag.grab.x, mouse.y + drag.grab.y};
    if (hit.TableBorder == THitCellBorder::Bottom) {
      drag.rows = {cell->row};
      // Set before BeginBorderLimits, which adds the page height to it, and before pressHeight,
      // which is measured from it.
      drag.limits.top = RowTop(*cell);
      // Snapped the same way as in TrackTableDrag, so that comparing the two there shows whether
      // the height really changed.
      drag.pressHeight = SnapRulerPosition(view.PixelsToTwips(drag.press.y - drag.limits.top), kUnsetProp, {}, true);
      drag.newValue = drag.pressHeight;
    } else {
      // The left border of cell i is boundary i, its right border i + 1.
      const int32_t k = cell->cellIndex + (hit.TableBorder == THitCellBorder::Right ? 1 : 0);
      drag.borderTwips = Boundary(cell->row->format, std::clamp(k, 0, CellCount(cell->row->format)));
      // Has to precede BorderRows, which asks the form for each row's cells at the dragged border.
      form.DraggedBorderX = drag.borderTwips;
      drag.rows = BorderRows(form, tableRows, cell->row);
      // The table's column boundaries, to which TrackTableDrag snaps the border.
      drag.boundaries = GetTableColumnBoundaries(doc, drag.tablePar, nullptr, TMergeGrid::MergeNearlyEqual);
      drag.newValue = drag.borderTwips;
    }
    if (drag.rows.empty()) return false;
    BeginBorderLimits(form, drag, keys);
  }
  drag.point = drag.press;
  form.Flags |= kTableDragState;
  ToggleTableFeedback(form);
  return true;
}

void TrackTableDrag(TDocForm& form, platform::TPoint client, TDragKeys) {
  TTableDragState& drag = form.ObjectDrags.table;
  const TDocView& view = form.Doc->View();
  const platform::TPoint mouse = form.WindowToDocument(client);
  platform::TPoint point{std::clamp(mouse.x + drag.grab.x, drag.limits.left, drag.limits.right),
                         std::clamp(mouse.y + drag.grab.y, drag.limits.top, drag.limits.bottom)};
  const auto snap = [](int32_t twips, std::span<const int32_t> list) { return SnapRulerPosition(twips, kUnsetProp, list, true); };
  switch (drag.kind) {
    case TTableDragKind::Move:
      // The distance is added to the smallest indent before snapping, so the resulting indent
      // lands on a snapped place, not the distance.
      drag.newValue = snap(view.PixelsToTwips(point.x - drag.press.x) + SmallestRowIndent(TableRowsOf(*form.Doc, drag.tablePar)), {});
      break;
    case TTableDragKind::Resize: {
      const platform::TRect table = TableDocumentRect(static_cast<const TTableBox&>(*drag.tableBox));
      drag.newValue = snap(view.PixelsToTwips(point.x - table.left), {});
      drag.newHeight = snap(view.PixelsToTwips(point.y - table.top), {});
      break;
    }
    case TTableDragKind::Border:
      if (drag.border == static_cast<uint8_t>(THitCellBorder::Bottom)) {
        drag.newValue = snap(view.PixelsToTwips(point.y - drag.limits.top), {});
        // A height that snaps back to the one at the press counts as no movement, and the guide
        // returns to where it started.
        if (drag.newValue == drag.pressHeight) point = drag.press;
      } else {
        drag.newValue = snap(drag.borderTwips + view.PixelsToTwips(point.x - drag.press.x), drag.boundaries);
      }
      break;
  }
  // Reached with newValue already updated: a move too small to shift the point draws nothing. Once
  // moved is set it stays set, even if the pointer comes back to the press.
  if (point == drag.point) return;
  drag.moved = true;
  // Erases at the old point, which therefore must not be overwritten before this call.
  if (drag.feedbackShown) ToggleTableFeedback(form);
  drag.point = point;
  ToggleTableFeedback(form);
}

bool CommitTableDrag(TDocForm& form, platform::TPoint, TDragKeys keys) {
  TTableDragState& drag = form.ObjectDrags.table;
  TDoc& doc = *form.Doc;
  // A press and release without movement leaves the document alone.
  if (!drag.moved) return false;
  const std::vector<TTableRow*> tableRows = TableRowsOf(doc, drag.tablePar);
  // Refers to one of two lists and copies neither, so tableRows and drag.rows have to stay
  // unchanged until the operation is done.
  const std::vector<TTableRow*>& rows = drag.kind == TTableDragKind::Border ? drag.rows : tableRows;
  std::vector<TRowFormat> formats;
  // The drag edits copies with the same indices as rows. The live rows keep their old formats,
  // which the limits and spans are read from, until the operation gets the new ones.
  for (const TTableRow* row : rows) formats.push_back(row->format);
  switch (drag.kind) {
    case TTableDragKind::Move: MoveRows(drag, rows, formats); break;
    case TTableDragKind::Resize: ResizeRows(form, drag, rows, formats); break;
    case TTableDragKind::Border:
      // A bottom-border drag holds exactly one row, the one set in BeginTableDrag.
      if (drag.border == static_cast<uint8_t>(THitCellBorder::Bottom)) SetRowHeight(drag, formats.front());
      else MoveColumnBorder(form, drag, tableRows, keys, formats);
      break;
  }
  TFormatRowsInfo info;
  info.Rows = rows;
  info.NewRows = std::move(formats);
  info.Par = drag.tablePar;
  // The caret and the view stay at the table: a caret outside it goes to its first cell, and
  // neither that nor the change scrolls.
  TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
  // Comes after the guard, so that moving the caret does not scroll the view either.
  if (!InSameTable(doc, doc.caret.paragraph, drag.tablePar)) MoveCaretTo(doc, drag.tablePar, 0, -1, 0);
  return PerformOperation(doc, TOperationKind::FormatRows, TFormatRowsArgs{.info = &info});
}
