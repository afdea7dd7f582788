#pragma once
// The 9-byte content token inside a paragraph's UTF-16 text: a 16-bit 0, an 8-bit tag, a 32-bit
// value and a 16-bit 1, at any byte offset. Tags 0..22 change the character property of that
// number; the tags below carry objects and marks.

#include <cstdint>

#include "base/FormatProps.h"

class TMemory;

constexpr int32_t kTokenSize = 9;

enum TTokenTag : uint8_t {
  ttSpecialChar = 23,
  ttSectionBreak = 24,
  ttCellEnd = 25,
  ttRowEnd = 26,
  ttShape = 27,
  ttFieldStart = 28,
  ttFieldEnd = 29,
};
constexpr uint8_t kLastTokenTag = ttFieldEnd;

// Values of a ttSpecialChar token (its low byte).
enum TSpecialChar : int32_t {
  scParagraphMark = 2,
  scColumnBreak = 6,
  scLineBreak = 7,
  scPageBreak = 8,
  scTab = 9,
  scNonBreakingSpace = 11,
  scNonBreakingHyphen = 12,
  scOptionalHyphen = 15,
  scNoteNumber = 16,
};

// The units that end a paragraph and introduce its format record in formatted text.
constexpr char16_t kParagraphEndUnit = 0x001D;
constexpr char16_t kParFormatUnit = 0x001E;

struct TContentToken {
  uint8_t tag = 0;
  int32_t value = 0;
};

// Reads the token starting at p (its 16-bit 0); the caller has checked that 9 bytes are there.
TContentToken ReadContentToken(const uint8_t* p);
void WriteContentToken(uint8_t* p, uint8_t tag, int32_t value);
// True when the 9 bytes at p have a token's frame: 0 unit, known tag, closing 1.
bool IsWellFormedToken(const uint8_t* p);

// Tags 23..27 stand for one character of the text; the others for none.
bool TokenCountsAsCharacter(uint8_t tag);
// True for the tokens that end a paragraph: paragraph mark, section break, cell end, row end.
bool IsParagraphEndToken(const TContentToken& token);

void AppendContentToken(TMemory& buffer, uint8_t tag, int32_t value);
void InsertContentToken(TMemory& buffer, int32_t offset, uint8_t tag, int32_t value);
// Appends a token for every set slot of props that differs from base (every set slot when base
// is null), in slot order.
void AppendCharPropTokens(TMemory& buffer, const TCharProps& props, const TCharProps* base);
// Ends a paragraph of formatted text: 0x001D, 0x001E and the 40-byte format record.
void AppendParagraphEnd(TMemory& buffer, const TParFormat& format);
