#include "platform/UserLocale.h"

namespace platform {

int UserDefaultLanguageId() { return 1033; }

}  // namespace platform
