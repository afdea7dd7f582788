#pragma once
// Undoable insertion and removal of range objects (fields, bookmarks, marks) in the text. Each
// records sub-operations into the operation under way.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "document/model/TextRange.h"

class TDoc;
class TField;

// Where new tokens go among the marks already at their places.
enum class TMarkPlacement : uint8_t {
  Enclosing,  // start in front of the marks at start, end behind those at end
  Innermost,  // both behind the marks already there
};
// Puts the object's tokens into the text; the document takes the object.
void InsertFieldAt(TDoc& doc, std::unique_ptr<TField> field, const TTextPos& start, const TTextPos& end,
                   TMarkPlacement placement = TMarkPlacement::Enclosing);
// Takes both tokens of the object out (its text stays); the undo step keeps the object.
void RemoveField(TDoc& doc, TField& field);
// Types a placeholder at the caret ("a" for a word count, else "?") and makes a field of the
// type over it whose code is the type's keyword followed by the arguments; the caret goes
// behind the field. Returns the new field.
TField& InsertFieldOfType(TDoc& doc, uint8_t fieldType, std::u16string_view arguments);

// A token taken out of the text around an edit: the object and which of its tokens.
struct TDetachedMark {
  TField* field = nullptr;
  bool isStart = false;
};
// Takes out the tokens in the range (at its ends included) of objects whose other token lies
// outside it, and of empty objects, so that an edit of the range cannot take them; other
// objects wholly inside go with the text.
std::vector<TDetachedMark> DetachFieldsForEdit(TDoc& doc, const TTextRange& range);
// Puts detached tokens back at the position, behind the marks already there.
void ReattachFields(TDoc& doc, const std::vector<TDetachedMark>& marks, const TTextPos& at);
