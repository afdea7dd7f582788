#pragma once
// What the Control Board's Bookmarks and Index pages list, and the rules of their rows, apart from
// the widgets: the rows (by handle, with their shown texts), the row highlighted after a change,
// the index entry's description, typing to find a row and the range a hovered row shows.

#include <cstdint>
#include <string>
#include <vector>

#include "base/HandleTable.h"
#include "document/model/TextRange.h"

class TDoc;

constexpr const char* kNoBookmarkInDocument = "<No bookmark in document>";
constexpr const char* kNoIndexEntriesInDocument = "<No index entries in document>";

struct TBoardFieldRow {
  THandle handle = kNoHandle;
  std::u16string text;  // shown; an index entry's second line after "\r"
  std::u16string code;  // an index entry's field code

  bool operator==(const TBoardFieldRow&) const = default;
};

// The visible bookmarks as the sort option orders them, with their names.
std::vector<TBoardFieldRow> BookmarkRows(TDoc& doc);
// The index entries as the sort option orders them: the entry text, and the description in
// parentheses on a second line when there is one.
std::vector<TBoardFieldRow> IndexEntryRows(TDoc& doc);
// "id: %s", then the cross-reference or the page range, then bold and italic, joined by ", ".
std::u16string IndexEntryDescription(std::u16string_view code);

// The row of the remembered object; when it is not listed, the row whose object starts closest
// at or before the caret, else the one starting closest after it. -1 without rows. `fellBack`
// tells that the remembered object was not listed.
int32_t RowToHighlight(TDoc& doc, const std::vector<TBoardFieldRow>& rows, THandle remembered, bool& fellBack);

// The text begins with the prefix, compared in upper case.
bool BeginsWithNoCase(std::u16string_view text, std::u16string_view prefix);
// Typing a character into a list: the character joins the search text; when no row begins with
// it (without regard to case), the search starts again from the character alone. Returns the row
// to highlight: the first that begins with the search text, unless the highlighted row already
// does (-1: the highlight stays).
int32_t TypeAheadRow(std::u16string& search, char16_t typed, const std::vector<std::u16string>& texts,
                     int32_t highlighted);

// The range a hovered object shows: its own, or, when empty, widened by the character before it
// (not at a paragraph's start) and after it (not at a paragraph's end).
TTextRange HoverRange(TDoc& doc, const TTextRange& range);
