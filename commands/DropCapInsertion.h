#pragma once
// The Drop Cap commands: inserting one edits the program-wide drop-cap settings ("DropCapProps",
// "DropCapFont") in the drop-cap dialog and makes or changes the drop cap of the selected
// paragraphs; "Drop cap format" opens it on the selected drop caps' common values. A position of
// none removes them (command 15132).

#include <cstdint>

#include "commands/ObjectDialogHooks.h"

class TDoc;

constexpr int32_t kCommandInsertDropCap = 3595;

// Not in a header or footer, a table or notes; the paragraph has a drop cap already or begins
// with a character above the space; the dialog is there. The why-disabled code is left when
// false.
bool CanInsertDropCap(TDoc& doc);
void InsertDropCap(TDoc& doc);
// The selected drop caps' values in the dialog; what differs shows blank and stays as it is.
void FormatDropCapsInDialog(TDoc& doc);
// The common record of the selected drop caps: 0x80 (0x8000 for the distance) where they differ.
TDropCapRecordBytes CommonDropCapRecord(TDoc& doc);
