#pragma once
// The commands of the Control Board's Bookmarks page: go to the highlighted bookmark (4530 and a
// double click), rename it (4532), delete the selected ones (4533 and the page's Delete key) and
// make the selection a link to the highlighted one (4536). They act on the page's choice
// (commands/BoardListChoice.h) and leave the page's current bookmark in the document.

#include <cstdint>

class TDoc;

bool IsBookmarkPageCommand(int32_t id);
bool IsBookmarkPageCommandEnabled(TDoc& doc, int32_t id);
void ExecuteBookmarkPageCommand(TDoc& doc, int32_t id);

void GoToSelectedBookmark(TDoc& doc);
// Asks for the new name; a name another bookmark has takes its place after Yes (in the same
// undo step), and links without an address that named the old name may follow the new one.
void RenameBookmark(TDoc& doc);
void DeleteSelectedBookmarks(TDoc& doc);
void LinkSelectionToBookmark(TDoc& doc);
