#pragma once
// The font commands (12000 to 14999) built so far: Bold, Italic and Underline. Each applies to
// the selection (or the caret's typing format), or, while the Format Brush is on, to the brush's
// captured character format. Their checked state is the command core's (FormatCommands.h).

#include <cstdint>

constexpr int32_t kCommandBold = 12120;
constexpr int32_t kCommandItalic = 12140;
constexpr int32_t kCommandUnderline = 12160;

// Needs a document without selected floating objects and a caret off a row-end mark; ids not
// built yet are disabled.
bool IsFontCommandEnabled(int32_t id);
void ExecuteFontCommand(int32_t id);
// Installs the executor of the font range.
void InstallFontCommands();
