/*
 * Locks parts of the document against editing and works on the fragments chosen in the list of
 * locked ones. Each lock is a field whose range is the locked text, so fragments and locks are
 * matched by equal ranges. Locking and unlocking go through one operation, while delete, copy and
 * reselect first turn the chosen fragments into the selection and then run ordinary commands or
 * scroll to it. ExecuteLockCommand doesn't repeat the checks of IsLockCommandEnabled, so that has
 * to be asked first.
 */
#include "commands/LockedFragmentCommands.h"

#include <algorithm>
#include <vector>

#include "commands/Command.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/EditReasons.h"
#include "document/model/CaretPlacement.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/OperationDispatcher.h"

namespace {

std::vector<TField*> LockedFields(TDoc& doc) {
  // The field list is brought up to date before it is read, so the pointers reflect the present
  // document; fetch them anew after an operation instead of keeping them.
  RefreshFieldList(doc);
  return doc.RangeObjects(kLockedFragmentList);
}

// Null and an empty vector are different arguments: null names no locks at all, as when the
// selection is to be locked.
void Lock(TDoc& doc, const std::vector<TField*>* fragments) {
  (void)PerformOperation(doc, TOperationKind::LockSelection, TLockSelectionArgs{fragments});
}

// The chosen fragments' locks, in document order.
std::vector<TField*> ChosenLocks(TDoc& doc) {
  // A chosen range without a lock of exactly the same extent adds nothing to the result.
  std::vector<TField*> chosen;
  for (const TTextRange& range : EditCommandHooks().ChosenLockedFragments()) {
    for (TField* lock : LockedFields(doc))
      if (SameRange(lock->range, range)) chosen.push_back(lock);
  }
  return chosen;
}

// The chosen fragments become the selection, sorted and normalised.
void SelectChosen(TDoc& doc) {
  const std::vector<TTextRange> ranges = EditCommandHooks().ChosenLockedFragments();
  // With nothing chosen the present selection stays, so callers that go on to act on the selection
  // depend on the enabled check.
  if (ranges.empty()) return;
  TCompoundFragment& selection = doc.Selection();
  selection.SetCount(static_cast<int32_t>(ranges.size()));
  for (size_t i = 0; i < ranges.size(); ++i) selection.GetRange(static_cast<int32_t>(i)) = ranges[i];
  NormalizeFragments(doc, selection);
  SelectionChanged(doc);
}

void FocusWindow(TDoc& doc) {
  if (TDocWindow* window = doc.Window()) window->Activate();
}

// A range counts as locked only if some lock has the same start and end: with a lock on 10 to 20,
// a selection of 12 to 18 is not matched. Empty ranges are skipped, so a selection made only of
// those gives true.
bool AllSelectedLocked(TDoc& doc) {
  const std::vector<TField*> locks = LockedFields(doc);
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    const TTextRange& range = selection.GetRange(i);
    if (IsRangeEmpty(range)) continue;
    if (std::none_of(locks.begin(), locks.end(), [&](const TField* f) { return SameRange(f->range, range); })) return false;
  }
  return true;
}

}  // namespace

bool HasLockedFragments(TDoc& doc) { return !LockedFields(doc).empty(); }

bool IsLockCommandEnabled(TDoc& doc, int32_t id) {
  const bool editingHeader = EditedHeaderFooter(doc) != nullptr;
  const bool locked = HasLockedFragments(doc);
  const bool chosen = !EditCommandHooks().ChosenLockedFragments().empty();
  switch (id) {
    case kCmdLockSelection:
      if (ObjectsSelected()) return false;
      if (editingHeader) return RefuseCommand(kWhyEditingHeaderFooter);
      // Existing locks are enough without a selection, because the command then acts on them.
      return HasSelection(doc) || locked ? true : RefuseCommand(kWhyNothingSelected);
    case kCmdIncludeInLocked:
      if (editingHeader) return RefuseCommand(kWhyEditingHeaderFooter);
      if (!locked) return RefuseCommand(kWhyNothingLocked);
      if (ObjectsSelected()) return false;
      if (!HasSelection(doc)) return RefuseCommand(kWhyNothingSelected);
      return AllSelectedLocked(doc) ? RefuseCommand(kWhyAlreadyLocked) : true;
    case kCmdExcludeFromLocked:
    case kCmdDeleteLockedFragment:
      if (editingHeader) return RefuseCommand(kWhyEditingHeaderFooter);
      // Exclude and delete add the header check and then share the rules of copy and reselect,
      // which stay available while a header or footer is being edited.
      [[fallthrough]];
    default:
      if (!locked) return RefuseCommand(kWhyNothingLocked);
      return chosen ? true : RefuseCommand(kWhyNoFragmentChosen);
  }
}

void ExecuteLockCommand(TDoc& doc, int32_t id) {
  switch (id) {
    case kCmdLockSelection: {
      const std::vector<TField*> locks = LockedFields(doc);
      // With locks present all of them are passed; only a document without any gets null, the same
      // argument as for including the selection.
      Lock(doc, locks.empty() ? nullptr : &locks);
      FocusWindow(doc);
      break;
    }
    case kCmdIncludeInLocked:
      Lock(doc, nullptr);
      FocusWindow(doc);
      break;
    case kCmdExcludeFromLocked: {
      const std::vector<TField*> chosen = ChosenLocks(doc);
      Lock(doc, &chosen);
      break;
    }
    case kCmdDeleteLockedFragment:
      // Backspace acts on the selection, so the chosen fragments must be selected first.
      SelectChosen(doc);
      ExecuteCommand(kCmdBackspace);
      FocusWindow(doc);
      break;
    case kCmdCopyLockedFragment: {
      // SelectChosen overwrites the selection in place, so a clone is kept to restore the user's
      // selection after the copy.
      const TFragmentPtr previous = CloneCompoundFragment(doc.Selection());
      SelectChosen(doc);
      ExecuteCommand(kCmdCopy);
      doc.Selection().Assign(*previous);
      SelectionChanged(doc);
      break;
    }
    case kCmdReselectLockedFragment:
      // Header editing is left before the selection is set, so that leaving it can't disturb the
      // new selection.
      if (EditedHeaderFooter(doc)) ExecuteCommand(kCmdLeaveHeaderFooter);
      SelectChosen(doc);
      // Taken after SelectChosen has sorted the ranges, so the caret goes to the first fragment in
      // the document, not the first one chosen.
      doc.caret = doc.Selection().GetRange(0).start;
      doc.Layout().ScrollToCaret(doc, TScrollMode::Middle);
      doc.Layout().Paint(doc, nullptr);
      FocusWindow(doc);
      break;
  }
}
