/*
 * Follows hyperlink fields and keeps, for each document, the list of followed links as handles
 * with an index on the current one. A new link cuts the list behind the index and is appended;
 * Back and Forward only move the index, stepping over entries whose field is gone. Forward follows
 * its link with the following flag set, so that a push made meanwhile records nothing and the
 * later entries survive. The check for broken links reads the same field targets and turns the
 * links it finds into a multiple selection.
 */
#include "document/model/HyperlinkHistory.h"

#include <algorithm>
#include <string>

#include "base/Hyperlinks.h"
#include "base/MessageBox.h"
#include "base/Urls.h"
#include "document/model/Bookmarks.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"

namespace {

constexpr std::string_view kMsgBrokenBookmarkLinks =
    "One or several hyperlinks in this document are referring to bookmarks that no longer exist. Would you like "
    "Corvanta to select these hyperlinks?\r\rWhen they are selected, you can deactivate, or delete them all at one "
    "go.\r\rIf you want to deal with these hyperlinks one by one, do no forget to format the multiple selection in "
    "any suitable way first so that you do not lose track of the hyperlinks.";

// The entry's object while it is still one of the document's range objects.
TField* LiveEntry(TDoc& doc, THandle handle) {
  TField* field = FieldHandles().Lookup(handle);
  if (field == nullptr) return nullptr;
  // A handle that still resolves is not enough: the field must also be in this document's list.
  // The search is linear and runs once for each entry tested.
  const std::vector<TField*>& all = doc.RangeObjects();
  return std::find(all.begin(), all.end(), field) != all.end() ? field : nullptr;
}

bool IsHyperlink(const TField& field) {
  return field.Kind() == TFieldKind::Field && field.FieldType() == kFieldTypeHyperlink;
}

std::filesystem::path DocumentFolder(const TDoc& doc) {
  // A document without a file name gives an empty folder, and a relative address is then used as
  // it stands.
  return doc.fileName.empty() ? std::filesystem::path() : doc.fileName.parent_path();
}

TDoc* FindOpenDocument(const std::filesystem::path& file) {
  std::error_code error;
  for (TDoc* doc : OpenDocuments()) {
    if (doc->fileName.empty()) continue;
    // Equal paths are accepted at once; otherwise the file system decides whether two spellings
    // name the same file. The error argument makes a failed comparison count as no match instead
    // of throwing.
    if (doc->fileName == file || std::filesystem::equivalent(doc->fileName, file, error)) return doc;
  }
  return nullptr;
}

// A PAGEREF or NOTEREF with "\h" jumps to its bookmark (NOTEREF: the note's text).
void FollowReference(TDoc& doc, TField& field) {
  const TRefFieldTarget target = field.FieldType() == kFieldTypeNoteRef ? ParseNoteRefField(field.text)
                                                                       : ParsePageRefField(field.text);
  if (field.FieldType() == kFieldTypeNoteRef) {
    TField* bookmark = FindBookmark(doc, target.bookmark);
    if (bookmark == nullptr) return;
    // The note's reference mark is looked up at the bookmark's start, and its partner gives the
    // place to jump to. Without a mark or partner the code falls through to a plain bookmark jump;
    // a missing bookmark has already ended the call.
    TField* reference = FieldAt(doc, FieldRange(doc, *bookmark).start, TFieldKind::NoteReference);
    if (reference != nullptr && reference->partner != nullptr) {
      doc.Layout().SetCaretPos(doc, FieldRange(doc, *reference->partner).start, 0);
      doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
      return;
    }
  }
  GoToBookmark(doc, target.bookmark, TBookmarkSelect::No, &field);
}

}  // namespace

void FollowHyperlink(TDoc& doc, TField& hyperlink) {
  const THyperlinkTarget target = ParseHyperlinkField(hyperlink.text);
  if (target.address.empty()) {
    GoToBookmark(doc, target.bookmark, TBookmarkSelect::No, &hyperlink);
    return;
  }
  const bool local = !LooksLikeWebAddress(target.address) || target.address.find(u"file://") != std::u16string::npos;
  if (!local) {
    OpenHyperlink(target.bookmark.empty() ? target.address : target.address + u"#" + target.bookmark);
    return;
  }
  // Relative targets resolve against the document's folder; the working folder is never changed.
  const std::filesystem::path folder = DocumentFolder(doc);
  OpenHyperlink(target.address, folder);
  if (target.bookmark.empty()) return;
  std::u16string address = target.address;
  if (address.starts_with(u"file://")) address.erase(0, 7);
  std::filesystem::path file(address);
  if (file.is_relative() && !folder.empty()) file = folder / file;
  // The search comes after OpenHyperlink, so a document which that call has opened can be found.
  // With the folder /docs, the address part/b.doc is looked for as /docs/part/b.doc. When no open
  // document matches, the bookmark is not visited.
  if (TDoc* other = FindOpenDocument(file)) GoToBookmark(*other, target.bookmark, TBookmarkSelect::No);
}

