#pragma once
// The document map's commands, on the map of the Control Board's Headings page: expanding and
// collapsing every heading, deleting, converting, selecting, promoting and demoting the selected
// headings, and sending the shown outline to the clipboard.

#include <cstdint>

bool IsDocMapCommand(int32_t id);
// Enabled while the map shows headings (else the reason by the levels setting); promote and
// demote only when every selected heading can move that way.
bool IsDocMapCommandEnabled(int32_t id);
void ExecuteDocMapCommand(int32_t id);
