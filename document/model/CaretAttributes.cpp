#include "document/model/CaretAttributes.h"

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"

void CharPropsAt(const TPar& par, int32_t i, TCharProps& props) {
  props = DefaultCharProps();
  const TMemory& content = par.Content();
  TContentWalker walker(content.Data(), content.Length());
  TContentItem item;
  int32_t chars = 0;
  while (walker.Next(item)) {
    if (!item.isToken) {
      if (i < chars + item.size / 2) return;
      chars += item.size / 2;
    } else if (item.token.tag < kCharPropCount) {
      props[item.token.tag] = item.token.value;
    } else if (TokenCountsAsCharacter(item.token.tag)) {
      if (chars == i) return;
      ++chars;
    }
  }
}

TCharProps TypingAttributesAt(TDoc& doc, const TTextPos& pos) {
  const TPar& par = doc.Par(pos.paragraph);
  TCharProps props;
  CharPropsAt(par, pos.character > 0 ? pos.character - 1 : 0, props);
  if (pos.character == 0) return props;
  TFlagGuard endInside(doc.Flags(), TDocFlag::EndInsideRange);
  TTextRange link;
  if (FindInnermostField(doc, pos, &link, nullptr, kFieldTypeHyperlink, static_cast<uint8_t>(TFieldKind::Field)) &&
      SamePos(link.end, pos)) {
    // The look of a link does not run on into what is typed after it.
    TCharProps before;
    if (link.start.paragraph == pos.paragraph && link.start.character > 0)
      CharPropsAt(par, link.start.character - 1, before);
    else
      before = DefaultCharProps();
    for (int slot : {cpUnderline, cpUnderlineColor, cpColor}) props[slot] = before[slot];
  }
  TTextRange note;
  if (FindInnermostField(doc, pos, &note, nullptr, kAnyFieldType, static_cast<uint8_t>(TFieldKind::NoteReference)) &&
      SamePos(note.end, pos))
    props[cpVerticalPosition] = DefaultCharProps()[cpVerticalPosition];
  return props;
}
