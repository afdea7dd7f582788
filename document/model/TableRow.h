#pragma once
// TTableRow: the format of one table row, carried by the row-end token of its last paragraph.
// The row-end mark is the only owner: deleting the row-end paragraph deletes the row with it.

#include <cstdint>

#include "base/FormatRecords.h"
#include "base/HandleTable.h"
#include "document/model/TextRange.h"

class TTableRow {
 public:
  TTableRow();
  ~TTableRow();
  TTableRow(const TTableRow&) = delete;
  TTableRow& operator=(const TTableRow&) = delete;

  THandle Handle() const { return m_handle; }

  // Copied, compared and undone as one block.
  TRowFormat format;
  // The row's index in its table, written by the layout; -1 until laid out (a pasted row).
  int32_t rowNumber = -1;
  // The row's paragraphs, written by the layout.
  TTextRange rowRange;
  // The index of the row-end paragraph, kept by the renumbering of paragraph indexes.
  int32_t parIndex = -1;
  // Set when the format changed, so that the layout resolves widths and borders again.
  bool layoutStale = true;
  // What the layout resolved the table's widths and borders for: the table width and the rows
  // around this one.
  int32_t resolvedWidth = -1;
  TTableRow* previousRow = nullptr;
  TTableRow* nextRow = nullptr;

 private:
  THandle m_handle;
};

// The table rows of the run by handle.
THandleTable<TTableRow>& TableRowHandles();
