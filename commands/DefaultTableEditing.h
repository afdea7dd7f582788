#pragma once
// The default table new tables take their properties from: "Default Table.rtf" in the user folder,
// opened as a document for the user to change and save.

class TDoc;

// The document is the default table's file.
bool IsDefaultTableDocument(const TDoc& doc);
// Opens "Default Table.rtf" (made from the default template with a 10 x 10 table when there is
// none), selects its first table and tells how to use it.
void EditDefaultTable();
