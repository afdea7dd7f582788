/*
 * Works out how wide each cell border of a table counts. A border's own effective width is stored
 * in its record first; then the widest of the borders that meet on a grid line becomes the
 * resolved width of them all. Vertical lines are gathered by x over the whole table, horizontal
 * ones boundary by boundary between neighbouring rows. Cell boundaries must be fitted to the table
 * width beforehand, since the x positions are read from them.
 */
#include "document/layout/TableBorders.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "document/layout/BoxGeometry.h"
#include "document/model/TableRow.h"

namespace {

// The border record's word that keeps the effective width.
constexpr size_t kEffectiveSlot = 1;
// Grid positions closer than this are one line.
constexpr int32_t kGridTolerance = 4;
constexpr int32_t kNoBorderStyle = 255;

// The difference is taken in 64 bits, so that two far apart int32_t positions cannot overflow it.
bool NearGrid(int32_t a, int32_t b) { return std::llabs(static_cast<int64_t>(a) - b) <= kGridTolerance; }

// Compares and relinks in one pass. The loop goes on after the first mismatch because every row
// has to get its current neighbours, or the next call would compare against old links. An empty
// list counts as unchanged.
bool RowsUnchanged(int32_t width, const std::vector<TTableRow*>& rows) {
  bool same = true;
  for (size_t i = 0; i < rows.size(); ++i) {
    TTableRow& row = *rows[i];
    TTableRow* previous = i > 0 ? rows[i - 1] : nullptr;
    TTableRow* next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
    if (row.layoutStale || row.resolvedWidth != width || row.previousRow != previous || row.nextRow != next)
      same = false;
    row.previousRow = previous;
    row.nextRow = next;
  }
  return same;
}

// The widest side border at each x of the table's grid.
class TGridLines {
 public:
  // A line keeps the x it was first added with. Add(100, 10) and Add(103, 30) leave one line at
  // 100 with width 30; Add(106, 20) then opens a second one, being 6 away from the first.
  void Add(int32_t x, int32_t width) {
    for (auto& [at, widest] : m_lines)
      if (NearGrid(at, x)) {
        widest = std::max(widest, width);
        return;
      }
    m_lines.emplace_back(x, width);
  }
  // Looks at every line within reach, not just the first: with lines at 100 and 106, x 103 is near
  // both and gets the wider width.
  int32_t WidestAt(int32_t x) const {
    int32_t widest = 0;
    for (const auto& [at, w] : m_lines)
      if (NearGrid(at, x)) widest = std::max(widest, w);
    return widest;
  }

