/*
 * Maps single UTF-16 units through three routes: plain arithmetic for ASCII, ICU's simple mappings
 * for most languages, and ICU's locale-aware string mapping for the few with their own rules.
 * IsLowerCaseLetter builds on UpperCaseUnit, so it follows the same rules.
 */
#include "platform/CaseMapping.h"

#include <string>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "platform/LanguageTags.h"

namespace platform {
namespace {

constexpr int32_t kTurkishPrimary = 0x1F;
constexpr int32_t kAzerbaijaniPrimary = 0x2C;
constexpr int32_t kLithuanianPrimary = 0x27;

// Only these languages case differently from the root rules for single units.
bool HasOwnCaseRules(int32_t languageId) {
  // The low ten bits hold the primary language, so regional variants match too: 0x041F gives 0x1F.
  const int32_t primary = languageId & 0x3FF;
  return primary == kTurkishPrimary || primary == kAzerbaijaniPrimary || primary == kLithuanianPrimary;
}

}  // namespace

char16_t UpperCaseUnit(char16_t unit, int32_t languageId) {
  // The letter i must skip this shortcut in those languages, since Turkish turns it into U+0130
  // rather than I.
  if (unit < 0x80 && !(unit == u'i' && HasOwnCaseRules(languageId))) return (unit >= u'a' && unit <= u'z') ? unit - 32 : unit;
  if (!HasOwnCaseRules(languageId)) {
    const UChar32 upper = u_toupper(unit);
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : unit;
  }
  const std::string locale = LanguageTag(languageId);
  UChar out[4];
  UErrorCode status = U_ZERO_ERROR;
  const UChar in[1] = {unit};
  const int32_t length = u_strToUpper(out, 4, in, 1, locale.c_str(), &status);
  // A failed or longer mapping returns the unit unchanged, so callers can replace text in place.
  return U_SUCCESS(status) && length == 1 ? static_cast<char16_t>(out[0]) : unit;
}

char16_t LowerCaseUnit(char16_t unit, int32_t languageId) {
  if (unit < 0x80 && !(unit == u'I' && HasOwnCaseRules(languageId))) return (unit >= u'A' && unit <= u'Z') ? unit + 32 : unit;
  if (!HasOwnCaseRules(languageId)) {
    const UChar32 lower = u_tolower(unit);
    return lower <= 0xFFFF ? static_cast<char16_t>(lower) : unit;
  }
  const std::string locale = LanguageTag(languageId);
  UChar out[4];
  UErrorCode status = U_ZERO_ERROR;
  const UChar in[1] = {unit};
  const int32_t length = u_strToLower(out, 4, in, 1, locale.c_str(), &status);
  return U_SUCCESS(status) && length == 1 ? static_cast<char16_t>(out[0]) : unit;
}

bool IsLowerCaseLetter(char16_t unit, int32_t languageId) {
  // Letters without case, and those whose capital is not one unit, come back unchanged and give
  // false.
  return u_isalpha(unit) && UpperCaseUnit(unit, languageId) != unit;
}

}  // namespace platform
