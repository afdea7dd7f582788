#pragma once
// What table commands read of a laid-out table: the merge marks and height of a paragraph's cell
// box, and the rows' heights over the pieces of the table on its pages.

#include <cstdint>
#include <optional>
#include <vector>

#include "document/model/LayoutServices.h"

class TDoc;
class TTableRow;

// None when the paragraph is not placed in a cell box.
std::optional<TCellBoxMerge> GetCellBoxMerge(const TDoc& doc, int32_t par);
std::optional<int32_t> GetCellBoxHeight(const TDoc& doc, int32_t par);
// One record per row (the table's rows in order) from the table boxes its placed paragraphs lie
// in; empty when none is placed. Pagination is the caller's.
std::vector<TTableRowHeight> MeasureTableRowHeights(const TDoc& doc, const std::vector<TTableRow*>& rows);
