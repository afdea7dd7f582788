/*
 * Supplies the operation methods for setting a field's code, removing a table of contents and
 * locking the selection. The methods do their work through the range object editing functions and
 * return false when there was nothing to act on or change. Removing a table of contents runs in
 * two phases that share a list of names: the method fills it while the table's links can still be
 * read, and the afterEnd step uses it to offer the bookmarks for removal.
 */
#include "document/ops/RangeObjectOperations.h"

#include <algorithm>
#include <memory>

#include "base/MessageBox.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/UndoNames.h"

namespace {

constexpr int kOptMsgRemoveTocBookmarks = 12;

bool SetFieldCodeMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TFieldCodeArgs>(args);
  // Without a field there is nothing to change, and false reports the operation as not done.
  if (a.field == nullptr) return false;
  // A bookmark renamed to the name of another takes that name over.
  if (a.field->Kind() == TFieldKind::Bookmark)
    if (TField* other = FindBookmark(doc, a.text); other != nullptr && other != a.field) RemoveField(doc, *other);
  SetFieldCode(doc, *a.field, a.text);
  return true;
}

// The table of contents the selection lists name first.
TField* CurrentToc(TDoc& doc) {
  // Refreshes the selection lists first, so the answer fits the present selection and not an
  // earlier one.
  ClassifySelectionObjects(doc, kAnyFieldType);
  const std::vector<TField*>& tocs = doc.selectionObjects.tablesOfContents;
  return tocs.empty() ? nullptr : tocs.front();
}

bool RemoveTableOfContentsMethod(TDoc& doc, const TOperationArgs&) {
  TField* toc = CurrentToc(doc);
  if (toc == nullptr) return false;
  RemoveFieldWithReferences(doc, *toc);
  return true;
}

// After the table of contents went: its bookmarks may go too, each as a chained removal.
void OfferTocBookmarks(TDoc& doc, const std::vector<std::u16string>& names) {
  if (names.empty()) return;
  const int answer = ShowOptionalMessage(
      "Corvanta is removing a Table of Contents.\r\rWould you like the corresponding bookmarks to be removed too?",
      TMessageKind::Confirmation, kOptMsgRemoveTocBookmarks);
  // Any answer but yes leaves the bookmarks in the document.
  if (answer != kResultYes) return;
  // Each bookmark goes in an operation of its own, so the name override is set again in every
  // round before PerformOperation and the chaining follows right after it.
  for (const std::u16string& name : names) {
    doc.nameOverride = unRemoveFields;  // the name of the removal they chain to
    PerformOperation(doc, TOperationKind::RemoveBookmark, TBookmarkArgs{.name = name});
    ChainLastOperation(doc);
  }
}

bool LockSelectionMethod(TDoc& doc, const TOperationArgs& args) {
  return LockSelection(doc, std::get<TLockSelectionArgs>(args).lockedFragments);
}

}  // namespace

// Two sorts are tied to the table: visible bookmarks starting exactly where it starts, and the
// targets of the hyperlinks that start inside it.
std::vector<TField*> BookmarksTiedToToc(TDoc& doc, const TField& toc) {
  const TTextRange range = FieldRange(doc, toc);
  std::vector<TField*> tied;
  // Drops the null of a failed bookmark search and repeats, so two entries linking to one bookmark
  // list it once, at its first place.
  auto add = [&tied](TField* bookmark) {
    if (bookmark != nullptr && std::find(tied.begin(), tied.end(), bookmark) == tied.end()) tied.push_back(bookmark);
  };
  for (TField* field : FieldsInRange(doc, range)) {
    if (field->IsVisibleBookmark() && SamePos(field->range.start, range.start)) add(field);
    if (field->Kind() != TFieldKind::Field || field->FieldType() != kFieldTypeHyperlink) continue;
    if (!PosInRange(field->range.start, range)) continue;
    const THyperlinkTarget target = ParseHyperlinkField(field->text);
    // A link with an address points outside the document, so its bookmark part is ignored even if
    // a bookmark here has that name.
    if (target.address.empty() && !target.bookmark.empty()) add(FindBookmark(doc, target.bookmark));
  }
  return tied;
}

void InstallRangeObjectOperationMethods() {
  SetOperationMethods(TOperationKind::SetFieldCode, {.method = SetFieldCodeMethod});
  // The bookmarks are named before the table goes, and offered for removal once it has gone.
  auto tiedNames = std::make_shared<std::vector<std::u16string>>();
  // Both functions hold the shared pointer, which keeps the list alive after this installer
  // returns.
  SetOperationMethods(TOperationKind::RemoveTableOfContents,
                      {.method =
                           [tiedNames](TDoc& doc, const TOperationArgs& args) {
                             // There is one list for every run, so leftovers go before the new
                             // names come in.
                             tiedNames->clear();
                             if (TField* toc = CurrentToc(doc))
                               for (const TField* bookmark : BookmarksTiedToToc(doc, *toc))
                                 tiedNames->push_back(bookmark->text);
                             return RemoveTableOfContentsMethod(doc, args);
                           },
                       .afterEnd =
                           [tiedNames](TDoc& doc, const TOperationArgs&, bool succeeded) {
                             // After a failed removal nothing is offered, but the list is emptied
                             // all the same.
                             if (succeeded) OfferTocBookmarks(doc, *tiedNames);
                             tiedNames->clear();
                           }});
  SetOperationMethods(TOperationKind::LockSelection, {.method = LockSelectionMethod});
}