 private:
  std::vector<std::pair<int32_t, int32_t>> m_lines;
};

int32_t SideEffectiveWidth(const TBorder& border) {
  return border.style == 0 || border.style == kNoBorderStyle ? 0 : border.width;
}

// Unlike a side border, a top or bottom border of style 0 still counts with its stored width.
int32_t EdgeEffectiveWidth(const TBorder& border) { return border.style == kNoBorderStyle ? 0 : border.width; }

void ResolveSideBorders(const std::vector<TTableRow*>& rows) {
  TGridLines grid;
  for (TTableRow* row : rows) {
    TRowFormat& f = row->format;
    for (int32_t c = 0; c < RowCellCount(f); ++c) {
      TCellFormat& cell = f.cells[static_cast<size_t>(c)];
      for (const int side : {0, 2}) cell.borders[side].reserved[kEffectiveSlot] = SideEffectiveWidth(cell.borders[side].border);
      if (IsLowerMergePart(cell)) continue;
      grid.Add(CellLeftEdge(f, c), cell.borders[0].reserved[kEffectiveSlot]);
      grid.Add(cell.rightBoundary, cell.borders[2].reserved[kEffectiveSlot]);
    }
  }
  // A second pass, because the widest border of a line is known only once all rows have been
  // added. Lower merge parts, left out of the gathering, still receive the result.
  for (TTableRow* row : rows) {
    TRowFormat& f = row->format;
    for (int32_t c = 0; c < RowCellCount(f); ++c) {
      TCellFormat& cell = f.cells[static_cast<size_t>(c)];
      SetResolvedBorderWidth(cell, bsLeft, grid.WidestAt(CellLeftEdge(f, c)));
      SetResolvedBorderWidth(cell, bsRight, grid.WidestAt(cell.rightBoundary));
    }
  }
}

TCellFormat* LowerPartBelow(TRowFormat& below, int32_t rightBoundary) {
  for (int32_t c = 0; c < RowCellCount(below); ++c) {
    TCellFormat& cell = below.cells[static_cast<size_t>(c)];
    if (IsLowerMergePart(cell) && NearGrid(cell.rightBoundary, rightBoundary)) return &cell;
  }
  return nullptr;
}

void SetEdgeEffectiveWidths(const std::vector<TTableRow*>& rows) {
  // Lower parts already settled from the merge start above them. Without this list the walk would
  // set them again from their own borders on reaching their row.
  std::vector<const TCellFormat*> taken;
  for (size_t r = 0; r < rows.size(); ++r) {
    TRowFormat& f = rows[r]->format;
    for (int32_t c = 0; c < RowCellCount(f); ++c) {
      TCellFormat& cell = f.cells[static_cast<size_t>(c)];
      if (std::find(taken.begin(), taken.end(), &cell) != taken.end()) continue;
      cell.borders[1].reserved[kEffectiveSlot] = EdgeEffectiveWidth(cell.borders[1].border);
      cell.borders[3].reserved[kEffectiveSlot] = EdgeEffectiveWidth(cell.borders[3].border);
      if (cell.mergeStart == 0) continue;
      // The merged cell's bottom edge is drawn under its last part.
      TCellFormat* last = nullptr;
      // A merge that starts in row 0 with a bottom width of 20 and runs through rows 1 and 2 sets
      // both lower parts to 0, then gives the part in row 2 the 20. The first row without a
      // matching part ends the merge.
      for (size_t below = r + 1; below < rows.size(); ++below) {
        TCellFormat* part = LowerPartBelow(rows[below]->format, cell.rightBoundary);
        if (!part) break;
        part->borders[1].reserved[kEffectiveSlot] = 0;
        part->borders[3].reserved[kEffectiveSlot] = 0;
        taken.push_back(part);
        last = part;
      }
      if (last) last->borders[3].reserved[kEffectiveSlot] = cell.borders[3].reserved[kEffectiveSlot];
    }
  }
}

int32_t WidestEdge(const TRowFormat* f, int side) {
  int32_t widest = 0;
  if (!f) return 0;
  for (int32_t c = 0; c < RowCellCount(*f); ++c)
    widest = std::max(widest, f->cells[static_cast<size_t>(c)].borders[side].reserved[kEffectiveSlot]);
  return widest;
}

void ResolveEdgeBorders(const std::vector<TTableRow*>& rows) {
  // There is one boundary more than there are rows; the first has no row above and the last none
  // below, which counts as 0. With bottoms of 10 and 30 above and a top of 20 below, the cells on
  // both sides get 30.
  for (size_t boundary = 0; boundary <= rows.size(); ++boundary) {
    TRowFormat* above = boundary > 0 ? &rows[boundary - 1]->format : nullptr;
    TRowFormat* below = boundary < rows.size() ? &rows[boundary]->format : nullptr;
    const int32_t shared = std::max(WidestEdge(above, 3), WidestEdge(below, 1));
    if (above)
      for (int32_t c = 0; c < RowCellCount(*above); ++c) SetResolvedBorderWidth(above->cells[static_cast<size_t>(c)], bsBottom, shared);
    if (below)
      for (int32_t c = 0; c < RowCellCount(*below); ++c) SetResolvedBorderWidth(below->cells[static_cast<size_t>(c)], bsTop, shared);
  }
}

}  // namespace

int32_t EffectiveBorderWidth(const TCellBorder& border) { return border.reserved[kEffectiveSlot]; }

bool IsLowerMergePart(const TCellFormat& cell) { return cell.merged != 0 && cell.mergeStart == 0; }

int32_t RowCellCount(const TRowFormat& format) { return std::clamp(format.cellCount, 0, kMaxTableCells); }

int32_t CellLeftEdge(const TRowFormat& format, int32_t cell) {
  return cell == 0 ? format.leftEdge : format.cells[static_cast<size_t>(cell - 1)].rightBoundary;
}

void ResolveTableBorders(int32_t width, const std::vector<TTableRow*>& rows) {
  if (RowsUnchanged(width, rows)) return;
  std::vector<TRowFormat*> formats;
  for (TTableRow* row : rows) formats.push_back(&row->format);
  ResolveTableRowWidths(std::span<TRowFormat* const>(formats), width, TRelativeWidths::Scale);
  for (TTableRow* row : rows) {
    row->resolvedWidth = width;
    row->layoutStale = false;
  }
  // ResolveEdgeBorders reads the widths that SetEdgeEffectiveWidths stores, so it has to come
  // after it.
  ResolveSideBorders(rows);
  SetEdgeEffectiveWidths(rows);
  ResolveEdgeBorders(rows);
}
