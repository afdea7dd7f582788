#pragma once
// The row format of a Word table row, built when the row-end mark is read from what the table
// modifiers left in the paragraph record.

#include <memory>

#include "formats/word/WordTableModifiers.h"

class TTableRow;

// The row of a row end whose cell count is set; at most 63 cells.
std::unique_ptr<TTableRow> BuildWordTableRow(const TWordRowProps& row);
