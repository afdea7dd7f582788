/*
 * Computes what the pages of a table dialog show and writes their edits into m_rows, working
 * copies of a table's row formats. m_original keeps the rows as they were at opening, so a grayed
 * check box can give each row its own old value back; both vectors are indexed alike, which holds
 * because no method here adds or removes rows. The selection decides what is touched: row methods
 * go through its rows, while column, cell, border and shading methods resolve it to a list of
 * cells first. Columns are not stored but derived from cell edges on each call, so their indexes
 * go stale once a width changes.
 */
#include "dialogs/TablePropsModel.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/FormatProps.h"
#include "base/ScreenMeasures.h"

namespace {

// Does no range check: both indexes count from zero and must lie inside the table, so callers
// filter their cell lists beforehand.
TCellFormat& CellAt(std::vector<TRowFormat>& rows, TCellRef ref) {
  return rows[static_cast<size_t>(ref.row)].cells[static_cast<size_t>(ref.cell)];
}
const TCellFormat& CellAt(const std::vector<TRowFormat>& rows, TCellRef ref) {
  return rows[static_cast<size_t>(ref.row)].cells[static_cast<size_t>(ref.cell)];
}

// "Row 2", "Rows 2-4" or "3 rows" for sorted indexes.
std::string RangeLabel(const std::vector<int32_t>& indexes, const char* one, const char* many) {
  if (indexes.empty()) return {};
  // Indexes must be sorted and free of duplicates for this test. For {1, 2, 3} it finds 3 - 1 + 1
  // = 3, equal to the size, giving "Rows 2-4"; for {0, 2, 5} it finds 6 against 3, giving "3
  // rows".
  const bool contiguous = indexes.back() - indexes.front() + 1 == static_cast<int32_t>(indexes.size());
  if (indexes.size() == 1) return std::string(one) + " " + std::to_string(indexes.front() + 1);
  if (contiguous)
    return std::string(one) + "s " + std::to_string(indexes.front() + 1) + "-" + std::to_string(indexes.back() + 1);
  std::string lower = many;
  return std::to_string(indexes.size()) + " " + lower;
}

// Multiplies in 64 bits so that width times 10000 cannot overflow, then truncates towards zero. A
// zero divisor yields 0, which callers read as "no width".
int32_t MulDiv64(int64_t a, int64_t b, int64_t c) { return c == 0 ? 0 : static_cast<int32_t>(a * b / c); }

}  // namespace

int32_t RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction > 0.5) return static_cast<int32_t>(below + 1);
  if (fraction < 0.5) return static_cast<int32_t>(below);
  return static_cast<int32_t>(std::fmod(below, 2.0) == 0 ? below : below + 1);
}

TTablePropsModel::TTablePropsModel(std::vector<TRowFormat> rows, int32_t availableWidth, TTablePropsSelection selection)
    : m_rows(std::move(rows)),
      m_available(std::max(availableWidth, 0)),
      m_selection(std::move(selection)),
      m_borders(std::make_unique<TTableBordersModel>(m_rows)) {
  // A damaged count reads as the most a row holds.
  for (TRowFormat& row : m_rows) row.cellCount = RowCellCount(row);
  // Taken after the cell counts are corrected, so the originals carry the same counts as the
  // working rows.
  m_original = m_rows;
  // The row page needs a row to show, so the first one stands in when none is selected. The
  // selected cells stay as given.
  if (m_selection.rows.empty() && !m_rows.empty()) m_selection.rows = {0};
}

TTablePropsModel::~TTablePropsModel() = default;

// Rows may start at different positions; the smallest left edge is the origin for the table's
// width, scaling and indent. An empty table gives 0 rather than the starting INT32_MAX.
int32_t TTablePropsModel::LeftMost() const {
  int32_t left = INT32_MAX;
  for (const TRowFormat& row : m_rows) left = std::min(left, row.leftEdge);
  return m_rows.empty() ? 0 : left;
}

