/*
 * Works out which borders a set of table cells shows, lets the pointer pick an edge of a small
 * preview, and writes border changes back into the rows. Summarise reduces the cells to one border
 * per edge and sets the layout, which PlaceTable needs for its hit strips. HitTest then sets the
 * hot edge that Click, the copy and paste methods and Hint work on. Click and PasteBorderEdges
 * only return edge masks; ApplyBorders is what changes the rows. Copied borders sit in one
 * clipboard shared by the models.
 */
#include "dialogs/TableBordersModel.h"

#include <algorithm>
#include <map>

#include "base/BorderWidthText.h"
#include "base/Colors.h"
#include "dialogs/BordersDialogModel.h"
#include "platform/TickClock.h"

namespace {

constexpr int32_t kHighestDocumentStyle = 254;
constexpr int kStripWidth = 9;

constexpr uint8_t Bit(int edge) { return static_cast<uint8_t>(1u << edge); }
// Relies on facing sides being numbered two apart: 0 and 2 face each other, and so do 1 and 3.
int Opposite(int side) { return (side + 2) % 4; }

const TCellFormat& CellOf(const std::vector<TRowFormat>& rows, TCellRef ref) {
  return rows[static_cast<size_t>(ref.row)].cells[static_cast<size_t>(ref.cell)];
}

TBorder& SideOf(std::vector<TRowFormat>& rows, TCellRef ref, int side) {
  return rows[static_cast<size_t>(ref.row)].cells[static_cast<size_t>(ref.cell)].borders[static_cast<size_t>(side)].border;
}
const TBorder& SideOf(const std::vector<TRowFormat>& rows, TCellRef ref, int side) {
  return CellOf(rows, ref).borders[static_cast<size_t>(side)].border;
}

// Equal borders are not stronger than each other, so on a tie EffectiveSide keeps the cell's own
// border.
bool Stronger(const TBorder& a, const TBorder& b) { return CompareBorders(a, b) > 0; }

bool IsListedWidth(int32_t twips) {
  return std::any_of(kBorderWidthChoices.begin(), kBorderWidthChoices.end(),
                     [twips](const TBorderWidthChoice& choice) { return choice.twips == twips; });
}

bool IsRealBorder(const TBorder& border) {
  return border.style >= kBorderStyleSingle && border.style <= kHighestDocumentStyle;
}

// Horizontal spans share more than the tolerance.
bool OverlapsHorizontally(int32_t left1, int32_t right1, int32_t left2, int32_t right2) {
  // The tolerance absorbs small misalignments between rows: spans 0..100 and 97..200 share 3 and
  // do not count, while 0..100 and 96..200 share 4 and do.
  return std::min(right1, right2) - std::max(left1, left2) > 3;
}

// The cells of the whole table across one side of a cell spanning rows first..last: on the left
// and right the row's cells beside it (a continuation row's too), above and below the cells of the
// next rows out that overlap it.
std::vector<TCellRef> CellsAcross(const std::vector<TRowFormat>& rows, TCellRef cell, int32_t lastRow, int side) {
  std::vector<TCellRef> across;
  const TRowFormat& own = rows[static_cast<size_t>(cell.row)];
  const int32_t left = CellLeftEdge(own, cell.cell), right = CellRight(own, cell.cell);
  if (side == bsLeft || side == bsRight) {
    const int32_t x = side == bsLeft ? left : right;
    for (int32_t r = cell.row; r <= lastRow; ++r) {
      const TRowFormat& row = rows[static_cast<size_t>(r)];
      for (int32_t c = 0; c < RowCellCount(row); ++c) {
        const int32_t facing = side == bsLeft ? CellRight(row, c) : CellLeftEdge(row, c);
        // Edges are compared by position, not by cell index, because rows may be divided
        // differently. The cell itself is left out, since one narrower than the tolerance would
        // otherwise face itself.
        if (IsNearlyEqual(facing, x) && !(r == cell.row && c == cell.cell)) across.push_back({r, c});
      }
    }
    return across;
  }
  // Only the row directly outside the spanned rows is looked at; at the table's top or bottom
  // there is none and the result is empty.
  const int32_t r = side == bsTop ? cell.row - 1 : lastRow + 1;
  if (r < 0 || r >= static_cast<int32_t>(rows.size())) return across;
  const TRowFormat& row = rows[static_cast<size_t>(r)];
  for (int32_t c = 0; c < RowCellCount(row); ++c)
    if (OverlapsHorizontally(left, right, CellLeftEdge(row, c), CellRight(row, c))) across.push_back({r, c});
  return across;
}

// The cell's side as drawn: the strongest of its own border and the facing ones across it.
TBorder EffectiveSide(const std::vector<TRowFormat>& rows, TCellRef cell, int32_t lastRow, int side) {
  TBorder strongest = SideOf(rows, cell, side);
  for (const TCellRef across : CellsAcross(rows, cell, lastRow, side)) {
    const TBorder& facing = SideOf(rows, across, Opposite(side));
    if (Stronger(facing, strongest)) strongest = facing;
  }
  return strongest;
}

// kEmptyBorderStyle means no border has been added yet, so the first one is taken whole. A later
// one that differs in style, width or color turns the style to kUnsetProp, the mark for a mixed
// edge, and it stays so. Width and color then still hold the first border's values and mean
// nothing for the edge as a whole.
void AddToSummary(TBorder& summary, const TBorder& border) {
  if (summary.style == kEmptyBorderStyle) {
    summary = border;
    return;
  }
  if (summary.style == kUnsetProp) return;
  if (summary.style != border.style || summary.width != border.width || summary.color != border.color)
    summary.style = kUnsetProp;
}

TBorder EmptyBorder() {
  TBorder border;
  border.style = kEmptyBorderStyle;
  return border;
}

TBorder NoBorder() {
  TBorder border;
  border.style = kBorderStyleNone;
  border.width = 0;
  border.color = kColorAuto;
  return border;
}

// The last row a cell of the set covers: its merge continuations that are not in the set.
int32_t LastRowOf(const std::vector<TRowFormat>& rows, TCellRef cell, const std::map<TCellRef, int32_t>& inSet) {
  int32_t last = cell.row;
  for (const TCellRef next : MergeContinuations(rows, cell)) {
    // A continuation that is in the set itself is treated there as a cell of its own, so this
    // cell's span ends just above it and no row is covered twice.
    if (inSet.contains(next)) break;
    last = next.row;
  }
  return last;
}

}  // namespace

