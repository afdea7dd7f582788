/*
 * Carries out the commands that act on the bookmarks chosen in the Control Board page: going to
 * one, renaming, deleting and linking the selection to it. Each asks BoardListChoice for the
 * page's choice and resolves its handles through ListedField, so a bookmark that has gone is
 * passed over. Edits run through PerformOperation; where a command needs several, the undo id is
 * taken first and JoinOperationsSince gathers everything after it under one undo name. The page's
 * memory is set so that a sensible row stays current afterwards.
 */
#include "commands/BookmarkPageCommands.h"

#include <string>
#include <vector>

#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "commands/BoardListChoice.h"
#include "commands/Command.h"
#include "commands/NameValidators.h"
#include "commands/ReferenceCommands.h"
#include "commands/TextEntry.h"
#include "document/model/Bookmarks.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/HyperlinkHistory.h"
#include "document/model/TemporaryShow.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/LocaleServices.h"

namespace {

constexpr TWhyDisabled kWhyNoBookmarks = static_cast<TWhyDisabled>(60);
constexpr TWhyDisabled kWhySeveralBookmarksChosen = static_cast<TWhyDisabled>(91);
constexpr TWhyDisabled kWhyNoBookmarkChosen = static_cast<TWhyDisabled>(99);
constexpr int kOptMsgRenamedBookmarkLinks = 38;
constexpr int kMaxBookmarkName = 40;

TBoardListMemory& Memory(TDoc& doc) { return doc.Navigation().boardLists.bookmarks; }

// Null when the page lists another document, has no highlighted row, or the bookmark is no longer
// in the document's list.
TField* HighlightedBookmark(TDoc& doc) {
  return ListedField(doc, BoardListChoice(TBoardList::Bookmarks, doc).Highlighted(), kBookmarkList);
}

// The links without an address that lead to the bookmark name.
std::vector<TField*> LinksToBookmark(TDoc& doc, std::u16string_view name) {
  std::vector<TField*> links;
  RefreshFieldList(doc);
  for (TField* field : doc.RangeObjects()) {
    if (field->Kind() != TFieldKind::Field || field->FieldType() != kFieldTypeHyperlink) continue;
    const THyperlinkTarget target = ParseHyperlinkField(field->text);
    // A link with an address leads elsewhere even if its bookmark part matches, so it is left out.
    // Names are compared without regard to case.
    if (target.address.empty() && platform::CompareTextNoCase(target.bookmark, name) == 0) links.push_back(field);
  }
  return links;
}

// Runs after the rename, so the links still contain the old name and are found by it. Any answer
// but Yes leaves them pointing there.
void FollowRenamedBookmark(TDoc& doc, const std::u16string& oldName, const std::u16string& newName) {
  const std::vector<TField*> links = LinksToBookmark(doc, oldName);
  if (links.empty()) return;
  if (ShowOptionalMessage(OptionalMessages[kOptMsgRenamedBookmarkLinks].text, TMessageKind::Confirmation,
                          kOptMsgRenamedBookmarkLinks) != kResultYes)
    return;
  // Handles replace the pointers because each operation may change the field list; every link is
  // then looked up afresh and skipped if it has gone.
  std::vector<THandle> handles;
  for (const TField* link : links) handles.push_back(link->Handle());
  const uint32_t before = doc.History().UndoOperationId();
  for (THandle handle : handles) {
    TField* link = ListedField(doc, handle, kAllRangeObjects);
    if (link == nullptr) continue;
    THyperlinkTarget target = ParseHyperlinkField(link->text);
    target.bookmark = newName;
    (void)PerformOperation(doc, TOperationKind::SetFieldCode, TFieldCodeArgs{link, BuildHyperlinkField(target)});
  }
  JoinOperationsSince(doc, before, unFormatHyperlinks);
}

}  // namespace

bool IsBookmarkPageCommand(int32_t id) {
  return id == kCmdGoToChosenBookmark || id == kCmdRenameBookmark || id == kCmdDeleteBookmark ||
         id == kCmdLinkSelectionToBookmark;
}

bool IsBookmarkPageCommandEnabled(TDoc& doc, int32_t id) {
  RefreshFieldList(doc);
  // The reasons go from general to specific: no bookmarks at all, then too many chosen, then none
  // usable. Deleting works on any number of selected rows, while the other commands need a
  // highlighted one and at most one selected.
  if (GetBookmarkList(doc).empty()) return RefuseCommand(kWhyNoBookmarks);
  const TBoardListChoice choice = BoardListChoice(TBoardList::Bookmarks, doc);
  const size_t chosen = choice.Selected().size();
  if (id == kCmdDeleteBookmark) return chosen > 0 ? true : RefuseCommand(kWhyNoBookmarkChosen);
  if (chosen > 1) return RefuseCommand(kWhySeveralBookmarksChosen);
  return ListedField(doc, choice.Highlighted(), kBookmarkList) != nullptr ? true : RefuseCommand(kWhyNoBookmarkChosen);
}

