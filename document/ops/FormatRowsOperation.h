#pragma once
// TFormatRowsOperation: replaces the formats of table rows as one undoable step. It keeps only
// the 32-bit words that differ between the old and new records and exchanges them on every run.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/FormatRecords.h"
#include "document/model/TextRange.h"
#include "document/ops/SubOperation.h"

class TTableRow;

// A change of row formats: the argument of kind FormatRows and of every internal row change.
struct TFormatRowsInfo {
  std::vector<TTableRow*> Rows;     // any order
  std::vector<TRowFormat> NewRows;  // the new format of each listed row, same order
  int32_t Alignment = -1;           // -1: paragraphs stay; 0..3 also aligns the cells' paragraphs
  int32_t Par = 0;                  // the anchor: a paragraph of the table
  int32_t UndoPoint[2] = {INT32_MIN, INT32_MIN};
  int32_t RedoPoint[2] = {INT32_MIN, INT32_MIN};
  TTextPos PointPos;
};

class TFormatRowsOperation : public TSubOperation {
 public:
  // Records the words of info.NewRows that differ from the rows' current formats.
  TFormatRowsOperation(TDoc& doc, const TFormatRowsInfo& info);
  void Undo() override;

  // The (value, byte offset) pairs recorded, all rows together; 0 when nothing differs.
  size_t DiffWordCount() const { return m_diffWords; }

 private:
  struct TRowDiff {
    size_t row = 0;
    std::vector<std::pair<uint32_t, uint32_t>> words;  // value, byte offset
  };
  TFormatRowsInfo m_info;
  std::vector<TRowDiff> m_diffs;
  size_t m_diffWords = 0;
};

// Words of a row format record laid out whole: the 55 before the cells, every cell of the row
// whether held or not, and the 6 after them.
constexpr size_t kRowFormatHeadWords = 55;
constexpr size_t kRowFormatTailWords = 6;
constexpr size_t kCellFormatWords = sizeof(TCellFormat) / 4;
constexpr size_t kRowFormatWords = kRowFormatHeadWords + kMaxTableCells * kCellFormatWords + kRowFormatTailWords;
uint32_t RowFormatWord(const TRowFormat& format, size_t index);
void SetRowFormatWord(TRowFormat& format, size_t index, uint32_t value);
