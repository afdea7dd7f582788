#pragma once
// The style sheet of a Word file: paragraph styles into the document's style list, character
// styles into the load's source styles. Each style remembers its index in the file, by which
// paragraphs and runs name it.

#include <cstdint>
#include <span>
#include <string>

#include "formats/word/WordFormatContext.h"

// Reads the style sheet's bytes; a document that gets no style keeps a copy of the program's
// Normal style.
void ReadWordStyleSheet(TWordFormatContext& context, std::span<const uint8_t> styleSheet);
// A style name as the file gives it, cut before the first comma after its first character.
std::u16string WordStyleName(std::u16string_view name);
