/*
 * Rebuilds the content of each paragraph a range touches so that chosen character properties hold
 * over it. SetCharPropsOverRange cuts the range down to one paragraph at a time, RewriteContent
 * builds that paragraph's new content in a buffer, and a TParContentOperation carries it as the
 * undoable step. The operation's exchange leaves the replaced content stored, so running it again
 * reverses it.
 */
#include "document/ops/CharPropsOverRange.h"

#include <algorithm>
#include <utility>

#include "base/ContentToken.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"

namespace {

void AppendSetProps(TMemory& out, const TCharProps& mask, const TCharProps& values) {
  for (int n = 0; n < kCharPropCount; ++n)
    if (mask[static_cast<size_t>(n)] != kUnsetProp) AppendContentToken(out, static_cast<uint8_t>(n), values[static_cast<size_t>(n)]);
}

// The paragraph's content with props set over characters first..last-1.
void RewriteContent(const TPar& par, int32_t first, int32_t last, const TCharProps& props, TMemory& out) {
  TCharProps after;
  // Read from the old content, since the tokens written at last must bring back the look found
  // there.
  CharPropsAt(par, last, after);
  const TMemory& content = par.Content();
  int32_t counter = 0;
  bool startDone = false;
  bool endDone = false;
  // Called ahead of each counted character: with first 1 and last 3 in "abcd", the new values go
  // in before b and the earlier ones before d.
  auto beforeChar = [&]() {
    if (!startDone && counter == first) {
      AppendSetProps(out, props, props);
      startDone = true;
    }
    if (!endDone && counter == last) {
      AppendSetProps(out, props, after);
      endDone = true;
    }
  };
  TContentWalker walker(content.Data(), content.Length());
  TContentItem item;
  while (walker.Next(item)) {
    if (!item.isToken) {
      // Text is stepped one two-byte unit at a time, because a boundary can fall inside a run.
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2) {
        beforeChar();
        const char16_t unit = ReadTextUnit(content.Data(), offset);
        out.AppendText(std::u16string_view(&unit, 1));
        ++counter;
      }
      continue;
    }
    const uint8_t tag = item.token.tag;
    if (TokenCountsAsCharacter(tag)) {
      beforeChar();
      AppendContentToken(out, tag, item.token.value);
      ++counter;
      continue;
    }
    // Inside the range the new values replace the old ones.
    const bool replaced = tag < kCharPropCount && props[tag] != kUnsetProp && counter >= first && counter < last;
    if (!replaced) AppendContentToken(out, tag, item.token.value);
  }
  // When last equals the character count, no character follows to trigger the closing tokens, so
  // they are written here.
  beforeChar();
}

}  // namespace

TParContentOperation::TParContentOperation(TDoc& doc, int32_t par, const TMemory& content) : TSubOperation(doc), m_par(par) {
  m_content.Assign(content);
}

// The old content is copied out before it is overwritten; the character count and layout depend on
// the content and are renewed after it.
void TParContentOperation::Undo() {
  TPar& par = m_doc.Par(m_par);
  TMemory old;
  old.Assign(par.Content());
  par.EditContent().Assign(m_content);
  m_content.Assign(old);
  par.RecountChars();
  par.ContentChanged(0);
  m_doc.InvalidateParLayout(m_par);
}

void SetCharPropsOverRange(TDoc& doc, const TTextRange& range, const TCharProps& props) {
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
    const TPar& par = doc.Par(p);
    const int32_t first = p == range.start.paragraph ? range.start.character : 0;
    // Paragraphs before the last one stop short of their final character: 10 characters give 0..9
    // with 9 excluded. An empty stretch is skipped without an operation.
    const int32_t last = p == range.end.paragraph ? std::min(range.end.character, par.CharCount())
                                                  : std::max(0, par.CharCount() - 1);
    if (first >= last) continue;
    TMemory content;
    RewriteContent(par, first, last, props, content);
    Perform(std::make_unique<TParContentOperation>(doc, p, content));
  }
}
