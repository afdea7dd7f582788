/*
 * Turns the consecutive table rows from one paragraph on into a single table element, cut to the
 * body writer's current range. WriteDocxTable works in two passes: the first collects the rows
 * that have a format and the part of them to write, the second builds the row and cell elements.
 * The grid comes between them, because skipped columns and cell spans are counted in the
 * boundaries shared by the whole table. Cell text goes back to TDocxBodyWriter, which also lends
 * its range, context and table depth.
 */
#include "formats/docx/DocxTableWriter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/FormatRecords.h"
#include "base/Xml.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "formats/docx/DocxBodyWriter.h"
#include "formats/docx/DocxPropsWriter.h"
#include "formats/docx/DocxWriteContext.h"

namespace {

// The position is the model's alignment number: 0 left, 1 center, 2 right.
constexpr std::array<std::string_view, 3> kAlignments = {"left", "center", "right"};
// Paddings are kept left, top, right, bottom.
constexpr std::array<std::pair<std::string_view, size_t>, 4> kMarginSides = {
    {{"left", 0}, {"right", 2}, {"top", 1}, {"bottom", 3}}};

void AddTwipsWidth(TXML* parent, std::string_view name, int32_t twips) {
  TXML* node = parent->AddWChild(name);
  node->AddWAttribute("type", "dxa");
  node->AddWAttributeInt("w", twips);
}

// Four unset sides give no element at all; otherwise only the set sides get a child, which keeps
// an unset side apart from a width of 0.
void WriteMargins(TXML* parent, std::string_view name, const std::array<int32_t, 4>& paddings) {
  if (std::all_of(paddings.begin(), paddings.end(), [](int32_t value) { return value == kUnsetProp; })) return;
  TXML* margins = parent->AddWChild(name);
  for (const auto& [side, index] : kMarginSides)
    if (paddings[index] != kUnsetProp) AddTwipsWidth(margins, side, paddings[index]);
}

// Numbers outside 0 to 2 go to the nearer end, so 5 becomes "right" and the index stays inside the
// table.
std::string_view AlignmentName(int32_t alignment) {
  return kAlignments[static_cast<size_t>(std::clamp(alignment, 0, 2))];
}

// The number of boundaries from left (exclusive) up to right (inclusive).
int32_t BoundariesBetween(const std::vector<int32_t>& boundaries, int32_t left, int32_t right) {
  // Leaving out the left edge and counting the right one gives a number of grid columns: with
  // boundaries 0, 1000, 3000 and 5000, a cell from 1000 to 5000 counts 3000 and 5000, thus 2.
  return static_cast<int32_t>(std::count_if(boundaries.begin(), boundaries.end(),
                                            [&](int32_t x) { return x > left && x <= right; }));
}

struct TWrittenRow {
  TTableRow* row = nullptr;
  TTextRange range;  // its paragraphs within the written range, the row end left out
};

}  // namespace

TDocxTableWriter::TDocxTableWriter(TDocxBodyWriter& body) : m_body(body) {}

// WriteDocxTable passes the first row as previous, since its values are the ones standing in the
// table's own properties.
void TDocxTableWriter::WriteDocxTableProps(const TTableRow* previous, const TTableRow& row, TXML* node) {
  const TRowFormat& format = row.format;
  if (previous == nullptr || previous->format.paddings != format.paddings) WriteMargins(node, "tblCellMar", format.paddings);
  if (previous == nullptr || previous->format.alignment != format.alignment)
    AddDocxValue(node, "jc", AlignmentName(format.alignment));
  // Unlike paddings and alignment, the width is not compared with the previous row: a nonzero one
  // is written again.
  if (format.preferredWidth != 0) {
    TXML* width = node->AddWChild("tblW");
    width->AddWAttribute("type", "pct");
    width->AddWAttributeInt("w", format.preferredWidth);
  }
  // Automatic shading is written only where the previous row has another one, because it then has
  // to override that colour.
  if (format.shading != kColorAuto || (previous != nullptr && previous->format.shading != format.shading))
    WriteDocxShading(node, format.shading);
}