// Measures from the left-most edge to the farthest right edge, which can exceed the widest row:
// rows spanning 0 to 5000 and 500 to 6000 give 6000. Rows without cells have no right edge and are
// skipped.
int32_t TTablePropsModel::TableWidth() const {
  const int32_t left = LeftMost();
  int32_t width = 0;
  for (const TRowFormat& row : m_rows)
    if (RowCellCount(row) > 0) width = std::max(width, CellRight(row, RowCellCount(row) - 1) - left);
  return width;
}

// ---- "Table"

void TTablePropsModel::SetTableWidthInPercent(bool percent) {
  // preferredWidth counts fiftieths of a percent, and 0 means no percentage. A width of 4500 in
  // 9000 available gives 5000 hundredths, halved to 2500, which is 50%.
  const int32_t preferred = percent && PercentOffered() ? MulDiv64(TableWidth(), 10000, m_available) / 2 : 0;
  for (TRowFormat& row : m_rows) row.preferredWidth = preferred;
}

// Gives tenths of a percent of the available width: 4500 of 9000 is 500.
int32_t TTablePropsModel::TableWidthTenths() const { return MulDiv64(TableWidth(), 1000, m_available); }

namespace {

// Every row's left edge and cell edges scale from the left-most edge by the factor.
void ScaleEdges(std::vector<TRowFormat>& rows, int32_t leftMost, double factor) {
  // Each edge is scaled from the same origin instead of adding up scaled widths, so edges that
  // coincide in different rows still coincide afterwards and rounding errors do not pile up. With
  // leftMost -100 and factor 1.5, an edge at 1100 moves to -100 + 1800 = 1700.
  const auto scaled = [&](int32_t x) { return leftMost + RoundHalfEven((x - leftMost) * factor); };
  for (TRowFormat& row : rows) {
    row.leftEdge = scaled(row.leftEdge);
    for (int32_t c = 0; c < RowCellCount(row); ++c)
      row.cells[static_cast<size_t>(c)].rightBoundary = scaled(row.cells[static_cast<size_t>(c)].rightBoundary);
  }
}

}  // namespace

void TTablePropsModel::SetTableWidthTwips(int32_t twips) {
  const int32_t width = TableWidth();
  // A table without width keeps its edges: there is nothing to scale.
  if (width <= 0 || twips <= 0) return;
  ScaleEdges(m_rows, LeftMost(), static_cast<double>(twips) / width);
  // A width given in twips replaces a percentage, so the stored percentage is cleared.
  for (TRowFormat& row : m_rows) row.preferredWidth = 0;
}

void TTablePropsModel::SetTableWidthTenths(int32_t tenths) {
  if (!PercentOffered() || tenths <= 0) return;
  // The present width is taken in hundredths of a percent, ten times finer than the argument, to
  // lose less to truncation; hence the 10.0 in the factor. Going from 50% to 750 tenths gives 7500
  // / 5000 = 1.5.
  const int32_t now = MulDiv64(TableWidth(), 10000, m_available);
  if (now <= 0) return;
  ScaleEdges(m_rows, LeftMost(), 10.0 * tenths / now);
  // Five fiftieths of a percent make half a tenth times ten, so 750 tenths are stored as 3750, the
  // same unit SetTableWidthInPercent writes.
  for (TRowFormat& row : m_rows) row.preferredWidth = 5 * tenths;
}

void TTablePropsModel::SetAlignment(int32_t alignment) {
  for (TRowFormat& row : m_rows) row.alignment = alignment;
}

void TTablePropsModel::SetLeftIndent(int32_t twips) {
  // The shift is fixed before any row moves, because LeftMost would change during the loop. Moving
  // all edges by one amount keeps cell widths and the rows' offsets from each other; only the
  // left-most row lands exactly on the given indent.
  const int32_t shift = twips - LeftMost();
  for (TRowFormat& row : m_rows) {
    row.leftEdge += shift;
    for (int32_t c = 0; c < RowCellCount(row); ++c) row.cells[static_cast<size_t>(c)].rightBoundary += shift;
  }
}

// The first row speaks for the whole table, which works because SetDefaultMargin writes to every
// row. Without rows all four margins are 0.
std::array<int32_t, 4> TTablePropsModel::DefaultMargins() const {
  return m_rows.empty() ? std::array<int32_t, 4>{} : m_rows.front().paddings;
}

