/*
 * Works out character properties by replaying a paragraph's property tokens up to a character, and
 * builds the typing attributes and common formats on top of that. Queries at a position normally
 * look at the character before it, then correct the result at the edges of fields, notes and drop
 * caps unless the raw flag is set. The pending typing format is cached in the document under the
 * caret position it was read for. The update of the typing attributes picks one of three sources,
 * fills the left and right attributes with it, and lets the active mouse tool have the last word.
 */
#include "document/model/CaretAttributes.h"

#include <algorithm>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/OptionRecords.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/ParTextPool.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"
#include "document/model/TypingLanguage.h"

namespace {

// The range object of the kinds typing looks past (fields, note marks, anchors) that holds the
// character, or null.
TField* ObjectAtChar(TDoc& doc, int32_t par, int32_t character, TTextRange* range = nullptr) {
  return FindInnermostField(doc, TextPosAt(par, character), range);
}

// The slots a range object's own look fills, which text typed beside it must not take over.
std::vector<int> SlotsOwnedBy(const TField& field) {
  if (field.Kind() == TFieldKind::NoteReference || field.Kind() == TFieldKind::NoteNumberMark)
    return {cpVerticalPosition};
  if (field.Kind() != TFieldKind::Field) return {};
  if (field.FieldType() == kFieldTypeSymbol) return {cpFont};
  if (field.FieldType() == kFieldTypeHyperlink) return {cpUnderline, cpColor};
  return {};
}

// At the end of a range object (or at character 0 when one starts and ends there), the slots
// that object owns come from the nearest character of the paragraph outside any such object.
void ApplyFieldEdgeRule(TDoc& doc, const TPar& par, int32_t parIndex, int32_t i, TCharProps& props) {
  TTextRange f;
  // The object is sought at the character before i, because its look is what would run on. At
  // character 0 there is none before, so the first character stands in.
  TField* field = ObjectAtChar(doc, parIndex, i > 0 ? i - 1 : 0, &f);
  if (field == nullptr) return;
  const bool afterEnd = i > 0 && SamePos(f.end, TextPosAt(parIndex, i));
  const bool atStart = i == 0 && SamePos(f.start, TextPosAt(parIndex, 0)) && f.end.paragraph == parIndex;
  if (!afterEnd && !atStart) return;
  const std::vector<int> slots = SlotsOwnedBy(*field);
  if (slots.empty()) return;
  int32_t source = -1;
  // The search goes left from the object's start first, then right from its end. For a hyperlink
  // over characters 4 to 8 and i = 9, character 3 is tried, then 2, 1 and 0 while these lie in
  // other objects, and only then 9 onwards. Just the owned slots are copied, so bold set inside
  // the link still carries on.
  if (afterEnd && f.start.paragraph == parIndex) {
    for (int32_t c = f.start.character - 1; c >= 0 && source < 0; --c)
      if (ObjectAtChar(doc, parIndex, c) == nullptr) source = c;
  }
  if (source < 0) {
    const int32_t from = f.end.paragraph == parIndex ? f.end.character : 0;
    for (int32_t c = from; c < par.CharCount() && source < 0; ++c)
      if (ObjectAtChar(doc, parIndex, c) == nullptr) source = c;
  }
  // Every character tried lies in some object, so there is no outside look to borrow and the
  // properties stay as read.
  if (source < 0) return;
  TCharProps outside;
  CharPropsAt(par, source, outside);
  for (int slot : slots) props[slot] = outside[slot];
}

// At a drop cap's end the text typed goes with the body text after it.
bool AtDropCapEnd(TDoc& doc, const TPar& par, int32_t parIndex, int32_t i) {
  if (!par.HasFlag(pfDropCap) || i == 0) return false;
  TTextRange range;
  return FindInnermostField(doc, TextPosAt(parIndex, i - 1), &range, nullptr, kAnyFieldType,
                            static_cast<uint8_t>(TFieldKind::DropCap)) != nullptr &&
         SamePos(range.end, TextPosAt(parIndex, i));
}

// The range-object marks that stand right before character i.
struct TMarksAt {
  bool fieldEnd = false;  // an end of a field, note reference or note number
  bool anyStart = false;
};
TMarksAt MarksAt(const TPar& par, int32_t i) {
  TMarksAt marks;
  ForEachRangeMark(par, [&](bool isStart, THandle handle, int32_t counter) {
    // The counter is the character index at which the mark stands, so marks elsewhere are ignored.
    // An end whose handle no longer resolves does not count as a field end.
    if (counter != i) return;
    if (isStart) {
      marks.anyStart = true;
      return;
    }
    const TField* field = FieldHandles().Lookup(handle);
    if (field != nullptr && (field->Kind() == TFieldKind::Field || field->Kind() == TFieldKind::NoteReference ||
                             field->Kind() == TFieldKind::NoteNumberMark))
      marks.fieldEnd = true;
  });
  return marks;
}

void RawAttrsAt(TDoc& doc, const TTextPos& pos, TCharProps& props) {
  TFlagGuard raw(doc.Flags(), TDocFlag::RawCharAttributes);
  CharAttrsAt(doc, pos, props);
}

// The common format of one paragraph's part from..last (last < from: the state at from).
void CommonCharFormatOfPart(const TPar& par, int32_t from, int32_t last, TCharProps& props) {
  props = DefaultCharProps();
  int32_t next = 0;  // index of the character the walk reaches next
  for (const TContentItem& item : TContentWalker(par.Content().Data(), par.Content().Length())) {
    if (!item.isToken) {
      // Text is stored as two bytes a character, so the size is halved to advance the index.
      next += item.size / 2;
    } else if (item.token.tag < kCharPropCount) {
      if (next <= from) {
        props[item.token.tag] = item.token.value;
      } else if (next <= last) {
        if (props[item.token.tag] != item.token.value) props[item.token.tag] = kUnsetProp;
      }
    } else if (TokenCountsAsCharacter(item.token.tag)) {
      ++next;
    }
    // Both tests are needed: for an empty part last is from - 1, and leaving on the first test
    // alone would miss tokens standing directly before from. With from 2 and last 4, the walk ends
    // once next reaches 5.
    if (next > last && next > from) break;
  }
}

template <typename TFn>
void ForEachRange(const TCompoundFragment& ranges, TFn fn) {
  for (int32_t i = 0; i < ranges.GetCount(); ++i) fn(ranges.GetRange(i));
}

}  // namespace

