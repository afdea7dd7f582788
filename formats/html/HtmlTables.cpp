/*
 * Writes rows with differing cell edges as one HTML table. The edges of all rows are first merged
 * into column boundaries; TTableGrid holds them and tells how many rows and columns a cell covers
 * and which row can carry the widths. WriteHtmlTable then takes the rows from top to bottom and
 * their cells from left to right, calling writeCell or skipCell once for each cell, so a caller
 * can follow its own content in step. With a THtmlTableClasses, widths are left out and cell
 * styles become class names.
 */
#include "formats/html/HtmlTables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "base/FormatRecords.h"
#include "base/HtmlNames.h"
#include "formats/html/HtmlStyles.h"

namespace {

class TTableGrid {
 public:
  explicit TTableGrid(std::span<const TRowFormat *const> rows)
      : m_rows(rows), m_boundaries(HtmlTableColumnBoundaries(rows)) {
    // The first row with as many cells as the grid has columns carries the widths; with boundaries
    // 0, 1000, 2000 and 3000 that is a row of three cells. When there is none, m_referenceRow
    // stays -1 and WriteHtmlTable adds a row of empty cells for them.
    for (size_t r = 0; r < rows.size(); ++r) {
      if (rows[r]->cellCount + 1 == static_cast<int32_t>(m_boundaries.size())) {
        m_referenceRow = static_cast<int>(r);
        break;
      }
    }
    for (const TRowFormat *row : rows) {
      for (int c = 0; c < CellCount(*row); ++c) {
        if (row->cells[c].mergeStart && row->height != 0) m_keepHeights = true;
      }
    }
  }

  static int CellCount(const TRowFormat &row) { return std::clamp(row.cellCount, 0, kMaxTableCells); }

  // Of two boundaries close to x the right one wins. Edges of the table's own rows are found,
  // since each was either kept as a boundary or dropped for being close to one.
  int ColumnIndexOf(int32_t x) const {
    for (int i = static_cast<int>(m_boundaries.size()) - 1; i >= 0; --i) {
      if (IsNearlyEqual(m_boundaries[i], x)) return i;
    }
    return -1;
  }

  int RowSpan(size_t row, int cell) const {
    // Cells are matched by right boundary, because the same column can have another index in
    // another row. A merge started in row 0 and continued in rows 1 and 2 gives 3; the first row
    // without a matching continuation ends it.
    const int32_t right = m_rows[row]->cells[cell].rightBoundary;
    int span = 1;
    for (size_t r = row + 1; r < m_rows.size(); ++r) {
      const TRowFormat &next = *m_rows[r];
      const auto end = next.cells.begin() + CellCount(next);
      const bool continues = std::any_of(next.cells.begin(), end, [&](const TCellFormat &c) {
        return IsNearlyEqual(c.rightBoundary, right) && c.merged && !c.mergeStart;
      });
      if (!continues) break;
      ++span;
    }
    return span;
  }

  std::string CellWidthCss(int32_t width) const {
    const TRowFormat &first = *m_rows.front();
    if (first.preferredWidth <= 0) return "width:" + TwipsToPtText(width) + ";";
    const int32_t tableWidth = TableWidth();
    const double percent = tableWidth > 0 ? 100.0 * width / tableWidth : 0;
    // The precision of %g counts all significant digits, so two more than the integer digits leave
    // two decimals: 3000 of 9000 twips gives 33.33. Tiny values become 0, since %g would write
    // them with an exponent.
    const int integerDigits = percent < 10 ? 1 : percent < 100 ? 2 : 3;
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.*g", integerDigits + 2, percent < 0.001 ? 0.0 : percent);
    return std::string("width:") + text.data() + "%;";
  }

  int32_t TableWidth() const { return m_boundaries.empty() ? 0 : m_boundaries.back() - m_boundaries.front(); }
  const std::vector<int32_t> &Boundaries() const { return m_boundaries; }
  int ReferenceRow() const { return m_referenceRow; }
  bool KeepHeights() const { return m_keepHeights; }

 private:
  std::span<const TRowFormat *const> m_rows;
  std::vector<int32_t> m_boundaries;
  int m_referenceRow = -1;
  bool m_keepHeights = false;
};

// The style attribute of a web page's cell, or the class of an eBook's.
std::string StyleAttribute(const std::string &css, THtmlTableClasses *classes) {
  if (classes) return " class=\"td" + std::to_string(classes->ClassOf(css)) + "\"";
  return " style=\"" + css + "\"";
}

std::string FillerCell(int colspan, const std::string &widthCss, THtmlTableClasses *classes) {
  return "<td colspan=\"" + std::to_string(colspan) + "\"" +
         StyleAttribute(classes ? std::string("border:none") : widthCss + "border:none", classes) + "></td>\r\n";
}

std::string CellStyle(const TTableGrid &grid, const TRowFormat &row, const TCellFormat &cell, int32_t width,
                      bool referenceRow, const THtmlTableClasses *classes) {
  std::string style = referenceRow && !classes ? grid.CellWidthCss(width) : std::string();
  std::array<int32_t, 4> padding{};  // left, top, right, bottom
  for (int side = 0; side < 4; ++side) {
    padding[side] = cell.paddings[side] == kUnsetProp ? row.paddings[side] : cell.paddings[side];
  }
  // Paddings and borders are stored as left, top, right, bottom but passed as left, right, top,
  // bottom, hence the crossed indices.
  style += classes ? classes->Padding(padding[0], padding[2], padding[1], padding[3])
                   : PaddingCss(padding[0], padding[2], padding[1], padding[3]);
  if (cell.shading != kColorAuto) style += "background:" + HtmlColorName(cell.shading) + ";";
  const TBorder &left = cell.borders[0].border;
  const TBorder &top = cell.borders[1].border;
  const TBorder &right = cell.borders[2].border;
  const TBorder &bottom = cell.borders[3].border;
  style += classes ? classes->Borders(left, right, top, bottom) : BordersCss(left, right, top, bottom);
  return style;
}

}  // namespace

