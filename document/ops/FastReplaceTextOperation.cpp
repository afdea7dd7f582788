/*
 * Exchanges characters inside a paragraph without changing their number. The constructors store
 * the new content, and Undo swaps it with the paragraph's, so one call makes the change and the
 * next takes it back. Both classes then report the content change and invalidate the paragraph's
 * layout.
 */
#include "document/ops/FastReplaceTextOperation.h"

#include <stdexcept>
#include <utility>

#include "base/ContentToken.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "platform/ByteOrder.h"

TFastReplaceTextOperation::TFastReplaceTextOperation(TDoc& doc, int32_t par, int32_t character, std::u16string chars)
    : TSubOperation(doc), m_par(par), m_char(character), m_chars(std::move(chars)) {}

void TFastReplaceTextOperation::Undo() {
  TPar& par = m_doc.Par(m_par);
  TMemory& content = par.EditContent();
  size_t next = 0;
  TContentWalker walker(content.Data(), content.Length());
  TContentItem item;
  int32_t chars = 0;
  while (next < m_chars.size() && walker.Next(item)) {
    // Tokens are not overwritten, but those that count as characters advance the position, so
    // m_char means the same here as elsewhere in the paragraph.
    if (item.isToken) {
      if (TokenCountsAsCharacter(item.token.tag)) ++chars;
      continue;
    }
    for (int32_t offset = item.offset; offset < item.offset + item.size && next < m_chars.size(); offset += 2, ++chars) {
      if (chars < m_char) continue;
      uint8_t* unit = content.Data() + offset;
      const char16_t old = platform::ReadU16LE(unit);
      platform::WriteU16LE(unit, m_chars[next]);
      m_chars[next++] = old;
    }
  }
  par.ContentChanged(0);
  m_doc.InvalidateParLayout(m_par);
}

TFastReplaceTextOperation2::TFastReplaceTextOperation2(TDoc& doc, int32_t par, int32_t character, TBreakCode code)
    : TSubOperation(doc), m_par(par), m_char(character), m_code(code) {}

void TFastReplaceTextOperation2::Undo() {
  TPar& par = m_doc.Par(m_par);
  // The location gives an offset, not a pointer, so it stays valid when EditContent hands out the
  // buffer for writing. A cell end has a tag of its own; the other codes are values of
  // ttSpecialChar.
  const auto location = LocateChar(par.Content().Data(), par.Content().Length(), m_char, 0);
  if (!location || !location->isToken) throw std::logic_error("no special character to replace");
  const TBreakCode old = static_cast<TBreakCode>(location->code);
  if (m_code == TBreakCode::CellEnd) WriteContentToken(par.EditContent().Data() + location->offset, ttCellEnd, 0);
  else WriteContentToken(par.EditContent().Data() + location->offset, ttSpecialChar, static_cast<int32_t>(m_code));
  m_code = old;
  par.ContentChanged(0);
  m_doc.InvalidateParLayout(m_par);
}
