#pragma once
// The font table of a Word file: each font becomes a record of the font manager, kept with its
// character set in the order of the file, where modifiers find it by index.

#include <span>

#include "formats/word/WordFormatContext.h"

// Fills the context's fonts from the table's bytes; nothing for an empty table. A record that
// runs past the table ends it.
void ReadWordFonts(TWordFormatContext& context, std::span<const uint8_t> table);
