/*
 * Converts between UTF-16 text and bytes in twelve encodings, and maps the codes of the encodings
 * to code pages, names and signatures. EncodeText goes through the text unit by unit and appends
 * bytes; DecodeText calls DecodeChar repeatedly, moving on by the byte count each call reports.
 * Code-page bytes are decoded through tables built once and shared, while encoding to a code page
 * asks the platform for each character above ASCII.
 */
#include "formats/text/TextEncodings.h"

#include <mutex>

#include "platform/CodePage.h"
#include "platform/CodePageBytes.h"
#include "platform/Utf.h"

// The position in this list is the encoding's code: the conversion prompt uses it in both
// directions, so the order must match TTextEncoding.
const std::array<const char*, kTextEncodingCount> TextEncodingNames = {
    "UTF-8 (without BOM)",
    "UTF-8 (with BOM)",
    "Unicode",
    "Unicode (Big-Endian)",
    "Windows-1250 (Central European)",
    "Windows-1251 (Cyrillic)",
    "Windows-1252 (Western European)",
    "Windows-1253 (Greek)",
    "Windows-1254 (Turkish)",
    "Windows-1255 (Hebrew)",
    "Windows-1256 (Arabic)",
    "Windows-1257 (Baltic)",
};

const std::array<const char*, kLineEndStyleCount> LineEndStyleNames = {"CR / LF", "CR only", "LF only", "LF / CR"};

namespace {

constexpr int kFirstCodePageEncoding = 4;
constexpr int kLastCodePageEncoding = 11;
// Added to a code this gives the page number: 1246 + 4 = 1250 and 1246 + 11 = 1257.
constexpr int kCodePageBase = 1246;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Each page decoded once, a byte at a time: bytes the page does not map are U+FFFD.
const std::array<char16_t, 256>& CodePageTable(int codePage) {
  static std::array<std::array<char16_t, 256>, kLastCodePageEncoding - kFirstCodePageEncoding + 1> tables;
  static std::once_flag once;
  std::call_once(once, [] {
    for (int code = kFirstCodePageEncoding; code <= kLastCodePageEncoding; ++code) {
      std::string bytes;
      for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
      std::u16string units;
      for (int b = 0; b < 256; ++b) {
        const std::u16string one = platform::DecodeCodePage(std::string_view(&bytes[static_cast<size_t>(b)], 1),
                                                            kCodePageBase + code);
        // A byte that does not decode to exactly one unit gets the replacement character, so a
        // table lookup yields one unit for any byte.
        tables[static_cast<size_t>(code - kFirstCodePageEncoding)][static_cast<size_t>(b)] =
            one.size() == 1 ? one[0] : platform::kReplacementChar;
      }
    }
  });
  // Page 1252 gives 1252 - 1246 - 4 = 2, the third table. Pages outside 1250 to 1257 have no table
  // and must not be passed.
  return tables[static_cast<size_t>(codePage - kCodePageBase - kFirstCodePageEncoding)];
}

TDecodedChar Unit(char16_t unit, uint8_t bytes) {
  TDecodedChar c;
  c.units[0] = unit;
  c.unitCount = 1;
  c.byteCount = bytes;
  return c;
}

// Surrogate halves written one by one (as older saves did) are taken as they come, so the pair
// they make comes back whole.
TDecodedChar DecodeUtf8(const uint8_t* p, size_t available) {
  size_t taken = 0;
  const char32_t c =
      platform::DecodeUtf8({reinterpret_cast<const char*>(p), available}, taken, platform::TSurrogateHalves::Keep);
  // Values below 0x10000 fit one unit, kept surrogate halves among them; larger ones are split
  // into a pair that shares one byte count.
  if (c < 0x10000) return Unit(static_cast<char16_t>(c), static_cast<uint8_t>(taken));
  TDecodedChar pair;
  pair.units[0] = platform::HighSurrogateOf(c);
  pair.units[1] = platform::LowSurrogateOf(c);
  pair.unitCount = 2;
  pair.byteCount = static_cast<uint8_t>(taken);
  return pair;
}

// Encodes one unit without looking at surrogates; the caller replaces lone halves first. U+20AC
// takes the last branch and becomes E2 82 AC.
void AppendUtf8Unit(std::string& out, char16_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

}  // namespace

int CodePageOfEncoding(TTextEncoding encoding) {
  const int code = static_cast<int>(encoding);
  return code >= kFirstCodePageEncoding && code <= kLastCodePageEncoding ? kCodePageBase + code : 0;
}

// The encoding is left untouched when the page is none of the eight.
bool EncodingOfCodePage(int codePage, TTextEncoding& encoding) {
  const int code = codePage - kCodePageBase;
  if (code < kFirstCodePageEncoding || code > kLastCodePageEncoding) return false;
  encoding = static_cast<TTextEncoding>(code);
  return true;
}

std::u16string_view LineEndUnits(TLineEnds style) {
  switch (style) {
    case TLineEnds::CrLf: return u"\r\n";
    case TLineEnds::Cr: return u"\r";
    case TLineEnds::Lf: return u"\n";
    case TLineEnds::LfCr: return u"\n\r";
  }
  return u"\n";
}

std::string_view EncodingSignature(TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::Utf8Bom: return "\xEF\xBB\xBF";
    case TTextEncoding::Utf16Le: return "\xFF\xFE";
    case TTextEncoding::Utf16Be: return "\xFE\xFF";
    default: return {};
  }
}