void TTablePropsModel::SetDefaultMargin(int side, int32_t twips) {
  for (TRowFormat& row : m_rows) row.paddings[static_cast<size_t>(side)] = twips;
}

// ---- "Row"

std::string TTablePropsModel::RowLabel() const { return RangeLabel(m_selection.rows, "Row", "rows"); }

namespace {

// Builds a fresh selection of one row with all its cells, so nothing from the previous selection
// carries over. The row index must be valid.
TTablePropsSelection WholeRowSelection(const std::vector<TRowFormat>& rows, int32_t row) {
  TTablePropsSelection selection;
  selection.rows = {row};
  selection.hasSelection = true;
  for (int32_t c = 0; c < RowCellCount(rows[static_cast<size_t>(row)]); ++c) selection.cells.push_back({row, c});
  return selection;
}

}  // namespace

// Steps from the first selected row and wraps from the top to the last row. With rows 1 to 3
// selected, this selects row 0, whereas NextRow, which steps from the last one, selects row 4.
void TTablePropsModel::PreviousRow() {
  if (m_rows.empty()) return;
  const int32_t first = m_selection.rows.empty() ? 0 : m_selection.rows.front();
  m_selection = WholeRowSelection(m_rows, first == 0 ? static_cast<int32_t>(m_rows.size()) - 1 : first - 1);
}

void TTablePropsModel::NextRow() {
  if (m_rows.empty()) return;
  // With no row selected, -1 makes the step below land on row 0.
  const int32_t last = m_selection.rows.empty() ? -1 : m_selection.rows.back();
  m_selection = WholeRowSelection(m_rows, last + 1 >= static_cast<int32_t>(m_rows.size()) ? 0 : last + 1);
}

template <typename TGet>
TCheck TTablePropsModel::RowCheck(TGet get) const {
  // One flag per outcome is raised across the selected rows: both raised means a mix and gives
  // Grayed. An empty selection raises neither and reads as Off.
  bool on = false, off = false;
  for (const int32_t r : m_selection.rows) (get(m_rows[static_cast<size_t>(r)]) ? on : off) = true;
  return on && off ? TCheck::Grayed : on ? TCheck::On : TCheck::Off;
}

// Asks the same question of the rows as they were at opening. A gray state is worth offering where
// the originals differed, since the setters answer Grayed by restoring those originals.
template <typename TGet>
bool TTablePropsModel::RowsDifferedAtOpen(TGet get) const {
  bool on = false, off = false;
  for (const int32_t r : m_selection.rows) (get(m_original[static_cast<size_t>(r)]) ? on : off) = true;
  return on && off;
}

// A height of 0 means none is specified; otherwise the sign carries the rule, negative for exactly
// and positive for the other mode.
TCheck TTablePropsModel::HeightSpecified() const {
  return RowCheck([](const TRowFormat& row) { return row.height != 0; });
}
bool TTablePropsModel::HeightGrayAllowed() const {
  return RowsDifferedAtOpen([](const TRowFormat& row) { return row.height != 0; });
}

// Returns the first height set among the selected rows, sign included, so callers must take the
// absolute value to show it. A result of 0 means that no selected row has one.
int32_t TTablePropsModel::Height() const {
  for (const int32_t r : m_selection.rows)
    if (m_rows[static_cast<size_t>(r)].height != 0) return m_rows[static_cast<size_t>(r)].height;
  return 0;
}

void TTablePropsModel::SetHeightSpecified(TCheck state, int32_t fieldTwips, bool exactly) {
  for (const int32_t r : m_selection.rows) {
    TRowFormat& row = m_rows[static_cast<size_t>(r)];
    if (state == TCheck::Off) {
      row.height = 0;
    } else if (state == TCheck::Grayed) {
      // Each row gets back its own height, so a mixed selection becomes mixed again as it was.
      row.height = m_original[static_cast<size_t>(r)].height;
    } else if (row.height == 0) {
      // Only rows without a height take the field's value; the others keep theirs. At least 1 is
      // stored, because 0 would read as unspecified and the box would switch itself off again.
      const int32_t magnitude = std::max(fieldTwips, 1);
      row.height = exactly ? -magnitude : magnitude;
    }
  }
}

