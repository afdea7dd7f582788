#pragma once
// Places a table into a box row by row: a table box with one cell box per cell, rows that do not
// fit split or moved on, header rows repeated on later pages, vertically merged cells spanning
// their rows, and the table aligned across its box.

#include <cstdint>
#include <vector>

#include "document/model/LayoutBox.h"

class TBoxFiller;
class TTableRow;

class TTableFiller {
 public:
  explicit TTableFiller(TBoxFiller& filler);
  // Places the table that starts at the range start; true when the whole table was placed and
  // the box takes more.
  bool Fill();

 private:
  struct TRowState;

  bool PlaceRow(TRowState& row);
  std::vector<TCellBox*> EarlierPartCells() const;
  void StartRowAfter(const std::vector<TCellBox*>& above, TRowState& row);
  void SetCommonBottom(const std::vector<TCellBox*>& cells, int32_t rowOrdinal, bool rowHeight);
  TCellBox& NewCellBox(const TRowState& row, int32_t cell, const TTextRange& cellRange);
  int32_t CellTop(const TRowState& row, const TCellBox& cell) const;
  void AddRowEndBox(TRowState& row);
  bool FillCell(TCellBox& cell, const TRowState& row);
  void LayoutHiddenCell(const TTextRange& cellRange, const TCellBox& upper, int32_t cellIndex, TRowState& row);
  void FinishTable(TRowState& row, bool stopped);

  TBoxFiller& m_filler;
  TDoc& m_doc;
  TTableBox* m_table = nullptr;
  std::vector<TTableRow*> m_rows;
  std::vector<TTextRange> m_rowRanges;
  TTextRange m_tableRange;
  bool m_atColumnTop = false;
  bool m_continued = false;  // the table began in an earlier box
  std::vector<TCellBox*> m_above;  // the cells of the row above
};

// Every cell box has its last line at the end of its cell (a cell without lines counts); with
// respectMerges, cells whose vertical merge goes on below the lowest row among them are not
// checked. When true the checked cells are marked complete.
bool AllCellsComplete(const std::vector<TCellBox*>& cells, bool respectMerges);
// Aligns the table by its first row's alignment and computes its rectangle.
void PlaceTableHorizontally(TTableBox& table);
