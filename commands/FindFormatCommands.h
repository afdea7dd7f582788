#pragma once
// The Find window's format buttons: the Font, Paragraph, Style and Language dialogs on the format
// pattern of "Find what" (12001, 9001, 9301, 12441) or "Replace with" (12002, 9002, 9302, 12442).
// The window keeps the patterns; the commands edit them through the edit command hooks. The font
// and paragraph ranges hand these ids here after their common rules.

#include <cstdint>

bool IsFindFormatCommand(int32_t id);
// The Find window and the command's dialog are there.
bool FindFormatCommandAvailable(int32_t id);
// The dialog on the pattern's format; on OK the window takes the changed format.
void ExecuteFindFormatCommand(int32_t id);
