#pragma once
// The rules of Table Properties, apart from its widgets: working copies of every row format of
// the table, the rows, columns and cells each page acts on, the table, row, column and cell
// changes, shading, and the Borders page's model over the same copies. Lengths in twips,
// percentages in tenths of a percent.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/FormatRecords.h"
#include "dialogs/TableBordersModel.h"

// What the document's selection covers when the dialog opens or navigates.
struct TTablePropsSelection {
  std::vector<int32_t> rows;    // the rows the selection meets, sorted; the caret's row without one
  std::vector<TCellRef> cells;  // selected cells widened to whole cells; the caret's cell; none on a row end
  bool hasSelection = false;
  // Only "whole table" is offered: the table is selected, or only row ends, or the caret is on one.
  bool onlyWholeTable = false;
};

enum class TCheck : uint8_t { Off, On, Grayed };

// The width shown on the Column and Cell pages.
struct TWidthShown {
  bool modeMixed = false;  // percent and units differ among the cells: no mode, field blank and disabled
  bool percent = false;
  bool differ = false;       // the widths differ: the field is blank
  int32_t twips = 180;       // in units
  int32_t tenths = 10;       // in percent
};

constexpr int32_t kMinCellWidth = 180;
constexpr int32_t kMaxTableLength = 31680;

class TTablePropsModel {
 public:
  // The available width is the width percentages refer to; 0 when unknown (percent not offered).
  TTablePropsModel(std::vector<TRowFormat> rows, int32_t availableWidth, TTablePropsSelection selection);
  ~TTablePropsModel();

  const std::vector<TRowFormat>& Rows() const { return m_rows; }
  // A row format differs from what the table had.
  bool Changed() const { return m_rows != m_original; }
  const TTablePropsSelection& Selection() const { return m_selection; }
  // The document's selection moved (after navigation the form selects it in the document).
  void SetSelection(TTablePropsSelection selection) { m_selection = std::move(selection); }

  // The smallest left edge, and the widest row from it.
  int32_t LeftMost() const;
  int32_t TableWidth() const;
  bool PercentOffered() const { return m_available > 0 && TableWidth() > 0; }

  // ---- "Table"
  bool TableWidthInPercent() const { return !m_rows.empty() && m_rows.front().preferredWidth != 0; }
  void SetTableWidthInPercent(bool percent);
  int32_t TableWidthTenths() const;
  // Every edge scales from the left-most edge, halves rounding to even.
  void SetTableWidthTwips(int32_t twips);
  void SetTableWidthTenths(int32_t tenths);
  int32_t Alignment() const { return m_rows.empty() ? 0 : m_rows.front().alignment; }
  void SetAlignment(int32_t alignment);
  void SetLeftIndent(int32_t twips);
  std::array<int32_t, 4> DefaultMargins() const;
  void SetDefaultMargin(int side, int32_t twips);

  // ---- "Row"
  std::string RowLabel() const;
  bool RowsNavigable() const { return m_rows.size() > 1; }
  void PreviousRow();
  void NextRow();
  TCheck HeightSpecified() const;
  bool HeightGrayAllowed() const;
  int32_t Height() const;  // signed, of the first selected row
  // Checked: rows without a height take fieldTwips; grayed: the heights they opened with.
  void SetHeightSpecified(TCheck state, int32_t fieldTwips, bool exactly);
  void SetHeightExactly(bool exactly);
  void SetHeight(int32_t twips, bool exactly);
  TCheck AllowBreak() const;
  bool AllowBreakGrayAllowed() const;
  void SetAllowBreak(TCheck state);
  TCheck HeaderRow() const;
  bool HeaderRowGrayAllowed() const;
  // Contiguous selected rows from the first row or after a header row.
  bool HeaderRowEnabled() const;
  void SetHeaderRow(TCheck state);

  // ---- "Column": pairs of left and right edges over all rows, within 4 twips the same.
  std::vector<std::pair<int32_t, int32_t>> Columns() const;
  std::vector<int32_t> SelectedColumns() const;
  std::string ColumnLabel() const;
  bool ColumnsNavigable() const { return Columns().size() > 1; }
  void PreviousColumn();
  void NextColumn();
  TWidthShown ColumnWidth() const;
  void SetColumnWidth(bool percent, int32_t value);
  void SetColumnWidthInPercent(bool percent);

  // ---- "Cell"
  TWidthShown CellWidth() const;
  void SetCellWidth(bool percent, int32_t value);
  void SetCellWidthInPercent(bool percent);
  int32_t CellAlignment() const;  // -1 when the cells differ
  void SetCellAlignment(int32_t alignment);
  TCheck SameAsTable() const;
  std::array<int32_t, 4> CellMargins() const;  // of the first cell
  void SetSameAsTable(bool same);
  void SetCellMargin(int side, int32_t twips);

  // ---- Scopes of "Borders" and "Shading"
  // "selected cells", "current cell", or empty when only "whole table" is offered.
  std::string FirstScopeItem() const;
  bool BorderScopeWholeTable() const { return m_borderWhole || FirstScopeItem().empty(); }
  bool ShadingScopeWholeTable() const { return m_shadingWhole || FirstScopeItem().empty(); }
  void SetBorderScopeWholeTable(bool whole) { m_borderWhole = whole; }
  void SetShadingScopeWholeTable(bool whole) { m_shadingWhole = whole; }

  // ---- "Borders"
  TTableBordersModel& Borders() { return *m_borders; }
  const TTableBordersModel& Borders() const { return *m_borders; }
  // The summaries of the border scope, and the first width and colour when none was chosen.
  void SummariseBorders();
  void ApplyBorders(uint8_t remove, uint8_t apply, bool fromClipboard);

  // ---- "Shading": the common colour of the scope, 0x80000000 when the cells differ.
  uint32_t Shading() const;
  void SetShading(uint32_t color);

  // The cells a cell-scoped change reaches (merge continuations added) and those shown.
  std::vector<TCellRef> ScopeCells(bool wholeTable, bool withContinuations) const;

 private:
  std::vector<int32_t> ColumnCells(const std::pair<int32_t, int32_t>& column, std::vector<TCellRef>* cells) const;
  std::vector<TCellRef> SelectedColumnCells() const;
  void SetRelativeWidths(const std::vector<TCellRef>& cells, bool percent);
  void SelectColumn(size_t index);
  void SetWidths(const std::vector<TCellRef>& cells, bool percent, int32_t value);
  TWidthShown WidthOf(const std::vector<TCellRef>& cells) const;
  template <typename TGet>
  TCheck RowCheck(TGet get) const;
  template <typename TGet>
  bool RowsDifferedAtOpen(TGet get) const;

  std::vector<TRowFormat> m_rows;
  std::vector<TRowFormat> m_original;
  int32_t m_available;
  TTablePropsSelection m_selection;
  bool m_borderWhole = false;
  bool m_shadingWhole = false;
  std::unique_ptr<TTableBordersModel> m_borders;
};

// Rounds to the nearest whole number, halves to the even neighbour.
int32_t RoundHalfEven(double value);
