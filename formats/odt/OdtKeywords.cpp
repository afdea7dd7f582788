/*
 * Turns the text of ODF attribute values into the numbers the document model works with: lengths
 * into twips, hex colours, numbering letters and whole numbers. Lengths and whole numbers are
 * narrowed to ASCII and parsed with std::from_chars, which ignores the locale. Unusable text
 * raises no error: colours and numbering letters fall back to a fixed value, and ParseOdfInt
 * reports failure in its result.
 */
#include "formats/odt/OdtKeywords.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/Colors.h"

namespace {

// A character outside ASCII becomes '?', which no number contains, so the parse stops there
// instead of skipping it.
std::string Narrow(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// value / divisor rounded half away from zero.
int64_t RoundedQuotient(int64_t value, int64_t divisor) {
  // With divisor 5 the half is 2: 8 gives (8 + 2) / 5 = 2, 7 gives 1, and -8 gives -2.
  const int64_t half = divisor / 2;
  return value >= 0 ? (value + half) / divisor : -((-value + half) / divisor);
}

// Lengths past a few metres mean nothing on a page; clamping keeps the arithmetic in range.
constexpr double kMaxNumber = 1e9;

}  // namespace

TOdfLength ParseOdfLength(std::u16string_view text) {
  size_t end = 0;
  while (end < text.size() && (text[end] == u'-' || text[end] == u'.' || (text[end] >= u'0' && text[end] <= u'9'))) ++end;
  TOdfLength length;
  const std::string number = Narrow(text.substr(0, end));
  double value = 0;
  const auto [ptr, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc() && ptr == number.data() + number.size() && std::isfinite(value))
    length.number = std::clamp(value, -kMaxNumber, kMaxNumber);
  const std::u16string_view unit = text.substr(end);
  if (unit == u"pt") length.unit = TOdfUnit::Point;
  else if (unit == u"in") length.unit = TOdfUnit::Inch;
  else if (unit == u"cm") length.unit = TOdfUnit::Centimetre;
  else if (unit == u"%") length.unit = TOdfUnit::Percent;
  return length;
}

int32_t OdfLengthToTwips(std::u16string_view text) {
  const TOdfLength length = ParseOdfLength(text);
  // Working in hundredths keeps the unit factors whole: 2.54cm is 254 * 720 / 127 = 1440 twips,
  // and 12pt is 1200 / 5 = 240.
  const auto hundredths = static_cast<int64_t>(std::llround(length.number * 100));
  switch (length.unit) {
    case TOdfUnit::Point: return static_cast<int32_t>(RoundedQuotient(hundredths, 5));
    case TOdfUnit::Inch: return static_cast<int32_t>(RoundedQuotient(hundredths * 72, 5));
    case TOdfUnit::Centimetre: return static_cast<int32_t>(RoundedQuotient(hundredths * 720, 127));
    default: return static_cast<int32_t>(std::llround(length.number));
  }
}

uint32_t ParseOdfColor(std::u16string_view text) {
  constexpr uint32_t kAutomatic = 0xFF000000;
  if (text.size() != 6) return kAutomatic;
  uint32_t rgb = 0;
  for (char16_t c : text) {
    int digit = 0;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return kAutomatic;
    rgb = rgb << 4 | static_cast<uint32_t>(digit);
  }
  return RgbColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

// Just the first character counts, and 0 stands for an empty format as well as for one not listed
// here.
int32_t OdfNumFormatCode(std::u16string_view text) {
  if (text.empty()) return 0;
  switch (text[0]) {
    case u'a': return 1;
    case u'A': return 2;
    case u'i': return 3;
    case u'I': return 4;
    default: return 0;
  }
}

// Text after the digits makes the result false, yet value has then already been changed: "12x"
// stores 12. A caller with a default must set it again on failure.
bool ParseOdfInt(std::u16string_view text, int64_t& value) {
  const std::string narrow = Narrow(text);
  const auto [ptr, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  return error == std::errc() && ptr == narrow.data() + narrow.size() && !narrow.empty();
}
