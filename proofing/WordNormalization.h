#pragma once
// The shapes one word arrives in, brought to one: apostrophe and quotation-mark variants, the
// non-breaking hyphen, English and Dutch clitic endings and ligatures. Words are 8-bit text in
// the code page of their language.

#include <string>
#include <string_view>

// French and Italian: an apostrophe joins an elided word to the next one.
bool IsElidingLanguage(int languageId);
// The apostrophe, the backquote, the typographic single quotes (U+2018, U+2019, and 145, 146 as
// their 8-bit codes may arrive) and the acute accent (180).
bool IsApostropheChar(char16_t unit);
// The same for 8-bit text; 180 only where the language's code page puts the acute accent there.
bool IsApostropheInCodePage(uint8_t byte, int languageId);
// Typographic double quotes become '"' and every apostrophe "'".
std::string StraightenQuotes(std::string_view text, int languageId);

enum class TSuffixStripping { Keep, Strip };
// Character 12 becomes "-" and apostrophes "'"; with stripping, an English or Dutch word longer
// than two characters loses a final "'" or its clitic ending ("'s"; English also "'d", "'ll",
// "'re", "'ve"); English and French words get their ligatures spelt out.
std::string NormalizeWord(std::string_view word, int languageId, TSuffixStripping stripping);
std::u16string NormalizeWordW(std::u16string_view word, int languageId, TSuffixStripping stripping);

enum class TCasePattern { Lower = 0, Capitalised = 1, Other = 2, Capitals = 3 };
TCasePattern CasePatternClass(std::string_view word, int languageId);
