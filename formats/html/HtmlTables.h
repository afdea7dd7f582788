#pragma once
// A table as one HTML grid: rows of the document may carry different cells at
// different positions, so every distinct cell edge of the table becomes a grid
// column, cells span the columns their edges cover, vertical merges become
// "rowspan", gaps at a row's ends become borderless filler cells, and row
// heights that a "rowspan" would lose are kept by a zero-width cell.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct TRowFormat;

// The sorted distinct left edges and right boundaries of the rows; edges within
// 3 twips of an earlier one count as that one.
std::vector<int32_t> HtmlTableColumnBoundaries(std::span<const TRowFormat *const> rows);

// The cells' content comes from the caller: writeCell appends the paragraphs of
// a written cell; skipCell passes over the whole content of a cell that
// continues a vertical merge.
struct THtmlTableCells {
  std::function<void(int row, int cell, std::string &out)> writeCell;
  std::function<void(int row, int cell)> skipCell;
};

// Appends the table's markup, from "<table" to "</table>\r\n".
void WriteHtmlTable(std::span<const TRowFormat *const> rows, std::string &out, const THtmlTableCells &cells);
