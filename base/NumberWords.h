#pragma once
// Numbers and ordinals in words for the number formats of lists and fields, in German (7),
// English (9), Spanish (10) and French (12), by primary language id; any other language is
// English. Texts are UTF-8 with the first character upper-cased.

#include <string>

// The number in words ("Twenty-one", "Einundzwanzig", "Veintiún mil", "Quatre-vingts"). Numbers
// outside the language's range (German and Spanish 0..99 999, French 0..999 999, English 0 and
// above) come back as their decimal digits.
std::string NumberToWordsA(int n, int language);
// The ordinal in words ("Twenty-first", "Dritte", "Vigésimo primero", "Cinquième"). Numbers
// outside the language's range (Spanish 1..99) come back as NumberWithOrdinalSuffix.
std::string OrdinalToWords(int n, int language);
// The decimal digits followed by the language's ordinal suffix ("22nd", "21:a", "3.").
std::string NumberWithOrdinalSuffix(int n, int language);
