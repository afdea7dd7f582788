#pragma once
// Undoable insertion and removal of range objects (fields, bookmarks, marks) in the text, and
// the carrying of range objects across edits that would otherwise take their marks. Each records
// sub-operations into the operation under way.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/TextRange.h"

class TDoc;
class TField;

// Where new tokens go among the marks already at their places.
enum class TMarkPlacement : uint8_t {
  Enclosing,  // start in front of the marks at start, end behind those at end
  Innermost,  // both behind the marks already there
  Inside,     // start behind the marks at start, end in front of those at end
};
// Puts the object's tokens into the text; the document takes the object.
void InsertFieldAt(TDoc& doc, std::unique_ptr<TField> field, const TTextPos& start, const TTextPos& end,
                   TMarkPlacement placement = TMarkPlacement::Enclosing);
// Takes both tokens of the object out (its text stays); the undo step keeps the object. A
// floating shape's anchor takes its shape out with it.
void RemoveField(TDoc& doc, TField& field);
// Removes the object and every PAGEREF or HYPERLINK field that starts inside it (a generated
// table of contents with its entries).
void RemoveFieldWithReferences(TDoc& doc, TField& field);
// Inserts (behind the marks already at the position) or removes one token of an object; the
// document keeps owning the object.
void MoveFieldToken(TDoc& doc, TField& field, const TTextPos& pos, bool insert, bool isStart);
// Replaces a field's code; caret and selection stay.
void SetFieldCode(TDoc& doc, TField& field, std::u16string code);
// Types a placeholder at the caret ("a" for a word count, else "?") and makes a field of the
// type over it whose code is the type's keyword followed by the arguments; the caret goes
// behind the field. Returns the new field.
TField& InsertFieldOfType(TDoc& doc, uint8_t fieldType, std::u16string_view arguments);
// With fragments: removes those locked fragments. Without: locks every selected range that is
// not locked exactly already. The caret stays in the selection, else goes to the current
// range's start. False when nothing changed.
bool LockSelection(TDoc& doc, const std::vector<TField*>* lockedFragments);

// A token taken out of the text around an edit: the object, which of its tokens, and whether it
// stood at the start of the edited range (or, for a block of paragraphs, at its end).
struct TDetachedMark {
  TField* field = nullptr;
  bool isStart = false;
  bool atRangeStart = false;
  bool atRangeEnd = false;
};
// What the edit does with the text of the range: insert at it (a paste) or move it (paragraph
// moves; deletions, which move the surviving marks to the deletion's place).
enum class TDetachMode : uint8_t { Insertion, Move };
// Takes out the tokens at and in the range of objects that the edit would split or lose, by the
// mode and the document's state flags; objects that touch the range's ends while lying in it are
// removed. The tokens stay detached until ReattachFields puts them back.
std::vector<TDetachedMark> DetachFieldsForEdit(TDoc& doc, const TTextRange& range,
                                               TDetachMode mode = TDetachMode::Move);
// Puts detached tokens back: those that stood at the range's start at oldPos, the others at
// newPos, behind the marks already there. An end token does not begin a paragraph (it ends the
// one before) unless it belongs to an index entry, a shape anchor or a bookmark starting there.
void ReattachFields(TDoc& doc, const std::vector<TDetachedMark>& marks, const TTextPos& oldPos, const TTextPos& newPos);
void ReattachFields(TDoc& doc, const std::vector<TDetachedMark>& marks, const TTextPos& at);
// Takes out every token in the paragraphs first..last of objects whose other token lies outside
// them, in text order, so that moving the paragraphs leaves those tokens at the place the block
// leaves and no object ends before it starts. Objects wholly inside go along.
std::vector<TDetachedMark> DetachMarksReachingOutOfBlock(TDoc& doc, int32_t first, int32_t last);
// Puts detached tokens back at the position in their order, in front of the marks already there
// or behind them.
void ReattachInOrder(TDoc& doc, const std::vector<TDetachedMark>& marks, const TTextPos& at, bool behindMarks);
// Removes the range as one step of the operation under way. The marks of objects reaching out of
// it (those starting the paragraph after a range of whole paragraphs among them) stay in the
// document, at the range's place.
void RemoveRangeKeepingObjects(TDoc& doc, const TTextRange& range);
