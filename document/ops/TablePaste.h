#pragma once
// The paste commands that put content into the cells of a table: cells over the selected cells,
// values into the selected cells, and the piece they share that pastes one cell range (or row) of
// the loaded content at a place. They run inside the paste's operation.

#include <cstdint>

#include "document/model/TextRange.h"

class TDoc;
class TCompoundFragment;

// Whether the last paragraph of a pasted cell range brings its paragraph mark.
enum class TLastMark : uint8_t { Kept, Dropped };
// Pastes the paragraphs first..last of the content's main text as formatted text at the
// position; a range that ends in a row-end paragraph ends at the paragraph before it. Pictures
// and range objects in it arrive as copies, so the content can be pasted again. Returns the
// number of paragraph ends inserted.
int32_t PasteCellRange(TDoc& doc, TDoc& content, int32_t firstPar, int32_t lastPar, const TTextPos& at,
                       TLastMark lastMark = TLastMark::Kept);
// The rows of the table that starts the content go in as new columns before the caret's cell,
// row by row from the destination table's first row; missing rows are added at its end. False,
// after the columns message, when a row would pass 63 cells.
bool PasteAsNewColumns(TDoc& doc, TDoc& content);
// The rows of the content's table replace the cells from the caret's column on, row by row from
// the caret's row; cells and rows the table lacks are added. False, after the columns message,
// when a row would pass 63 cells.
bool PasteCells(TDoc& doc, TDoc& content);
// The content's table cells, row by row, replace the selected cells in order (repeated from the
// first when fewer), each with its cell format; the destination cells keep their widths.
void PasteOverCells(TDoc& doc, TDoc& content, const TCompoundFragment& selection);
// Paragraph k modulo the count of the content's main text, without its mark, replaces the
// content of the selected cell k, which keeps its last paragraph's format; merged continuation
// cells are skipped.
void PasteValuesIntoCells(TDoc& doc, TDoc& content, const TCompoundFragment& selection);
