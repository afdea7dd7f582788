#pragma once
// The rules of the Mark Index Entry / Modify Index Entry dialog apart from its widgets: the
// entry's parts read from an XE field code, the checks that Mark, Mark All and OK run, and the
// code built back from the parts.

#include <cstdint>
#include <string>
#include <vector>

class TDoc;

enum class TIndexReference : uint8_t { CurrentPage, CrossReference, PageRange };
// What a check refused: the field that takes the focus.
enum class TIndexEntryField : uint8_t { None, Entry, CrossReference, Bookmark, ReferenceType };

struct TIndexEntryParts {
  std::u16string entry;
  std::u16string identifier;
  TIndexReference reference = TIndexReference::CurrentPage;
  std::u16string crossReference;
  std::u16string bookmark;
  bool bold = false;
  bool italic = false;
};

// The parts of a code; without a cross-reference that field starts as "See ".
TIndexEntryParts IndexEntryPartsFromCode(std::u16string_view code);
// XE, the entry, then \f (unless the identifier is blank), \t or \r by the reference type, \b, \i;
// every argument quoted with its quotes and backslashes escaped.
std::u16string BuildIndexEntryCode(const TIndexEntryParts& parts);

// Runs the checks in order, telling the user what is wrong (a page range to a bookmark the
// document lacks asks whether to keep it). None when the entry may be taken.
TIndexEntryField CheckIndexEntry(TDoc& doc, const TIndexEntryParts& parts, bool markAll);

// The distinct non-empty identifiers of the document's index entries, sorted.
std::vector<std::u16string> IndexEntryIdentifiers(TDoc& doc);
