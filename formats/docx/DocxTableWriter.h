#pragma once
// Tables of a DOCX package: the rows that follow a paragraph in a table cell, clipped to the
// written range, as "w:tbl" with its grid of column boundaries, row properties ("w:gridBefore",
// "w:wBefore" for rows starting further right), cell spans, vertical merges and borders.

#include <cstdint>

class TDocxBodyWriter;
class TTableRow;
class TXML;

class TDocxTableWriter {
 public:
  explicit TDocxTableWriter(TDocxBodyWriter& body);

  // The table starting at the paragraph into the container; the paragraph after its last row.
  int32_t WriteDocxTable(int32_t firstPar, TXML* container);
  // "w:tblPr" (no previous row) or "w:tblPrEx" (only what differs from the previous row).
  void WriteDocxTableProps(const TTableRow* previous, const TTableRow& row, TXML* node);

 private:
  TDocxBodyWriter& m_body;
};