// Follows a vertically merged cell downwards, matching each lower part by its right edge because
// its index can differ from row to row. The first row without such a part ends the merge: with
// parts in rows 2 and 3 but not in 4, a cell starting in row 1 gets rows 2 and 3. A cell with no
// mergeStart gets an empty list.
std::vector<TCellRef> MergeContinuations(const std::vector<TRowFormat>& rows, TCellRef first) {
  std::vector<TCellRef> continuations;
  if (CellOf(rows, first).mergeStart == 0) return continuations;
  const int32_t right = CellRight(rows[static_cast<size_t>(first.row)], first.cell);
  for (int32_t r = first.row + 1; r < static_cast<int32_t>(rows.size()); ++r) {
    const TRowFormat& row = rows[static_cast<size_t>(r)];
    int32_t found = -1;
    for (int32_t c = 0; c < RowCellCount(row) && found < 0; ++c)
      if (IsLowerMergePart(row.cells[static_cast<size_t>(c)]) && IsNearlyEqual(CellRight(row, c), right)) found = c;
    if (found < 0) break;
    continuations.push_back({r, found});
  }
  return continuations;
}

// The result runs parallel to set, and the neighbours it lists are positions in set, not cell
// references. Cells outside the set are never reported, so a side without neighbours lies on the
// outline of the set.
std::vector<TCellNeighbors> FindNeighbours(const std::vector<TRowFormat>& rows, const std::vector<TCellRef>& set) {
  std::map<TCellRef, int32_t> inSet;
  for (size_t i = 0; i < set.size(); ++i) inSet.emplace(set[i], static_cast<int32_t>(i));
  std::vector<int32_t> lastRows(set.size());
  for (size_t i = 0; i < set.size(); ++i) lastRows[i] = LastRowOf(rows, set[i], inSet);

  // The cells of the set that cover each row, for the lookups by row.
  std::map<int32_t, std::vector<int32_t>> covering;
  for (size_t i = 0; i < set.size(); ++i)
    for (int32_t r = set[i].row; r <= lastRows[i]; ++r) covering[r].push_back(static_cast<int32_t>(i));

  std::vector<TCellNeighbors> neighbours(set.size());
  for (size_t i = 0; i < set.size(); ++i) {
    const TRowFormat& row = rows[static_cast<size_t>(set[i].row)];
    const int32_t left = CellLeftEdge(row, set[i].cell), right = CellRight(row, set[i].cell);
    const int32_t first = set[i].row, last = lastRows[i];
    TCellNeighbors& found = neighbours[i];
    const auto add = [&found](int side, int32_t other) {
      std::vector<int32_t>& list = found.cells[static_cast<size_t>(side)];
      // Two cells that span several rows side by side meet once in each shared row, but are listed
      // once.
      if (std::find(list.begin(), list.end(), other) != list.end()) return;
      list.push_back(other);
      found.sides = static_cast<uint8_t>(found.sides | Bit(side));
    };
    for (int32_t r = first; r <= last; ++r) {
      for (const int32_t other : covering[r]) {
        if (other == static_cast<int32_t>(i)) continue;
        const TRowFormat& otherRow = rows[static_cast<size_t>(set[static_cast<size_t>(other)].row)];
        const int32_t otherCell = set[static_cast<size_t>(other)].cell;
        if (IsNearlyEqual(CellRight(otherRow, otherCell), left)) add(bsLeft, other);
        if (IsNearlyEqual(CellLeftEdge(otherRow, otherCell), right)) add(bsRight, other);
      }
    }
    const auto vertical = [&](int32_t r, int side) {
      const auto at = covering.find(r);
      if (at == covering.end()) return;
      for (const int32_t other : at->second) {
        const size_t o = static_cast<size_t>(other);
        // Covering the row is not enough: a cell above must end in it and a cell below must start
        // in it. A tall cell that merely passes through row r does not touch here.
        const bool meets = side == bsTop ? lastRows[o] == r : set[o].row == r;
        const TRowFormat& otherRow = rows[static_cast<size_t>(set[o].row)];
        if (meets && OverlapsHorizontally(left, right, CellLeftEdge(otherRow, set[o].cell), CellRight(otherRow, set[o].cell)))
          add(side, other);
      }
    };
    vertical(first - 1, bsTop);
    vertical(last + 1, bsBottom);
  }
  return neighbours;
}

