#pragma once
// TTableRow: the format of one table row, carried by the row-end token of its last paragraph.
// So far it is the record the document's row list and the row-end tokens refer to; its cell
// formats arrive with the table code.

#include <cstdint>

#include "base/HandleTable.h"

class TTableRow {
 public:
  TTableRow();
  ~TTableRow();
  TTableRow(const TTableRow&) = delete;
  TTableRow& operator=(const TTableRow&) = delete;

  THandle Handle() const { return m_handle; }
  // The index of the row-end paragraph, kept by the renumbering of paragraph indexes.
  int32_t parIndex = -1;

 private:
  THandle m_handle;
};

// The table rows of the run by handle.
THandleTable<TTableRow>& TableRowHandles();
