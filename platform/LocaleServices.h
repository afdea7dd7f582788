#pragma once
// The user's locale as the program's texts need it: the decimal separator, the measurement
// system, case-insensitive comparison, upper case and the alphanumeric test, all through ICU.
// The locale comes from the POSIX environment (LC_ALL, then the category's variable, then LANG).

#include <string>
#include <string_view>

namespace platform {

// The user's locale for numbers as an ICU locale name ("de_DE"); "en_US_POSIX" for C and POSIX.
std::string UserNumberLocale();

// The decimal separator of a locale as UTF-8 ("," for "de_DE"); "." when ICU knows none.
std::string DecimalSeparatorOf(const std::string& localeName);
// The decimal separator of the user's number locale, read once per run.
const std::string& LocaleDecimalSeparator();

// True when the locale measures in metric units (false for the United States and the like).
bool MeasuresInMetric(const std::string& localeName);
// MeasuresInMetric of the user's measurement locale, read once per run.
bool LocaleMeasuresInMetric();

// Compares two texts after full case folding: < 0, 0 or > 0, like strcmp.
int CompareTextNoCase(std::u16string_view a, std::u16string_view b);
int CompareTextNoCase(std::string_view a, std::string_view b);  // UTF-8

// The text in upper case by the rules of the user's locale.
std::u16string UpperCaseText(std::u16string_view text);
// The text in lower case by the rules of the user's locale.
std::u16string LowerCaseText(std::u16string_view text);
// The UTF-8 text with its first character upper-cased by the rules of the user's locale.
std::string UpperCaseFirst(std::string_view text);

// The system's alphanumeric test for one UTF-16 unit (letters and decimal digits; a lone
// surrogate is neither).
bool IsAlphaNumericUnit(char16_t unit);
// The system's letter test for one UTF-16 unit.
bool IsLetterUnit(char16_t unit);

}  // namespace platform