// Changes the sign alone, so rows keep their different heights and a row with height 0 stays
// unspecified.
void TTablePropsModel::SetHeightExactly(bool exactly) {
  for (const int32_t r : m_selection.rows) {
    int32_t& height = m_rows[static_cast<size_t>(r)].height;
    height = exactly ? -std::abs(height) : std::abs(height);
  }
}

// Overwrites all selected rows, including those without a height. The value must not be negative,
// since the sign encodes the mode, and 0 removes the height.
void TTablePropsModel::SetHeight(int32_t twips, bool exactly) {
  for (const int32_t r : m_selection.rows) m_rows[static_cast<size_t>(r)].height = exactly ? -twips : twips;
}

// The box is the inverse of the stored flag: keepTogether 0 shows as On, and SetAllowBreak writes
// 0 for On and 1 for Off.
TCheck TTablePropsModel::AllowBreak() const {
  return RowCheck([](const TRowFormat& row) { return row.keepTogether == 0; });
}
bool TTablePropsModel::AllowBreakGrayAllowed() const {
  return RowsDifferedAtOpen([](const TRowFormat& row) { return row.keepTogether == 0; });
}

void TTablePropsModel::SetAllowBreak(TCheck state) {
  for (const int32_t r : m_selection.rows) {
    const size_t i = static_cast<size_t>(r);
    m_rows[i].keepTogether = state == TCheck::Grayed ? m_original[i].keepTogether : state == TCheck::On ? 0 : 1;
  }
}

TCheck TTablePropsModel::HeaderRow() const {
  return RowCheck([](const TRowFormat& row) { return row.headerRow != 0; });
}
bool TTablePropsModel::HeaderRowGrayAllowed() const {
  return RowsDifferedAtOpen([](const TRowFormat& row) { return row.headerRow != 0; });
}

// Header rows must form an unbroken run from the top, so the selection has to be contiguous and
// start at row 0 or directly below a header row. Rows {2, 3} qualify if row 1 is a header. The
// working copies are consulted, so earlier edits count, and testing for row 0 first keeps the
// index from becoming -1.
bool TTablePropsModel::HeaderRowEnabled() const {
  const std::vector<int32_t>& rows = m_selection.rows;
  if (rows.empty() || rows.back() - rows.front() + 1 != static_cast<int32_t>(rows.size())) return false;
  return rows.front() == 0 || m_rows[static_cast<size_t>(rows.front() - 1)].headerRow != 0;
}

void TTablePropsModel::SetHeaderRow(TCheck state) {
  for (const int32_t r : m_selection.rows) {
    const size_t i = static_cast<size_t>(r);
    m_rows[i].headerRow = state == TCheck::Grayed ? m_original[i].headerRow : state == TCheck::On ? 1 : 0;
  }
}

// ---- "Column"

std::vector<std::pair<int32_t, int32_t>> TTablePropsModel::Columns() const {
  std::vector<std::pair<int32_t, int32_t>> columns;
  for (const TRowFormat& row : m_rows) {
    for (int32_t c = 0; c < RowCellCount(row); ++c) {
      const int32_t left = CellLeftEdge(row, c), right = CellRight(row, c);
      const bool known = std::any_of(columns.begin(), columns.end(), [&](const auto& column) {
        return IsNearlyEqual(column.first, left) && IsNearlyEqual(column.second, right);
      });
      if (!known) columns.emplace_back(left, right);
    }
  }
  std::sort(columns.begin(), columns.end());
  return columns;
}

namespace {

// Compares with the same tolerance as Columns, since a cell's edges may differ slightly from the
// pair kept for its column. Index 0 is also the answer when nothing matches.
size_t ColumnIndexOf(const std::vector<std::pair<int32_t, int32_t>>& columns, int32_t left, int32_t right) {
  for (size_t i = 0; i < columns.size(); ++i)
    if (IsNearlyEqual(columns[i].first, left) && IsNearlyEqual(columns[i].second, right)) return i;
  return 0;
}

}  // namespace

