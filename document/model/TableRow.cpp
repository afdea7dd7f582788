/*
 * Keeps a row registered in one program-wide handle table for as long as the row lives.
 */
#include "document/model/TableRow.h"

TTableRow::TTableRow() : m_handle(TableRowHandles().Register(this)) {}

TTableRow::~TTableRow() { TableRowHandles().Unregister(m_handle); }

THandleTable<TTableRow>& TableRowHandles() {
  static THandleTable<TTableRow> table(THandleKind::TableRow);
  return table;
}
