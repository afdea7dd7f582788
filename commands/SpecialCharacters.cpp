#include "commands/SpecialCharacters.h"

#include <array>
#include <optional>
#include <string>

#include "base/ShellServices.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/ListQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"
#include "document/ops/Operation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "proofing/AutoCorrectTyping.h"

namespace {

constexpr std::array<char16_t, 28> kSpecialCharacters{
    0x000D, 0x000B, 0x000C, 0x0009, 0x00A9, 0x00AE, 0x2122, 0x00A0, 0x2011, 0x00AD,
    0x2026, 0x2014, 0x2013, 0x0027, 0x2018, 0x2019, 0x201C, 0x201D, 0x00AB, 0x00BB,
    0x201E, 0x201C, 0x000F, 0x00A7, 0x00B6, 0x2003, 0x2002, 0x2005};

constexpr int32_t kSoundBreak = 12400;
constexpr int32_t kSoundAutoCorrect = 2200;

bool IsTypedAsText(int32_t id) {
  return id == kCommandParagraphMark || id == kCommandLineBreak || id == kCommandPageBreak || id == kCommandColumnBreak;
}

// The caret, or the first and the last selected range, lie in one table.
bool SelectionInOneTable(TDoc& doc) {
  if (doc.Selection().IsEmpty()) return IsTablePar(doc, doc.caret.paragraph);
  const int32_t first = doc.Selection().GetRange(0).start.paragraph;
  const int32_t last = doc.Selection().Current().end.paragraph;
  return IsTablePar(doc, first) && last < doc.ParCount() && InSameTable(doc, first, last);
}

// Splits the table at the selection (the table command's operation). True when it recorded.
bool SplitTableAtSelection(TDoc& doc) { return PerformOperation(doc, TOperationKind::SplitTable); }

// After a split and the insertion that follows it, both undo as one step under the split's name.
void JoinWithSplit(TDoc& doc) {
  TUndoHistory& history = doc.History();
  if (history.Count() < 2) return;
  TOperation& insertion = history.At(history.Count() - 1);
  insertion.flags |= ofChained;
  insertion.nameIndex = history.At(history.Count() - 2).nameIndex;
}

// Where the insertion starts: the one selected range's start or the caret; none for several ranges.
std::optional<TTextPos> SingleInsertionStart(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty()) return doc.caret;
  if (selection.GetCount() != 1) return std::nullopt;
  return selection.GetRange(0).start;
}

// AutoCorrect as you type, as if the first inserted character had been typed at the start.
void AutoCorrectInsertion(TDoc& doc, char16_t first, const std::optional<TTextPos>& start) {
  if (start && AutoCorrectTypedChar(doc, first, *start)) ShellServices().FireEvent(kSoundAutoCorrect);
}

int32_t ParStyle(const TDoc& doc, int32_t par) { return GetParProp(doc.Par(par).Format(), ppStyle); }

// Enter in an automatic list item: the character format at the selection start (or the typing
// format), for the new item to continue with.
std::optional<TCharProps> ListItemFormat(TDoc& doc) {
  const TTextPos start = doc.Selection().IsEmpty() ? doc.caret : doc.Selection().GetRange(0).start;
  if (!ListOfPar(doc.Par(start.paragraph))) return std::nullopt;
  if (doc.Selection().IsEmpty()) return doc.typingAttrs;
  TCharProps props{};
  CharAttrsAt(doc, start, props);
  return props;
}

// Several ranges: only the last one is typed over.
void ReduceToLastRange(TDoc& doc) {
  TCompoundFragment& selection = doc.Selection();
  if (selection.GetCount() <= 1) return;
  const TTextRange last = selection.Current();
  selection.SetRange(last.start.paragraph, last.start.character, last.end.paragraph, last.end.character);
}

// One text-input operation, holding the typing language; true when it recorded.
bool TypeAtSelection(TDoc& doc, const std::u16string& text, uint32_t flags = 0) {
  const TFlagGuard keepLanguage(doc.Flags(), TDocFlag::InsertingSectionBreak);
  return PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = text, .flags = flags});
}

