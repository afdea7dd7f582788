/*
 * Selects, copies or deletes a list of fields by way of the document's selection: their ranges
 * become the selection, and copying and deleting then work on that. Selecting leaves it in place,
 * while copying puts the earlier selection and caret back. An empty list changes nothing.
 */
#include "commands/RangeObjectCommands.h"

#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/EditCommands.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/HyperlinkOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

void SelectRanges(TDoc& doc, const std::vector<TField*>& objects) {
  TCompoundFragment& selection = doc.Selection();
  selection.SetCount(static_cast<int32_t>(objects.size()));
  for (size_t i = 0; i < objects.size(); ++i) selection.GetRange(static_cast<int32_t>(i)) = FieldRange(doc, *objects[i]);
  NormalizeFragments(doc, selection);
  SelectionChanged(doc);
}

bool CaretInsideSelection(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t i = 0; i < selection.GetCount(); ++i)
    if (PosInRangeInclusive(doc.caret, selection.GetRange(i))) return true;
  return false;
}

}  // namespace

void SelectRangeObjects(TDoc& doc, const std::vector<TField*>& objects) {
  if (objects.empty()) return;
  SelectRanges(doc, objects);
  // After normalizing, range 0 is the first one in the document, whatever the order of the list.
  if (!CaretInsideSelection(doc)) doc.caret = doc.Selection().GetRange(0).start;
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  doc.Layout().Paint(doc, nullptr);
  ShellServices().InvalidateUserInterface();
}

void CopyRangeObjects(TDoc& doc, const std::vector<TField*>& objects) {
  if (objects.empty()) return;
  // A copy, because SelectRanges overwrites the selection itself.
  const TFragmentPtr saved = CloneCompoundFragment(doc.Selection());
  const TTextPos caret = doc.caret;
  SelectRanges(doc, objects);
  ExecuteCommand(kCmdCopy);
  doc.Selection().Assign(*saved);
  doc.caret = caret;
  SelectionChanged(doc);
}

void DeleteRangeObjects(TDoc& doc, const std::vector<TField*>& objects) {
  if (objects.empty()) return;
  SelectRanges(doc, objects);
  // Checked on the new selection before any text is changed; on refusal the objects stay selected.
  if (SelectionHasNoteEndMark(doc)) {
    ShowInfo(kMsgNoteLastMarkInSelection);
    return;
  }
  // Taken before both operations, so that removing the fields and deleting their text are joined
  // into one undo step.
  const uint32_t before = doc.History().UndoOperationId();
  (void)PerformOperation(doc, TOperationKind::RemoveFields, TFieldListArgs{objects});
  DeleteSelectedText(doc);
  JoinOperationsSince(doc, before, unDeleteText);
}

void DeleteSelectedText(TDoc& doc) {
  // The arguments hold only a pointer, so this copy has to live until the operation ends; it also
  // keeps the ranges fixed if the selection changes meanwhile.
  const TFragmentPtr ranges = CloneCompoundFragment(doc.Selection());
  TDeleteRangeArgs args;
  args.fragments = ranges.get();
  (void)PerformOperation(doc, TOperationKind::DeleteRange, args);
}
