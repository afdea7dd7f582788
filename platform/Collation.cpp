#include "platform/Collation.h"

#include <QLocale>
#include <memory>
#include <string>
#include <unicode/ucol.h>

namespace platform {

namespace {

struct TCollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};

// The collator of the system locale; the C locale sorts by the language-neutral rules rather
// than by code units, so that "apple" still comes before "Banana".
UCollator* SystemCollator() {
  static const std::unique_ptr<UCollator, TCollatorCloser> collator = [] {
    std::string name = QLocale::system().name().toStdString();
    if (name == "C" || name == "POSIX") name.clear();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* opened = ucol_open(name.c_str(), &status);
    if (U_FAILURE(status)) {
      status = U_ZERO_ERROR;
      opened = ucol_open("", &status);
    }
    return std::unique_ptr<UCollator, TCollatorCloser>(U_SUCCESS(status) ? opened : nullptr);
  }();
  return collator.get();
}

}  // namespace

int CompareTextCollated(std::u16string_view a, std::u16string_view b) {
  if (UCollator* collator = SystemCollator()) {
    const UCollationResult result = ucol_strcoll(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                 static_cast<int32_t>(b.size()));
    if (result != UCOL_EQUAL) return result == UCOL_LESS ? -1 : 1;
  }
  const int units = a.compare(b);
  return units < 0 ? -1 : (units > 0 ? 1 : 0);
}

}  // namespace platform