// Appends to what out already holds and writes no signature; a caller that wants one adds it from
// EncodingSignature.
void EncodeText(std::u16string_view text, TTextEncoding encoding, std::string& out) {
  const int codePage = CodePageOfEncoding(encoding);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    // A high half at the very end of the text, or one without a low half behind it, is not a pair
    // and is handled as a single unit.
    const bool pair = IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    switch (encoding) {
      case TTextEncoding::Utf8:
      case TTextEncoding::Utf8Bom:
        if (pair) {
          // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of i skips
          // the low half, which would otherwise be written again as U+FFFD.
          platform::AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
          ++i;
        } else {
          AppendUtf8Unit(out, IsHighSurrogate(u) || IsLowSurrogate(u) ? platform::kReplacementChar : u);
        }
        break;
      case TTextEncoding::Utf16Le:
        // UTF-16 output writes units as they are, so pairs need no special care and lone halves
        // survive.
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
        break;
      case TTextEncoding::Utf16Be:
        out.push_back(static_cast<char>(u >> 8));
        out.push_back(static_cast<char>(u & 0xFF));
        break;
      default:
        if (u < 0x80) {
          out.push_back(static_cast<char>(u));
          break;
        }
        // The low half is skipped so that a pair yields one question mark rather than two.
        if (pair) ++i;
        out.push_back(static_cast<char>(pair ? '?' : platform::EncodeCharToByte(u, codePage).value_or('?')));
        break;
    }
  }
}

TDecodedChar DecodeChar(const uint8_t* data, size_t available, TTextEncoding encoding) {
  // Nothing available gives zero units and zero bytes, which lets a caller peek past the end of
  // its data.
  if (available == 0) return {};
  switch (encoding) {
    case TTextEncoding::Utf8:
    case TTextEncoding::Utf8Bom:
      return DecodeUtf8(data, available);
    case TTextEncoding::Utf16Le:
    case TTextEncoding::Utf16Be: {
      if (available < 2) {
        TDecodedChar odd;
        odd.byteCount = 1;
        return odd;
      }
      const bool little = encoding == TTextEncoding::Utf16Le;
      // The bytes 41 00 are U+0041 in little-endian order and U+4100 in big-endian order.
      return Unit(static_cast<char16_t>(little ? data[0] | (data[1] << 8) : (data[0] << 8) | data[1]), 2);
    }
    default:
      return Unit(CodePageTable(CodePageOfEncoding(encoding))[data[0]], 1);
  }
}

// The loop relies on DecodeChar taking at least one byte, and no more than are left, whenever
// bytes remain.
std::u16string DecodeText(std::string_view bytes, TTextEncoding encoding) {
  std::u16string text;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t left = bytes.size();
  while (left > 0) {
    const TDecodedChar c = DecodeChar(p, left, encoding);
    text.append(c.units, c.unitCount);
    p += c.byteCount;
    left -= c.byteCount;
  }
  return text;
}
