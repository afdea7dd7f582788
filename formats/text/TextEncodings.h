#pragma once
// The twelve plain-text encodings and four line-end styles: their names as the conversion dialog
// lists them, and text to bytes and bytes to text in each of them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/model/DocumentFiles.h"

constexpr int kTextEncodingCount = 12;
constexpr int kLineEndStyleCount = 4;

extern const std::array<const char*, kTextEncodingCount> TextEncodingNames;  // "UTF-8 (without BOM)", ...
extern const std::array<const char*, kLineEndStyleCount> LineEndStyleNames;  // "CR / LF", ...

// Codes 4 to 11 are the Windows code pages 1250 to 1257; 0 for the other encodings.
int CodePageOfEncoding(TTextEncoding encoding);
// The encoding of a Windows code page 1250..1257; none for other pages.
bool EncodingOfCodePage(int codePage, TTextEncoding& encoding);
// The units one line end is written as.
std::u16string_view LineEndUnits(TLineEnds style);
// The signature a file in the encoding starts with (empty for most).
std::string_view EncodingSignature(TTextEncoding encoding);

// Appends the text's bytes in the encoding. A surrogate pair is one character: four UTF-8 bytes,
// one code-page byte; a lone surrogate half is U+FFFD in UTF-8. A character a code page lacks
// becomes "?".
void EncodeText(std::u16string_view text, TTextEncoding encoding, std::string& out);

// One character decoded from the bytes at the front: its one or two UTF-16 units and the bytes
// it took. A byte that starts no valid UTF-8 sequence is one U+FFFD; a lone last byte of UTF-16
// takes one byte and gives no unit.
struct TDecodedChar {
  char16_t units[2] = {0, 0};
  uint8_t unitCount = 0;
  uint8_t byteCount = 0;
};
// The longest sequence one character takes: a decoder given fewer bytes is at the source's end.
constexpr size_t kMaxEncodedCharBytes = 4;
TDecodedChar DecodeChar(const uint8_t* data, size_t available, TTextEncoding encoding);
// All of the bytes decoded, NUL characters kept.
std::u16string DecodeText(std::string_view bytes, TTextEncoding encoding);
