#pragma once
// The parameterised paragraph commands: applying a style chosen by name (209050), the style box's
// command, and setting the outline level the outline-level box chose (209150). A name the
// document lacks may become a new style made from the selection's formatting; in the Format
// Brush mode the name loads the brush instead.

#include <cstdint>
#include <string>

constexpr int32_t kCommandApplyStyleByName = 209050;
constexpr int32_t kCommandOutlineLevel = 209150;

// Parameter: the style name (std::u16string).
void ApplyStyleByName(const std::u16string& name);
// Parameter: an int32_t, 0 to 8 a heading level, 9 body text; other values change nothing.
void SetOutlineLevelOfSelection(int32_t level);

// Installs the executor of the parameterised paragraph range.
void InstallStyleCommands();
