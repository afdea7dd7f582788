/*
 * Builds list rows from a document's bookmarks and index entries and decides which row a list
 * should highlight. Rows name their fields by handle, so RowToHighlight can look each one up again
 * and pass over those that no longer resolve. Nothing is remembered between calls: the type-ahead
 * text and the remembered handle belong to the caller, who passes them in each time.
 */
#include "panels/BoardFieldRows.h"

#include "document/model/Bookmarks.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "platform/CaseMapping.h"

namespace {

constexpr int32_t kUserLocale = 0;

// An empty prefix matches the first text, because BeginsWithNoCase accepts it.
int32_t FirstBeginningWith(const std::vector<std::u16string>& texts, std::u16string_view prefix) {
  for (size_t i = 0; i < texts.size(); ++i)
    if (BeginsWithNoCase(texts[i], prefix)) return static_cast<int32_t>(i);
  return -1;
}

void Join(std::u16string& text, std::u16string_view part) {
  if (!text.empty()) text += u", ";
  text += part;
}

}  // namespace

bool BeginsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  // Keeps text[i] in range below, as the loop runs over the prefix's length.
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (platform::UpperCaseUnit(text[i], kUserLocale) != platform::UpperCaseUnit(prefix[i], kUserLocale)) return false;
  return true;
}

std::vector<TBoardFieldRow> BookmarkRows(TDoc& doc) {
  std::vector<TBoardFieldRow> rows;
  for (const TField* bookmark : GetBookmarkList(doc)) rows.push_back({bookmark->Handle(), bookmark->text, {}});
  return rows;
}

std::vector<TBoardFieldRow> IndexEntryRows(TDoc& doc) {
  std::vector<TBoardFieldRow> rows;
  for (const TField* entry : IndexEntries(doc)) {
    std::u16string text = ParseXEField(entry->text).entry;
    const std::u16string description = IndexEntryDescription(entry->text);
    // A bold entry "Cats" becomes "Cats\r(bold)"; without a description the row stays on one line.
    if (!description.empty()) text += u"\r(" + description + u")";
    rows.push_back({entry->Handle(), std::move(text), entry->text});
  }
  return rows;
}

std::u16string IndexEntryDescription(std::u16string_view code) {
  const TXEOptions entry = ParseXEField(code);
  std::u16string text;
  if (!entry.entryType.empty()) text = u"id: " + entry.entryType;
  // A cross-reference wins over a bookmark when the code has both. Type "a", bookmark "b" and bold
  // give: id: a, page range - bookmark "b", bold.
  if (!entry.crossReference.empty()) Join(text, u"cross-reference: \"" + entry.crossReference + u"\"");
  else if (!entry.bookmark.empty()) Join(text, u"page range - bookmark \"" + entry.bookmark + u"\"");
  if (entry.bold && entry.italic) Join(text, u"bold & italic");
  else if (entry.bold) Join(text, u"bold");
  else if (entry.italic) Join(text, u"italic");
  return text;
}

int32_t RowToHighlight(TDoc& doc, const std::vector<TBoardFieldRow>& rows, THandle remembered, bool& fellBack) {
  fellBack = false;
  if (rows.empty()) return -1;
  for (size_t i = 0; i < rows.size(); ++i)
    if (remembered != kNoHandle && rows[i].handle == remembered) return static_cast<int32_t>(i);
  fellBack = true;
  int32_t before = -1;
  int32_t after = -1;
  TTextPos beforeStart;
  TTextPos afterStart;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TField* field = FieldHandles().Lookup(rows[i].handle);
    // A field gone since the rows were built has no place to compare.
    if (field == nullptr) continue;
    const TTextPos start = field->range.start;
    const auto row = static_cast<int32_t>(i);
    // With the caret at 50 and rows starting at 10, 40, 40 and 60, the second 40 (row 2) wins.
    if (ComparePositions(start, doc.caret) <= 0) {
      // The last in document order among those at the same place.
      if (before < 0 || ComparePositions(start, beforeStart) >= 0) before = row, beforeStart = start;
    } else if (after < 0 || ComparePositions(start, afterStart) < 0) {
      after = row, afterStart = start;
    }
  }
  if (before >= 0) return before;
  // Row 0 covers the case where no handle resolved, so a filled list still gets a highlight.
  return after >= 0 ? after : 0;
}

// With Alpha, Beta, Bravo and Alpha highlighted, "b" gives row 1 and "r" then gives row 2. A
// further "b" matches nothing as "brb", restarts as "b", and returns -1 because Bravo already
// fits.
int32_t TypeAheadRow(std::u16string& search, char16_t typed, const std::vector<std::u16string>& texts,
                     int32_t highlighted) {
  search += typed;
  int32_t found = FirstBeginningWith(texts, search);
  if (found < 0) {
    search.assign(1, typed);
    found = FirstBeginningWith(texts, search);
  }
  if (found < 0) return -1;
  const bool highlightFits = highlighted >= 0 && static_cast<size_t>(highlighted) < texts.size() &&
                             BeginsWithNoCase(texts[static_cast<size_t>(highlighted)], search);
  return highlightFits ? -1 : found;
}

TTextRange HoverRange(TDoc& doc, const TTextRange& range) {
  // The paragraph is checked before doc.Par is asked for it.
  if (!IsRangeEmpty(range) || range.start.paragraph < 0 || range.start.paragraph >= doc.ParCount()) return range;
  TTextRange widened = range;
  if (widened.start.character > 0) --widened.start.character;
  // With a CharCount of 5, an empty range at 4 keeps its end and becomes 3 to 4.
  if (widened.end.character < doc.Par(widened.end.paragraph).CharCount() - 1) ++widened.end.character;
  return widened;
}
