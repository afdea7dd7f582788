#pragma once
// Display names of languages from the ICU locale data, in English.

#include <optional>
#include <string>

namespace platform {

// The name of a Windows language id ("German (Germany)"); none when the system knows no name.
std::optional<std::string> LanguageDisplayName(int languageId);

}  // namespace platform
