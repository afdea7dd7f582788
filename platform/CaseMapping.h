#pragma once
// Upper- and lower-casing and the lower-case test for single UTF-16 units by the rules of a document
// language (Windows language id): Turkish and Azerbaijani dotted i, for instance.

#include <cstdint>

namespace platform {

// The unit in upper case in that language; the unit itself when its upper case is not one unit.
char16_t UpperCaseUnit(char16_t unit, int32_t languageId);
// The unit in lower case in that language; the unit itself when its lower case is not one unit.
char16_t LowerCaseUnit(char16_t unit, int32_t languageId);
// A letter that upper-casing in that language changes.
bool IsLowerCaseLetter(char16_t unit, int32_t languageId);

}  // namespace platform
