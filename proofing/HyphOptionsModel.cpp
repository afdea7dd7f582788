/*
 * Holds an editable copy of a document's hyphenation options while a dialog is open and turns its
 * buttons into a result. The options are copied in and handed back by Options(), but the
 * language's custom patterns are edited in place, so a saved copy is needed to undo them. The
 * language data must outlive the model, which keeps a reference to it.
 */
#include "proofing/HyphOptionsModel.h"

#include <algorithm>

#include "base/MessageBox.h"
#include "platform/LanguageNames.h"
#include "platform/Utf.h"
#include "proofing/HyphManager.h"

namespace {

constexpr std::u16string_view kNoLimit = u"No limit";

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

}  // namespace

std::u16string FormatHyphenationLimit(int32_t limit) {
  if (limit == 0) return std::u16string(kNoLimit);
  return platform::Utf8ToUtf16(std::to_string(limit));
}

std::optional<int32_t> ParseHyphenationLimitWord(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  // Only the words are recognised here; a number such as "3" gives no value.
  if (text.size() != kNoLimit.size()) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i)
    if (LowerAscii(text[i]) != LowerAscii(kNoLimit[i])) return std::nullopt;
  return 0;
}

// Out-of-range options are brought into range at once: a zone of 0 becomes 144.
THyphOptionsModel::THyphOptionsModel(const THyphenationSettings& options, TLangHyphData& language)
    : automatic(options.automatic),
      capitals(options.capitals),
      zone(std::clamp(options.zone, kMinHyphenationZone, kMaxHyphenationZone)),
      limit(std::clamp(options.consecutiveLimit, 0, kMaxConsecutiveHyphens)),
      m_language(language),
      m_savedPatterns(language.CustomPatterns()) {}

std::string THyphOptionsModel::Caption() const {
  return "Hyphenation: " + platform::LanguageDisplayName(m_language.LanguageId()).value_or("");
}

bool THyphOptionsModel::PressOk(bool fieldsValid) {
  if (!fieldsValid) return false;
  m_result = THyphOptionsResult::Ok;
  return true;
}

bool THyphOptionsModel::PressManual(bool fieldsValid) {
  if (!fieldsValid) return false;
  // The question is put only while automatic hyphenation is on. Any answer but Yes returns with
  // the options and the result unchanged.
  if (automatic &&
      ShowOptionalMessage(OptionalMessages[kOptMsgManualHyphenation].text, TMessageKind::Confirmation,
                          kOptMsgManualHyphenation) != kResultYes)
    return false;
  automatic = false;
  m_result = THyphOptionsResult::Manual;
  return true;
}

void THyphOptionsModel::PressCancel() {
  // The customisation dialog may have replaced the lists meanwhile.
  m_language.SetCustomPatterns(m_savedPatterns);
  m_result = THyphOptionsResult::Cancel;
}

THyphenationSettings THyphOptionsModel::Options() const {
  THyphenationSettings options;
  options.automatic = automatic;
  options.capitals = capitals;
  options.zone = zone;
  options.consecutiveLimit = limit;
  return options;
}