// The set yields ascending indexes without duplicates, as RangeLabel requires. The result is never
// empty: column 0 stands in when no cell is selected, even for a table without columns, so callers
// that index Columns must check the bound.
std::vector<int32_t> TTablePropsModel::SelectedColumns() const {
  const std::vector<std::pair<int32_t, int32_t>> columns = Columns();
  std::set<int32_t> selected;
  for (const TCellRef cell : m_selection.cells) {
    const TRowFormat& row = m_rows[static_cast<size_t>(cell.row)];
    selected.insert(static_cast<int32_t>(ColumnIndexOf(columns, CellLeftEdge(row, cell.cell), CellRight(row, cell.cell))));
  }
  if (selected.empty()) selected.insert(0);
  return {selected.begin(), selected.end()};
}

std::string TTablePropsModel::ColumnLabel() const { return RangeLabel(SelectedColumns(), "Column", "columns"); }

// Returns the matching rows in ascending order, each once. Cells are appended to the given list
// without clearing it, which lets SelectedColumnCells gather several columns into one list.
std::vector<int32_t> TTablePropsModel::ColumnCells(const std::pair<int32_t, int32_t>& column,
                                                   std::vector<TCellRef>* cells) const {
  std::vector<int32_t> rows;
  for (int32_t r = 0; r < static_cast<int32_t>(m_rows.size()); ++r) {
    const TRowFormat& row = m_rows[static_cast<size_t>(r)];
    for (int32_t c = 0; c < RowCellCount(row); ++c) {
      if (!IsNearlyEqual(CellLeftEdge(row, c), column.first) || !IsNearlyEqual(CellRight(row, c), column.second)) continue;
      if (cells) cells->push_back({r, c});
      if (rows.empty() || rows.back() != r) rows.push_back(r);
    }
  }
  return rows;
}

void TTablePropsModel::SelectColumn(size_t index) {
  const std::vector<std::pair<int32_t, int32_t>> columns = Columns();
  if (columns.empty()) return;
  TTablePropsSelection selection;
  selection.hasSelection = true;
  // The remainder wraps an index past the end, so NextColumn needs no test of its own: after
  // column 3 of 4 it asks for 4 and gets 0.
  selection.rows = ColumnCells(columns[index % columns.size()], &selection.cells);
  m_selection = std::move(selection);
}

void TTablePropsModel::PreviousColumn() {
  const size_t count = Columns().size();
  const int32_t first = SelectedColumns().front();
  // With no columns count - 1 wraps to a huge number, but SelectColumn returns before using it.
  SelectColumn(first == 0 ? count - 1 : static_cast<size_t>(first - 1));
}

void TTablePropsModel::NextColumn() { SelectColumn(static_cast<size_t>(SelectedColumns().back() + 1)); }

// The first cell sets the width and the unit that the others are compared with. Differing widths
// leave twips and tenths at their defaults and raise the differ flag. Tenths refer to the table's
// width, not the available width: 1500 in a table of 6000 gives 250.
TWidthShown TTablePropsModel::WidthOf(const std::vector<TCellRef>& cells) const {
  TWidthShown shown;
  if (cells.empty()) return shown;
  const TRowFormat& firstRow = m_rows[static_cast<size_t>(cells.front().row)];
  const int32_t first = CellRight(firstRow, cells.front().cell) - CellLeftEdge(firstRow, cells.front().cell);
  shown.percent = CellAt(m_rows, cells.front()).relativeWidth != 0;
  for (const TCellRef cell : cells) {
    const TRowFormat& row = m_rows[static_cast<size_t>(cell.row)];
    if ((CellAt(m_rows, cell).relativeWidth != 0) != shown.percent) shown.modeMixed = true;
    if (!IsNearlyEqual(CellRight(row, cell.cell) - CellLeftEdge(row, cell.cell), first)) shown.differ = true;
  }
  if (!shown.differ) {
    shown.twips = first;
    shown.tenths = MulDiv64(first, 1000, TableWidth());
  }
  return shown;
}

