/*
 * Turns the delete commands into DeleteRange operations on the document. ExecuteDeleteCommand
 * picks the path: a selection goes to DeleteSelection, a lone caret to the one-character
 * functions, and the word and line commands work out a range of their own. Each path refuses a
 * range that holds a note's last mark before anything changes. Facts about the old text, such as
 * the character to go or the tables on both sides, have to be read before the operation runs. What
 * later steps need is left in EditCommandState and in the flags of the newest undo record.
 */
#include "commands/DeleteCommands.h"

#include <string>

#include "base/CharClasses.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditCommands.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "document/model/TextBoundaries.h"
#include "document/model/CaretPlacement.h"
#include "document/ops/Operation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"

namespace {

constexpr int kSoundDeletion = 2300;
constexpr char16_t kNoBreakSpace = 0x00A0;
// Breaks as they appear in a paragraph's text. DeleteLinePart compares a line's last character
// with them; all three are below 32, so deleting one sets neither the space nor the word flag for
// undo grouping.
constexpr char16_t kPlainColumnBreak = 6;
constexpr char16_t kPlainLineBreak = 7;
constexpr char16_t kPlainPageBreak = 8;

bool SmartSpacesOn() { return (EditOptions().flags & kEditFlagSmartSpaces) != 0; }

// Gives 0 for a position outside the paragraph's text, so callers need no range check of their
// own. The whole paragraph text is built for one character, which makes it unsuited to loops.
char16_t CharAt(const TDoc& doc, const TTextPos& pos) {
  std::u16string text;
  doc.Par(pos.paragraph).BuildText(text);
  return pos.character >= 0 && pos.character < static_cast<int32_t>(text.size()) ? text[pos.character] : 0;
}

// CharCount includes the paragraph mark, so an empty paragraph counts 1.
bool IsEmptyPar(const TDoc& doc, int32_t par) { return doc.Par(par).CharCount() <= 1; }

bool IsLastParOfStory(const TDoc& doc, int32_t par) { return par == doc.StoryLastPar(doc.StoryOfPar(par)); }

// Runs a deletion of start..end; true when it deleted something (the deletion sound then plays).
bool DeleteSpan(TDoc& doc, const TTextPos& start, const TTextPos& end, uint32_t flags) {
  TDeleteRangeArgs args;
  args.start = start;
  args.end = end;
  args.flags = flags;
  if (!PerformOperation(doc, TOperationKind::DeleteRange, args)) return false;
  ShellServices().FireEvent(kSoundDeletion);
  return true;
}

// One deleted character marks its operation so that a run of them undoes as one step, as typing
// does: word characters with word characters, a space with the word beside it.
void MarkKeystrokeDeletion(TDoc& doc, char16_t deleted) {
  // Works on the record at the history cursor, so it has to follow a deletion that succeeded;
  // after a failed one the flags would land on an earlier operation. With no record, or with
  // undone records still ahead of the cursor, nothing is marked.
  TUndoHistory& history = doc.History();
  if (history.Cursor() < 0 || history.Cursor() != history.Count() - 1) return;
  TOperation& op = history.At(history.Cursor());
  op.group = TTypingGroup::Deletion;
  if (deleted == u' ' || deleted == kNoBreakSpace) op.flags |= ofTypedSpace;
  else if (deleted > 32) op.flags |= ofTypedWordChar;
}

// True means the user has been told and the caller must stop without deleting.
bool RefuseNoteMark(TDoc& doc, const TTextRange& range) {
  if (!RangeHasNoteEndMark(doc, range)) return false;
  ShowInfo(kMsgNoteLastMark);
  return true;
}

void DeleteCharacterAfterCaret(TDoc& doc) {
  const TTextPos caret = doc.caret;
  const TPar& par = doc.Par(caret.paragraph);
  if (doc.IsNotePar(caret.paragraph) && IsAtNoteEnd(doc, caret)) {
    ShowInfo(kMsgNoteLastMark);
    return;
  }
  // An empty paragraph between two tables: deleting its mark joins them.
  if (caret.character == 0 && IsEmptyPar(doc, caret.paragraph) && caret.paragraph > 0 &&
      caret.paragraph + 1 < doc.ParCount() && !IsLastParOfStory(doc, caret.paragraph) &&
      IsTablePar(doc, caret.paragraph - 1) && IsTablePar(doc, caret.paragraph + 1) && !IsTablePar(doc, caret.paragraph))
    EditCommandState().tablesWereJoined = true;
  // Read before DeleteSpan: afterwards the same position holds the character that followed.
  const char16_t deleted = CharAt(doc, caret);
  // The end is capped at CharCount. With 5 characters, mark included, a caret at 4 gives 4..5 and
  // so removes the mark, while a caret at 5 gives an empty range.
  const TTextPos end = TextPosAt(caret.paragraph, std::min(caret.character + 1, par.CharCount()));
  if (DeleteSpan(doc, caret, end, kDeleteForward)) MarkKeystrokeDeletion(doc, deleted);
}

void DeleteCharacterBeforeCaret(TDoc& doc) {
  const TTextPos caret = doc.caret;
  // The start of the story is a wall: the paragraph before it, if there is one, belongs to another
  // story and must not be merged into this one.
  if (SamePos(caret, CaretStoryRange(doc).start)) return;
  TTextPos start = caret;
  if (caret.character == 0) {
    if (caret.paragraph == 0) return;
    const int32_t previous = caret.paragraph - 1;
    // Backspace at a paragraph's start removes the previous paragraph's mark. If that paragraph
    // has 6 characters, the range runs from its character 5 to character 0 of the caret's
    // paragraph.
    start = TextPosAt(previous, doc.Par(previous).CharCount() - 1);
    // A table paragraph after an empty paragraph that follows a table: the two tables join.
    if (IsTablePar(doc, caret.paragraph) && IsEmptyPar(doc, previous) && !IsTablePar(doc, previous) && previous > 0 &&
        IsTablePar(doc, previous - 1))
      EditCommandState().tablesWereJoined = true;
  } else {
    start.character = caret.character - 1;
  }
  if (RefuseNoteMark(doc, {start, caret})) return;
  const char16_t deleted = CharAt(doc, start);
  if (DeleteSpan(doc, start, caret, kDeleteBackward)) MarkKeystrokeDeletion(doc, deleted);
}

// Measures from the selection's start, so a selection doesn't widen the range: it is collapsed to
// its start and just the word beside that point goes. The boundary may lie on either side, hence
// the swap that keeps start before end.
void DeleteWord(TDoc& doc, bool forward) {
  const TTextPos from = GetSelectionStartPos(doc);
  const TTextPos to = forward ? GetWordRight(doc, from) : GetWordLeft(doc, from);
  if (SamePos(from, to)) return;
  const TTextRange range = forward ? TTextRange{from, to} : TTextRange{to, from};
  if (RefuseNoteMark(doc, range)) return;
  if (HasSelection(doc)) MoveCaretToSelectionStart(doc);
  // Backward passes no direction bit at all; kDeleteBackward is used here for the one-character
  // Backspace alone.
  uint32_t flags = forward ? kDeleteForward : 0;
  if (SmartSpacesOn()) flags |= kDeleteSmartSpaces;
  (void)DeleteSpan(doc, range.start, range.end, flags);
}

enum class TLinePart : uint8_t { Whole, ToStart, ToEnd };

// Works on one laid-out line. For a line of characters 20 to 29 with the caret at 24, Whole takes
// 20..30, ToStart 20..24 and ToEnd 24..30, or 24..29 when the line ends with a break or the
// paragraph mark. Whole takes that last character along.
void DeleteLinePart(TDoc& doc, TLinePart part) {
  TTextPos pos = GetSelectionStartPos(doc);
  // Comes before the line lookup, which reads pos.line and the paragraph's lines.
  doc.Layout().LocatePosition(doc, pos);
  TPar& par = doc.Par(pos.paragraph);
  const int32_t index = FindLine(par, pos.character, pos.line, TPreferPrevious::No);
  if (index < 0) return;
  const TLine& line = *par.Lines()[static_cast<size_t>(index)];
  const int32_t lineStart = line.FirstChar;
  int32_t lineEnd = line.FirstChar + line.CharCount;
  if (part == TLinePart::ToEnd && lineEnd > lineStart) {
    // The last line keeps its paragraph mark, a line ended by a break keeps the break.
    const char16_t last = CharAt(doc, TextPosAt(pos.paragraph, lineEnd - 1));
    const bool lastLine = index + 1 == static_cast<int32_t>(par.Lines().size());
    if (lastLine || last == kPlainColumnBreak || last == kPlainLineBreak || last == kPlainPageBreak) --lineEnd;
  }
  const int32_t first = part == TLinePart::ToEnd ? pos.character : lineStart;
  const int32_t end = part == TLinePart::ToStart ? pos.character : lineEnd;
  // Nothing to delete, as with ToStart at the line's first character or ToEnd when just the kept
  // mark or break follows the caret.
  if (end <= first) return;
  const TTextRange range{TextPosAt(pos.paragraph, first), TextPosAt(pos.paragraph, end)};
  if (RefuseNoteMark(doc, range)) return;
  uint32_t flags = kDeleteForward;
  if (SmartSpacesOn()) flags |= kDeleteSmartSpaces;
  (void)DeleteSpan(doc, range.start, range.end, flags);
}

// The range deleted joins two different tables: it starts a paragraph other than the first,
// ends with a paragraph mark that is not its story's last, and tables lie on both sides.
bool JoinsTables(const TDoc& doc, const TTextRange& range) {
  // A range over whole paragraphs can end in two ways. With tables at paragraphs 3 and 6, both
  // 4:0..6:0 and 4:0 to the end of paragraph 5 give before 3, lastPar 5 and after 6. An end inside
  // a paragraph leaves text between the tables, so they don't join.
  const int32_t before = range.start.paragraph - 1;
  int32_t lastPar = range.end.paragraph;
  int32_t after = lastPar + 1;
  if (range.end.character == 0 && range.end.paragraph > range.start.paragraph) {
    lastPar = range.end.paragraph - 1;
    after = range.end.paragraph;
  } else if (range.end.character < doc.Par(lastPar).CharCount()) {
    return false;
  }
  if (range.start.character != 0 || before < 0 || after >= doc.ParCount() || IsLastParOfStory(doc, lastPar)) return false;
  return IsTablePar(doc, before) && IsTablePar(doc, after) && !InSameTable(doc, before, after);
}

// No range holds a word character: smart spaces have nothing to mend.
bool IsNonWordOnly(TDoc& doc, const TCompoundFragment& ranges) {
  for (int32_t i = 0; i < ranges.GetCount(); ++i) {
    for (const char16_t unit : GetFragmentText(doc, ranges.GetRange(i), 0))
      if (!IsNonWordChar(unit)) return false;
  }
  return true;
}

}  // namespace

