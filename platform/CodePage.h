#pragma once
// 8-bit and double-byte code pages through ICU: the Windows ANSI pages 1250-1258 and 874, the
// East Asian pages 932, 936, 949 and 950, OEM 437, the Mac pages Roman (10000), Greek, Cyrillic,
// Central European and Turkish, plus UTF-8 (65001).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int kCodePageOem = 437;
constexpr int kCodePageMacRoman = 10000;
constexpr int kCodePageMacGreek = 10006;
constexpr int kCodePageMacCyrillic = 10007;
constexpr int kCodePageMacCentralEurope = 10029;
constexpr int kCodePageMacTurkish = 10081;
constexpr int kCodePageUtf8 = 65001;
constexpr int kCodePageDefaultAnsi = 1252;

// The ANSI code page of a Windows language id (by its primary language; Chinese by its
// sublanguage too); 1252 when the language is unknown.
int AnsiCodePageForLanguage(int languageId);
// The code page of a font character set (the byte fonts and metafiles carry); 1252 for the
// ANSI, default, symbol and unknown sets.
int CodePageOfCharset(int charset);
// The ANSI code page of the user's default language.
int SystemAnsiCodePage();
// The page itself when this platform converts it, else 1252 (an unknown page named in a file).
int SupportedCodePageOr1252(int codePage);
// True when the byte starts a two-byte character in an East Asian double-byte page (932, 936,
// 949, 950); such a byte and the next must be decoded together.
bool IsLeadByte(int codePage, uint8_t byte);
// The East Asian double-byte pages: 932, 936, 949 and 950.
bool IsDoubleByteCodePage(int codePage);
// True when ICU can convert the page.
bool IsCodePageSupported(int codePage);

// Bytes to UTF-16; bytes the page does not map become U+FFFD. An unsupported page decodes as 1252.
std::u16string DecodeCodePage(std::string_view bytes, int codePage);

struct TEncodedText {
  std::string bytes;
  bool representable = true;  // false when some character became '?'
};
// UTF-16 to bytes; a character the page cannot hold becomes '?'.
TEncodedText EncodeCodePage(std::u16string_view text, int codePage);

}  // namespace platform
