/*
 * Connects the operation dispatcher's text kinds to the routines that edit text, fields and
 * bookmarks. Each method takes its own record out of the shared arguments, so a kind must be
 * performed with the record its method asks for. The methods answer whether they did their work; a
 * missing text, bookmark or field is refused before the document is touched. Inserting a field of
 * a type runs in two stages that share one file-level pointer: the method leaves the new field
 * there, and the follow-up after the commit takes it out and updates it.
 */
#include "document/ops/TextOperations.h"

#include <cstdint>
#include <utility>

#include "base/Memory.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/PostActions.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/Typing.h"
#include "document/ops/TypingMarks.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

bool InsertFragmentAtCaretMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TInsertFragmentArgs>(args);
  if (a.text == nullptr) return false;
  // Formatted text reaches here from files and the clipboard: it is checked before anything changes.
  TMemory text;
  // The check replaces forbidden units in place and the insertion may append property tokens, so
  // both work on this local text and not on the one in the arguments.
  text.Assign(*a.text);
  if (!AdmitOutsideFragment(text)) return false;
  InsertFragmentAtCaret(doc, text, a.parEnds, a.flags);
  return true;
}

bool InsertTextAtCaretMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TInsertTextArgs>(args);
  InsertTextAtCaret(doc, a.text, a.flags);
  return true;
}

bool DeleteRangeMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TDeleteRangeArgs>(args);
  // Deleting selected shapes moves text: their pages must be known before.
  if (!doc.selectedShapes.empty()) doc.Layout().Paginate(doc, 0, INT32_MAX);
  return DeleteRange(doc, a.fragments, a.start, a.flags, a.end);
}

bool TypeTextMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TTypeTextArgs>(args);
  TypeText(doc, a.start, a.end, a.flags, a.text);
  return true;
}

bool RemoveBookmark(TDoc& doc, const TOperationArgs& args) {
  TField* bookmark = FindBookmark(doc, std::get<TBookmarkArgs>(args).name);
  if (bookmark == nullptr) return false;
  RemoveField(doc, *bookmark);
  doc.CurrentPostActions().caret = doc.caret;
  return true;
}

bool InsertEmptyField(TDoc& doc, const TOperationArgs& args) {
  TField* field = std::get<TFieldArgs>(args).field;
  if (field == nullptr) return false;
  // Ownership passes here: the raw pointer from the arguments goes into a unique_ptr, so the
  // caller must not free the field afterwards. Start and end are both the caret, which gives the
  // field an empty range.
  InsertFieldAt(doc, std::unique_ptr<TField>(field), doc.caret, doc.caret, TMarkPlacement::Innermost);
  doc.CurrentPostActions().caret = doc.caret;
  return true;
}

// The field the last InsertFieldOfType inserted, for its follow-up.
TField* g_insertedField = nullptr;

bool InsertFieldOfTypeMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TInsertFieldOfTypeArgs>(args);
  g_insertedField = &InsertFieldOfType(doc, a.fieldType, a.arguments);
  return true;
}

// A new field shows its placeholder until updated: update it at once, as part of the same
// undo step, and leave the caret after its result.
void UpdateInsertedField(TDoc& doc, const TOperationArgs&, bool) {
  // Taking the pointer out also clears it, so that a later follow-up cannot meet a field of an
  // earlier insertion.
  TField* field = std::exchange(g_insertedField, nullptr);
  if (!field) return;
  const TTextRange range = FieldRange(doc, *field);
  TUpdateFieldsArgs update;
  // The record keeps just the address of the range, which therefore has to live until
  // PerformOperation returns.
  update.range = &range;
  update.fieldTypes.set(field->FieldType());
  // Set before the update is performed, so that its operation goes under the name of the
  // insertion.
  doc.nameOverride = unInsertField;
  PerformOperation(doc, TOperationKind::UpdateFields, update);
  ChainLastOperation(doc);
  // The range is asked for again because the update may have changed the length of the result.
  const TTextPos end = FieldRange(doc, *field).end;
  TUndoHistory& history = doc.History();
  // The commit recorded the caret as it stood before this move, so the newest operation is given
  // the new position as well.
  if (history.Count() > 0) history.At(history.Count() - 1).caretAfter = end;
  doc.caret = end;
  if (TDocWindow* window = doc.Window()) window->UpdateCaret();
}

bool RemoveFields(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TFieldListArgs>(args);
  for (TField* field : a.fields) RemoveField(doc, *field);
  doc.CurrentPostActions().caret = doc.caret;
  return !a.fields.empty();
}

bool BeginMultiSelectionTypingMethod(TDoc& doc, const TOperationArgs&) { return BeginMultiSelectionTyping(doc); }

// True in every case: without a selected range the caret is marked, so the list holds at least one
// mark.
bool SetFastNavMarksMethod(TDoc& doc, const TOperationArgs&) { return !SetFastNavMarks(doc).empty(); }

}  // namespace

void InstallTextOperationMethods() {
  SetOperationMethods(TOperationKind::InsertFragmentAtCaret, {.method = InsertFragmentAtCaretMethod});
  SetOperationMethods(TOperationKind::InsertTextAtCaret, {.method = InsertTextAtCaretMethod});
  SetOperationMethods(TOperationKind::DeleteRange, {.method = DeleteRangeMethod});
  SetOperationMethods(TOperationKind::TypeText, {.method = TypeTextMethod});
  SetOperationMethods(TOperationKind::RemoveBookmark, {.method = RemoveBookmark});
  SetOperationMethods(TOperationKind::InsertEmptyField, {.method = InsertEmptyField});
  SetOperationMethods(TOperationKind::InsertFieldOfType,
                      {.method = InsertFieldOfTypeMethod, .afterCommit = UpdateInsertedField});
  SetOperationMethods(TOperationKind::RemoveFields, {.method = RemoveFields});
  SetOperationMethods(TOperationKind::BeginMultiSelectionTyping, {.method = BeginMultiSelectionTypingMethod});
  SetOperationMethods(TOperationKind::SetFastNavMarks, {.method = SetFastNavMarksMethod});
}
