#pragma once
// The system colour dialog, shown in full with its sixteen custom colours. It is asked through
// the prompt seam (caption "Color"): a scripted answer's value is the chosen colour as six
// hexadecimal digits, red first ("ff0000" red).

#include <array>
#include <cstdint>

namespace platform {

// Colours here are 0x00BBGGRR.
using TDialogCustomColors = std::array<uint32_t, 16>;

// Opens the dialog preset to color; on OK color is the chosen one. The custom colours are loaded
// from and written back to customColors either way.
bool ChooseColor(uint32_t& color, TDialogCustomColors& customColors);

}  // namespace platform
