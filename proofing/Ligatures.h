#pragma once
// Spelling out the typographic ligatures œ, æ, Œ and Æ, so that words typed with them are looked
// up as dictionaries list them.

#include <string>

// "œ" becomes "oe", "Œ" "OE" ("Oe" at the start of a word whose other letters are lower case),
// likewise for "æ" and "Æ". True when the text changed.
bool ExpandLigatures(std::u16string& text);
// The same on Windows-1252 text (Œ 0x8C, œ 0x9C, Æ 0xC6, æ 0xE6).
bool ExpandLigaturesA(std::string& text);