std::vector<TCellRef> TTablePropsModel::SelectedColumnCells() const {
  const std::vector<std::pair<int32_t, int32_t>> columns = Columns();
  std::vector<TCellRef> cells;
  for (const int32_t index : SelectedColumns())
    if (static_cast<size_t>(index) < columns.size()) ColumnCells(columns[static_cast<size_t>(index)], &cells);
  return cells;
}

TWidthShown TTablePropsModel::ColumnWidth() const { return WidthOf(SelectedColumnCells()); }

void TTablePropsModel::SetColumnWidth(bool percent, int32_t value) { SetWidths(SelectedColumnCells(), percent, value); }

void TTablePropsModel::SetColumnWidthInPercent(bool percent) { SetRelativeWidths(SelectedColumnCells(), percent); }

void TTablePropsModel::SetRelativeWidths(const std::vector<TCellRef>& cells, bool percent) {
  for (const TCellRef cell : cells) CellAt(m_rows, cell).relativeWidth = percent ? 1 : 0;
}

// The value is in twips, or in tenths of a percent of the table's width. Twips simply replace the
// widths, so the row's right edge moves; a percentage trades width with the row's unaffected
// cells.
void TTablePropsModel::SetWidths(const std::vector<TCellRef>& cells, bool percent, int32_t value) {
  if (value <= 0) return;
  // Read once before any row changes, so that every row takes its share of the same width.
  const int32_t tableWidth = TableWidth();
  if (percent && tableWidth <= 0) return;
  for (int32_t r = 0; r < static_cast<int32_t>(m_rows.size()); ++r) {
    TRowFormat& row = m_rows[static_cast<size_t>(r)];
    const int32_t count = RowCellCount(row);
    std::vector<bool> affected(static_cast<size_t>(count), false);
    int32_t n = 0;
    // Repeated cells are counted once, because n later divides the shared width. Rows with n at 0
    // are skipped, which also rules out a division by zero.
    for (const TCellRef cell : cells)
      if (cell.row == r && cell.cell < count && !affected[static_cast<size_t>(cell.cell)])
        affected[static_cast<size_t>(cell.cell)] = true, ++n;
    if (n == 0) continue;
    std::vector<int32_t> widths(static_cast<size_t>(count));
    for (int32_t c = 0; c < count; ++c) widths[static_cast<size_t>(c)] = CellRight(row, c) - CellLeftEdge(row, c);
    if (!percent) {
      for (int32_t c = 0; c < count; ++c)
        if (affected[static_cast<size_t>(c)]) widths[static_cast<size_t>(c)] = value;
    } else {
      const int32_t rowWidth = CellRight(row, count - 1) - row.leftEdge;
      // The affected cells share n times the percentage, capped so that each remaining cell can
      // keep the minimum width. In a table of 6000 with three cells of 2000, setting one cell to
      // 500 tenths asks for 3000, under the cap of 6000 minus two minimum widths.
      const int32_t together = std::min(MulDiv64(tableWidth, static_cast<int64_t>(n) * value, 1000),
                                         rowWidth - kMinCellWidth * (count - n));
      const int32_t each = std::max(together / n, kMinCellWidth);
      for (int32_t c = 0; c < count; ++c) {
        if (!affected[static_cast<size_t>(c)]) continue;
        int32_t difference = each - widths[static_cast<size_t>(c)];
        widths[static_cast<size_t>(c)] = each;
        if (difference > 0) {
          // Taken from the unaffected cells to the right, then to the left, none below 180.
          const auto take = [&](int32_t from) {
            if (affected[static_cast<size_t>(from)]) return;
            // A neighbour gives only what it has above the minimum. To grow the first of three
            // 2000 cells to 3000, the second gives 1000 and the third stays at 2000.
            const int32_t given = std::min(difference, std::max(widths[static_cast<size_t>(from)] - kMinCellWidth, 0));
            widths[static_cast<size_t>(from)] -= given;
            difference -= given;
          };
          for (int32_t k = c + 1; k < count && difference > 0; ++k) take(k);
          for (int32_t k = c - 1; k >= 0 && difference > 0; --k) take(k);
        } else if (difference < 0) {
          for (int32_t k = c + 1; k < count; ++k) {
            if (affected[static_cast<size_t>(k)]) continue;
            // The difference is negative here, so subtracting it widens the nearest unaffected
            // cell to the right by the width set free: shrinking from 2000 to 600 adds 1400 to it.
            widths[static_cast<size_t>(k)] -= difference;
            break;
          }
        }
      }
    }
    // Cells store their right edges only, so a changed width shifts all later boundaries in the
    // row; they are rebuilt from the left edge, which stays put.
    int32_t right = row.leftEdge;
    for (int32_t c = 0; c < count; ++c) {
      right += widths[static_cast<size_t>(c)];
      row.cells[static_cast<size_t>(c)].rightBoundary = right;
      if (affected[static_cast<size_t>(c)]) row.cells[static_cast<size_t>(c)].relativeWidth = percent ? 1 : 0;
    }
  }
}