void ExecuteBookmarkPageCommand(TDoc& doc, int32_t id) {
  switch (id) {
    case kCmdGoToChosenBookmark: return GoToSelectedBookmark(doc);
    case kCmdRenameBookmark: return RenameBookmark(doc);
    case kCmdDeleteBookmark: return DeleteSelectedBookmarks(doc);
    case kCmdLinkSelectionToBookmark: return LinkSelectionToBookmark(doc);
  }
}

void GoToSelectedBookmark(TDoc& doc) {
  TField* bookmark = HighlightedBookmark(doc);
  if (bookmark == nullptr) return;
  if (doc.Navigation().show.state != 0) KeepTemporaryShow(doc, TKeepShow::Selection);
  // The name is copied so that the jump does not depend on the field staying alive.
  const std::u16string name = bookmark->text;
  Memory(doc).current = bookmark->Handle();
  (void)GoToBookmark(doc, name, TBookmarkSelect::No);
  if (TDocWindow* window = doc.Window()) window->Activate();
}

void RenameBookmark(TDoc& doc) {
  TField* bookmark = HighlightedBookmark(doc);
  if (bookmark == nullptr) return;
  const THandle handle = bookmark->Handle();
  const std::u16string oldName = bookmark->text;
  std::u16string name = oldName;
  // The bookmark is looked up again at each check and handed to the validator along with the typed
  // name, so the two can be told apart from other bookmarks.
  const auto check = [&doc, handle](const std::u16string& typed) {
    return ValidateBookmarkName(doc, typed, ListedField(doc, handle, kBookmarkList));
  };
  if (!AskTextEntry(name, "Rename bookmark", check, kMaxBookmarkName)) return;
  // The pointer from before the dialog may be stale by now, so the handle is resolved again. An
  // unchanged name ends here without creating an undo step.
  bookmark = ListedField(doc, handle, kBookmarkList);
  if (bookmark == nullptr || name == oldName) return;
  (void)ReplaceBadBookmarkChars(name);
  // The field-code operation drops another bookmark of that name in the same step.
  doc.nameOverride = unFormatBookmarks;
  (void)PerformOperation(doc, TOperationKind::SetFieldCode, TFieldCodeArgs{bookmark, name});
  // The override is meant for the rename alone; left set, it would still be in force for the link
  // updates that follow.
  doc.nameOverride = 255;
  RevealOnPage(Memory(doc), handle);
  FollowRenamedBookmark(doc, oldName, name);
  CheckBrokenBookmarkLinks(doc);
  ShellServices().InvalidateUserInterface();
}

void DeleteSelectedBookmarks(TDoc& doc) {
  RefreshFieldList(doc);
  const TBoardListChoice choice = BoardListChoice(TBoardList::Bookmarks, doc);
  // Worked out before anything is removed, while the choice still matches the document.
  const THandle keep = CurrentAfterDeletion(choice);
  // Names are gathered first because RemoveBookmark takes a name, and the fields they are read
  // from disappear as the loop runs.
  std::vector<std::u16string> names;
  for (THandle handle : choice.Selected())
    if (const TField* bookmark = ListedField(doc, handle, kBookmarkList)) names.push_back(bookmark->text);
  if (names.empty()) return;
  const uint32_t before = doc.History().UndoOperationId();
  for (const std::u16string& name : names) (void)PerformOperation(doc, TOperationKind::RemoveBookmark, TBookmarkArgs{name});
  JoinOperationsSince(doc, before, unFormatBookmarks);
  RevealOnPage(Memory(doc), keep);
  CheckBrokenBookmarkLinks(doc);
  ShellServices().InvalidateUserInterface();
}

void LinkSelectionToBookmark(TDoc& doc) {
  TField* bookmark = HighlightedBookmark(doc);
  if (bookmark == nullptr) return;
  const THandle handle = bookmark->Handle();
  const std::u16string name = bookmark->text;
  // Taken before the old links are removed, so that removal and insertion are undone together.
  const uint32_t before = doc.History().UndoOperationId();
  ClassifySelectionObjects(doc, kAnyFieldType);
  // A copy, so the list given to RemoveFields does not change if the selection is classified again
  // during the operation.
  const std::vector<TField*> links = doc.selectionObjects.hyperlinks;
  if (!links.empty()) (void)PerformOperation(doc, TOperationKind::RemoveFields, TFieldListArgs{links});
  // The address stays empty, which is how LinksToBookmark recognises a link to a bookmark in the
  // document.
  THyperlinkTarget target;
  target.bookmark = name;
  (void)PerformOperation(doc, TOperationKind::InsertHyperlink, THyperlinkArgs{.address = BuildHyperlinkField(target), .option = 0, .displayText = {}});
  JoinOperationsSince(doc, before, unFormatHyperlinks);
  // Stores the handle instead of the pointer, which the operations above may have made stale.
  Memory(doc).current = handle;
  ShellServices().InvalidateUserInterface();
}
