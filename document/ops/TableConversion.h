#pragma once
// Turning selected paragraphs into a table and table rows back into paragraphs, through the
// ordinary text steps so that one undo restores the text.

#include <cstdint>

class TDoc;

// The separator that makes every paragraph one cell; other values are the separating unit
// (9 tab, 44 comma; the hyphen-minus stands for every dash).
constexpr char16_t kSeparatorParagraphs = 2;

// At most `rows` rows of `columns` cells (clamped to 1..63); fewer than one row does nothing.
bool TextToTable(TDoc& doc, int32_t columns, int32_t rows, char16_t separator);

// The Convert Table to Text option shared with its dialog.
struct TTableToTextSettings {
  char16_t separator = 9;
};
TTableToTextSettings& TableToTextSettings();
// The selected rows (whole rows selected) or the whole table become paragraphs.
bool TableToText(TDoc& doc);