void CharPropsAt(const TPar& par, int32_t i, TCharProps& props) {
  props = DefaultCharProps();
  // Pinned tokens already carry their character index, so the content need not be walked. The
  // early break requires them in ascending order of character; a token at i itself still applies.
  if (const std::vector<TPlacedToken>* tokens = PinnedTokensOf(par)) {
    for (const TPlacedToken& token : *tokens) {
      if (token.character > i) break;
      props[token.tag] = token.value;
    }
    return;
  }
  const TMemory& content = par.Content();
  int32_t chars = 0;
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken) {
      // Tokens standing directly before character i have been applied by now. With "ab", a bold
      // token and "cd", i = 1 returns here without bold, while i = 2 goes past the first run,
      // takes the token and returns in the second. An i at or beyond the count takes in all
      // tokens.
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

void ParCharAttrsAt(TDoc& doc, int32_t parIndex, int32_t i, TCharProps& props) {
  const TPar& par = doc.Par(parIndex);
  const bool rules = !doc.Flags().Test(TDocFlag::RawCharAttributes);
  // The drop cap case is decided first because it reads character i itself, not the one before,
  // and needs no edge correction afterwards.
  if (rules && AtDropCapEnd(doc, par, parIndex, i)) {
    CharPropsAt(par, i, props);
    return;
  }
  CharPropsAt(par, i > 0 ? i - 1 : 0, props);
  if (!rules) return;
  // The flag is held off only while the edge rule looks up its objects, and the guard puts the
  // caller's setting back.
  TFlagGuard charsOnly(doc.Flags(), TDocFlag::EndInsideRange, false);
  ApplyFieldEdgeRule(doc, par, parIndex, i, props);
}

void CharAttrsAt(TDoc& doc, const TTextPos& pos, TCharProps& props) {
  ParCharAttrsAt(doc, pos.paragraph, pos.character, props);
}

int32_t LanguageAt(TDoc& doc, int32_t par, int32_t i) {
  TCharProps props;
  ParCharAttrsAt(doc, par, i, props);
  return props[cpLanguage];
}

TCharProps TypingAttributesAt(TDoc& doc, const TTextPos& pos) {
  TCharProps props;
  CharAttrsAt(doc, pos, props);
  return props;
}

void GetCommonCharFormat(TDoc& doc, const TCompoundFragment& ranges, TCharProps& props) {
  bool counted = false;
  ForEachRange(ranges, [&](const TTextRange& range) {
    for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
      TPar& par = doc.Par(p);
      // Empty and row-end paragraphs are left out, as their state would otherwise unset slots on
      // which the real text agrees.
      if (par.CharCount() == 0 || IsRowEnd(doc, p)) continue;
      NormalizeParContent(par);
      const int32_t from = p == range.start.paragraph ? range.start.character : 0;
      // last is inclusive while the range's end is exclusive, hence the - 1. A range that ends at
      // character 0 gives last = -1, and that paragraph contributes the state at its start.
      const int32_t last = p == range.end.paragraph ? range.end.character - 1 : par.CharCount() - 1;
      TCharProps part;
      CommonCharFormatOfPart(par, from, last, part);
      // The first paragraph part is copied whole; merging it into props would compare it with
      // whatever the caller passed in.
      if (!counted) props = part;
      else MarkDifferentCharProps(props, part);
      counted = true;
    }
  });
  if (!counted) props = DefaultCharProps();
}

