#pragma once
// The font commands (12000 to 14999) built so far: Bold, Italic and Underline; and the
// parameterised ones (212100 to 212500) that set the font, size, colour, underline style or
// underline colour the font box, size box and drop-downs chose. Each applies to the selection (or
// the caret's typing format), or, while the Format Brush is on, to the brush's captured
// character format. Their checked state is the command core's (FormatCommands.h).

#include <cstdint>

constexpr int32_t kCommandBold = 12120;
constexpr int32_t kCommandItalic = 12140;
constexpr int32_t kCommandUnderline = 12160;
// Parameter: the font name (std::u16string); an empty one removes the font from the brush.
constexpr int32_t kCommandFontName = 212100;
// Parameter: an int32_t, the size in half points (kUnsetProp: none), the colour or the style code.
constexpr int32_t kCommandFontSize = 212200;
constexpr int32_t kCommandFontColor = 212300;
constexpr int32_t kCommandUnderlineStyle = 212400;
constexpr int32_t kCommandUnderlineColor = 212500;

// Needs a document without selected floating objects and a caret off a row-end mark; ids not
// built yet are disabled.
bool IsFontCommandEnabled(int32_t id);
void ExecuteFontCommand(int32_t id);
// A font name not installed is used only when the user confirms it (the font manager asks).
void ExecuteFontVarCommand(int32_t id, const void* parameter);
// Installs the executors of the font range and of the parameterised font range.
void InstallFontCommands();