std::vector<int32_t> HtmlTableColumnBoundaries(std::span<const TRowFormat *const> rows) {
  std::vector<int32_t> edges;
  for (const TRowFormat *row : rows) {
    edges.push_back(row->leftEdge);
    for (int c = 0; c < TTableGrid::CellCount(*row); ++c) edges.push_back(row->cells[c].rightBoundary);
  }
  // Each edge is compared with the last kept boundary alone, which needs sorted edges. A chain of
  // close edges is not swallowed whole: 0, 2 and 4 give 0 and 4, as 4 is more than 3 twips from 0.
  std::sort(edges.begin(), edges.end());
  std::vector<int32_t> boundaries;
  for (int32_t x : edges) {
    if (boundaries.empty() || !IsNearlyEqual(boundaries.back(), x)) boundaries.push_back(x);
  }
  return boundaries;
}

void WriteHtmlTable(std::span<const TRowFormat *const> rows, std::string &out, const THtmlTableCells &cells,
                    THtmlTableClasses *classes) {
  if (rows.empty()) return;
  const TTableGrid grid(rows);
  const std::vector<int32_t> &boundaries = grid.Boundaries();
  const TRowFormat &first = *rows.front();

  if (classes) {
    out += "<table style=\"border-spacing:0;border-collapse:collapse\">\r\n";
  } else {
    out += "<table style=\"border-spacing:0;border-collapse:collapse;";
    if (first.alignment == 0 && boundaries.front() != 0) out += "margin-left:" + TwipsToPtText(boundaries.front()) + ";";
  out += "width:";
  // preferredWidth counts fiftieths of a percent, so 2500 gives 50%.
  out += first.preferredWidth > 0 ? std::to_string(first.preferredWidth / 50) + "%" : TwipsToPtText(grid.TableWidth());
  if (first.alignment == 1) out += ";margin-left:auto;margin-right:auto";
    if (first.alignment == 2) out += ";margin-left:auto;margin-right:0";
    out += "\">\r\n";
  }

  for (size_t r = 0; r < rows.size(); ++r) {
    const TRowFormat &row = *rows[r];
    const std::string height = classes ? classes->Length(std::abs(row.height)) : TwipsToPtText(std::abs(row.height));
    out += row.height != 0 ? "<tr style=\"height:" + height + "\">\r\n" : std::string("<tr>\r\n");
    const int leftIndex = grid.ColumnIndexOf(row.leftEdge);
    if (leftIndex > 0) out += FillerCell(leftIndex, grid.CellWidthCss(row.leftEdge - boundaries.front()), classes);

    int32_t left = row.leftEdge;
    const int cellCount = TTableGrid::CellCount(row);
    for (int c = 0; c < cellCount; ++c) {
      const TCellFormat &cell = row.cells[c];
      const int32_t cellLeft = left;
      // Moved on before the merge test, so that a skipped cell still sets the left edge of the
      // next one.
      left = cell.rightBoundary;
      if (cell.merged && !cell.mergeStart) {
        cells.skipCell(static_cast<int>(r), c);
        continue;
      }
      out += "<td";
      out += cell.verticalAlignment == 0   ? " valign=\"top\""
             : cell.verticalAlignment == 1 ? " valign=\"middle\""
                                           : " valign=\"bottom\"";
      if (cell.mergeStart) out += " rowspan=\"" + std::to_string(grid.RowSpan(r, c)) + "\"";
      // Counted in grid columns: a cell from 0 to 2000 over boundaries 0, 500 and 2000 spans 2.
      const int span = grid.ColumnIndexOf(cell.rightBoundary) - grid.ColumnIndexOf(cellLeft);
      if (span > 1) out += " colspan=\"" + std::to_string(span) + "\"";
      out += StyleAttribute(CellStyle(grid, row, cell, cell.rightBoundary - cellLeft,
                                      grid.ReferenceRow() == static_cast<int>(r), classes),
                            classes) +
             ">\r\n";
      cells.writeCell(static_cast<int>(r), c, out);
      out += "</td>\r\n";
    }

    // After the loop, left is the row's right end; the columns beyond it are filled like those
    // before the row.
    const int lastIndex = grid.ColumnIndexOf(left);
    const int lastBoundary = static_cast<int>(boundaries.size()) - 1;
    if (lastIndex >= 0 && lastIndex < lastBoundary) {
      out += FillerCell(lastBoundary - lastIndex, grid.CellWidthCss(boundaries.back() - left), classes);
    }
    // This cell lies beyond the last grid column and has no rowspan, so its height holds the row
    // open when the other cells are merged away.
    if (grid.KeepHeights()) out += "<td" + StyleAttribute("width:0;height:" + height + ";border:none", classes) + "></td>\r\n";
    out += "</tr>\r\n";
  }

  // No row matched the grid column for column, so a last row of zero height states the widths of
  // all columns.
  if (grid.ReferenceRow() < 0) {
    out += "<tr style=\"height:0;border:none\">\r\n";
    for (size_t i = 0; i + 1 < boundaries.size(); ++i) {
      const std::string width = classes ? std::string() : grid.CellWidthCss(boundaries[i + 1] - boundaries[i]);
      out += "<td" + StyleAttribute(width + "border:none", classes) + "></td>\r\n";
    }
    if (grid.KeepHeights()) out += "<td" + StyleAttribute("width:0;border:none", classes) + "></td>\r\n";
    out += "</tr>\r\n";
  }
  out += "</table>\r\n";
}