// Marks each slot as never copied, which is not the same as a copied "no border".
TTableBorderClipboard::TTableBorderClipboard() { records.fill(EmptyBorder()); }

TTableBorderClipboard& TableBorderClipboard() {
  static TTableBorderClipboard clipboard;
  return clipboard;
}

// Sides that touch another cell of the scope go to the inside edges, the others to the outer edge
// of the same number. For two cells side by side, the left one's right side and the right one's
// left side both go to teInsideV, and their tops both go to teTop.
void TTableBordersModel::Summarise(const std::vector<TCellRef>& scope) {
  m_summaries.fill(EmptyBorder());
  const std::vector<TCellNeighbors> neighbours = FindNeighbours(m_rows, scope);
  std::map<TCellRef, int32_t> inSet;
  for (size_t i = 0; i < scope.size(); ++i) inSet.emplace(scope[i], static_cast<int32_t>(i));
  bool columns = false, rows = false;
  for (size_t i = 0; i < scope.size(); ++i) {
    const TCellNeighbors& touching = neighbours[i];
    columns = columns || touching.Has(bsLeft) || touching.Has(bsRight);
    rows = rows || touching.Has(bsTop) || touching.Has(bsBottom);
    const int32_t lastRow = LastRowOf(m_rows, scope[i], inSet);
    for (int side = bsLeft; side <= bsBottom; ++side) {
      const bool inside = touching.Has(side);
      const int edge = !inside ? side : (side == bsLeft || side == bsRight) ? teInsideV : teInsideH;
      AddToSummary(m_summaries[static_cast<size_t>(edge)], EffectiveSide(m_rows, scope[i], lastRow, side));
    }
  }
  // Bit 1 stands for stacked cells and bit 2 for cells side by side, so the values of
  // TPreviewLayout must follow these sums: 0 for neither, 3 for both.
  m_layout = static_cast<TPreviewLayout>((rows ? 1 : 0) | (columns ? 2 : 0));
}