// Serves Delete and Backspace alike, so kDeleteForward is set for both and kDeleteByKey is what
// tells them apart.
void DeleteSelection(TDoc& doc, TDeleteKey key) {
  if (SelectionHasNoteEndMark(doc)) {
    ShowInfo(kMsgNoteLastMark);
    return;
  }
  // Deleting everything in this one document is handed to its own command instead of a
  // DeleteRange.
  if (&doc == EditCommandHooks().ZoridaVuroDocument() && doc.Selection().GetCount() == 1 &&
      SameRange(doc.Selection().GetRange(0), CaretStoryRange(doc))) {
    ExecuteCommand(kCmdEmptyZoridaVuro);
    return;
  }
  // The stored copy holds the text under collapsed headings too.
  const TCompoundFragment& stored =
      doc.selectionState.copy->IsEmpty() ? doc.Selection() : *doc.selectionState.copy;
  // The operation receives a raw pointer to this copy, which therefore must live until
  // PerformOperation returns and doesn't depend on the live selection.
  const TFragmentPtr ranges = CloneCompoundFragment(stored);
  if (ranges->GetCount() == 1 && JoinsTables(doc, ranges->GetRange(0))) EditCommandState().tablesWereJoined = true;
  uint32_t flags = kDeleteForward;
  if (SmartSpacesOn() && !IsNonWordOnly(doc, *ranges)) flags |= kDeleteSmartSpacesForWords;
  if (key == TDeleteKey::Yes) flags |= kDeleteByKey;
  TDeleteRangeArgs args;
  args.fragments = ranges.get();
  args.flags = flags;
  // The whole story going leaves one paragraph in the default style, without marks at its start.
  const bool wholeStory = ranges->GetCount() == 1 && SameRange(ranges->GetRange(0), CaretStoryRange(doc));
  const TFlagGuard deletingWholeStory(doc.Flags(), TDocFlag::DeletingWholeStory, wholeStory);
  if (PerformOperation(doc, TOperationKind::DeleteRange, args)) ShellServices().FireEvent(kSoundDeletion);
}

