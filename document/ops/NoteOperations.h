#pragma once
// Footnotes and endnotes: a new note with its reference at the caret and its text at the start of
// its story, and the built-in styles such operations need, imported on demand.

#include <cstdint>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "document/ops/SubOperation.h"

class TDoc;
class TField;
enum class TStory : uint8_t;

// What InsertNote makes: the custom mark (empty: automatic numbering), the symbol font of a
// custom mark (empty: the text's font) and the story (1 footnotes, 2 endnotes).
struct TInsertNoteOptions {
  TCharProps referenceProps{};  // kept for the notes dialog; InsertNote does not read them
  TCharProps textProps{};
  std::u16string customMark;
  std::u16string symbolFont;
  uint8_t story = 1;
};

// Built-in style ids the notes use.
constexpr int32_t kFootnoteTextStyleId = 29;
constexpr int32_t kEndnoteTextStyleId = 43;

// The index of the built-in style, imported from the template of the document's format, else
// from the program's default style set, as one undoable style-sheet change when the document
// lacks it; -1 when there is no such style.
int32_t EnsureBuiltinStyle(TDoc& doc, int32_t builtInId);

// Inserts a note: its reference replaces the selection (or goes to the caret), its text starts
// with the same mark and a space; the caret goes after them.
void InsertNote(TDoc& doc, const TInsertNoteOptions& options);

// Switches each listed note between footnote and endnote.
class TConvertNotesOperation : public TSubOperation {
 public:
  TConvertNotesOperation(TDoc& doc, std::vector<TField*> notes) : TSubOperation(doc), m_notes(std::move(notes)) {}
  void Undo() override;

 private:
  std::vector<TField*> m_notes;
};

// Moves the note texts (range objects of kind 2) to the other note story in the other story's
// style, keeping each story's notes in the order of their references.
void ConvertNotes(TDoc& doc, const std::vector<TField*>& noteTexts);

// Installs the methods of the insert-note and convert-notes kinds.
void InstallNoteOperationMethods();
