/*
 * Runs the paste commands, the copying and pasting of all formatting, and Duplicate selection. The
 * clipboard variants differ only in the command id they put into TPasteData and share one Paste
 * operation, which plays its sound when it succeeds. Commands that need several operations note
 * the undo operation id at the start and later join what was added, so that the user undoes one
 * step. Duplicate selection is built on the drag-and-drop operation with the copy flag.
 */
#include "commands/PasteCommands.h"

#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/DeleteCommands.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditCommands.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

constexpr int kSoundPaste = 2340;
constexpr int kSoundPasteFromZoridaVuro = 2420;
// Bit of the copy flags of a duplicate: a copy, not a move.
constexpr uint32_t kDuplicateCopy = 0x2;

void PasteFromClipboard(TDoc& doc, TPasteData& data) {
  if (PerformOperation(doc, TOperationKind::Paste, TPasteArgs{&data})) ShellServices().FireEvent(kSoundPaste);
}

void PasteAllFormatting(TDoc& doc) {
  const uint32_t before = doc.History().UndoOperationId();
  ExecuteCommand(kCmdPasteParagraphFormat);
  ExecuteCommand(kCmdPasteFontFormat);
  TUndoHistory& history = doc.History();
  // Neither paste changed anything. Returning here keeps the earlier operation on top of the
  // history from being renamed.
  if (history.UndoOperationId() == before) return;
  const int32_t added = history.CountOperationsSince(before);
  // Two operations mean that both the paragraph and the font half changed something, so they
  // become one step. With a single one there is nothing to join, and it only takes the common
  // name.
  if (added == 2) {
    JoinOperationsSince(doc, before, unPasteAllFormatting);
  } else {
    history.At(history.Count() - 1).nameIndex = unPasteAllFormatting;
  }
}

bool IsLastParOfStory(const TDoc& doc, int32_t par) { return par == doc.StoryLastPar(doc.StoryOfPar(par)); }

