#pragma once
// A double click on a SYMBOL field selects the field and opens the Insert Symbol window on the
// field's font and character (DocFormHooks().showInsertSymbolForm), so that the character
// inserted there replaces it.

constexpr char kInsertSymbolCaption[] = "Symbols & Characters";
