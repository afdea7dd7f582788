#pragma once
// Conversions between the UTF-16 of document text and the UTF-8 of the program's 8-bit texts.
// Invalid input (lone surrogates, malformed or overlong UTF-8) becomes U+FFFD; pairs stay whole.

#include <string>
#include <string_view>

namespace platform {

constexpr char16_t kReplacementChar = 0xFFFD;

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// Appends one code point (at most U+10FFFF): as 1 to 4 UTF-8 bytes, or as 1 or 2 UTF-16 units.
void AppendUtf8(std::string& out, char32_t c);
void AppendUtf16(std::u16string& out, char32_t c);

}  // namespace platform
