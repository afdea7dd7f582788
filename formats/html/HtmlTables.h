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

struct TBorder;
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

// An eBook chapter's table: no widths, its own length, padding and border CSS, and cell styles
// as classes of the style sheet instead of style attributes.
class THtmlTableClasses {
 public:
  virtual ~THtmlTableClasses() = default;
  virtual std::string Length(int32_t twips) const = 0;
  virtual std::string Padding(int32_t left, int32_t right, int32_t top, int32_t bottom) const = 0;
  virtual std::string Borders(const TBorder &left, const TBorder &right, const TBorder &top,
                              const TBorder &bottom) const = 0;
  // The class number of the cell style.
  virtual int ClassOf(const std::string &css) = 0;
};

// Appends the table's markup, from "<table" to "</table>\r\n".
void WriteHtmlTable(std::span<const TRowFormat *const> rows, std::string &out, const THtmlTableCells &cells,
                    THtmlTableClasses *classes = nullptr);
