/*
 * Gives number, measurement and case rules for the user's locale through ICU, taking the locale
 * from the POSIX environment variables. The decimal separator, the measurement system and the case
 * locale are each worked out on first use and then kept, so later changes to the environment do
 * not reach them. Functions that take a locale name compute their answer afresh. Case-insensitive
 * comparison does not depend on the locale, unlike upper and lower casing.
 */
#include "platform/LocaleServices.h"

#include <cstdlib>
#include <memory>
#include <unicode/uchar.h>
#include <unicode/ulocdata.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "platform/Utf.h"

namespace platform {
namespace {

constexpr const char* kPosixLocale = "en_US_POSIX";

// The POSIX locale name in force for a category ("de_DE.UTF-8@euro" gives "de_DE").
std::string LocaleFromEnvironment(const char* categoryVariable) {
  // LC_ALL overrides the category, and LANG is the last resort; an empty variable counts as unset.
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string name(value);
    name = name.substr(0, name.find_first_of(".@"));
    // The codeset is already gone, so "C.UTF-8" is recognised too. The search stops here: LC_ALL=C
    // hides a German LANG.
    if (name.empty() || name == "C" || name == "POSIX") return kPosixLocale;
    return name;
  }
  return kPosixLocale;
}

const std::string& CaseLocale() {
  static const std::string locale = LocaleFromEnvironment("LC_CTYPE");
  return locale;
}

struct TNumberFormatCloser {
  void operator()(UNumberFormat* format) const { unum_close(format); }
};

}  // namespace

std::string UserNumberLocale() { return LocaleFromEnvironment("LC_NUMERIC"); }

std::string DecimalSeparatorOf(const std::string& localeName) {
  UErrorCode error = U_ZERO_ERROR;
  std::unique_ptr<UNumberFormat, TNumberFormatCloser> format(
      unum_open(UNUM_DECIMAL, nullptr, 0, localeName.c_str(), nullptr, &error));
  // Failures give a point, so callers always have a separator to work with.
  if (U_FAILURE(error) || !format) return ".";
  UChar symbol[16] = {};
  const int32_t length = unum_getSymbol(format.get(), UNUM_DECIMAL_SEPARATOR_SYMBOL, symbol, 16, &error);
  // ICU returns the full length even when the symbol does not fit, so the length is checked before
  // it bounds a view of the array.
  if (U_FAILURE(error) || length <= 0 || length > 16) return ".";
  return Utf16ToUtf8(std::u16string_view(symbol, static_cast<size_t>(length)));
}

const std::string& LocaleDecimalSeparator() {
  static const std::string separator = DecimalSeparatorOf(UserNumberLocale());
  return separator;
}

bool MeasuresInMetric(const std::string& localeName) {
  UErrorCode error = U_ZERO_ERROR;
  const UMeasurementSystem system = ulocdata_getMeasurementSystem(localeName.c_str(), &error);
  // Only the US system counts as not metric; the British one and a failed lookup both give true.
  return U_FAILURE(error) || system != UMS_US;
}

bool LocaleMeasuresInMetric() {
  static const bool metric = MeasuresInMetric(LocaleFromEnvironment("LC_MEASUREMENT"));
  return metric;
}

int CompareTextNoCase(std::u16string_view a, std::u16string_view b) {
  UErrorCode error = U_ZERO_ERROR;
  // Full case folding makes "ß" equal "ss". Only the sign of the result has a meaning; it is not
  // limited to -1 and 1.
  const int result = u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                      static_cast<int32_t>(b.size()), U_FOLD_CASE_DEFAULT, &error);
  // If ICU fails, the order falls back to a case-sensitive one.
  return U_FAILURE(error) ? a.compare(b) : result;
}

int CompareTextNoCase(std::string_view a, std::string_view b) {
  // The converted strings are temporaries that live until the end of this statement, so the views
  // on them stay valid during the call.
  return CompareTextNoCase(std::u16string_view(Utf8ToUtf16(a)), std::u16string_view(Utf8ToUtf16(b)));
}

namespace {

using TIcuCaseMap = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// The result can differ in length from the text. If ICU fails, the text comes back unchanged.
std::u16string MapCase(std::u16string_view text, TIcuCaseMap map) {
  if (text.empty()) return {};
  // Case mapping can lengthen a text ("ß" gives "SS"); a first pass measures it.
  std::u16string mapped(text.size(), u'\0');
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = map(mapped.data(), static_cast<int32_t>(mapped.size()), text.data(),
                       static_cast<int32_t>(text.size()), CaseLocale().c_str(), &error);
  if (error == U_BUFFER_OVERFLOW_ERROR) {
    // On overflow, length holds the size needed: "ß" offers 1 unit and needs 2. The error must be
    // cleared because ICU functions do nothing when called with a failure code.
    mapped.assign(static_cast<size_t>(length), u'\0');
    error = U_ZERO_ERROR;
    length = map(mapped.data(), length, text.data(), static_cast<int32_t>(text.size()), CaseLocale().c_str(), &error);
  }
  if (U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING) return std::u16string(text);
  // Removes the unused tail when the mapped text is shorter than the buffer.
  mapped.resize(static_cast<size_t>(length));
  return mapped;
}

}  // namespace

std::u16string UpperCaseText(std::u16string_view text) { return MapCase(text, u_strToUpper); }

std::u16string LowerCaseText(std::u16string_view text) { return MapCase(text, u_strToLower); }

std::string UpperCaseFirst(std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  if (wide.empty()) return std::string(text);
  size_t first = 0;
  // Steps over one whole character, two units for a surrogate pair, so that a pair is not split.
  U16_FWD_1_UNSAFE(wide.data(), first);
  // A lone lead surrogate at the end makes the step overshoot, and substr would throw for a start
  // past the end.
  if (first > wide.size()) first = wide.size();
  return Utf16ToUtf8(UpperCaseText(std::u16string_view(wide).substr(0, first)) + wide.substr(first));
}

// Judges one UTF-16 unit by itself: half of a surrogate pair is not alphanumeric, even when the
// whole character is a letter.
bool IsAlphaNumericUnit(char16_t unit) { return u_isalnum(unit) != 0; }

bool IsLetterUnit(char16_t unit) { return u_isalpha(unit) != 0; }

}  // namespace platform
