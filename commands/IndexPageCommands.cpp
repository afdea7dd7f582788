/*
 * Edits, deletes and visits index entries chosen in the Control Board's list. The page's choice
 * consists of handles, which ListedField turns into fields just before use; a handle that no
 * longer finds one is dropped. Changes go through PerformOperation, after which the page is told
 * which entry to show as current. The enabling rule checks the same choice that the commands then
 * act on.
 */
#include "commands/IndexPageCommands.h"

#include <string>
#include <vector>

#include "base/ShellServices.h"
#include "commands/BoardListChoice.h"
#include "commands/Command.h"
#include "commands/EditCommands.h"
#include "commands/IndexEntryDialog.h"
#include "commands/ReferenceCommands.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutServices.h"
#include "document/model/TemporaryShow.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoNames.h"

namespace {

constexpr TWhyDisabled kWhyNoIndexEntries = static_cast<TWhyDisabled>(92);
constexpr TWhyDisabled kWhySeveralIndexEntriesChosen = static_cast<TWhyDisabled>(93);

TBoardListMemory& Memory(TDoc& doc) { return doc.Navigation().boardLists.indexEntries; }

TField* HighlightedEntry(TDoc& doc) {
  return ListedField(doc, BoardListChoice(TBoardList::IndexEntries, doc).Highlighted(), kIndexEntryList);
}

}  // namespace

bool IsIndexPageCommand(int32_t id) {
  return id == kCmdEditIndexEntry || id == kCmdDeleteIndexEntry || id == kCmdGoToIndexEntry;
}

// The first failing test supplies the reason shown to the user. Deleting accepts one or more
// selected entries; editing and going need a highlighted entry and at most one selected, so two
// selected entries refuse both.
bool IsIndexPageCommandEnabled(TDoc& doc, int32_t id) {
  if (IndexEntries(doc).empty()) return RefuseCommand(kWhyNoIndexEntries);
  if (id == kCmdEditIndexEntry && !IndexEntryDialogInstalled()) return RefuseCommand(TWhyDisabled::NotBuilt);
  const TBoardListChoice choice = BoardListChoice(TBoardList::IndexEntries, doc);
  const size_t chosen = choice.Selected().size();
  if (id == kCmdDeleteIndexEntry) return chosen > 0 ? true : RefuseCommand(TWhyDisabled::NothingSelected);
  if (chosen > 1) return RefuseCommand(kWhySeveralIndexEntriesChosen);
  return ListedField(doc, choice.Highlighted(), kIndexEntryList) != nullptr ? true
                                                                           : RefuseCommand(TWhyDisabled::NothingSelected);
}

void ExecuteIndexPageCommand(TDoc& doc, int32_t id) {
  switch (id) {
    case kCmdEditIndexEntry: return EditIndexEntry(doc);
    case kCmdDeleteIndexEntry: return DeleteIndexEntries(doc);
    case kCmdGoToIndexEntry: return GoToIndexEntry(doc);
  }
}

void EditIndexEntry(TDoc& doc) {
  TField* entry = HighlightedEntry(doc);
  if (entry == nullptr) return;
  // The handle is kept across the dialog and looked up again afterwards, so an entry that has gone
  // by then is not touched through an old pointer.
  const THandle handle = entry->Handle();
  std::u16string code = entry->text;
  // In Modify mode the OK button answers with kIndexEntryMarked too.
  if (ShowIndexEntryDialog(doc, code, TIndexEntryMode::Modify) != kIndexEntryMarked) return;
  entry = ListedField(doc, handle, kIndexEntryList);
  if (entry == nullptr) return;
  (void)PerformOperation(doc, TOperationKind::SetFieldCode, TFieldCodeArgs{entry, code});
  RevealOnPage(Memory(doc), handle);
  ShellServices().InvalidateUserInterface();
}

void DeleteIndexEntries(TDoc& doc) {
  RefreshFieldList(doc);
  const TBoardListChoice choice = BoardListChoice(TBoardList::IndexEntries, doc);
  std::vector<TField*> entries;
  for (THandle handle : choice.Selected())
    if (TField* entry = ListedField(doc, handle, kIndexEntryList)) entries.push_back(entry);
  if (entries.empty()) return;
  // Worked out before the removal, while the choice still describes the list with the entries
  // about to go.
  const THandle keep = CurrentAfterDeletion(choice);
  // Names the undo step of the removal; the reset to 255 right after it keeps the name off later
  // operations.
  doc.nameOverride = unIndex;
  (void)PerformOperation(doc, TOperationKind::RemoveFields, TFieldListArgs{entries});
  doc.nameOverride = 255;
  RevealOnPage(Memory(doc), keep);
  ShellServices().InvalidateUserInterface();
}

void GoToIndexEntry(TDoc& doc) {
  const TField* entry = HighlightedEntry(doc);
  if (entry == nullptr) return;
  const THandle handle = entry->Handle();
  // Temporary show and header or footer editing are ended before the caret moves. Either step may
  // change the document's state, so the entry is looked up again by its handle.
  if (doc.Navigation().show.state != 0) KeepTemporaryShow(doc, TKeepShow::Selection);
  if (IsEditingHeaderFooter(doc)) ExecuteCommand(kCmdLeaveHeaderFooter);
  entry = ListedField(doc, handle, kIndexEntryList);
  if (entry == nullptr) return;
  MoveCaretTo(doc, entry->range.start.paragraph, entry->range.start.character, 0, cfClearSelection);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  Memory(doc).current = handle;
  // A document may have no window, in which case only the caret and the page's current entry
  // change.
  if (TDocWindow* window = doc.Window()) window->Activate();
}
