/*
 * Splits an XE field code into the parts a dialog edits, checks edited parts and writes them back
 * as a code. Blanks around the identifier and bookmark are dropped on writing, while the entry
 * text goes in as typed. CheckIndexEntry reports to the user itself and returns the field to
 * focus, so a caller needs no message of its own.
 */
#include "dialogs/IndexEntryModel.h"

#include <algorithm>

#include "base/MessageBox.h"
#include "document/model/Bookmarks.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"

namespace {

constexpr std::string_view kMsgMarkAllNeedsCurrentPage =
    "This command is available only when the reference type is \"Current page\".";
constexpr std::string_view kMsgEntryEmpty = "The entry is empty.";
constexpr std::string_view kMsgInvalidEntry = "Invalid entry text.";
constexpr std::string_view kMsgCrossReferenceEmpty = "The cross-reference is empty.";
constexpr std::string_view kMsgNoBookmarkName = "No bookmark name.";
constexpr std::string_view kMsgUnknownBookmark =
    "There is no bookmark with name \"%s\" in the active document. Are you sure that you want the index entry to refer "
    "to this bookmark name?";

std::u16string Trimmed(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return std::u16string(text.substr(first, text.find_last_not_of(u' ') - first + 1));
}

// An empty switch name gives a bare argument: the entry bears is added as "bears" in quotes after
// one space, and with \f the switch stands before it.
void AddArgument(std::u16string& code, std::u16string_view switchName, std::u16string_view argument) {
  code += u" ";
  if (!switchName.empty()) code += std::u16string(switchName) + u" ";
  code += u"\"" + EscapeFieldArgument(argument) + u"\"";
}

}  // namespace

TIndexEntryParts IndexEntryPartsFromCode(std::u16string_view code) {
  const TXEOptions options = ParseXEField(code);
  TIndexEntryParts parts;
  parts.entry = options.entry;
  parts.identifier = options.entryType;
  parts.bold = options.bold != 0;
  parts.italic = options.italic != 0;
  parts.bookmark = options.bookmark;
  // A cross-reference takes precedence over a bookmark when the code has both; the bookmark is
  // still kept in the parts.
  if (!options.crossReference.empty()) {
    parts.reference = TIndexReference::CrossReference;
    parts.crossReference = options.crossReference;
  } else {
    // This text is a starting point for typing. It stays out of the code unless the reference type
    // becomes a cross-reference.
    parts.crossReference = u"See ";
    parts.reference = options.bookmark.empty() ? TIndexReference::CurrentPage : TIndexReference::PageRange;
  }
  return parts;
}

std::u16string BuildIndexEntryCode(const TIndexEntryParts& parts) {
  std::u16string code = u"XE";
  AddArgument(code, {}, parts.entry);
  if (const std::u16string identifier = Trimmed(parts.identifier); !identifier.empty()) AddArgument(code, u"\\f", identifier);
  if (parts.reference == TIndexReference::CrossReference) AddArgument(code, u"\\t", parts.crossReference);
  // The switch is written for a page range alone, so a bookmark left over from another type has no
  // effect.
  if (parts.reference == TIndexReference::PageRange) AddArgument(code, u"\\r", Trimmed(parts.bookmark));
  if (parts.bold) code += u" \\b";
  if (parts.italic) code += u" \\i";
  return code;
}

TIndexEntryField CheckIndexEntry(TDoc& doc, const TIndexEntryParts& parts, bool markAll) {
  // Tested first, so this refusal comes before any complaint about the texts.
  if (markAll && parts.reference != TIndexReference::CurrentPage) {
    ShowInfo(kMsgMarkAllNeedsCurrentPage);
    return TIndexEntryField::ReferenceType;
  }
  // This test also guards the next one: an entry with something besides spaces leaves packed
  // non-empty, which front and back require.
  if (Trimmed(parts.entry).empty()) {
    ShowInfo(kMsgEntryEmpty);
    return TIndexEntryField::Entry;
  }
  std::u16string packed = parts.entry;
  // Spaces are removed so that a level made of blanks shows up as empty: "mammals: :bears" packs
  // to "mammals::bears" and is refused, as are ":bears" and "bears:".
  std::erase(packed, u' ');
  if (packed.find(u"::") != std::u16string::npos || packed.front() == u':' || packed.back() == u':') {
    ShowInfo(kMsgInvalidEntry);
    return TIndexEntryField::Entry;
  }
  if (parts.reference == TIndexReference::CrossReference && parts.crossReference.empty()) {
    ShowInfo(kMsgCrossReferenceEmpty);
    return TIndexEntryField::CrossReference;
  }
  if (parts.reference == TIndexReference::PageRange) {
    const std::u16string bookmark = Trimmed(parts.bookmark);
    if (bookmark.empty()) {
      ShowInfo(kMsgNoBookmarkName);
      return TIndexEntryField::Bookmark;
    }
    // The question comes up only for a missing bookmark, and any answer but Yes sends the user
    // back to the field.
    if (!BookmarkExists(doc, bookmark) &&
        ShowMessageBoxFmtW(kMsgUnknownBookmark, bookmark, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes)
      return TIndexEntryField::Bookmark;
  }
  return TIndexEntryField::None;
}

std::vector<std::u16string> IndexEntryIdentifiers(TDoc& doc) {
  // The entry list is read right after this refresh, so the two calls must keep their order.
  RefreshFieldList(doc);
  std::vector<std::u16string> identifiers;
  for (const TField* entry : doc.RangeObjects(kIndexEntryList)) {
    std::u16string identifier = ParseXEField(entry->text).entryType;
    if (!identifier.empty()) identifiers.push_back(std::move(identifier));
  }
  // Sorting brings equal identifiers together, which unique needs to remove them.
  std::sort(identifiers.begin(), identifiers.end());
  identifiers.erase(std::unique(identifiers.begin(), identifiers.end()), identifiers.end());
  return identifiers;
}
