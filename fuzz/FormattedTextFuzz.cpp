// Formatted text arrives from the clipboard and from undo files: any bytes must parse or be
// rejected without a read past the end.

#include <cstddef>
#include <cstdint>

#include "base/FormattedText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  TFormattedText text;
  if (ParseFormattedText(data, static_cast<int32_t>(size), text) != TFormattedTextError::None) return 0;
  // A successful parse must describe the buffer exactly.
  int32_t end = 0;
  for (const TFormattedParagraph& paragraph : text.paragraphs) {
    if (paragraph.contentOffset != end) __builtin_trap();
    end = paragraph.contentOffset + paragraph.contentLength + 2 + (paragraph.format ? 2 + kParFormatSize : 0);
  }
  if (text.tailOffset != end || text.tailOffset + text.tailLength != static_cast<int32_t>(size)) __builtin_trap();
  return 0;
}
