#pragma once
// Bookmarks: the names the program makes from text, the bookmark lists, and visiting a bookmark
// or the one before or after the caret.

#include <string>
#include <string_view>
#include <vector>

#include "document/model/TextRange.h"

class TDoc;
class TField;

// Names the program makes are cut to this length before a numeric suffix.
constexpr size_t kMaxMadeBookmarkName = 40;

// The visible bookmarks: sorted by name when the option says so, else in document order.
const std::vector<TField*>& GetBookmarkList(TDoc& doc);
// The program's bookmark sort order, kept in the settings' general option flags.
bool BookmarksSortedByName();
void SetBookmarksSortedByName(bool byName);
// A visible bookmark of that name exists (without regard to case).
bool BookmarkExists(TDoc& doc, std::u16string_view name);
// The text as a bookmark name: at most 40 characters, every non-word character and quotation
// mark replaced by "_", "_" in front of a leading digit, trailing "_" removed.
std::u16string SanitizeBookmarkName(std::u16string_view text);
// Replaces the characters a bookmark name may not hold, and a leading digit, by "_" in place;
// true when the name changed. For names read from files, which keep their length.
bool ReplaceBadBookmarkChars(std::u16string& name);
// The names of all bookmarks, hidden ones too.
std::vector<std::u16string> AllBookmarkNames(TDoc& doc);
// base when it is free, else the first free of base + "_2", "_3", ... (from "_1" with firstSuffix 1).
std::u16string UniqueBookmarkName(TDoc& doc, std::u16string_view base, int firstSuffix = 2);
// The first free of base + "_<firstSuffix>", base + "_<firstSuffix + 1>", ...
std::u16string NumberedBookmarkName(TDoc& doc, std::u16string_view base, int firstSuffix);
// A new unused name from the text of the range (an empty range: from the caret to the end of
// its sentence; no text: the paragraph's list label); "Bookmark_1", "Bookmark_2", ... when the
// text gives nothing.
std::u16string MakeBookmarkName(TDoc& doc, const TTextRange& range);
// The plain text of the range, paragraph marks included, cut at maxLength characters.
std::u16string RangeText(TDoc& doc, const TTextRange& range, size_t maxLength = SIZE_MAX);

enum class TBookmarkSelect : uint8_t { No, Yes };
// Puts the caret at the bookmark's start (selecting it when asked) and scrolls it into view; an
// unknown name does nothing. A hyperlink given is the one followed to get there, for the
// history. False when the name is unknown.
bool GoToBookmark(TDoc& doc, std::u16string_view name, TBookmarkSelect select, TField* hyperlink = nullptr);
// The visible bookmark before the selection (or caret) / after it, wrapping around; nothing
// without bookmarks.
void GoToPreviousBookmark(TDoc& doc);
void GoToNextBookmark(TDoc& doc);
// The bookmark visited last, null when none or when it is gone.
TField* LastVisitedBookmark(TDoc& doc);
