#pragma once
// The commands of the Control Board's Lists page: a new list for the selection from the list
// dialog (9332), and on the highlighted list: select its paragraphs (9330 and a double click),
// include the selection in it (9331), format the selection as a new list of its format (9333),
// edit its format in the list dialog (9334) and turn its items into ordinary paragraphs (9335).

#include <cstdint>

class TAutoList;
class TDoc;

bool IsListPageCommand(int32_t id);
bool IsListPageCommandEnabled(TDoc& doc, int32_t id);
void ExecuteListPageCommand(TDoc& doc, int32_t id);

// The list the page highlights for this document, null when none or gone.
TAutoList* HighlightedPageList(TDoc& doc);
void SelectListInDocument(TDoc& doc);
void IncludeSelectionInList(TDoc& doc);
// The list dialog on a copy of the gallery's default list of the kind shown (of the highlighted
// list's kind when every kind is shown); OK makes the selection a new list of that format.
void NewListForSelection(TDoc& doc);
// The list dialog on the list's format, starting from the indents its paragraphs show; OK gives
// the whole list the new format.
void EditHighlightedListFormat(TDoc& doc);
