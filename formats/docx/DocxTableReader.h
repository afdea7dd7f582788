#pragma once
// DOCX tables: the grid, table styles with their conditional parts, rows and cells. Only
// top-level tables become tables; a nested one, or any where tables are not allowed, is read as
// paragraphs of its place.

#include <vector>

struct TDocxReadContext;
class TXML;

// "w:tbl", "w:tr" and "w:tc" of a block.
void ReadDocxTable(TDocxReadContext& context, const TXML* table);
void ReadDocxRow(TDocxReadContext& context, const TXML* row);
void ReadDocxCell(TDocxReadContext& context, const TXML* cell);

// The style nodes and conditional parts whose properties apply at the current place inside a
// top-level table, to be walked from the end; empty outside a table.
std::vector<TXML*> CollectConditionalFormats(const TDocxReadContext& context);
// Merges a "w:cnfStyle" value into the current conditional-format string.
void MergeCnfStyle(TDocxReadContext& context, const TXML* cnfStyle);
