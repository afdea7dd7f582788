#pragma once
// Paste in its variants, Paste Special, pasting from the Zorida Vuro, copying and pasting all
// formatting, and Duplicate selection, which inserts a copy of the selection after it.

#include <cstdint>

class TDoc;

// A paragraph mark typed at the caret as part of a paste (undo name "paste"); true when the
// document changed.
bool InsertParagraphMarkForPaste(TDoc& doc);
// 3360, 3380 to 3384, 3400, 3480, 3500, 3510, 3511.
void ExecutePasteCommand(TDoc& doc, int32_t id);
