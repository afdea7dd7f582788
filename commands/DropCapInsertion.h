#pragma once
// The Drop Cap command: the drop-cap dialog edits the program-wide drop-cap kind and settings
// ("DropCapProps", "DropCapFont"); OK makes or changes the drop cap of the first selected
// paragraph, or removes it for kind 0.

#include <cstdint>

class TDoc;

constexpr int32_t kCommandInsertDropCap = 3595;

// Not in a header or footer, a table or notes; the paragraph has a drop cap already or begins
// with a character above the space. The why-disabled code is left when false.
bool CanInsertDropCap(TDoc& doc);
void InsertDropCap(TDoc& doc);