void ExecuteDeleteCommand(TDoc& doc, int32_t id) {
  // Selected shapes count as a selection even when no text is selected.
  const bool selected = HasSelection(doc) || !doc.selectedShapes.empty();
  switch (id) {
    case kCmdDelete:
      if (selected) DeleteSelection(doc, TDeleteKey::Yes);
      else DeleteCharacterAfterCaret(doc);
      break;
    case kCmdBackspace:
      if (!selected) {
        DeleteCharacterBeforeCaret(doc);
      } else if (IsTableCellSelection(doc, doc.Selection())) {
        ExecuteCommand(kCmdDeleteCells);
      } else {
        DeleteSelection(doc, TDeleteKey::No);
      }
      break;
    case kCmdDeletePreviousWord: DeleteWord(doc, false); break;
    case kCmdDeleteNextWord: DeleteWord(doc, true); break;
    case kCmdDeleteLine: DeleteLinePart(doc, TLinePart::Whole); break;
    case kCmdDeleteToLineStart: DeleteLinePart(doc, TLinePart::ToStart); break;
    case kCmdDeleteToLineEnd: DeleteLinePart(doc, TLinePart::ToEnd); break;
  }
}

// The tests below also hold at the start of a later row in one ordinary table, so the caller has
// to know that a join took place.
void AlignJoinedTableAtCaret(TDoc& doc) {
  if (!(AutocorrectSectionOptions().flags & kAutocorrectAlignJoinedTables) || HasSelection(doc)) return;
  const int32_t par = doc.caret.paragraph;
  if (doc.caret.character != 0 || par <= 0 || !IsTablePar(doc, par) || !StartsRow(doc, par) || !IsTablePar(doc, par - 1))
    return;
  (void)PerformOperation(doc, TOperationKind::AlignJoinedTable, TParagraphArgs{par});
}
