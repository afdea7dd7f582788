#pragma once
// The usual Unicode equivalents of the symbols that documents take from the common symbol fonts,
// for drawing them where the system lacks those fonts, as other word processors do. Only the
// drawing maps: the document keeps its characters.

#include <cstdint>
#include <string_view>

enum class TSymbolFont : uint8_t { None, Symbol, Wingdings };

// The symbol font a family name names, without regard to case.
TSymbolFont SymbolFontOf(std::u16string_view family);

// The equivalent of a code of that font, given as the font's own code 0x20..0xFF or the same in
// the private-use area (U+F020..U+F0FF); 0 when the table has none.
char16_t SymbolFontEquivalent(TSymbolFont font, uint32_t code);
