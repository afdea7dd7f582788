/*
 * Moves the caret between notes and their references and inserts new notes. NotesOfStory gives the
 * ordered list, FindNeighbourNotes picks the notes around the caret from it, and the commands move
 * the caret to the note text or to its partner, the reference. Inserting goes through the
 * operation dispatcher, except inside a note, where only the caret moves.
 */
#include "commands/NoteCommands.h"

#include <algorithm>
#include <vector>

#include "commands/ReferenceCommands.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SplitView.h"
#include "document/ops/NoteOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/HookSlot.h"

// The field list is refreshed before it is read. Note texts without a partner are left out, which
// lets the functions below follow partner without testing it.
std::vector<TField*> NotesOfStory(TDoc& doc, TStory story) {
  RefreshFieldList(doc);
  std::vector<TField*> notes;
  for (TField* field : doc.RangeObjects(kAllRangeObjects))
    if (field->Kind() == TFieldKind::NoteText && field->partner != nullptr && doc.StoryOfPar(field->range.start.paragraph) == story)
      notes.push_back(field);
  std::sort(notes.begin(), notes.end(),
            [](const TField* a, const TField* b) { return ComparePositions(a->range.start, b->range.start) < 0; });
  return notes;
}

namespace {

void MoveCaretTo(TDoc& doc, const TTextPos& pos, TScrollMode scroll) {
  // The selection is cleared and the caret set before SelectionChanged announces them; scrolling
  // comes last because it goes by the new caret.
  doc.Selection().Clear();
  doc.caret = pos;
  SelectionChanged(doc);
  doc.Layout().ScrollToCaret(doc, scroll);
}

}  // namespace

TNeighbourNotes FindNeighbourNotes(TDoc& doc, TStory story, bool goTo) {
  TNeighbourNotes found;
  const std::vector<TField*> notes = NotesOfStory(doc, story);
  if (notes.empty()) return found;
  const TTextPos caret = doc.caret;
  found.caretInStory = doc.StoryOfPar(caret.paragraph) == story;
  // In the story the note is found by its own range. At the first or last note the missing
  // neighbour is the note itself. If the caret lies in none of the listed notes, all three
  // pointers stay null.
  if (found.caretInStory) {
    for (size_t i = 0; i < notes.size(); ++i) {
      if (!PosInRangeInclusive(caret, notes[i]->range)) continue;
      found.current = notes[i];
      found.previous = notes[i == 0 ? 0 : i - 1];
      found.next = notes[std::min(i + 1, notes.size() - 1)];
      break;
    }
    return found;
  }
  // From outside, references are compared by where they start. With starts at 10, 20 and 30, a
  // caret at 25 gives previous 20 and next 30, and current is next; a caret at 20 gives previous
  // 10, current 20 and next 30. Before the first or after the last reference, the end note stands
  // in for the missing neighbour.
  const auto referenceStart = [](const TField* note) { return note->partner->range.start; };
  found.previous = notes.front();
  for (TField* note : notes)
    if (ComparePositions(referenceStart(note), caret) < 0) found.previous = note;
  found.next = notes.back();
  for (TField* note : notes) {
    if (ComparePositions(referenceStart(note), caret) > 0) {
      found.next = note;
      break;
    }
  }
  const auto atCaret = std::find_if(notes.begin(), notes.end(), [&](const TField* note) { return SamePos(referenceStart(note), caret); });
  found.current = atCaret != notes.end() ? *atCaret : found.next;
  // A caret just behind a reference belongs to that note for Go To. If one reference spans 20 to
  // 21 and the next starts at 30, a caret at 21 first gives the note of 30 and is then moved back
  // to that of 20. Behind the last reference no step is needed, as current is already the last
  // note.
  if (goTo && ComparePositions(referenceStart(found.current), caret) > 0) {
    const auto current = std::find(notes.begin(), notes.end(), found.current);
    if (current != notes.begin() && SamePos((*(current - 1))->partner->range.end, caret)) found.current = *(current - 1);
  }
  return found;
}

void GoToNeighbourNote(TDoc& doc, int32_t id) {
  // An id that is none of the three footnote commands is treated as an endnote command.
  const bool footnotes = id == kCmdGoToFootnote || id == kCmdPreviousFootnote || id == kCmdNextFootnote;
  const bool goTo = id == kCmdGoToFootnote || id == kCmdGoToEndnote;
  const TNeighbourNotes notes = FindNeighbourNotes(doc, footnotes ? TStory::Footnotes : TStory::Endnotes, goTo);
  // One test is enough: whenever current is set, previous and next are set too.
  if (notes.current == nullptr) return;
  TField* note = notes.current;
  if (id == kCmdPreviousFootnote || id == kCmdPreviousEndnote) note = notes.previous;
  if (id == kCmdNextFootnote || id == kCmdNextEndnote) note = notes.next;
  // Go To from a note, and stepping from the text, land on the reference; the rest on the note.
  if (goTo == notes.caretInStory) {
    MoveCaretTo(doc, note->partner->range.start, TScrollMode::Default);
    return;
  }
  MoveCaretTo(doc, note->range.start, TScrollMode::Middle);
}

void SwitchNoteAndReference(TDoc& doc, bool endnote) {
  FollowIntoOtherPane(doc);
  // Fills doc.selectionObjects, from which the lists below are read, so it has to run first.
  ClassifySelectionObjects(doc, kAnyFieldType);
  const std::vector<TField*>& notes = endnote ? doc.selectionObjects.endnotes : doc.selectionObjects.footnotes;
  if (notes.empty()) return;
  TField* note = notes.front();
  const TStory story = endnote ? TStory::Endnotes : TStory::Footnotes;
  const bool inNote = doc.StoryOfPar(doc.caret.paragraph) == story;
  // The caret's story decides the direction: from inside the note to the reference, from the text
  // to the note.
  const TTextRange range = FieldRange(doc, inNote ? *note->partner : *note);
  MoveCaretTo(doc, range.start, TScrollMode::Middle);
}

void InsertNoteOfStory(TDoc& doc, TStory story) {
  FollowIntoOtherPane(doc);
  const TStory caretStory = doc.StoryOfPar(doc.caret.paragraph);
  // Either kind of note blocks the insertion, whichever kind was asked for: the footnote command
  // inside an endnote goes to that endnote's reference. The search therefore uses the caret's
  // story, not the requested one.
  if (caretStory == TStory::Footnotes || caretStory == TStory::Endnotes) {
    const TNeighbourNotes notes = FindNeighbourNotes(doc, caretStory, false);
    if (notes.current != nullptr) MoveCaretTo(doc, notes.current->partner->range.start, TScrollMode::Middle);
    return;
  }
  TInsertNoteOptions options;
  options.story = static_cast<uint8_t>(story);
  (void)PerformOperation(doc, TOperationKind::InsertNote, TInsertNoteArgs{&options});
}

namespace {

TRequiredHookFor<TNoteDialog>& InstalledNoteDialog() {
  static TRequiredHookFor<TNoteDialog> dialog{"TNoteDialog"};
  return dialog;
}
CORVANTA_REGISTER_HOOK_SLOT(InstalledNoteDialog);

}  // namespace

const TNoteDialog& NoteDialog() { return InstalledNoteDialog().Function(); }

void SetNoteDialog(TNoteDialog dialog) { InstalledNoteDialog() = std::move(dialog); }
