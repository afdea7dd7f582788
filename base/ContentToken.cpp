/*
 * Encodes and decodes the 9-byte tokens that sit among the text units of a byte buffer. Multi-byte
 * fields go through byte-order helpers at fixed offsets, and appending and inserting share one
 * encoder, so both produce the same bytes.
 */
#include "base/ContentToken.h"

#include "base/Memory.h"
#include "platform/ByteOrder.h"

// Does not look at the frame; IsWellFormedToken is the test for the 0, the tag and the closing 1.
TContentToken ReadContentToken(const uint8_t* p) {
  return {p[2], platform::ReadI32LE(p + 3)};
}

void WriteContentToken(uint8_t* p, uint8_t tag, int32_t value) {
  platform::WriteU16LE(p, 0);
  p[2] = tag;
  platform::WriteI32LE(p + 3, value);
  platform::WriteU16LE(p + 7, 1);
}

bool IsWellFormedToken(const uint8_t* p) {
  return platform::ReadU16LE(p) == 0 && p[2] <= kLastTokenTag && platform::ReadU16LE(p + 7) == 1;
}

bool TokenCountsAsCharacter(uint8_t tag) { return tag >= ttSpecialChar && tag <= ttShape; }

bool IsParagraphEndToken(const TContentToken& token) {
  switch (token.tag) {
    case ttSpecialChar:
      return (token.value & 0xFF) == scParagraphMark;
    case ttSectionBreak:
    case ttCellEnd:
    case ttRowEnd:
      return true;
    default:
      return false;
  }
}

void AppendContentToken(TMemory& buffer, uint8_t tag, int32_t value) {
  WriteContentToken(buffer.Extend(kTokenSize), tag, value);
}

void InsertContentToken(TMemory& buffer, int32_t offset, uint8_t tag, int32_t value) {
  uint8_t token[kTokenSize];
  WriteContentToken(token, tag, value);
  buffer.Insert(token, offset, kTokenSize);
}

void AppendCharPropTokens(TMemory& buffer, const TCharProps& props, const TCharProps* base) {
  for (int k = 0; k < kCharPropCount; ++k) {
    // A slot unset in props but set in base gives no token, so the tokens do not tell that a
    // property was cleared.
    if (props[k] == kUnsetProp) continue;
    if (base && props[k] == (*base)[k]) continue;
    // The slot number serves as the tag, which needs every slot number to stay below
    // ttSpecialChar.
    AppendContentToken(buffer, static_cast<uint8_t>(k), props[k]);
  }
}

void AppendParagraphEnd(TMemory& buffer, const TParFormat& format) {
  buffer.AppendWords(kParagraphEndUnit, kParFormatUnit);
  buffer.Append(format.bytes.data(), kParFormatSize);
}
