#pragma once
// The commands of the Control Board's Lists page on its highlighted list: select its paragraphs
// (9330 and a double click), include the selection in it (9331), format the selection as a new
// list of its format (9333) and turn its items into ordinary paragraphs (9335). The two that open
// the list dialog for a new or edited format (9332, 9334) stay disabled for now.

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
