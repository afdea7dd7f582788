/*
 * Converts between UTF-16 and byte code pages with ICU, and maps Windows language ids and font
 * character sets to page numbers. A page number is checked against a fixed list, turned into an
 * ICU converter name and opened anew for each conversion. When the page is not listed or ICU
 * cannot open it, decoding and encoding go on with 1252.
 */
#include "platform/CodePage.h"

#include <memory>
#include <string>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include "platform/UserLocale.h"

namespace platform {
namespace {

struct TConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using TConverter = std::unique_ptr<UConverter, TConverterCloser>;

// Pages without a name of their own follow the Windows pattern: 1251 gives "windows-1251". Callers
// check the number with IsKnownCodePage first or pass 1252.
std::string IcuName(int codePage) {
  switch (codePage) {
    case kCodePageOem: return "ibm-437";
    case kCodePageMacRoman: return "macintosh";
    case kCodePageMacGreek: return "x-mac-greek";
    case kCodePageMacCyrillic: return "x-mac-cyrillic";
    case kCodePageMacCentralEurope: return "x-mac-centraleurroman";
    case kCodePageMacTurkish: return "x-mac-turkish";
    case kCodePageUtf8: return "UTF-8";
    default: return "windows-" + std::to_string(codePage);
  }
}

TConverter OpenConverter(int codePage) {
  UErrorCode error = U_ZERO_ERROR;
  TConverter converter(ucnv_open(IcuName(codePage).c_str(), &error));
  // ICU warnings do not count as failures, so a converter opened with a warning is kept. Null
  // tells the caller that ICU lacks the page.
  if (U_FAILURE(error)) converter.reset();
  return converter;
}

// The list of accepted numbers, whether or not the ICU in use has their tables;
// IsCodePageSupported tests both.
bool IsKnownCodePage(int codePage) {
  switch (codePage) {
    case 874: case 932: case 936: case 949: case 950:
    case kCodePageOem: case kCodePageMacRoman: case kCodePageUtf8:
    case kCodePageMacGreek: case kCodePageMacCyrillic: case kCodePageMacCentralEurope: case kCodePageMacTurkish:
      return true;
    default:
      return codePage >= 1250 && codePage <= 1258;
  }
}

}  // namespace

int AnsiCodePageForLanguage(int languageId) {
  // The low ten bits hold the primary language and the bits above them the sublanguage: 0x0419
  // splits into 0x19 and 1, which gives 1251.
  const int primary = languageId & 0x3FF;
  const int sub = languageId >> 10;
  switch (primary) {
    case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1B: case 0x1C: case 0x24:
      return 1250;  // Czech, Hungarian, Polish, Romanian, Slovak, Albanian, Slovenian
    case 0x1A:
      // For example, 0x0C1A has sublanguage 3 and gives 1251, while 0x081A has 2 and gives 1250.
      return sub == 3 || sub == 7 || sub == 8 ? 1251 : 1250;  // Serbian and Bosnian in Cyrillic, else Latin
    case 0x02: case 0x19: case 0x22: case 0x23: case 0x2F: case 0x3F: case 0x40: case 0x44: case 0x50:
      return 1251;  // Bulgarian, Russian, Ukrainian, Belarusian, Macedonian, Kazakh, Kyrgyz, Tatar, Mongolian
    case 0x08:
      return 1253;  // Greek
    case 0x1F: case 0x2C: case 0x43:
      return 1254;  // Turkish, Azeri, Uzbek
    case 0x0D:
      return 1255;  // Hebrew
    case 0x01: case 0x20: case 0x29:
      return 1256;  // Arabic, Urdu, Farsi
    case 0x25: case 0x26: case 0x27:
      return 1257;  // Estonian, Latvian, Lithuanian
    case 0x2A:
      return 1258;  // Vietnamese
    case 0x1E:
      return 874;  // Thai
    case 0x11:
      return 932;  // Japanese
    case 0x12:
      return 949;  // Korean
    case 0x04:
      // For example, 0x0804 has sublanguage 2 and gives 936, while 0x0404 has 1 and gives 950.
      return sub == 2 || sub == 4 ? 936 : 950;  // Chinese: PRC and Singapore simplified
    default:
      return kCodePageDefaultAnsi;
  }
}

// The pages returned here are all on IsKnownCodePage's list. A page added here alone would be
// decoded as 1252.
int CodePageOfCharset(int charset) {
  switch (charset) {
    case 128: return 932;   // Shift JIS
    case 129: return 949;   // Hangul
    case 134: return 936;   // GB 2312
    case 136: return 950;   // Big5
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 163: return 1258;  // Vietnamese
    case 177: return 1255;  // Hebrew
    case 178: return 1256;  // Arabic
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Russian
    case 222: return 874;   // Thai
    case 238: return 1250;  // Eastern Europe
    // The Mac sets: the East Asian ones through the Windows page of the same encoding (the Mac
    // pages only add a few symbols), the others through the Mac tables, Mac Roman where the
    // platform has no table of their own.
    case 77: return kCodePageMacRoman;
    case 78: return 932;
    case 79: return 949;
    case 80: return 950;
    case 81: return 936;
    case 85: return kCodePageMacGreek;
    case 86: return kCodePageMacTurkish;
    case 88: return kCodePageMacCentralEurope;
    case 89: return kCodePageMacCyrillic;
    case 82: case 83: case 84: case 87: return kCodePageMacRoman;
    default: return kCodePageDefaultAnsi;
  }
}

int SystemAnsiCodePage() { return AnsiCodePageForLanguage(UserDefaultLanguageId()); }

// Consults the list without opening a converter, so it costs little: 1251 stays, 1259 becomes
// 1252.
int SupportedCodePageOr1252(int codePage) { return IsKnownCodePage(codePage) ? codePage : kCodePageDefaultAnsi; }

bool IsLeadByte(int codePage, uint8_t byte) {
  switch (codePage) {
    // The gap from 0xA0 to 0xDF belongs to single-byte characters, the half-width katakana.
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936: case 949: case 950: return byte >= 0x81 && byte <= 0xFE;
    // UTF-8 ends up here too: its sequences are not pairs, so this test cannot be used to split
    // UTF-8 text.
    default: return false;
  }
}

bool IsDoubleByteCodePage(int codePage) { return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950; }

bool IsCodePageSupported(int codePage) { return IsKnownCodePage(codePage) && OpenConverter(codePage) != nullptr; }

std::u16string DecodeCodePage(std::string_view bytes, int codePage) {
  TConverter converter = IsKnownCodePage(codePage) ? OpenConverter(codePage) : nullptr;
  // Catches both an unlisted page and a listed one that ICU could not open.
  if (!converter) converter = OpenConverter(kCodePageDefaultAnsi);
  if (!converter || bytes.empty()) return {};
  // Room for one UTF-16 unit per byte and the closing zero; the resize below cuts it to the length
  // ICU reports.
  std::u16string text(bytes.size() + 1, u'\0');
  UErrorCode error = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(converter.get(), text.data(), static_cast<int32_t>(text.size()), bytes.data(),
                                       static_cast<int32_t>(bytes.size()), &error);
  // A conversion that fails, also for want of room, gives empty text rather than a part of it.
  if (U_FAILURE(error)) return {};
  text.resize(static_cast<size_t>(length));
  return text;
}

TEncodedText EncodeCodePage(std::u16string_view text, int codePage) {
  TEncodedText result;
  TConverter converter = IsKnownCodePage(codePage) ? OpenConverter(codePage) : nullptr;
  if (!converter) converter = OpenConverter(kCodePageDefaultAnsi);
  if (!converter || text.empty()) return result;

  // Count every substitution so the caller learns when text was lost.
  struct TSubstitutions {
    int count = 0;
  } substitutions;
  UErrorCode error = U_ZERO_ERROR;
  // Replaces the converter's own substitution character, which differs between pages, by a
  // question mark.
  ucnv_setSubstChars(converter.get(), "?", 1, &error);
  ucnv_setFromUCallBack(
      converter.get(),
      [](const void* context, UConverterFromUnicodeArgs* args, const UChar* units, int32_t length, UChar32 codePoint,
         UConverterCallbackReason reason, UErrorCode* status) {
        // ICU also calls back for reset and close. Those reasons must not touch the context: the
        // converter closes after the counter, declared later, has gone.
        if (reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR)
          ++const_cast<TSubstitutions*>(static_cast<const TSubstitutions*>(context))->count;
        // The null context asks for substitution in every case. The counter's address must not be
        // passed on, since this ICU function would read it as an option string.
        UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, codePoint, reason, status);
      },
      &substitutions, nullptr, nullptr, &error);
  if (U_FAILURE(error)) return result;

  // Four bytes per UTF-16 unit and four spare: three units reserve 16 bytes.
  result.bytes.resize(text.size() * 4 + 4);
  const int32_t length = ucnv_fromUChars(converter.get(), result.bytes.data(), static_cast<int32_t>(result.bytes.size()),
                                         text.data(), static_cast<int32_t>(text.size()), &error);
  if (U_FAILURE(error)) {
    result.bytes.clear();
    // A failed conversion is reported as lost text, so that empty bytes are not taken for a
    // faithful result.
    result.representable = false;
    return result;
  }
  result.bytes.resize(static_cast<size_t>(length));
  result.representable = substitutions.count == 0;
  return result;
}

}  // namespace platform
