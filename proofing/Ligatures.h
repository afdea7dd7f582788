#pragma once
// Spelling out the typographic ligatures œ, æ, Œ and Æ, so that words typed with them are looked
// up as dictionaries list them, and putting them into words the way French writes them.

#include <string>

// "œ" becomes "oe", "Œ" "OE" ("Oe" at the start of a word whose other letters are lower case),
// likewise for "æ" and "Æ". True when the text changed.
bool ExpandLigatures(std::u16string& text);
// The same on Windows-1252 text (Œ 0x8C, œ 0x9C, Æ 0xC6, æ 0xE6).
bool ExpandLigaturesA(std::string& text);

// "ae" becomes "æ" and "oe" "œ" (in either case) inside one word, except in the French words
// that spell them apart ("coentreprise", "reggae") and before a doubled l, f, t, s, n or m
// ("coefficient"; French "loess" is no such exception).
void PutLigatures(std::u16string& word, int primaryLanguage);