void TypeBreak(TDoc& doc, int32_t id) {
  const char16_t character = SpecialCharacterOf(id);
  if (id == kCommandParagraphMark && doc.Selection().IsEmpty() && IsTablePar(doc, doc.caret.paragraph) &&
      SamePos(TableRange(doc, doc.caret.paragraph).start, TextPosAt(doc.caret.paragraph, doc.caret.character))) {
    // Enter before a table's first cell puts a paragraph before the table.
    SplitTableAtSelection(doc);
    return;
  }
  TrimSelectionBeforeTable(doc);
  const bool isBreak = id == kCommandPageBreak || id == kCommandColumnBreak;
  const bool split = isBreak && SelectionInOneTable(doc) && SplitTableAtSelection(doc);
  std::u16string text;
  if (isBreak) {
    // A page or column break stands alone in its paragraph.
    const TCompoundFragment& selection = doc.Selection();
    const bool selected = !selection.IsEmpty();
    if ((selected && selection.GetCount() == 1 && selection.GetRange(0).start.character > 0) ||
        (!selected && doc.caret.character > 0))
      text += u'\r';
  }
  text += character;
  if (id == kCommandPageBreak) text += u'\r';
  const std::optional<TCharProps> listFormat =
      id == kCommandParagraphMark ? ListItemFormat(doc) : std::optional<TCharProps>();
  const int32_t firstStyle = ParStyle(doc, doc.Selection().IsEmpty() ? doc.caret.paragraph
                                                                     : doc.Selection().GetRange(0).start.paragraph);
  ReduceToLastRange(doc);
  const std::optional<TTextPos> start = SingleInsertionStart(doc);
  const bool recorded = TypeAtSelection(doc, text);
  if (listFormat && recorded && ParStyle(doc, doc.caret.paragraph) == firstStyle) {
    // Only the new item's typing format, never the word at the caret.
    const TFlagGuard noWord(doc.Flags(), TDocFlag::FormatWordAtCaret, false);
    PerformOperation(doc, TOperationKind::FormatCharacters, TFormatCharactersArgs{{}, &*listFormat, 0});
  }
  ShellServices().FireEvent(kSoundBreak);
  if (split && recorded) JoinWithSplit(doc);
  if (recorded) AutoCorrectInsertion(doc, text.front(), start);
}

}  // namespace

char16_t SpecialCharacterOf(int32_t id) {
  if (id < kCommandParagraphMark || id > kCommandLastSpecialCharacter) return 0;
  return kSpecialCharacters[static_cast<size_t>(id - kCommandParagraphMark)];
}

void TrimSelectionBeforeTable(TDoc& doc) {
  TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty()) return;
  TTextRange& range = selection.Current();
  // The range ends after the mark of paragraph par: at the next one's start or past the mark.
  int32_t par = -1;
  if (range.end.character == 0 && range.end.paragraph > range.start.paragraph) par = range.end.paragraph - 1;
  else if (range.end.paragraph < doc.ParCount() && range.end.character >= doc.Par(range.end.paragraph).CharCount())
    par = range.end.paragraph;
  if (par < 0 || par + 1 >= doc.ParCount() || IsTablePar(doc, par) || !IsTablePar(doc, par + 1)) return;
  SetTextPos(range.end, par, doc.Par(par).CharCount() - 1);
  doc.caret = range.end;
}

void InsertSpecialCharacter(TDoc& doc, int32_t id) {
  const char16_t character = SpecialCharacterOf(id);
  if (character == 0) return;
  if (IsTypedAsText(id)) {
    TypeBreak(doc, id);
    return;
  }
  TPasteData data;
  data.kind = TPasteKind::Symbol;
  data.symbolCode = character;
  data.command = kCmdPaste;
  const std::optional<TTextPos> start = SingleInsertionStart(doc);
  if (PerformOperation(doc, TOperationKind::Paste, TPasteArgs{&data})) AutoCorrectInsertion(doc, character, start);
}

void InsertSectionBreak(TDoc& doc, int32_t id) {
  if (id < kCommandSectionBreakContinuous || id > kCommandSectionBreakOddPage) return;
  TrimSelectionBeforeTable(doc);
  const bool split = SelectionInOneTable(doc) && SplitTableAtSelection(doc);
  const std::u16string marker{u'\f', u'\0', static_cast<char16_t>(id - kCommandSectionBreakContinuous)};
  const bool recorded = TypeAtSelection(doc, marker, ifSectionBreaks);
  ShellServices().FireEvent(kSoundBreak);
  if (split && recorded) JoinWithSplit(doc);
}
