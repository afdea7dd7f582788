/*
 * Converts between text and numbers, bytes or display forms without keeping any state between
 * calls. Line-break coding in both directions and both character widths goes through one
 * backward-scanning template, and the decoders share small lookups that return a value no valid
 * digit can have. Bad input never throws here: depending on the function it yields an error value,
 * a caller's default, an empty text or a zero part, so callers must know which one applies.
 */
#include "base/TextFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

#include "platform/LocaleServices.h"

namespace {

// Replaces every two-unit pattern by a replacement, scanning from the end so that among
// overlapping matches the rightmost one wins.
template <typename TChar>
std::basic_string<TChar> ReplacePairsFromEnd(std::basic_string_view<TChar> text, TChar first, TChar second,
                                             std::basic_string_view<TChar> replacement) {
  // Built back to front and turned round at the end, which is why the replacement is appended
  // reversed: "a||b" collects b, LF, CR, a and comes out as a, CR, LF, b.
  std::basic_string<TChar> reversed;
  reversed.reserve(text.size() + 8);
  size_t i = text.size();
  while (i > 0) {
    if (i >= 2 && text[i - 2] == first && text[i - 1] == second) {
      reversed.append(replacement.rbegin(), replacement.rend());
      i -= 2;
    } else {
      reversed.push_back(text[--i]);
    }
  }
  return {reversed.rbegin(), reversed.rend()};
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

int RomanLetterValue(char c) {
  switch (c) {
    case 'C': return 100;
    case 'D': return 500;
    case 'I': return 1;
    case 'L': return 50;
    case 'M': return 1000;
    case 'V': return 5;
    case 'X': return 10;
    default: return 0;
  }
}

}  // namespace

std::string FormatIntGrouped(int64_t n) {
  const std::string digits = std::to_string(n);
  const size_t start = digits[0] == '-' ? 1 : 0;
  std::string grouped = digits.substr(0, start);
  for (size_t i = start; i < digits.size(); ++i) {
    // A space goes in where the digits left are a multiple of three; the test against start keeps
    // "123456" from opening with one.
    if (i > start && (digits.size() - i) % 3 == 0) grouped.push_back(' ');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

std::string BarsToLineBreaks(std::string_view text) {
  return ReplacePairsFromEnd<char>(text, '|', '|', "\r\n");
}

std::u16string BarsToLineBreaksW(std::u16string_view text) {
  return ReplacePairsFromEnd<char16_t>(text, u'|', u'|', u"\r\n");
}

std::string EncodeMultiLineA(std::string_view text) { return ReplacePairsFromEnd<char>(text, '\r', '\n', "||"); }

std::u16string EncodeMultiLine(std::u16string_view text) {
  return ReplacePairsFromEnd<char16_t>(text, u'\r', u'\n', u"||");
}

std::u16string TrimBlanks(std::u16string_view text) {
  // Only codes up to U+0020 count as blank, so a no-break space (U+00A0) at either end stays.
  auto blank = [](char16_t c) { return c <= u' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::u16string(text);
}

std::string EscapeMenuCaption(std::string_view text) {
  if (text == "-") return "- ";
  std::string escaped;
  escaped.reserve(text.size() + 4);
  for (char c : text) {
    escaped.push_back(c);
    if (c == '&') escaped.push_back('&');
  }
  return escaped;
}

std::string UseLocaleDecimalSeparator(std::string_view text) {
  const std::string& separator = platform::LocaleDecimalSeparator();
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    // Grouping marks are replaced as well, so the text should hold no separators but the decimal
    // one.
    if (c == ',' || c == '.')
      result += separator;
    else
      result.push_back(c);
  }
  return result;
}

std::string FormatFloatGeneral(double value) {
  if (value == 0) return "0";  // never "-0"
  std::array<char, 40> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.15g", value);
  // snprintf writes the decimal point of the current C locale; a point or a comma is turned into
  // the user's separator alike.
  return UseLocaleDecimalSeparator(buffer.data());
}

int32_t HexToInt(std::string_view text) {
  if (text.empty() || text.size() > 8) return kHexError;
  uint32_t value = 0;
  int shift = 0;
  for (size_t i = text.size(); i > 0; --i) {
    const int digit = HexDigitValue(text[i - 1]);
    // Stops without an error, so "1g2f" gives 0x2F = 47 and a text ending in a non-hex character
    // gives 0.
    if (digit < 0) break;
    value |= static_cast<uint32_t>(digit) << shift;
    shift += 4;
  }
  // Refusing the top bit keeps kHexError distinct from every real result, which is therefore never
  // negative.
  if (value >= 0x80000000u) return kHexError;
  return static_cast<int32_t>(value);
}

std::u16string HexToWideText(std::string_view text) {
  auto byteAt = [&](size_t offset) {
    const int high = std::max(HexDigitValue(text[offset]), 0);
    const int low = std::max(HexDigitValue(text[offset + 1]), 0);
    return high * 16 + low;
  };
  // One to three digits left over at the end are dropped. "41003A04" gives U+0041 and U+043A, the
  // low byte coming first in each group.
  std::u16string wide(text.size() / 4, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(byteAt(4 * i) | byteAt(4 * i + 2) << 8);
  return wide;
}

void Base64DecodeInPlace(std::string& text) {
  if (text.size() % 4 != 0) {
    text.clear();
    return;
  }
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  // Only the one or two '=' at the very end are set aside; one anywhere else has no digit value
  // and clears the text.
  const size_t dataLength = text.size() - padding;
  size_t out = 0;
  uint32_t bits = 0;
  int bitCount = 0;
  for (size_t i = 0; i < dataLength; ++i) {
    const int value = Base64Value(text[i]);
    if (value < 0) {
      text.clear();
      return;
    }
    // Bits already written out stay in the upper part and fall off the unsigned value as it
    // shifts; the mask on output hides them until then.
    bits = bits << 6 | static_cast<uint32_t>(value);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      text[out++] = static_cast<char>(bits >> bitCount & 0xFF);  // out never passes i
    }
  }
  // Fewer than eight leftover bits are ignored: "TWE=" carries 18 bits and gives the two bytes
  // "Ma".
  text.resize(out);
}

std::string Base64Encode(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = 0;
    for (size_t k = 0; k < 3; ++k) group = group << 8 | (k < count ? bytes[i + k] : 0u);
    // A group of count bytes needs count + 1 digits and '=' fills the rest: the single byte 0x4D
    // gives "TQ==".
    for (size_t k = 0; k < 4; ++k) out += k <= count ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::string ListLetters(int n) {
  if (n <= 0) return {};
  // The letter repeats rather than counting on as in spreadsheet columns: 26 gives "Z", 27 "AA"
  // and 28 "BB".
  return std::string(static_cast<size_t>((n - 1) / 26 + 1), static_cast<char>('A' + (n - 1) % 26));
}

std::string IntToRoman(int n) {
  // Must stay in descending order with the subtractive pairs among the single letters, since the
  // loop takes the largest value that fits: 1994 becomes M, CM, XC, IV. Thousands have no upper
  // limit, so 4000 is "MMMM".
  static constexpr std::pair<int, const char*> kNumerals[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
  };
  std::string roman;
  for (const auto& [value, letters] : kNumerals) {
    for (; n >= value; n -= value) roman += letters;
  }
  return roman;
}

int RomanToInt(std::string_view text, int defaultValue) {
  int64_t total = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int value = RomanLetterValue(text[i]);
    if (value == 0) return defaultValue;
    const int next = i + 1 < text.size() ? RomanLetterValue(text[i + 1]) : 0;
    if (i + 1 < text.size() && next == 0) return defaultValue;
    // A smaller letter before a larger one is subtracted and both are used up: "XIV" adds 10, then
    // 5 - 1, for 14. Order is not checked further, so "IC" is read as 99.
    if (next > value) {
      total += next - value;
      ++i;
    } else {
      total += value;
    }
    // The 64-bit total can pass the int range without overflowing, so the check can come after the
    // addition.
    if (total > std::numeric_limits<int>::max()) return defaultValue;
  }
  return static_cast<int>(total);
}

int32_t VersionToNumber(std::string_view text) {
  static constexpr int64_t kWeights[] = {10000000, 100000, 1000, 1};
  int64_t total = 0;
  size_t index = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('.', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    int32_t value = 0;
    const auto [last, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part has to be a number, so "5b" counts 0 rather than 5.
    if (error != std::errc() || last != part.data() + part.size()) value = 0;
    total += value * kWeights[std::min<size_t>(index, 3)];
    // Clamping after each part keeps the running total small enough that the next 64-bit product
    // cannot overflow it.
    total = std::clamp<int64_t>(total, INT32_MIN, INT32_MAX);
    ++index;
    start = end + 1;
  }
  return static_cast<int32_t>(total);
}
