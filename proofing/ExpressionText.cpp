/*
 * Turns a paragraph span into one Windows-1252 byte per UTF-16 unit, so an offset into the result
 * is also an offset into the span.
 */
#include "proofing/ExpressionText.h"

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "platform/CodePageBytes.h"

std::string GetExpressionText(TDoc& doc, const TTextSpan& span) {
  // Optional hyphens as spaces keep the rendering one character per position.
  const std::u16string text = GetRangeText(doc, span, rtPlain | rtOptionalHyphenSpace);
  std::string bytes;
  bytes.reserve(text.size());
  for (const char16_t c : text) bytes.push_back(static_cast<char>(platform::EncodeCharToByte(c, 1252).value_or('?')));
  return bytes;
}

int32_t ExpressionParLength(const TDoc& doc, int32_t par) {
  if (par < 0 || par >= doc.ParCount()) return 0;
  // CharCount includes the paragraph mark, hence minus one; the clamp turns a count of 0 into 0,
  // not -1.
  return std::max(doc.Par(par).CharCount() - 1, 0);
}
