#pragma once
// The commands of the Control Board's Index page: edit the highlighted index entry (5305), delete
// the selected ones (5310 and the page's Delete key) and go to the highlighted one (5320 and a
// double click). They act on the page's choice (commands/BoardListChoice.h) and leave the page's
// current entry in the document.

#include <cstdint>

class TDoc;

bool IsIndexPageCommand(int32_t id);
bool IsIndexPageCommandEnabled(TDoc& doc, int32_t id);
void ExecuteIndexPageCommand(TDoc& doc, int32_t id);

void EditIndexEntry(TDoc& doc);
void DeleteIndexEntries(TDoc& doc);
void GoToIndexEntry(TDoc& doc);
