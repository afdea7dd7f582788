/*
 * Picks the language for newly typed text by a fixed order of precedence, where the first rule
 * that applies wins. The keyboard's language comes from an injected source or, without one, from
 * the input method.
 */
#include "document/model/TypingLanguage.h"

#include "base/FormatProps.h"
#include "document/model/Document.h"
#include "platform/CodePage.h"
#include "platform/UserLocale.h"

namespace {

std::function<int32_t()>& KeyboardLanguageSource() {
  static std::function<int32_t()> source;
  return source;
}

int32_t KeyboardLanguage() {
  const auto& source = KeyboardLanguageSource();
  return source ? source() : platform::InputMethodLanguageId();
}

bool IsWestern(int32_t language) { return platform::AnsiCodePageForLanguage(language) == platform::kCodePageDefaultAnsi; }

}  // namespace

void SetKeyboardLanguageSource(std::function<int32_t()> source) { KeyboardLanguageSource() = std::move(source); }

int32_t GetTypingLanguage(TDoc& doc, int32_t current) {
  if (doc.fixedLanguage != 0) return doc.fixedLanguage;
  const TDocStateFlags& flags = doc.Flags();
  if (flags.Test(TDocFlag::InsertingSectionBreak)) return current;
  // This platform's clipboard carries no locale: text from it takes the stored language.
  if (flags.Test(TDocFlag::TextFromClipboard) || flags.Test(TDocFlag::TextInStoredLanguage))
    return doc.typingLanguage != 0 ? doc.typingLanguage : current;
  const int32_t keyboard = KeyboardLanguage();
  const bool set = current != kUnsetProp && current != 0;
  // With German attributes and an English keyboard both are Western, so German stays; a Russian
  // keyboard switches to Russian. A language flagged as chosen skips this rule and yields to the
  // keyboard's.
  if (set && !flags.Test(TDocFlag::TypingLanguageChosen) && IsWestern(current) && IsWestern(keyboard)) return current;
  return keyboard;
}