// Runs its choice once, so a width or color picked later is not overwritten. The first real border
// in edge order supplies the color; its width is taken only if the width list offers it, otherwise
// the default stays.
void TTableBordersModel::ChooseFirstWidthAndColor() {
  if (m_widthChosen) return;
  m_widthChosen = true;
  m_width = kDefaultBorderWidth;
  m_color = kColorAuto;
  for (const TBorder& summary : m_summaries) {
    if (!IsRealBorder(summary)) continue;
    if (IsListedWidth(summary.width)) m_width = summary.width;
    m_color = summary.color;
    return;
  }
}

// Draws or removes the edges named in the two masks; an edge in both is removed. Without
// fromClipboard, new borders are single lines in the chosen width and color.
void TTableBordersModel::ApplyBorders(const std::vector<TCellRef>& scope, bool wholeTable, uint8_t remove,
                                      uint8_t apply, bool fromClipboard) {
  std::vector<TCellRef> cells;
  for (const TCellRef cell : scope) {
    cells.push_back(cell);
    // Each part of a merged cell stores its own sides, so the continuations are added as cells of
    // their own. The parts then touch each other, and the outer bottom edge is written only on the
    // lowest one.
    for (const TCellRef next : MergeContinuations(m_rows, cell)) cells.push_back(next);
  }
  std::sort(cells.begin(), cells.end());
  // Neighbouring cells may bring in the same reference twice; unique removes only adjacent
  // duplicates, hence the sort before it.
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  std::map<TCellRef, int32_t> inScope;
  for (size_t i = 0; i < cells.size(); ++i) inScope.emplace(cells[i], static_cast<int32_t>(i));
  const std::vector<TCellNeighbors> neighbours = FindNeighbours(m_rows, cells);
  const TTableBorderClipboard& clipboard = TableBorderClipboard();

  // Whether the cell across gets the new border on its side facing back.
  const auto writesFacing = [&](TCellRef other, int side, const TBorder& border) {
    if (wholeTable) return true;
    const std::vector<TCellRef> behind = CellsAcross(m_rows, other, other.row, side);
    const bool allInScope = std::all_of(behind.begin(), behind.end(), [&](TCellRef c) { return inScope.contains(c); });
    if (allInScope && !behind.empty()) {
      if (side == bsLeft || side == bsRight) return true;
      const TRowFormat& row = m_rows[static_cast<size_t>(other.row)];
      int32_t from = INT32_MAX, to = INT32_MIN;
      for (const TCellRef c : behind) {
        from = std::min(from, CellLeftEdge(m_rows[static_cast<size_t>(c.row)], c.cell));
        to = std::max(to, CellRight(m_rows[static_cast<size_t>(c.row)], c.cell));
      }
      // A cell wider than the scope must not get the border along its whole length: one spanning
      // 0..300 passes if the cells behind it reach from 0 to 300, but not if they stop at 200.
      if (CellLeftEdge(row, other.cell) >= from - 3 && CellRight(row, other.cell) <= to + 3) return true;
    }
    // A weaker new border still clears a stronger side that nothing else across it holds up.
    if (!Stronger(SideOf(m_rows, other, side), border)) return false;
    return std::none_of(behind.begin(), behind.end(),
                        [&](TCellRef c) { return Stronger(border, SideOf(m_rows, c, Opposite(side))); });
  };
  const auto setSide = [&](TCellRef cell, int side, const TBorder& border) {
    // The cell's own side is stored before the facing ones are checked, because writesFacing reads
    // the sides of the cells behind, this one among them.
    SideOf(m_rows, cell, side) = border;
    for (const TCellRef other : CellsAcross(m_rows, cell, cell.row, side)) {
      const int facing = Opposite(side);
      if (writesFacing(other, facing, border)) SideOf(m_rows, other, facing) = border;
    }
  };

  // Inside edges have the highest numbers and go first, so if two edges write the same side, the
  // outer one is written later and stands.
  for (int edge = kTableEdges - 1; edge >= 0; --edge) {
    if (((remove | apply) & Bit(edge)) == 0) continue;
    TBorder border;
    if ((remove & Bit(edge)) != 0) {
      border = NoBorder();
    } else if (fromClipboard) {
      const TBorder& record = clipboard.records[static_cast<size_t>(edge)];
      if (record.style < 0) continue;  // nothing copied there, or a mixed edge
      // A copied "no border" is replaced by the standard one, so that no leftover width or color
      // is stored with it.
      border = record.style == kBorderStyleNone ? NoBorder() : record;
    } else {
      border.style = kBorderStyleSingle;
      border.width = m_width;
      border.color = m_color;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
      const TCellNeighbors& touching = neighbours[i];
      if (edge <= teBottom) {
        // The outer edge number doubles as the side number here, so the first four edges must keep
        // the order of the sides. A cell that touches another of the scope on this side is
        // skipped.
        if (!touching.Has(edge)) setSide(cells[i], edge, border);
        continue;
      }
      const std::array<int, 2> sides = edge == teInsideH ? std::array<int, 2>{bsTop, bsBottom}
                                                          : std::array<int, 2>{bsLeft, bsRight};
      for (const int side : sides)
        if (touching.Has(side)) setSide(cells[i], side, border);
    }
  }
}

