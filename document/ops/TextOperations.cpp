#include "document/ops/TextOperations.h"

#include "base/Memory.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/PostActions.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/TypingMarks.h"

namespace {

// The selected range typing replaces, or null when typing goes to the caret.
const TTextRange* RangeToReplace(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  if (selection.GetCount() == 0 || IsRangeEmpty(selection.GetRange(0))) return nullptr;
  return &selection.GetRange(0);
}

bool InsertFragmentAtCaret(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TInsertFragmentArgs>(args);
  if (a.text == nullptr) return false;
  // Formatted text reaches here from files and the clipboard: it is checked before anything changes.
  TMemory text;
  text.Assign(*a.text);
  if (!AdmitOutsideFragment(text)) return false;
  if (const TTextRange* range = RangeToReplace(doc)) {
    const TTextRange replaced = *range;
    DeleteRange(doc, nullptr, replaced.start, a.flags & ~0x40u, replaced.end);
    doc.caret = replaced.start;
  }
  InsertFragment(doc, text, doc.caret, a.flags, doc.StoryOfPar(doc.caret.paragraph), a.parEnds);
  return true;
}

bool InsertTextAtCaret(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TInsertTextArgs>(args);
  if (const TTextRange* range = RangeToReplace(doc)) {
    const TTextRange replaced = *range;
    TypeText(doc, replaced.start, replaced.end, a.flags, a.text);
    return true;
  }
  InsertPlainText(doc, a.text, doc.caret, a.flags);
  return true;
}

bool DeleteRangeMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TDeleteRangeArgs>(args);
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
  InsertFieldAt(doc, std::unique_ptr<TField>(field), doc.caret, doc.caret, TMarkPlacement::Innermost);
  doc.CurrentPostActions().caret = doc.caret;
  return true;
}

bool InsertFieldOfTypeMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TInsertFieldOfTypeArgs>(args);
  InsertFieldOfType(doc, a.fieldType, a.arguments);
  return true;
}

bool RemoveFields(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TFieldListArgs>(args);
  for (TField* field : a.fields) RemoveField(doc, *field);
  doc.CurrentPostActions().caret = doc.caret;
  return !a.fields.empty();
}

bool BeginMultiSelectionTypingMethod(TDoc& doc, const TOperationArgs&) { return BeginMultiSelectionTyping(doc); }

bool SetFastNavMarksMethod(TDoc& doc, const TOperationArgs&) { return !SetFastNavMarks(doc).empty(); }

}  // namespace

void InstallTextOperationMethods() {
  SetOperationMethods(TOperationKind::InsertFragmentAtCaret, {.method = InsertFragmentAtCaret});
  SetOperationMethods(TOperationKind::InsertTextAtCaret, {.method = InsertTextAtCaret});
  SetOperationMethods(TOperationKind::DeleteRange, {.method = DeleteRangeMethod});
  SetOperationMethods(TOperationKind::TypeText, {.method = TypeTextMethod});
  SetOperationMethods(TOperationKind::RemoveBookmark, {.method = RemoveBookmark});
  SetOperationMethods(TOperationKind::InsertEmptyField, {.method = InsertEmptyField});
  SetOperationMethods(TOperationKind::InsertFieldOfType, {.method = InsertFieldOfTypeMethod});
  SetOperationMethods(TOperationKind::RemoveFields, {.method = RemoveFields});
  SetOperationMethods(TOperationKind::BeginMultiSelectionTyping, {.method = BeginMultiSelectionTypingMethod});
  SetOperationMethods(TOperationKind::SetFastNavMarks, {.method = SetFastNavMarksMethod});
}
