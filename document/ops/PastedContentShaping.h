#pragma once
// Pasted content reshaped in its windowless work document before it goes into table cells:
// tables become plain paragraphs, and tab-separated values become a paragraph each.

#include <cstdint>
#include <string_view>

class TDoc;

// The main text's cells become paragraphs (each cell's end a paragraph mark) and its row ends go;
// returns the number of row ends removed.
int32_t FlattenTables(TDoc& temp);
// Where every paragraph of the main text holds a tab, each tab becomes a paragraph break.
void SplitTabbedParagraphs(TDoc& temp);
// The main text becomes the plain text, lines making paragraphs.
void FillWithPlainText(TDoc& temp, std::u16string_view text);
