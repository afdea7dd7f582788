/*
 * Remembers selections as a document pointer plus the names of the fast-navigation bookmarks
 * marking its ranges, and jumps back to them. Marking compares the document's bookmarks before and
 * after an operation to learn the new names. Jumping looks those names up again and rebuilds the
 * selection from the ranges the bookmarks have now. One static array is shared by all of this; its
 * document pointers own nothing and can outlast the document, so slots are pruned before a jump
 * follows one.
 */
#include "editor/SelectionSlots.h"

#include <algorithm>
#include <utility>

#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutServices.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoNames.h"
#include "editor/DocFormHooks.h"

namespace {

// "Edit" "Flags": the selection slots are not kept.
constexpr uint32_t kEditFlagNoSelectionSlots = 0x00100000;

// Compares addresses without dereferencing doc, so a pointer to a closed document may be passed;
// null gives false.
bool IsOpen(const TDoc* doc) {
  const std::vector<TDoc*>& open = OpenDocuments();
  return doc && std::find(open.begin(), open.end(), doc) != open.end();
}

// Refreshes the field list before reading it. The result holds pointers to the document's fields,
// while slots keep names and find the fields anew through FindMark.
std::vector<TField*> FastNavMarks(TDoc& doc) {
  RefreshFieldList(doc);
  std::vector<TField*> marks;
  for (TField* field : doc.RangeObjects()) {
    if (field->Kind() == TFieldKind::Bookmark && (field->flags & ffFastNav)) marks.push_back(field);
  }
  return marks;
}

TField* FindMark(const std::vector<TField*>& marks, const std::u16string& name) {
  const auto it = std::find_if(marks.begin(), marks.end(), [&](const TField* mark) { return mark->text == name; });
  return it == marks.end() ? nullptr : *it;
}

}  // namespace

std::array<TSelectionSlot, kSelectionSlotCount>& SelectionSlots() {
  static std::array<TSelectionSlot, kSelectionSlotCount> slots;
  return slots;
}

void PruneSelectionSlots() {
  const bool slotsOff = (EditOptions().flags & kEditFlagNoSelectionSlots) != 0;
  for (TSelectionSlot& slot : SelectionSlots()) {
    if (!slot.doc) continue;
    // The pointer is only followed once the document is known to be open. A slot of which any
    // mark was edited away is emptied whole: a part of the remembered selection is not it.
    if (!slotsOff && IsOpen(slot.doc)) {
      const std::vector<TField*> marks = FastNavMarks(*slot.doc);
      const bool allThere = std::all_of(slot.marks.begin(), slot.marks.end(),
                                        [&](const std::u16string& name) { return FindMark(marks, name) != nullptr; });
      // all_of is true for an empty list, so the second test is what frees a slot holding no
      // names.
      if (allThere && !slot.marks.empty()) continue;
    }
    slot = {};
  }
}

bool MarkSelectionSlot(int slot, TDoc& doc) {
  // Must be read before the operation, as a mark counts as new when its field is absent here: with
  // 2 marks before and 5 after, 3 names enter the slot.
  const std::vector<TField*> before = FastNavMarks(doc);
  doc.nameOverride = unFastNavigation;
  // Failure returns before the slot is touched, so its former destination stays.
  if (!PerformOperation(doc, TOperationKind::SetFastNavMarks)) return false;
  TSelectionSlot& target = SelectionSlots().at(static_cast<size_t>(slot));
  target = {&doc, {}};
  for (const TField* mark : FastNavMarks(doc)) {
    if (std::find(before.begin(), before.end(), mark) == before.end()) target.marks.push_back(mark->text);
  }
  return true;
}

// Empties the slot but leaves its bookmarks in the document. An index outside 0 to 9 throws
// std::out_of_range, where GoToSelectionSlot returns false.
void FreeSelectionSlot(int slot) { SelectionSlots().at(static_cast<size_t>(slot)) = {}; }

bool GoToSelectionSlot(int slot) {
  if (slot < 0 || slot >= kSelectionSlotCount) return false;
  PruneSelectionSlots();
  const TSelectionSlot& target = SelectionSlots()[static_cast<size_t>(slot)];
  if (!target.doc) return false;
  TDoc& doc = *target.doc;
  // Go Back returns to where the first of a row of jumps started.
  if (TDoc* from = DocShell().ActiveDocument()) {
    TQuickJumpReturn back{from, from->caret, nullptr};
    // Cloned because a jump within the same document overwrites this selection below; when it is
    // empty, only the caret is handed over.
    if (!from->Selection().IsEmpty()) back.selection = CloneCompoundFragment(from->Selection());
    DocShell().OfferQuickJumpReturn(std::move(back));
  }
  if (DocShell().ActiveDocument() != &doc) {
    if (DocFormHooks().setActiveDocument) DocFormHooks().setActiveDocument(&doc);
    DocShell().ActivateDocument(doc);
  }
  // The marks lie in the document's text, which header and footer editing would keep dimmed.
  if (EditedHeaderFooter(doc) != nullptr) LeaveHeaderFooterEditing(doc);
  const std::vector<TField*> marks = FastNavMarks(doc);
  TCompoundFragment& selection = doc.Selection();
  bool first = true;
  for (const std::u16string& name : target.marks) {
    const TField* mark = FindMark(marks, name);
    if (!mark) continue;
    const TTextRange range = FieldRange(doc, *mark);
    // The first mark found replaces the old selection and takes the caret; later ones are
    // appended, so three marks give one SetRange and two InsertRange calls.
    if (first) {
      selection.SetRange(range.start.paragraph, range.start.character, range.end.paragraph, range.end.character);
      doc.caret = range.start;
      first = false;
    } else {
      selection.InsertRange(selection.GetCount(), range);
    }
  }
  selection.Normalize();
  doc.Layout().SelectionChanged(doc);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  ShellServices().InvalidateUserInterface();
  doc.Layout().Paint(doc, nullptr);
  return true;
}
