#pragma once
// The paste commands that put content into the cells of a table: cells over the selected cells,
// values into the selected cells, and the piece they share that pastes one cell range (or row) of
// the loaded content at a place. They run inside the paste's operation.

#include <cstdint>
#include <string>
#include <vector>

#include "document/model/TextRange.h"

class TDoc;
class TCompoundFragment;

// Pastes the paragraphs first..last of the content's main text as formatted text at the
// position; a range that ends in a row-end paragraph ends at the paragraph before it. Returns
// the number of paragraphs inserted.
int32_t PasteCellRange(TDoc& doc, TDoc& content, int32_t firstPar, int32_t lastPar, const TTextPos& at);
// The content's table cells, row by row, replace the selected cells in order (repeated from the
// first when fewer), each with its cell format; the destination cells keep their widths.
void PasteOverCells(TDoc& doc, TDoc& content, const TCompoundFragment& selection);
// Value k modulo the count replaces the content of the selected cell k; merged continuation
// cells are skipped.
void PasteValuesIntoCells(TDoc& doc, const std::vector<std::u16string>& values, const TCompoundFragment& selection);
// The values a paste brings into cells: one per line of the text, and one per tab-separated
// field when every line holds a tab.
std::vector<std::u16string> SplitPastedValues(const std::vector<std::u16string>& lines);
