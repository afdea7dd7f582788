#pragma once
// The mouse modes (commands 700 to 706): one program-wide tool shared by every document window.
// A mode's command switches it on and, run again, back to normal; the Format Brush captures the
// format at the caret when it is switched on.

#include <cstdint>

#include "base/FormatProps.h"

constexpr int32_t kCommandMouseModeFirst = 700;
constexpr int32_t kCommandMouseModeLast = 706;
constexpr int32_t kCommandHighlightMode = 704;
constexpr int32_t kCommandFontColorMode = 705;
constexpr int32_t kCommandFormatPicker = 706;
// The font commands that apply the current highlight and font colour.
constexpr int32_t kCommandApplyHighlight = 12500;
constexpr int32_t kCommandApplyFontColor = 12520;

// Runs one of 700 to 706 on the command target document.
void ToggleMouseMode(int32_t id);

// The Format Brush's character format: the one it applies and the one buttons show.
void StoreFormatBrushChars(const TCharProps& chars);
// Redraws what shows the Format Brush's formats (buttons of the command band).
void RefreshFormatBrushDisplay();
// A brush that carries a style name and also an explicit character or paragraph format drops
// the style name; one that carries only the style name keeps it.
void SettleFormatBrushStyle();