void PushHyperlinkHistory(TDoc& doc, TField& hyperlink) {
  THyperlinkHistory& history = doc.Navigation().hyperlinks;
  if (history.following) return;
  // Following the current link again changes nothing, so the entries ahead of it stay as well.
  if (history.index >= 0 && history.entries[static_cast<size_t>(history.index)] == hyperlink.Handle()) return;
  ++history.index;
  // With entries A, B, C and index 0, following D raises the index to 1, cuts the list to A and
  // appends D, leaving A, D with the index on D.
  history.entries.resize(static_cast<size_t>(history.index));
  history.entries.push_back(hyperlink.Handle());
}

bool CanGoHyperlinkBack(TDoc& doc) {
  const THyperlinkHistory& history = doc.Navigation().hyperlinks;
  // Looks for a live entry without moving the index, so asking does not alter the history.
  for (int32_t i = history.index; i >= 0; --i)
    if (LiveEntry(doc, history.entries[static_cast<size_t>(i)])) return true;
  return false;
}

bool CanGoHyperlinkForward(TDoc& doc) {
  const THyperlinkHistory& history = doc.Navigation().hyperlinks;
  // An index of -1 starts the search at entry 0: once everything has been gone back over, the
  // whole list lies ahead.
  for (size_t i = static_cast<size_t>(history.index + 1); i < history.entries.size(); ++i)
    if (LiveEntry(doc, history.entries[i])) return true;
  return false;
}

bool HyperlinkHistoryBack(TDoc& doc) {
  THyperlinkHistory& history = doc.Navigation().hyperlinks;
  // Dead entries are passed over but stay in the list, and the index remains lowered even when the
  // call then returns false.
  while (history.index >= 0 && !LiveEntry(doc, history.entries[static_cast<size_t>(history.index)]))
    --history.index;
  if (history.index < 0) return false;
  TField* link = LiveEntry(doc, history.entries[static_cast<size_t>(history.index)]);
  const TTextRange range = FieldRange(doc, *link);
  // Back returns to the link itself, not to a target. For a link in a header or footer the caret
  // stays where it is, yet the step still counts.
  if (doc.StoryOfPar(range.start.paragraph) != TStory::HeadersFooters) doc.Layout().SetCaretPos(doc, range.start, 4);
  // The index ends just before this link, which makes it the one Forward follows next.
  --history.index;
  return true;
}

bool HyperlinkHistoryForward(TDoc& doc) {
  THyperlinkHistory& history = doc.Navigation().hyperlinks;
  size_t next = static_cast<size_t>(history.index + 1);
  while (next < history.entries.size() && !LiveEntry(doc, history.entries[next])) {
    // Both counters move together, so next stays one above the index.
    ++history.index;
    ++next;
  }
  if (next >= history.entries.size()) return false;
  TField* link = LiveEntry(doc, history.entries[next]);
  // Must be set before the link is followed: a push recorded during the replay would cut off the
  // entries still ahead. The index is advanced below instead.
  history.following = true;
  if (link->IsHyperlinkRef()) FollowReference(doc, *link);
  else FollowHyperlink(doc, *link);
  history.following = false;
  ++history.index;
  return true;
}

std::vector<TField*> FindBrokenBookmarkLinks(TDoc& doc) {
  RefreshFieldList(doc);
  std::vector<TField*> broken;
  for (TField* field : doc.RangeObjects()) {
    if (!IsHyperlink(*field)) continue;
    if (doc.StoryOfPar(field->range.start.paragraph) == TStory::HeadersFooters) continue;
    const THyperlinkTarget target = ParseHyperlinkField(field->text);
    // Only links within this document are judged; one with an address is left out whatever its
    // bookmark.
    if (target.address.empty() && !BookmarkExists(doc, target.bookmark)) broken.push_back(field);
  }
  return broken;
}

void CheckBrokenBookmarkLinks(TDoc& doc) {
  const std::vector<TField*> broken = FindBrokenBookmarkLinks(doc);
  if (broken.empty()) return;
  if (ShowOptionalMessage(kMsgBrokenBookmarkLinks, TMessageKind::Confirmation, kOptMsgBrokenBookmarkLinks) !=
      kResultYes)
    return;
  TCompoundFragment& selection = doc.Selection();
  selection.SetCount(0);
  for (TField* link : broken) selection.InsertRange(selection.GetCount(), link->range);
  selection.Normalize();
  doc.Layout().SelectionChanged(doc);
  // Range 0 can be read because an empty list of broken links has returned above.
  doc.Layout().SetCaretPos(doc, selection.GetRange(0).start, 0);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
}