void DuplicateSelection(TDoc& doc) {
  const TCompoundFragment& stored = doc.selectionState.copy->IsEmpty() ? doc.Selection() : *doc.selectionState.copy;
  // Works on a clone, because normalizing changes the ranges and the selection may be cleared
  // further down while they are still needed.
  const TFragmentPtr ranges = CloneCompoundFragment(stored);
  NormalizeFragments(doc, *ranges);
  if (ranges->IsEmpty()) return;
  const uint32_t before = doc.History().UndoOperationId();
  const TTextPos start = ranges->GetRange(0).start;
  const bool several = ranges->GetCount() > 1;
  uint32_t flags = kDuplicateCopy;
  TTextPos end = ranges->GetRange(ranges->GetCount() - 1).end;
  TTextPos insertion = ranges->GetRange(0).end;
  bool addedMark = false;
  int32_t copiedPars = 0;
  bool copyEndsWithMark = false;
  if (!several) {
    const TTextRange range = ranges->GetRange(0);
    // Smart spacing applies only to one range of whole words, and only with the option on.
    if ((EditOptions().flags & kEditFlagSmartSpaces) && IsWholeWordRange(doc, range)) flags |= kDeleteSmartSpaces;
    const int32_t par = range.end.paragraph;
    // The index of the paragraph mark: in a paragraph of 4 characters, mark included, it is 3.
    const int32_t markAt = doc.Par(par).CharCount() - 1;
    const bool beforeTable = !IsTablePar(doc, par) && par + 1 < doc.ParCount() && IsTablePar(doc, par + 1);
    // At the end of a story (or before a table) there is no paragraph to put the copy in front of.
    if (range.end.character >= markAt && (IsLastParOfStory(doc, par) || beforeTable)) {
      // The caret goes just before the mark and a new one is typed there. This opens an empty
      // paragraph at par + 1 for the copy, while the source paragraph keeps its text and length,
      // so the source positions still hold.
      ClearSelection(doc, 0);
      MoveCaretTo(doc, par, markAt, -1, cfClearSelection);
      addedMark = InsertParagraphMarkForPaste(doc);
      if (addedMark) {
        insertion = TextPosAt(par + 1, 0);
        copiedPars = range.end.paragraph - range.start.paragraph + 1;
        // An end behind the mark means the mark is copied too: with the mark at 3, an end of 4
        // includes it and an end of 3 does not.
        copyEndsWithMark = range.end.character > markAt;
      }
    }
  }
  // An insertion point at or behind the mark moves to the start of the next paragraph, if there is
  // one.
  if (!addedMark && insertion.character >= doc.Par(insertion.paragraph).CharCount() - 1 &&
      insertion.paragraph + 1 < doc.ParCount())
    insertion = TextPosAt(insertion.paragraph + 1, 0);
  // A continuation cell of a merge cannot take the copy, so it goes to the cell where the merge
  // starts.
  if (IsTablePar(doc, insertion.paragraph) && IsMergedContinuationCell(doc, insertion.paragraph))
    insertion = TextPosAt(GetMergeStartPar(doc, insertion.paragraph), 0);
  TDragDropArgs args;
  // A single range is described by its start and end alone, several by the fragment list as well.
  args.fragments = several ? ranges.get() : nullptr;
  args.sourceStart = start;
  args.flags = flags;
  args.dropPos = insertion;
  args.sourceEnd = end;
  // Without an added mark the copy is a single operation and needs no joining.
  if (!PerformOperation(doc, TOperationKind::DragDropText, args) || !addedMark) return;
  // A copy that ends with its own mark leaves the added one empty behind it: that mark goes.
  const int32_t lastCopied = insertion.paragraph + copiedPars - 1;
  if (copyEndsWithMark && lastCopied + 1 < doc.ParCount()) {
    TDeleteRangeArgs extra;
    extra.start = TextPosAt(lastCopied, doc.Par(lastCopied).CharCount() - 1);
    extra.end = TextPosAt(lastCopied, doc.Par(lastCopied).CharCount());
    extra.flags = kDeleteForward;
    (void)PerformOperation(doc, TOperationKind::DeleteRange, extra);
  }
  // The id in before was taken ahead of the added mark, so mark, copy and deletion become one undo
  // step.
  JoinOperationsSince(doc, before, unPaste);
  const int32_t copyLast = copyEndsWithMark ? lastCopied : insertion.paragraph + copiedPars - 1;
  const TTextPos copyEnd = TextPosAt(copyLast, doc.Par(copyLast).CharCount() - 1);
  SelectRange(doc, insertion, copyEnd, sfReplace);
  TUndoHistory& history = doc.History();
  if (history.Count() > 0) {
    TOperation& last = history.At(history.Count() - 1);
    // The selection was moved to the copy after the operations ran, so the state stored with the
    // last one is replaced to match it.
    last.selAfter = CloneCompoundFragment(doc.Selection());
    last.caretAfter = doc.caret;
  }
}

}  // namespace

bool InsertParagraphMarkForPaste(TDoc& doc) {
  // The override covers this one operation and is put back to 255 straight after it, so later
  // operations do not take the paste name.
  doc.nameOverride = unPaste;
  const bool changed = PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{u"\r", 0});
  doc.nameOverride = 255;
  return changed;
}

void ExecutePasteCommand(TDoc& doc, int32_t id) {
  switch (id) {
    case kCmdPaste:
    case kCmdPasteAsEnvironment:
    case kCmdPasteAsNewRows:
    case kCmdPasteAsNewColumns:
    case kCmdPasteCells:
    case kCmdPasteAsCellContents: {
      TPasteData data;
      data.command = id;
      PasteFromClipboard(doc, data);
      break;
    }
    case kCmdPasteSpecial: {
      TPasteData data;
      // Cancel ends the command before the clipboard is used. Otherwise the dialog's choice
      // travels in data, under the plain paste id.
      if (!EditCommandHooks().ShowPasteSpecialDialog(data)) break;
      data.command = kCmdPaste;
      PasteFromClipboard(doc, data);
      break;
    }
    case kCmdPasteFromZoridaVuro:
      if (EditCommandHooks().PasteFromZoridaVuro(doc)) ShellServices().FireEvent(kSoundPasteFromZoridaVuro);
      break;
    case kCmdDuplicateSelection: DuplicateSelection(doc); break;
    case kCmdCopyAllFormatting:
      ExecuteCommand(kCmdCopyParagraphFormat);
      ExecuteCommand(kCmdCopyFontFormat);
      break;
    case kCmdPasteAllFormatting: PasteAllFormatting(doc); break;
  }
}
