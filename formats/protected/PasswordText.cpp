/*
 * Carries typed UTF-8 over UTF-16 into the bytes of the system's ANSI code page, and finds a
 * character that this conversion would lose.
 */
#include "formats/protected/PasswordText.h"

#include "platform/CodePage.h"
#include "platform/Utf.h"

std::string FirstNon8BitCharacter(std::string_view typed) {
  const int codePage = platform::SystemAnsiCodePage();
  for (size_t i = 0; i < typed.size();) {
    const size_t start = i;
    const char32_t c = platform::DecodeUtf8(typed, i);
    std::u16string unit;
    platform::AppendUtf16(unit, c);
    if (!platform::EncodeCodePage(unit, codePage).representable) return std::string(typed.substr(start, i - start));
  }
  return {};
}

std::string PasswordBytes(std::string_view typed) {
  std::u16string text = platform::Utf8ToUtf16(typed);
  // The cut counts UTF-16 units, not bytes, so a character stored as a surrogate pair uses two of
  // the 64.
  if (text.size() > kMaxPasswordLength) text.resize(kMaxPasswordLength);
  return platform::EncodeCodePage(text, platform::SystemAnsiCodePage()).bytes;
}

size_t PasswordLength(std::string_view typed) { return platform::Utf8ToUtf16(typed).size(); }
