#pragma once
// Parsing of formatted text: paragraphs' contents strung together, each followed by 0x001D and
// optionally 0x001E with its 40-byte format record, then an optional tail without paragraph end.
// Formatted text crosses the clipboard and files, so the parser checks every item against the
// buffer's end before it reads it.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/FormatProps.h"

class TMemory;

struct TFormattedParagraph {
  int32_t contentOffset = 0;  // byte offset of the content in the buffer
  int32_t contentLength = 0;  // bytes of content, up to and including the paragraph's end token
  std::optional<TParFormat> format;  // present when the paragraph carries its own record
};

struct TFormattedText {
  std::vector<TFormattedParagraph> paragraphs;
  int32_t tailOffset = 0;  // the content after the last paragraph that joins the insertion point
  int32_t tailLength = 0;
};

enum class TFormattedTextError {
  None,
  OddLength,          // a text unit is cut in half
  TruncatedToken,     // fewer than 9 bytes left for a token
  MalformedToken,     // unknown tag or a missing closing 1
  TruncatedFormat,    // 0x001E without the 40 bytes of its record
  StrayFormatMark,    // 0x001E anywhere but right after 0x001D
  MissingParagraphEnd,  // a paragraph whose content does not end with an end token
  MisplacedParagraphEnd,  // an end token before the end of a paragraph or inside the tail
};

// Splits data[0..length) into paragraphs and tail; on error out is left empty.
[[nodiscard]] TFormattedTextError ParseFormattedText(const uint8_t* data, int32_t length, TFormattedText& out);
[[nodiscard]] TFormattedTextError ParseFormattedText(const TMemory& buffer, TFormattedText& out);