void GetCommonCharFormat(TDoc& doc, const TTextRange& range, TCharProps& props) {
  TFragmentPtr ranges = NewCompoundFragmentFromRange(range);
  GetCommonCharFormat(doc, *ranges, props);
}

void GetCommonParFormat(TDoc& doc, const TCompoundFragment& ranges, TParFormat& format) {
  bool counted = false;
  ForEachRange(ranges, [&](const TTextRange& range) {
    for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
      if (IsRowEnd(doc, p)) continue;
      const TParFormat& parFormat = doc.Par(p).Format();
      // Here a paragraph counts as a whole as soon as the range touches it, even if the range ends
      // at its character 0.
      if (!counted) format = parFormat;
      else MarkDifferentParProps(format, parFormat);
      counted = true;
    }
  });
  if (!counted) format = DefaultParFormat();
}

void GetCommonParFormat(TDoc& doc, const TTextRange& range, TParFormat& format) {
  TFragmentPtr ranges = NewCompoundFragmentFromRange(range);
  GetCommonParFormat(doc, *ranges, format);
}

// Returns the document's own record, so a format written through the reference lasts until the
// caret moves and the next call reads the attributes afresh.
TCharProps& PendingTypingFormat(TDoc& doc) {
  if (!SamePos(doc.pendingTypingCaret, doc.caret)) {
    TTextPos at = doc.caret;
    if (at.paragraph >= doc.ParCount()) SetTextPos(at, doc.ParCount() - 1, doc.Par(doc.ParCount() - 1).CharCount());
    CharAttrsAt(doc, at, doc.pendingTypingFormat);
    // The caret is stored as it is, not the clamped position. Otherwise a caret behind the last
    // paragraph would never match, and each call would discard formats set in the meantime.
    doc.pendingTypingCaret = doc.caret;
  }
  return doc.pendingTypingFormat;
}

