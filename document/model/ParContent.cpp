/*
 * Reads a paragraph's byte stream item by item and vets bytes that come from elsewhere. A zero
 * unit opens a 9-byte token and a non-zero unit opens a text run, so TContentWalker::Next tells
 * the two apart by one unit and GetTextRunLength finds where a run stops. LocateChar and
 * AdmitOutsideContent are loops over that walker. The walker's offset is the state they rely on:
 * it stays put when Next fails, so it shows what was left unread.
 */
#include "document/model/ParContent.h"

#include <cstring>

#include "base/HandleTable.h"
#include "platform/ByteOrder.h"

namespace {

constexpr char16_t kReplacementUnit = 0xFFFD;

// The handle kind an object token must carry; None for tokens whose value is no handle.
THandleKind HandleKindOfTag(uint8_t tag) {
  switch (tag) {
    case cpFont: return THandleKind::Font;
    case ttSectionBreak: return THandleKind::Section;
    case ttRowEnd: return THandleKind::TableRow;
    case ttShape: return THandleKind::Shape;
    case ttFieldStart:
    case ttFieldEnd: return THandleKind::RangeObject;
    default: return THandleKind::None;
  }
}

}  // namespace

char16_t PlainCode(const TContentToken& token) {
  switch (token.tag) {
    case ttSpecialChar: return static_cast<char16_t>(token.value & 0xFF);
    case ttSectionBreak: return 3;
    case ttCellEnd: return 4;
    case ttRowEnd: return 5;
    case ttShape: return 10;
    default: return 0;
  }
}

int32_t GetTextRunLength(const uint8_t* data, int32_t byteLimit) {
  // Four units at a time until a block holds a zero unit (true of a block exactly when some
  // unit is zero), then one at a time to find it: every layout and save pass walks the text.
  constexpr uint64_t kUnitLows = 0x0001000100010001;
  constexpr uint64_t kUnitHighs = 0x8000800080008000;
  int32_t offset = 0;
  for (; offset + 8 <= byteLimit; offset += 8) {
    uint64_t block = 0;
    // Tokens are 9 bytes long, so a run behind one can start at an odd address; memcpy puts no
    // alignment demand on it.
    std::memcpy(&block, data + offset, sizeof block);
    if (((block - kUnitLows) & ~block & kUnitHighs) != 0) break;
  }
  for (; offset + 2 <= byteLimit; offset += 2)
    if (platform::ReadU16LE(data + offset) == 0) break;
  return offset / 2;
}

char16_t ReadTextUnit(const uint8_t* data, int32_t offset) { return platform::ReadU16LE(data + offset); }

bool TContentWalker::Next(TContentItem& item) {
  const int32_t left = m_length - m_offset;
  if (left < 2) return false;
  const uint8_t* p = m_data + m_offset;
  item.offset = m_offset;
  if (platform::ReadU16LE(p) != 0) {
    item.isToken = false;
    // The first unit is known to be non-zero, so a run has at least one unit and the walk moves
    // on.
    item.size = 2 * GetTextRunLength(p, left);
  } else {
    if (left < kTokenSize) return false;
    item.isToken = true;
    item.size = kTokenSize;
    item.token = ReadContentToken(p);
  }
  m_offset += item.size;
  return true;
}

std::optional<TCharLocation> LocateChar(const uint8_t* data, int32_t length, int32_t i, int32_t language) {
  int32_t chars = 0;
  for (const TContentItem& item : TContentWalker(data, length)) {
    if (!item.isToken) {
      const int32_t units = item.size / 2;
      // i must not be negative. With the text ab, a language token and c, i = 2 passes the first
      // run (chars becomes 2), takes the language from the token at offset 4 and finds c at offset
      // 13.
      if (i < chars + units) {
        const int32_t offset = item.offset + 2 * (i - chars);
        return TCharLocation{offset, ReadTextUnit(data, offset), false, language};
      }
      chars += units;
    } else if (item.token.tag == cpLanguage) {
      language = item.token.value;
    } else if (TokenCountsAsCharacter(item.token.tag)) {
      if (chars == i) return TCharLocation{item.offset, PlainCode(item.token), true, language};
      ++chars;
    }
  }
  return std::nullopt;
}

bool IsForbiddenTextUnit(char16_t unit) {
  return unit == 0 || unit == 1 || unit == kParagraphEndUnit || unit == kParFormatUnit;
}

void SanitizeOutsideText(std::u16string& text) {
  for (char16_t& unit : text)
    if (IsForbiddenTextUnit(unit)) unit = kReplacementUnit;
}

TParContentError AdmitOutsideContent(uint8_t* data, int32_t length) {
  // Check everything before changing anything.
  TContentWalker walker(data, length);
  for (const TContentItem& item : walker) {
    if (!item.isToken) continue;
    if (item.token.tag > kLastTokenTag) return TParContentError::UnknownTag;
    if (platform::ReadU16LE(data + item.offset + kTokenSize - 2) != 1) return TParContentError::MissingTokenEnd;
    // The plain code is the low byte of the value, so 256 is refused just like 0.
    if (item.token.tag == ttSpecialChar && PlainCode(item.token) == 0) return TParContentError::NullCharacter;
    const THandleKind kind = HandleKindOfTag(item.token.tag);
    if (kind != THandleKind::None && !HasHandleKind(static_cast<THandle>(item.token.value), kind))
      return TParContentError::WrongHandleKind;
  }
  // The loop advanced this same walker, so its offset marks the start of a remainder that is no
  // whole item.
  const int32_t left = length - walker.Offset();
  if (left == 1) return TParContentError::OddLength;
  if (left > 1) return TParContentError::TruncatedToken;

  // A replacement is as long as the unit it replaces and is not zero, so run lengths and token
  // offsets hold while the walk goes on.
  for (const TContentItem& item : TContentWalker(data, length)) {
    if (item.isToken) continue;
    for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
      if (IsForbiddenTextUnit(ReadTextUnit(data, offset))) platform::WriteU16LE(data + offset, kReplacementUnit);
  }
  return TParContentError::None;
}
