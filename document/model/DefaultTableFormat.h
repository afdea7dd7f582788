#pragma once
// The user's default table: the row formats of the first table in "Default Table.rtf" in the
// user folder, which new tables copy, with each cell's paragraph format and character properties
// when they are asked for.

#include <filesystem>
#include <vector>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"

struct TDefaultTableCell {
  TParFormat parFormat{};
  TCharProps charProps{};  // at the start of the cell's first paragraph
};

struct TDefaultTable {
  std::vector<TRowFormat> rows;                       // empty: no file or no table in it
  std::vector<std::vector<TDefaultTableCell>> cells;  // per row, per cell (when asked for)
};

enum class TWithCellFormats : uint8_t { No, Yes };

// "Default Table.rtf" in the user folder.
std::filesystem::path DefaultTablePath();

// Taken from the open document of that file, else read through the document-file seam.
TDefaultTable LoadDefaultTableFormat(TWithCellFormats withCells);
