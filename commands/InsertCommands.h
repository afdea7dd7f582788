#pragma once
// The insertion commands of the editing range (3000 to 5999): special characters and breaks,
// section breaks, dates and times, page-number fields, horizontal lines, drop caps, pictures,
// files, fields and clips. The editing range's executor and enabler hand these ids over here.

#include <cstdint>
#include <string>

class TDoc;

// The Insert Symbol tool window.
constexpr int32_t kCommandInsertSymbol = 3580;
// Parameterised: the Open Picture dialog; parameter none or the folder (std::u16string) it opens in.
constexpr int32_t kCommandInsertPictures = 204500;

// True for the ids this unit runs.
bool IsInsertCommand(int32_t id);
// The enabled rule of an insertion id; on false the why-disabled code is left through
// TCommandManager::SetWhyDisabled.
bool IsInsertCommandEnabled(int32_t id);
// Runs one insertion id on the command target document.
void ExecuteInsertCommand(int32_t id);
// The Open Picture dialog, in the folder when it exists, else in the folder pictures came from
// last; each chosen file is pasted at the selection in turn, one undo step each.
void InsertPictures(TDoc& doc, const std::u16string* folder);
