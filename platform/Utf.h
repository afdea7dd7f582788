#pragma once
// Conversions between the UTF-16 of document text and the UTF-8 of the program's 8-bit texts.
// Invalid input (lone surrogates, malformed or overlong UTF-8) becomes U+FFFD; pairs stay whole.

#include <string>
#include <string_view>

namespace platform {

constexpr char16_t kReplacementChar = 0xFFFD;

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace platform
