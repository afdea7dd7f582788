#pragma once
// A double click on a SYMBOL field opens the Insert Symbol window on the field's font and
// character, the field selected, so that the character inserted there replaces it.

#include <cstdint>
#include <string>

class TDoc;

constexpr char kInsertSymbolCaption[] = "Symbols & Characters";

// The Insert Symbol window while it is not built, asked through the prompt seam: the font is
// the prompt's text and the character its value; "Insert" with one character puts it, in the
// font, in place of the selection as one undoable step.
void AskInsertSymbol(TDoc& doc, const std::u16string& fontName, int32_t code);
