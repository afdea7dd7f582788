#pragma once
// The default table new tables take their properties from: "Default Table.rtf" in the user folder,
// opened as a document for the user to change and save.

#include <vector>

#include "base/FormatRecords.h"

class TDoc;
class TTableRow;

// The document is the default table's file.
bool IsDefaultTableDocument(const TDoc& doc);
// Opens "Default Table.rtf" (made from the default template with a 10 x 10 table when there is
// none), selects its first table and tells how to use it.
void EditDefaultTable();
// "Restore" of the Insert Table dialog: after the user agrees, closes an open copy of the file
// (a modified one only after a second question) and deletes it. False when nothing was removed.
bool RestoreDefaultTable();
// "Default..." of Table Properties: after the user agrees, the table's rows in these formats,
// each cell empty with the look of its first paragraph, become "Default Table.rtf". The file is
// written beside the old one and renamed over it, so a failed save keeps the old default; an open
// copy with unsaved changes is closed only after asking. False when nothing was written.
bool SaveDefaultTable(TDoc& doc, const std::vector<TTableRow*>& rows, const std::vector<TRowFormat>& formats);
