#include "platform/UserLocale.h"

#include <cstdlib>

#include "platform/LanguageTags.h"

namespace platform {

int UserDefaultLanguageId() {
  // The POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const int id = LanguageIdFromPosixLocale(value);
    return id ? id : 1033;
  }
  return 1033;
}

}  // namespace platform
