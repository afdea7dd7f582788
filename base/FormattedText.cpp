#include "base/FormattedText.h"

#include <cstring>

#include "base/ContentToken.h"
#include "base/Memory.h"
#include "platform/ByteOrder.h"

namespace {

// Walks one paragraph's content (or the tail) from offset up to a 0x001D unit or the buffer's end.
// On success contentEnd is the offset of the 0x001D unit (or length) and endsWithEndToken tells
// whether the content ends with a paragraph end token, followed by nothing but range marks.
TFormattedTextError WalkContent(const uint8_t* data, int32_t length, int32_t offset, int32_t& contentEnd,
                                bool& endsWithEndToken) {
  endsWithEndToken = false;
  while (offset < length) {
    if (length - offset < 2) return TFormattedTextError::OddLength;
    const char16_t unit = platform::ReadU16LE(data + offset);
    if (unit == kParagraphEndUnit) break;
    if (unit == kParFormatUnit) return TFormattedTextError::StrayFormatMark;
    if (unit != 0) {
      if (endsWithEndToken) return TFormattedTextError::MisplacedParagraphEnd;
      offset += 2;
      continue;
    }
    if (length - offset < kTokenSize) return TFormattedTextError::TruncatedToken;
    if (!IsWellFormedToken(data + offset)) return TFormattedTextError::MalformedToken;
    const TContentToken token = ReadContentToken(data + offset);
    // Only range marks may follow a paragraph's end.
    if (endsWithEndToken && token.tag != ttFieldStart && token.tag != ttFieldEnd)
      return TFormattedTextError::MisplacedParagraphEnd;
    if (IsParagraphEndToken(token)) endsWithEndToken = true;
    offset += kTokenSize;
  }
  contentEnd = offset;
  return TFormattedTextError::None;
}

}  // namespace

TFormattedTextError ParseFormattedText(const uint8_t* data, int32_t length, TFormattedText& out) {
  out = {};
  TFormattedText result;
  result.tailOffset = length;
  int32_t offset = 0;
  while (offset < length) {
    int32_t contentEnd = 0;
    bool endsWithEndToken = false;
    if (auto error = WalkContent(data, length, offset, contentEnd, endsWithEndToken);
        error != TFormattedTextError::None)
      return error;
    if (contentEnd == length) {  // no 0x001D: what is left is the tail
      if (endsWithEndToken) return TFormattedTextError::MisplacedParagraphEnd;
      result.tailOffset = offset;
      result.tailLength = length - offset;
      break;
    }
    if (!endsWithEndToken) return TFormattedTextError::MissingParagraphEnd;

    TFormattedParagraph paragraph;
    paragraph.contentOffset = offset;
    paragraph.contentLength = contentEnd - offset;
    offset = contentEnd + 2;
    if (length - offset >= 2 && platform::ReadU16LE(data + offset) == kParFormatUnit) {
      if (length - offset < 2 + kParFormatSize) return TFormattedTextError::TruncatedFormat;
      TParFormat format;
      std::memcpy(format.bytes.data(), data + offset + 2, kParFormatSize);
      paragraph.format = format;
      offset += 2 + kParFormatSize;
    }
    result.paragraphs.push_back(paragraph);
  }
  out = std::move(result);
  return TFormattedTextError::None;
}

TFormattedTextError ParseFormattedText(const TMemory& buffer, TFormattedText& out) {
  return ParseFormattedText(buffer.Data(), buffer.Length(), out);
}
