#pragma once
// What the five combo boxes of the command bars do when confirmed (Enter or a chosen item): zoom,
// style, outline level, font and font size run their parameterised commands with what was typed or
// chosen, or say why the typed text is no value; and what the previews beside their lists show.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "controls/AdvComboBox.h"

// A confirmed box's value: the command's parameter, or the warning that the text gives.
struct TComboValue {
  std::optional<int32_t> parameter;
  std::string warning;
};

// The zoom box: a chosen item's object, else the text without blanks and "%" read as a percentage
// of 10 to 500. The value holds the zoom in its low 16 bits and the fit mode in its third byte.
TComboValue ZoomComboValue(std::string_view text, int64_t chosenObject);
// The size box: the text in points with one decimal digit, as half points of 2 to 2000.
TComboValue SizeComboValue(std::string_view text);

// The preview beside the dropped list of the font, style or size box for the item's text (the
// typed text in the font box); none for other boxes, while previews are off, or for an item that
// is no value.
std::optional<TComboPreview> ComboItemPreview(int32_t command, const std::string& text);

// The command manager's handler of the boxes: by the box's command; then the focus returns to the
// document and the interface is marked for refresh.
void ToolbarComboEnter(int32_t command, const std::string& text, int64_t chosenObject);
