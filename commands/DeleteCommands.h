#pragma once
// The delete commands of the editing range: Delete and Backspace (a selection, or one character
// with the keystroke marks that let consecutive deletions undo together), whole words, the line
// commands, and the alignment of two tables that a deletion joined.

#include <cstdint>

class TDoc;

inline constexpr char kMsgNoteLastMark[] =
    "The last paragraph mark of a footnote/endnote cannot be deleted.\rTo remove a whole footnote/endnote, you must "
    "delete the corresponding footnote/endnote reference mark in the document main text. The note itself will be "
    "removed automatically.";

// Bits of the deletion flag word (TDeleteFlag) the commands pass.
constexpr uint32_t kDeleteForward = 0x100;
constexpr uint32_t kDeleteBackward = 0x800;
constexpr uint32_t kDeleteByKey = 0x8000;
constexpr uint32_t kDeleteSmartSpaces = 0x40;
constexpr uint32_t kDeleteSmartSpacesForWords = 0x80;

// Bit of "Edit" "Flags": smart space management.
constexpr uint32_t kEditFlagSmartSpaces = 0x20;
// Bit of the "Autocorrect" "Flags": two tables that a deletion joins take one grid.
constexpr int32_t kAutocorrectAlignJoinedTables = 0x2000;

enum class TDeleteKey : uint8_t { No, Yes };
// The Delete command's work on a selection (also Cut and the locked-fragment commands); the
// note's last mark is refused with the information.
void DeleteSelection(TDoc& doc, TDeleteKey key);

// 3200 to 3320 on the document.
void ExecuteDeleteCommand(TDoc& doc, int32_t id);

// After a command that joined two tables: the lower part takes the upper one's grid when the
// option is on and the caret (nothing selected) starts the first row of the lower part.
void AlignJoinedTableAtCaret(TDoc& doc);