// ---- "Cell"

std::vector<TCellRef> TTablePropsModel::ScopeCells(bool wholeTable, bool withContinuations) const {
  std::vector<TCellRef> cells;
  if (!wholeTable) {
    for (const TCellRef cell : m_selection.cells)
      if (withContinuations || !IsLowerMergePart(CellAt(m_rows, cell))) cells.push_back(cell);
  }
  // Tests the selection itself, not the filtered list: a selection made up of lower merge parts
  // alone gives an empty result instead of widening to the whole table.
  if (wholeTable || m_selection.cells.empty()) {
    cells.clear();
    for (int32_t r = 0; r < static_cast<int32_t>(m_rows.size()); ++r)
      for (int32_t c = 0; c < RowCellCount(m_rows[static_cast<size_t>(r)]); ++c)
        if (withContinuations || !IsLowerMergePart(m_rows[static_cast<size_t>(r)].cells[static_cast<size_t>(c)]))
          cells.push_back({r, c});
    return cells;
  }
  if (withContinuations) {
    const std::vector<TCellRef> chosen = cells;
    for (const TCellRef cell : chosen)
      for (const TCellRef next : MergeContinuations(m_rows, cell)) cells.push_back(next);
    // A continuation may already be part of the selection, so the list is sorted to bring
    // duplicates together before they are dropped.
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  }
  return cells;
}

TWidthShown TTablePropsModel::CellWidth() const { return WidthOf(ScopeCells(false, false)); }

void TTablePropsModel::SetCellWidth(bool percent, int32_t value) { SetWidths(ScopeCells(false, true), percent, value); }

void TTablePropsModel::SetCellWidthInPercent(bool percent) { SetRelativeWidths(ScopeCells(false, true), percent); }

// Returns -1 when the cells disagree or there are none, so that no choice is shown as set.
int32_t TTablePropsModel::CellAlignment() const {
  const std::vector<TCellRef> cells = ScopeCells(false, false);
  if (cells.empty()) return -1;
  const int32_t first = CellAt(m_rows, cells.front()).verticalAlignment;
  for (const TCellRef cell : cells)
    if (CellAt(m_rows, cell).verticalAlignment != first) return -1;
  return first;
}

void TTablePropsModel::SetCellAlignment(int32_t alignment) {
  for (const TCellRef cell : ScopeCells(false, true)) CellAt(m_rows, cell).verticalAlignment = static_cast<uint8_t>(alignment);
}

// On means that all four margins are unset in each cell and the table's defaults apply. Cells with
// different margins give Grayed; equal margins with even one side set give Off.
TCheck TTablePropsModel::SameAsTable() const {
  const std::vector<TCellRef> cells = ScopeCells(false, false);
  if (cells.empty()) return TCheck::On;
  const std::array<int32_t, 4> first = CellAt(m_rows, cells.front()).paddings;
  bool allUnset = true;
  for (const TCellRef cell : cells) {
    const std::array<int32_t, 4>& margins = CellAt(m_rows, cell).paddings;
    if (margins != first) return TCheck::Grayed;
    allUnset = allUnset && std::all_of(margins.begin(), margins.end(), [](int32_t m) { return m == kUnsetProp; });
  }
  return allUnset ? TCheck::On : TCheck::Off;
}

