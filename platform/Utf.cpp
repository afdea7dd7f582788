/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Each direction decodes a code
 * point, puts kReplacementChar in place of what is malformed, and hands the result to the append
 * function of the other encoding. No state is kept between calls, and bad input is never reported
 * as an error.
 */
#include "platform/Utf.h"

#include <cstdint>

namespace platform {
namespace {

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

char32_t DecodeUtf8(std::string_view text, size_t& i, TSurrogateHalves halves) {
  const auto lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  // The length of the sequence and the range its second byte must lie in, which excludes
  // overlong forms, surrogate halves and values beyond U+10FFFF.
  int extra;
  // Bounds for the next byte; the lead narrows them for the second byte only. After E0 it must be
  // at least A0, since E0 80 80 would be an overlong form.
  uint8_t low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED && halves == TSurrogateHalves::Refuse) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacementChar;
  }
  // Keeps the payload bits of the lead: the mask is 1F, 0F or 07 for one, two or three further
  // bytes.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return kReplacementChar;
    const auto next = static_cast<uint8_t>(text[i]);
    // i stays on the offending byte, so the next call starts there and a valid character after a
    // cut-off sequence is not lost.
    if (next < low || next > high) return kReplacementChar;
    c = (c << 6) | (next & 0x3F);
    ++i;
    low = 0x80, high = 0xBF;
  }
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A surrogate half decoded with TSurrogateHalves::Keep passes through as one unit, so a high and a
// low half in a row form a pair again.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
    return;
  }
  out += HighSurrogateOf(c);
  out += LowSurrogateOf(c);
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // For example D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in hexadecimal.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      c = kReplacementChar;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: each unit written uses up at least one byte, and four bytes give at most
  // two units.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) AppendUtf16(out, DecodeUtf8(text, i));
  return out;
}

}  // namespace platform
