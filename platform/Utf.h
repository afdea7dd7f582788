#pragma once
// Conversions between the UTF-16 of document text and the UTF-8 of the program's 8-bit texts.
// Invalid input (lone surrogates, malformed or overlong UTF-8) becomes U+FFFD; pairs stay whole.

#include <string>
#include <string_view>

namespace platform {

constexpr char16_t kReplacementChar = 0xFFFD;

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// Older files wrote a character above U+FFFF as two encoded surrogate halves; their readers keep
// such halves so that the pair comes back whole.
enum class TSurrogateHalves { Refuse, Keep };

// Decodes the UTF-8 sequence at text[i] (i < text.size()) and moves i past it. A broken sequence
// gives one U+FFFD for its longest valid start, at least its first byte, as Unicode recommends.
char32_t DecodeUtf8(std::string_view text, size_t& i, TSurrogateHalves halves = TSurrogateHalves::Refuse);

// The two UTF-16 units of a code point above U+FFFF.
constexpr char16_t HighSurrogateOf(char32_t c) { return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)); }
constexpr char16_t LowSurrogateOf(char32_t c) { return static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)); }

// Appends one code point (at most U+10FFFF): as 1 to 4 UTF-8 bytes, or as 1 or 2 UTF-16 units.
void AppendUtf8(std::string& out, char32_t c);
void AppendUtf16(std::u16string& out, char32_t c);

}  // namespace platform
