#pragma once
// The default table new tables take their properties from: "Default Table.rtf" in the user folder,
// opened as a document for the user to change and save.

class TDoc;

// The document is the default table's file.
bool IsDefaultTableDocument(const TDoc& doc);
// Opens "Default Table.rtf" (made from the default template with a 10 x 10 table when there is
// none), selects its first table and tells how to use it.
void EditDefaultTable();
// "Restore" of the Insert Table dialog: after the user agrees, closes an open copy of the file
// (a modified one only after a second question) and deletes it. False when nothing was removed.
bool RestoreDefaultTable();
