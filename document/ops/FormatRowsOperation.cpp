/*
 * Exchanges the differing 32-bit words of table row formats, so that one method does, undoes and
 * redoes the change. The constructor compares the wanted records with the rows' current ones
 * through RowFormatWord and keeps value and offset pairs; Undo swaps these with the rows, then
 * recomputes percentage widths and marks the layout stale. The rows are held by pointer, so they
 * must outlive the operation.
 */
#include "document/ops/FormatRowsOperation.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/PostActions.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"

// Cells are addressed in steps of four bytes; a size with a remainder would leave bytes that no
// word index reaches.
static_assert(sizeof(TCellFormat) % 4 == 0, "cell formats are whole words");

namespace {

// Where word index of the record lies: the fields up to the cell count, the cells, then the
// fields from the layout widths on, each run without gaps.
template <typename TFormat>
auto* RowFormatWordAddress(TFormat& format, size_t index) {
  using TByte = std::conditional_t<std::is_const_v<TFormat>, const uint8_t, uint8_t>;
  // Indexes 0 to 54 are the head, 55 is the first word of cell 0, and 55 + kCellFormatWords is the
  // first word of cell 1.
  if (index < kRowFormatHeadWords) return reinterpret_cast<TByte*>(&format) + index * 4;
  index -= kRowFormatHeadWords;
  if (index < kMaxTableCells * kCellFormatWords)
    return reinterpret_cast<TByte*>(&format.cells[index / kCellFormatWords]) + index % kCellFormatWords * 4;
  return reinterpret_cast<TByte*>(&format.layoutWidths) + (index - kMaxTableCells * kCellFormatWords) * 4;
}

}  // namespace

uint32_t RowFormatWord(const TRowFormat& format, size_t index) {
  uint32_t value = 0;
  std::memcpy(&value, RowFormatWordAddress(format, index), 4);
  return value;
}

void SetRowFormatWord(TRowFormat& format, size_t index, uint32_t value) {
  std::memcpy(RowFormatWordAddress(format, index), &value, 4);
}

TFormatRowsOperation::TFormatRowsOperation(TDoc& doc, const TFormatRowsInfo& info) : TSubOperation(doc), m_info(info) {
  // The full records are dropped from the kept copy, since the differences replace them; the loop
  // below reads the caller's info. A NewRows shorter than Rows makes at() throw.
  m_info.NewRows.clear();
  if (m_info.Par >= 0 && m_info.Par < doc.ParCount()) m_info.Par = GetMergeStartPar(doc, m_info.Par);
  for (size_t r = info.Rows.size(); r-- > 0;) {
    TRowDiff diff;
    diff.row = r;
    const TRowFormat& current = info.Rows[r]->format;
    const TRowFormat& wanted = info.NewRows.at(r);
    for (size_t w = kRowFormatWords; w-- > 0;) {
      const uint32_t value = RowFormatWord(wanted, w);
      if (value != RowFormatWord(current, w)) diff.words.emplace_back(value, static_cast<uint32_t>(w * 4));
    }
    m_diffWords += diff.words.size();
    if (!diff.words.empty()) m_diffs.push_back(std::move(diff));
  }
}

void TFormatRowsOperation::Undo() {
  if (m_info.Par >= 0 && m_info.Par < m_doc.ParCount()) MarkRepaginateFrom(m_doc, m_info.Par);
  for (TRowDiff& diff : m_diffs) {
    TRowFormat& format = m_info.Rows[diff.row]->format;
    for (auto& [value, offset] : diff.words) {
      const uint32_t old = RowFormatWord(format, offset / 4);
      SetRowFormatWord(format, offset / 4, value);
      value = old;
    }
  }
  // Percentage widths follow the table width.
  if (!m_info.Rows.empty()) {
    // With left edges of -100 and 0 and a furthest right boundary of 4900, the table width is
    // 5000. Rows without cells count for the left edge but not for the right.
    int32_t minLeft = INT32_MAX;
    for (const TTableRow* row : m_info.Rows) minLeft = std::min(minLeft, row->format.leftEdge);
    int32_t width = 0;
    for (const TTableRow* row : m_info.Rows) {
      const TRowFormat& f = row->format;
      if (f.cellCount > 0) width = std::max(width, f.cells[static_cast<size_t>(f.cellCount - 1)].rightBoundary - minLeft);
    }
    // A width of 4500 against a reference of 9000 gives 2500, where 5000 is the full width. The
    // product is taken in 64 bits because it can pass the 32-bit range; rows with no preferred
    // width keep 0.
    const int32_t reference = m_info.Rows.front()->format.layoutWidths[0];
    if (reference != 0)
      for (TTableRow* row : m_info.Rows)
        if (row->format.preferredWidth != 0)
          row->format.preferredWidth = static_cast<int32_t>(static_cast<int64_t>(width) * 5000 / reference);
  }
  for (TTableRow* row : m_info.Rows) row->layoutStale = true;
  TPostActions& post = m_doc.CurrentPostActions();
  const int32_t* point = m_doc.Flags().Test(TDocFlag::Undoing) ? m_info.UndoPoint : m_info.RedoPoint;
  post.scrollX = point[0];
  post.scrollY = point[1];
  post.scrollAnchor = m_info.PointPos;
  m_doc.ResetTableCaches();
  m_doc.Flags().Set(TDocFlag::ListNumbersStale);
}