// Places a strip 9 wide over each edge. For a table from (20, 20) to (100, 80), half is 4 and the
// left strip runs from x 16 to 25. The inside horizontal strip lies around y 50, from x 25 to 96,
// so it starts where the left strip ends and stops where the right one begins. Layouts without an
// inside edge get an empty rectangle there.
void TTableBordersModel::PlaceTable(platform::TPoint topLeft, platform::TPoint bottomRight) {
  const int32_t x0 = topLeft.x, y0 = topLeft.y, x1 = bottomRight.x, y1 = bottomRight.y;
  const int half = kStripWidth / 2;
  m_hitRects[teLeft] = {x0 - half, y0, x0 + half + 1, y1};
  m_hitRects[teTop] = {x0, y0 - half, x1, y0 + half + 1};
  m_hitRects[teRight] = {x1 - half, y0, x1 + half + 1, y1};
  m_hitRects[teBottom] = {x0, y1 - half, x1, y1 + half + 1};
  const int32_t middleY = (y0 + y1) / 2, middleX = (x0 + x1) / 2;
  const bool twoRows = m_layout == TPreviewLayout::TwoRows || m_layout == TPreviewLayout::TwoByTwo;
  const bool twoColumns = m_layout == TPreviewLayout::TwoColumns || m_layout == TPreviewLayout::TwoByTwo;
  m_hitRects[teInsideH] = twoRows ? platform::TRect{x0 + half + 1, middleY - half, x1 - half, middleY + half + 1}
                                  : platform::TRect{};
  m_hitRects[teInsideV] = twoColumns ? platform::TRect{middleX - half, y0 + half + 1, middleX + half + 1, y1 - half}
                                     : platform::TRect{};
  // A new layout can take away the strip of the hot edge; the edge is then dropped so that Click
  // cannot act on one that is no longer shown.
  if (m_hot != kNoEdge && !HasHitRect(m_hot)) m_hot = kNoEdge;
}