void UpdateTypingAttrs(TDoc& doc, const TTextPos& position, bool force) {
  TTextPos pos = position;
  if (pos.paragraph >= doc.ParCount()) SetTextPos(pos, doc.ParCount() - 1, doc.Par(doc.ParCount() - 1).CharCount());
  const TCompoundFragment& selection = doc.Selection();
  const bool selected = !selection.IsEmpty();
  const TPar& par = doc.Par(pos.paragraph);
  const bool atParEndMode = doc.Flags().Test(TDocFlag::TypingAtParagraphEnd);
  // An unforced call with a selection works from its first range alone and ignores the position's
  // attributes.
  if (selected && !force) {
    const TTextRange& first = selection.GetRange(0);
    if (atParEndMode)
      ParCharAttrsAt(doc, first.end.paragraph, doc.Par(first.end.paragraph).CharCount(), doc.typingAttrs);
    else
      CharAttrsAt(doc, first.start, doc.typingAttrs);
    doc.leftAttrs = first.start.character != 0 ? doc.typingAttrs : DefaultCharProps();
    const TPar& endPar = doc.Par(first.end.paragraph);
    // At a paragraph's end the character to the right is the first of the next paragraph, but not
    // beyond the main story's last one.
    const bool nextPar = first.end.character >= endPar.CharCount() &&
                         first.end.paragraph < doc.StoryLastPar(TStory::Main);
    if (nextPar) CharPropsAt(doc.Par(first.end.paragraph + 1), 0, doc.rightAttrs);
    else CharPropsAt(endPar, first.end.character, doc.rightAttrs);
    const int32_t pending = doc.pendingTypingFormat[cpHighlight];
    doc.typingAttrs[cpHighlight] = pending == kUnsetProp ? static_cast<int32_t>(kColorAuto) : pending;
  } else if (force || !SamePos(doc.caret, pos)) {
    RawAttrsAt(doc, pos, doc.leftAttrs);
    doc.rightAttrs = doc.leftAttrs;
    {
      // The raw flag is cleared even if the caller had set it, so the typing attributes follow the
      // edge rules while the two sides above stay raw.
      TFlagGuard rules(doc.Flags(), TDocFlag::RawCharAttributes, false);
      CharAttrsAt(doc, pos, doc.typingAttrs);
    }
    // The last character is the paragraph mark, which gives no highlight. Elsewhere the highlight
    // comes from the character after the position: with characters 0 to 4 highlighted and more
    // plain text behind, typing at 5 is not highlighted, typing at 3 is.
    if (pos.character < par.CharCount() - 1) {
      TCharProps after;
      CharPropsAt(par, pos.character, after);
      doc.typingAttrs[cpHighlight] = after[cpHighlight];
    }
  } else {
    if (atParEndMode && !selected)
      ParCharAttrsAt(doc, pos.paragraph, par.CharCount(), doc.typingAttrs);
    else
      doc.typingAttrs = PendingTypingFormat(doc);
    doc.typingAttrs[cpLanguage] = GetTypingLanguage(doc, doc.typingAttrs[cpLanguage]);
    // At a range mark the two sides can look different, so left is read before the caret and right
    // after it. Without a mark, both describe the text before the caret, the left one through the
    // pending format unless the typing attributes were changed.
    const TMarksAt marks = MarksAt(par, pos.character);
    if (marks.fieldEnd) {
      RawAttrsAt(doc, pos, doc.leftAttrs);
      CharPropsAt(par, pos.character, doc.rightAttrs);
    } else if (marks.anyStart) {
      CharPropsAt(par, pos.character, doc.rightAttrs);
      // Nothing precedes character 0, so the left side copies the right.
      if (pos.character == 0) doc.leftAttrs = doc.rightAttrs;
      else RawAttrsAt(doc, pos, doc.leftAttrs);
    } else {
      CharAttrsAt(doc, pos, doc.rightAttrs);
      doc.leftAttrs = doc.Flags().Test(TDocFlag::TypingAttributesChanged) ? doc.rightAttrs : PendingTypingFormat(doc);
    }
    const int32_t highlight = doc.typingAttrs[cpHighlight];
    if (highlight != kUnsetProp && highlight != static_cast<int32_t>(kColorAuto)) {
      TCharProps after;
      CharPropsAt(par, pos.character, after);
      doc.typingAttrs[cpHighlight] =
          pos.character < par.CharCount() - 1 ? after[cpHighlight] : static_cast<int32_t>(kColorAuto);
    }
  }
  const TMouseTool& tool = MouseTool();
  if (tool.mode == TMouseMode::FormatBrush && tool.brushFormat) {
    // The brush's format may bring its own language, so the typing language is settled again after
    // it is applied. The other two tools each overwrite a single slot.
    ApplyCharProps(doc.typingAttrs, *tool.brushFormat);
    doc.typingAttrs[cpLanguage] = GetTypingLanguage(doc, doc.typingAttrs[cpLanguage]);
  } else if (tool.mode == TMouseMode::Highlighter) doc.typingAttrs[cpHighlight] = static_cast<int32_t>(tool.highlighterColor);
  else if (tool.mode == TMouseMode::FontColor) doc.typingAttrs[cpColor] = static_cast<int32_t>(tool.fontColor);
}

void SaveRangeEdgeAttrs(TDoc& doc, const TTextRange& range) {
  // Read directly, without the edge rules. As the range's end is exclusive, the second record
  // describes the first character behind the range.
  CharPropsAt(doc.Par(range.start.paragraph), range.start.character, doc.rangeEdgeAttrs[0]);
  CharPropsAt(doc.Par(range.end.paragraph), range.end.character, doc.rangeEdgeAttrs[1]);
}

TMouseTool& MouseTool() { return OptionRecords().Get<TMouseTool>(); }
