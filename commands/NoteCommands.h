#pragma once
// Footnotes and endnotes by command: going to the note at or around the caret, switching between
// a note and its reference, inserting a note.

#include <cstdint>
#include <functional>
#include <vector>

class TDoc;
class TField;
enum class TStory : uint8_t;

// The notes of a story around the caret (note texts, in document order); null when the story has
// none.
struct TNeighbourNotes {
  TField* previous = nullptr;
  TField* current = nullptr;
  TField* next = nullptr;
  bool caretInStory = false;
};
// With the caret in the story: the note holding it and the ones before and after it (itself at
// either end). Elsewhere: by where the references start against the caret; for Go To a
// reference that ends at the caret makes its note the current one.
TNeighbourNotes FindNeighbourNotes(TDoc& doc, TStory story, bool goTo);

// The note texts of the story in document order.
std::vector<TField*> NotesOfStory(TDoc& doc, TStory story);

// "Footnote & Endnote", installed by the dialogs: inserts a note (optionsOnly false) or edits
// the note options. Until it is installed the note-dialog commands are off.
using TNoteDialog = std::function<void(TDoc& doc, bool optionsOnly)>;
// The installed dialog; empty until then.
const TNoteDialog& NoteDialog();
void SetNoteDialog(TNoteDialog dialog);

// 5065 to 5070: Go to, Previous and Next footnote or endnote.
void GoToNeighbourNote(TDoc& doc, int32_t id);
// 5075, 5076: from the first note at the selection to its reference, or back.
void SwitchNoteAndReference(TDoc& doc, bool endnote);
// 5051, 5052: a new note at the caret; inside a note the caret goes to its reference instead.
void InsertNoteOfStory(TDoc& doc, TStory story);
