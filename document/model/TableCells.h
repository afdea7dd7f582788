#pragma once
// Where a paragraph stands in a table as the editing rules need it: in a cell, ending a cell,
// a row's end, and which table (a run of paragraphs in cells) holds it.

#include <cstdint>

class TDoc;

// Paragraph attribute 20 is set (a paragraph index outside the document is in none).
bool IsInCell(const TDoc& doc, int32_t par);
// The paragraph's last character is a cell end.
bool EndsCell(const TDoc& doc, int32_t par);
// The paragraph holds only a row-end mark.
bool IsRowEndPar(const TDoc& doc, int32_t par);
// The first paragraph of the table holding the paragraph.
int32_t TableStart(const TDoc& doc, int32_t par);
// Both paragraphs lie in cells of one table.
bool InSameTable(const TDoc& doc, int32_t a, int32_t b);
// The paragraph is the first of its cell.
bool StartsCell(const TDoc& doc, int32_t par);
// The paragraph is the first of its row.
bool StartsRow(const TDoc& doc, int32_t par);