// The first paragraph has to be a table paragraph inside the range; otherwise nothing is written
// and the same number comes back, so a caller would not advance.
int32_t TDocxTableWriter::WriteDocxTable(int32_t firstPar, TXML* container) {
  TDoc& doc = m_body.Context().Doc;
  const TTextRange& range = m_body.CurrentRange();
  const int32_t last = std::min(range.end.paragraph, doc.ParCount() - 1);

  std::vector<TWrittenRow> rows;
  int32_t par = firstPar;
  while (par <= last && IsTablePar(doc, par)) {
    const TTextRange rowRange = RowRange(doc, par);
    TTableRow* row = RowProps(doc, par);
    // At least par itself, so that par moves forward on each turn.
    const int32_t rowEnd = std::max(rowRange.end.paragraph, par);
    // Cells without their row's format (a damaged file; without a row end they reach to the end
    // of the story) end the table, and their paragraphs are written on their own: nothing of
    // the text is left out.
    if (row == nullptr || row->format.cellCount <= 0) {
      // Only a leading row without a format is consumed here. After good rows par stays on the
      // damaged row and is returned, which leaves its text to the caller.
      if (rows.empty()) par = rowEnd + 1;
      break;
    }
    TWrittenRow written{row, rowRange};
    // Starts at par and not at the row's own start, so a range that begins in the middle of a row
    // drops the cells before it.
    SetTextPos(written.range.start, par, par == range.start.paragraph ? range.start.character : 0);
    // The row-end paragraph holds only the row's mark.
    const int32_t lastCellPar = std::min(rowEnd - 1, last);
    SetTextPos(written.range.end, lastCellPar,
               lastCellPar == range.end.paragraph ? range.end.character : doc.Par(lastCellPar).CharCount());
    // A row with nothing but its mark is passed over: with par and rowEnd both 7, lastCellPar is
    // 6.
    if (lastCellPar >= par) rows.push_back(written);
    par = rowEnd + 1;
  }
  if (rows.empty()) {
    // No row format to write: the paragraphs stand on their own.
    for (int32_t p = firstPar; p < par && p <= last; ++p)
      m_body.WriteDocxParagraph(p, p == range.start.paragraph ? range.start.character : 0,
                                p == range.end.paragraph ? range.end.character : -1, container);
    // The table depth has not been raised yet, so there is nothing to undo on this way out.
    return par;
  }

  // Stays raised while the cells' paragraphs are written; a return added before the matching
  // decrement would have to lower it too.
  ++m_body.m_state.tableDepth;
  std::vector<TTableRow*> tableRows;
  for (const TWrittenRow& written : rows) tableRows.push_back(written.row);
  int32_t indent = tableRows.front()->format.leftEdge;
  // The leftmost row sets the table's indent; rows starting further right skip grid columns
  // instead.
  for (const TTableRow* row : tableRows) indent = std::min(indent, row->format.leftEdge);

  TXML* table = container->AddWChild("tbl");
  TXML* tableProps = table->AddWChild("tblPr");
  const TTableRow& firstRow = *tableRows.front();
  WriteDocxTableProps(nullptr, firstRow, tableProps);
  AddTwipsWidth(tableProps, "tblInd", indent);
  // A fixed layout keeps the grid's widths instead of fitting the columns to their content.
  tableProps->AddWChild("tblLayout")->AddWAttribute("type", "fixed");

  const std::vector<int32_t> boundaries = GetTableColumnBoundaries(doc, firstPar, &tableRows, TMergeGrid::Keep);
  TXML* grid = table->AddWChild("tblGrid");
  // A column is the gap between two neighbours: boundaries 0, 2000 and 5000 give widths 2000 and
  // 3000.
  for (size_t i = 1; i < boundaries.size(); ++i)
    grid->AddWChild("gridCol")->AddWAttributeInt("w", boundaries[i] - boundaries[i - 1]);

  for (const TWrittenRow& written : rows) {
    const TRowFormat& format = written.row->format;
    TXML* tableRow = table->AddWChild("tr");
    if (written.row != &firstRow) {
      const TTableRow& first = firstRow;
      const bool differs = first.format.paddings != format.paddings || first.format.alignment != format.alignment ||
                           format.preferredWidth != 0 || format.shading != first.format.shading ||
                           format.shading != kColorAuto;
      if (differs) WriteDocxTableProps(&first, *written.row, tableRow->AddWChild("tblPrEx"));
    }
    const int32_t cellCount = std::clamp(format.cellCount, 0, kMaxTableCells);
    // Rows without cells were turned away while collecting, so the count is at least 1 and the
    // index is valid.
    const int32_t lastRight = format.cells[static_cast<size_t>(cellCount - 1)].rightBoundary;
    TXML* rowProps = tableRow->AddWChild("trPr");
    // The boundaries up to the left edge include the edge itself, which the subtraction takes off:
    // with 0, 1000 and 3000, a row starting at 1000 counts 2 and skips 1 column.
    const int32_t gridBefore = BoundariesBetween(boundaries, INT32_MIN, format.leftEdge) - 1;
    const int32_t gridAfter = BoundariesBetween(boundaries, lastRight, INT32_MAX);
    if (gridBefore > 0) AddDocxValue(rowProps, "gridBefore", gridBefore);
    if (gridAfter > 0) AddDocxValue(rowProps, "gridAfter", gridAfter);
    if (format.leftEdge != indent) AddTwipsWidth(rowProps, "wBefore", format.leftEdge);
    TXML* height = rowProps->AddWChild("trHeight");
    // The sign of the height holds its rule: -400 is written as exactly 400, 400 as at least 400,
    // and 0 as automatic.
    height->AddWAttributeInt("val", format.height < 0 ? -format.height : format.height);
    height->AddWAttribute("hRule", format.height == 0 ? "auto" : format.height < 0 ? "exact" : "atLeast");
    if (format.keepTogether) rowProps->AddWChild("cantSplit");
    if (format.headerRow) rowProps->AddWChild("tblHeader");

    for (int32_t cellPar = written.range.start.paragraph; cellPar <= written.range.end.paragraph;) {
      const TTextRange cellRange = CellRange(doc, cellPar);
      // A column number beyond the row's cells falls back to the last cell's format instead of
      // reading past it.
      const int32_t column = std::clamp(CellColumn(doc, cellPar), 0, cellCount - 1);
      const TCellFormat& cell = format.cells[static_cast<size_t>(column)];
      // A cell stores only its right edge; its left one is the right edge of the cell before it,
      // or the row's left edge.
      const int32_t left = column > 0 ? format.cells[static_cast<size_t>(column - 1)].rightBoundary : format.leftEdge;
      TXML* tableCell = tableRow->AddWChild("tc");
      TXML* cellProps = tableCell->AddWChild("tcPr");
      const int32_t span = BoundariesBetween(boundaries, left, cell.rightBoundary);
      if (span > 1) AddDocxValue(cellProps, "gridSpan", span);
      WriteMargins(cellProps, "tcMar", cell.paddings);
      if (cell.relativeWidth) AddOwnExtension(cellProps, "qel:tcRelativeWidth", "");
      if (cell.merged) AddDocxValue(cellProps, "vMerge", cell.mergeStart ? "restart" : "continue");
      AddDocxValue(cellProps, "vAlign", cell.verticalAlignment == 1 ? "center" : cell.verticalAlignment == 2 ? "bottom" : "top");
      TXML* borders = cellProps->AddWChild("tcBorders");
      // Borders are kept left, top, right, bottom.
      constexpr std::array<std::pair<std::string_view, size_t>, 4> kSides = {
          {{"left", 0}, {"right", 2}, {"top", 1}, {"bottom", 3}}};
      for (const auto& [side, index] : kSides) WriteDocxBorder(borders->AddWChild(side), cell.borders[index].border, false);
      if (cell.shading != kColorAuto) WriteDocxShading(cellProps, cell.shading);

      const int32_t cellLast = std::min(cellRange.end.paragraph, written.range.end.paragraph);
      for (int32_t p = cellPar; p <= cellLast; ++p) {
        // Only the first and last paragraphs of the row's range can be cut; the others pass 0 and
        // -1.
        const int32_t firstChar = p == written.range.start.paragraph ? written.range.start.character : 0;
        const int32_t endChar = p == written.range.end.paragraph ? written.range.end.character : -1;
        m_body.WriteDocxParagraph(p, firstChar, endChar, tableCell);
      }
      // Moves on by at least one paragraph even if the cell's range ends before cellPar.
      cellPar = std::max(cellLast, cellPar) + 1;
    }
  }
  --m_body.m_state.tableDepth;
  return par;
}
