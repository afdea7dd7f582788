/*
 * Compares text by ICU's language rules, for the system locale or for a given language id, and
 * strips accents from letters. The system collator is opened once and shared, and a
 * TLanguageCollator keeps its own, while CompareForLanguage opens one per call and so suits single
 * comparisons rather than sorting. The comparisons answer -1, 0 or 1 and fall back to comparing
 * code units when no collator can be opened.
 */
#include "platform/Collation.h"

#include <QLocale>
#include <memory>
#include <string>
#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>

#include "platform/LanguageTags.h"

namespace platform {

namespace {

struct TCollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};

// The collator of the system locale; the C locale sorts by the language-neutral rules rather
// than by code units, so that "apple" still comes before "Banana".
UCollator* SystemCollator() {
  // Opened at the first call and kept, so a later change of the system locale has no effect on the
  // order.
  static const std::unique_ptr<UCollator, TCollatorCloser> collator = [] {
    std::string name = QLocale::system().name().toStdString();
    if (name == "C" || name == "POSIX") name.clear();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* opened = ucol_open(name.c_str(), &status);
    if (U_FAILURE(status)) {
      status = U_ZERO_ERROR;
      opened = ucol_open("", &status);
    }
    // Null when both attempts failed; CompareTextCollated then goes by code units alone.
    return std::unique_ptr<UCollator, TCollatorCloser>(U_SUCCESS(status) ? opened : nullptr);
  }();
  return collator.get();
}

icu::UnicodeString ToIcu(std::u16string_view text) {
  return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace

int CompareTextCollated(std::u16string_view a, std::u16string_view b) {
  if (UCollator* collator = SystemCollator()) {
    const UCollationResult result = ucol_strcoll(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                 static_cast<int32_t>(b.size()));
    if (result != UCOL_EQUAL) return result == UCOL_LESS ? -1 : 1;
  }
  // Decides between texts the collator holds equal, so that 0 means identical units. A composed
  // "é" (U+00E9) and "e" with a combining accent collate as equal, yet the second comes first here
  // because 0x65 is below 0xE9.
  const int units = a.compare(b);
  return units < 0 ? -1 : (units > 0 ? 1 : 0);
}


int CompareForLanguage(std::u16string_view a, std::u16string_view b, int languageId) {
  UErrorCode status = U_ZERO_ERROR;
  const std::string tag = LanguageTag(languageId);
  const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  // ICU calls do nothing when handed a failed status, so it is cleared to let the collator open
  // even if the language tag was not understood.
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status) || !collator) {
    const int8_t order = ToIcu(a).compare(ToIcu(b));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
  }
  status = U_ZERO_ERROR;
  const UCollationResult result = collator->compare(ToIcu(a), ToIcu(b), status);
  // Texts that the language's rules hold equal give 0 even if their units differ; there is no
  // tie-break as in CompareTextCollated.
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::u16string FoldToBaseLetters(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) return std::u16string(text);
  // Decomposition splits "é" into "e" and U+0301, and the loop drops the mark. A letter without a
  // decomposition, such as "ø", stays as it is.
  const icu::UnicodeString decomposed = nfd->normalize(ToIcu(text), status);
  if (U_FAILURE(status)) return std::u16string(text);
  std::u16string out;
  for (int32_t i = 0; i < decomposed.length(); ++i) {
    const char16_t unit = decomposed.charAt(i);
    // Tests single units, so the halves of a surrogate pair, having class 0 and no mark type, are
    // both kept. The result can differ in length from the input, so positions in one do not fit
    // the other.
    if (u_getCombiningClass(unit) != 0 || u_charType(unit) == U_NON_SPACING_MARK) continue;
    out += unit;
  }
  return out;
}

// Defined here rather than in the class, which keeps the ICU type out of the declaration.
struct TLanguageCollator::TRules {
  std::unique_ptr<icu::Collator> collator;
};

TLanguageCollator::TLanguageCollator(int languageId) : m_rules(std::make_unique<TRules>()) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(LanguageTag(languageId), status);
  // Cleared for the same reason as in CompareForLanguage: a failed status would stop
  // createInstance.
  status = U_ZERO_ERROR;
  m_rules->collator.reset(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status)) m_rules->collator.reset();
}

// Must stand after the definition of TRules, because destroying the unique_ptr needs the complete
// type.
TLanguageCollator::~TLanguageCollator() = default;

int TLanguageCollator::Compare(std::u16string_view a, std::u16string_view b) const {
  if (!m_rules->collator) {
    const int8_t order = ToIcu(a).compare(ToIcu(b));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
  }
  UErrorCode status = U_ZERO_ERROR;
  // Passes the units directly, without the ICU string copies that CompareForLanguage makes, which
  // counts when a sort compares many times.
  const UCollationResult result = m_rules->collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                             static_cast<int32_t>(b.size()), status);
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

}  // namespace platform