// Returns the first cell's stored values, which may be kUnsetProp, so callers must resolve unset
// sides before showing them.
std::array<int32_t, 4> TTablePropsModel::CellMargins() const {
  const std::vector<TCellRef> cells = ScopeCells(false, false);
  return cells.empty() ? std::array<int32_t, 4>{} : CellAt(m_rows, cells.front()).paddings;
}

// Turning the setting off copies the table's current margins into the cells, giving them explicit
// values to edit from; later changes to the defaults no longer reach them.
void TTablePropsModel::SetSameAsTable(bool same) {
  const std::array<int32_t, 4> defaults = DefaultMargins();
  for (const TCellRef cell : ScopeCells(false, true))
    CellAt(m_rows, cell).paddings = same ? std::array<int32_t, 4>{kUnsetProp, kUnsetProp, kUnsetProp, kUnsetProp} : defaults;
}

void TTablePropsModel::SetCellMargin(int side, int32_t twips) {
  for (const TCellRef cell : ScopeCells(false, true)) CellAt(m_rows, cell).paddings[static_cast<size_t>(side)] = twips;
}

// ---- Scopes, borders and shading

std::string TTablePropsModel::FirstScopeItem() const {
  if (m_selection.onlyWholeTable || m_selection.cells.empty()) return {};
  return m_selection.hasSelection ? "selected cells" : "current cell";
}

void TTablePropsModel::SummariseBorders() {
  m_borders->Summarise(ScopeCells(BorderScopeWholeTable(), false));
  m_borders->ChooseFirstWidthAndColor();
}

void TTablePropsModel::ApplyBorders(uint8_t remove, uint8_t apply, bool fromClipboard) {
  const bool whole = BorderScopeWholeTable();
  m_borders->ApplyBorders(ScopeCells(whole, false), whole, remove, apply, fromClipboard);
  // The summary is taken again after the change, so that it describes the borders just applied.
  SummariseBorders();
}

uint32_t TTablePropsModel::Shading() const {
  const std::vector<TCellRef> cells = ScopeCells(ShadingScopeWholeTable(), false);
  if (cells.empty()) return kColorAuto;
  // A cell without its own colour shows its row's, so the effective colours are compared. A mix is
  // reported as kUnsetProp, which SetShading ignores, so passing the result back changes nothing.
  const auto shown = [this](TCellRef cell) {
    const uint32_t own = CellAt(m_rows, cell).shading;
    return own == kColorAuto ? m_rows[static_cast<size_t>(cell.row)].shading : own;
  };
  const uint32_t first = shown(cells.front());
  for (const TCellRef cell : cells)
    if (shown(cell) != first) return static_cast<uint32_t>(kUnsetProp);
  return first;
}

void TTablePropsModel::SetShading(uint32_t color) {
  if (color == static_cast<uint32_t>(kUnsetProp)) return;
  const std::vector<TCellRef> cells = ScopeCells(ShadingScopeWholeTable(), true);
  std::set<int32_t> rows;
  for (const TCellRef cell : cells) rows.insert(cell.row);
  // A row's own shading would show through the cells it keeps; they take it over first.
  for (const int32_t r : rows) {
    TRowFormat& row = m_rows[static_cast<size_t>(r)];
    if (row.shading == kColorAuto) continue;
    // This must come before the new colour is written: if the choice is kColorAuto, a cell set
    // first would be filled with the row's colour again here. Recolouring one of three plain cells
    // in a shaded row leaves the other two looking as before, now with the colour stored in them.
    for (int32_t c = 0; c < RowCellCount(row); ++c)
      if (row.cells[static_cast<size_t>(c)].shading == kColorAuto) row.cells[static_cast<size_t>(c)].shading = row.shading;
    row.shading = kColorAuto;
  }
  for (const TCellRef cell : cells) CellAt(m_rows, cell).shading = color;
}
