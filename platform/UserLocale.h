#pragma once
// The user's language as the rest of the program names it: a Windows language id.

namespace platform {

// The user's default language id, derived from the POSIX locale; 1033 when unknown.
int UserDefaultLanguageId();
// The first character of the user's time separator (":" when the format has none).
char16_t UserTimeSeparator();
// The language of the input method the user types with (its locale through the language-tag
// table); the user's default language when it names none.
int InputMethodLanguageId();

}  // namespace platform
