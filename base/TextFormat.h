#pragma once
// Small text conversions used all over the program: grouped digits, the "||" form of multi-line
// settings values, hexadecimal and Base64 decoding, menu-safe captions, list letters, Roman
// numerals and version numbers.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The integer with its digits in groups of three separated by spaces ("-1 234 567").
std::string FormatIntGrouped(int64_t n);

// Every "||" becomes CR LF; the scan runs from the end, so "|||" gives "|" and CR LF.
std::string BarsToLineBreaks(std::string_view text);
std::u16string BarsToLineBreaksW(std::u16string_view text);
// Every CR LF becomes "||"; the scan runs from the end like BarsToLineBreaks.
std::string EncodeMultiLineA(std::string_view text);
std::u16string EncodeMultiLine(std::u16string_view text);

// The text without the spaces and control characters at both ends.
std::u16string TrimBlanks(std::u16string_view text);

// "-" alone becomes "- " (no menu separator); otherwise every '&' is doubled.
std::string EscapeMenuCaption(std::string_view text);
// Every ',' and '.' replaced by the decimal separator of the user's locale.
std::string UseLocaleDecimalSeparator(std::string_view text);
// A float in the shortest general form (up to 15 significant digits) with the locale's decimal
// separator: 2.54, 0.75, 72.
std::string FormatFloatGeneral(double value);

constexpr int32_t kHexError = INT32_MIN;  // 0x80000000
// 1 to 8 characters read from the right up to the first non-hex character ("#ff" gives 255);
// kHexError for other lengths and for values of 0x80000000 and above.
int32_t HexToInt(std::string_view text);
// UTF-16 text from the hex form of its little-endian bytes, four digits per character; a
// character that is not a hex digit counts 0.
std::u16string HexToWideText(std::string_view text);
// Decodes standard Base64 ('=' padding) into the same string; a length that is not a multiple
// of 4, or any foreign character, leaves it empty.
void Base64DecodeInPlace(std::string& text);
// Standard Base64 with '=' padding, on one line.
std::string Base64Encode(std::span<const uint8_t> bytes);

// List letters: empty for n <= 0; else 'A' + (n - 1) mod 26 repeated (n - 1) div 26 + 1 times.
std::string ListLetters(int n);
// Upper-case Roman numerals; empty for n <= 0.
std::string IntToRoman(int n);
// The value of an upper-case Roman numeral; 0 for an empty text, defaultValue when a character
// is not one of C D I L M V X.
int RomanToInt(std::string_view text, int defaultValue);

// "a.b.c.d" as a x 10^7 + b x 10^5 + c x 10^3 + d; parts that do not parse count 0, parts
// beyond the fourth 1 each; clamped to the 32-bit range.
int32_t VersionToNumber(std::string_view text);