// Returns whether the hot edge changed, so the caller can tell when the display is out of date. No
// pointer means no hot edge.
bool TTableBordersModel::HitTest(std::optional<platform::TPoint> pointer) {
  const uint8_t before = m_hot;
  if (!pointer) {
    m_hot = kNoEdge;
    return before != kNoEdge;
  }
  if (m_hot != kNoEdge) {
    const platform::TRect& rect = m_hitRects[m_hot];
    // The current edge keeps the pointer within one extra unit around its strip, which stops the
    // highlight from flickering at the border of two strips.
    if (platform::TRect{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1}.Contains(*pointer)) return false;
  }
  m_hot = kNoEdge;
  // Strips overlap at the table's corners; the lowest edge number wins there, so the left edge
  // comes before the top one.
  for (int edge = 0; edge < kTableEdges; ++edge) {
    if (HasHitRect(edge) && m_hitRects[static_cast<size_t>(edge)].Contains(*pointer)) {
      m_hot = static_cast<uint8_t>(edge);
      break;
    }
  }
  return m_hot != before;
}

// A long press picks up the edge's width and color for later use and changes no cell; a width that
// is not in the list is ignored. A short click toggles: an edge that already is a single line in
// the chosen width and color is removed, and any other gets that line. A mixed edge never matches,
// so its first click makes it uniform.
TTableBordersModel::TEdgeChange TTableBordersModel::Click(uint32_t tick) {
  if (m_hot == kNoEdge) return {};
  const TBorder& summary = m_summaries[m_hot];
  if (platform::TickDiff(tick, m_pressTick) > kPickUpPressMs) {
    if (!IsRealBorder(summary)) return {};
    if (IsListedWidth(summary.width)) ChooseWidth(summary.width);
    m_color = summary.color;
    return {};
  }
  if (summary.style == kBorderStyleSingle && summary.width == m_width && summary.color == m_color)
    return {.remove = Bit(m_hot), .apply = 0};
  return {.remove = 0, .apply = Bit(m_hot)};
}

TBorderMenuState TTableBordersModel::MenuState() const {
  const TTableBorderClipboard& clipboard = TableBorderClipboard();
  TBorderMenuState state;
  if (m_hot != kNoEdge) {
    const int32_t style = m_summaries[m_hot].style;
    state.copyBorder = style != kUnsetProp && style != kEmptyBorderStyle;
    // Slot 0 holds either a singly copied border or the first edge of a full copy; allBorders
    // tells which, so only one of the two paste commands is offered at a time.
    state.pasteBorder = clipboard.records[0].style != kEmptyBorderStyle && !clipboard.allBorders;
  }
  state.pasteAll = clipboard.allBorders && std::any_of(clipboard.records.begin(), clipboard.records.end(),
                                                       [](const TBorder& r) { return r.style != kEmptyBorderStyle; });
  return state;
}

void TTableBordersModel::CopyBorder() {
  if (m_hot == kNoEdge) return;
  // Whatever edge is hot, a single copy goes to slot 0, where PasteBorderEdges looks for it.
  TableBorderClipboard().records[0] = m_summaries[m_hot];
  TableBorderClipboard().allBorders = false;
}

void TTableBordersModel::CopyAllBorders() {
  TableBorderClipboard().records = m_summaries;
  TableBorderClipboard().allBorders = true;
}

uint8_t TTableBordersModel::PasteBorderEdges() {
  if (m_hot == kNoEdge) return 0;
  TTableBorderClipboard& clipboard = TableBorderClipboard();
  // ApplyBorders reads the clipboard slot of the edge it draws, so the copied border is first
  // moved into the hot edge's slot. With edge 3 hot, slot 3 receives slot 0 and the mask returned
  // is 8. Slot 0 is kept, so the border can be pasted again elsewhere.
  clipboard.records[m_hot] = clipboard.records[0];
  return Bit(m_hot);
}

std::string TTableBordersModel::Hint() const {
  if (m_hot == kNoEdge) return {};
  const TBorder& summary = m_summaries[m_hot];
  // The mixed case is tested before width and color are read, since those describe only the first
  // border met.
  if (summary.style == kUnsetProp) return "Mix of different border types";
  if (summary.style == kEmptyBorderStyle) return {};
  if (summary.style == kBorderStyleNone || summary.style == 0) return "No border";
  return "Width: " + FormatBorderWidth(summary.width) + " pt\nColor: " + GetColorName(summary.color);
}
