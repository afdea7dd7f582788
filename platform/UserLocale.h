#pragma once
// The user's language as the rest of the program names it: a Windows language id.

namespace platform {

// The user's default language id, derived from the POSIX locale; 1033 when unknown.
int UserDefaultLanguageId();

}  // namespace platform
