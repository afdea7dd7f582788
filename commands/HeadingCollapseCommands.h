#pragma once
// Collapse and Expand of the headings at the selection, Collapse All and Expand All.

#include <cstdint>

class TDoc;

// At least one collapsible heading would change.
bool IsCollapseCommandEnabled(TDoc& doc, int32_t id);
void ExecuteCollapseCommand(TDoc& doc, int32_t id);
