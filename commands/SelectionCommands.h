#pragma once
// Overwrite mode, the selection commands, recent locations, undo and redo, and the switches of
// the highlighting of instances of the selected text.

#include <cstdint>

class TDoc;

inline constexpr char kMsgInstancesOff[] =
    "\"Highlight instances of selected text\" is now off.\r\rYou can reactivate it on the \"Edit\" tab of the "
    "\"Tools | Options...\" dialog.";

// Bits of "Edit" "Flags" of the instance highlighting.
constexpr uint32_t kEditFlagEnterSelectsInstances = 0x40000;
constexpr uint32_t kEditFlagNoHoverPreviews = 0x80000;

// After a selection command: with something selected, the Format Brush applies its format and
// the Highlight and Font color modes their colour.
void ApplyMouseModeToSelection(TDoc& doc);

// 3720 to 3900 (doc may be null only for the ids that run without a document).
void ExecuteSelectionCommand(TDoc& doc, int32_t id);
// 5800 to 5803.
void ExecuteInstanceCommand(int32_t id);
uint8_t InstanceCommandCheckState(int32_t id);
