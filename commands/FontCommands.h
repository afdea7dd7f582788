#pragma once
// The font commands (12000 to 14999): the Font dialog, copying and pasting the character format,
// the font and size boxes, the character attributes, size, spacing and offset steps, resetting
// the character format, shrinking the page count, languages, and the current highlight and font
// colour; and the parameterised ones (212100 to 212500) that set the font, size, colour,
// underline style or underline colour the font box, size box and drop-downs chose. Each applies
// to the selection (or the caret's typing format), or, while the Format Brush is on and the id is
// one the brush carries, to the brush's captured character format. Their checked state is the
// command core's (FormatCommands.h).

#include <cstdint>

class TDoc;

constexpr int32_t kCommandFontDialog = 12000;
constexpr int32_t kCommandFindFontDialog = 12001;
constexpr int32_t kCommandReplaceFontDialog = 12002;
constexpr int32_t kCommandCopyFontFormat = 12020;
constexpr int32_t kCommandPasteFontFormat = 12040;
constexpr int32_t kCommandOpenFontBox = 12060;
constexpr int32_t kCommandOpenSizeBox = 12080;
constexpr int32_t kCommandBold = 12120;
constexpr int32_t kCommandItalic = 12140;
constexpr int32_t kCommandUnderlineColorButton = 12150;
constexpr int32_t kCommandUnderline = 12160;
constexpr int32_t kCommandDoubleUnderline = 12162;
constexpr int32_t kCommandWaveUnderline = 12166;
constexpr int32_t kCommandLastUnderline = 12169;
constexpr int32_t kCommandStrikeout = 12170;
constexpr int32_t kCommandDoubleStrikeout = 12171;
constexpr int32_t kCommandSuperscript = 12180;
constexpr int32_t kCommandSubscript = 12200;
constexpr int32_t kCommandSmallCaps = 12210;
constexpr int32_t kCommandAllCaps = 12215;
constexpr int32_t kCommandShrinkFont = 12220;
constexpr int32_t kCommandGrowFont = 12240;
constexpr int32_t kCommandShrinkFontPredefined = 12260;
constexpr int32_t kCommandGrowFontPredefined = 12280;
constexpr int32_t kCommandTextShadow = 12285;
constexpr int32_t kCommandScaleFont = 12300;
constexpr int32_t kCommandShrinkPageCount = 12310;
constexpr int32_t kCommandResetFontFormat = 12320;
constexpr int32_t kCommandCompressText = 12340;
constexpr int32_t kCommandExpandText = 12360;
constexpr int32_t kCommandOffsetUp = 12380;
constexpr int32_t kCommandOffsetDown = 12400;
constexpr int32_t kCommandLanguage = 12440;
constexpr int32_t kCommandFindLanguage = 12441;
constexpr int32_t kCommandReplaceLanguage = 12442;
constexpr int32_t kCommandDefaultLanguage = 12445;
constexpr int32_t kCommandClearLanguageHistory = 12600;
// Parameter: the font name (std::u16string); an empty one removes the font from the brush.
constexpr int32_t kCommandFontName = 212100;
// Parameter: an int32_t, the size in half points (kUnsetProp: none), the colour or the style code.
constexpr int32_t kCommandFontSize = 212200;
constexpr int32_t kCommandFontColor = 212300;
constexpr int32_t kCommandUnderlineStyle = 212400;
constexpr int32_t kCommandUnderlineColor = 212500;

// A document without selected floating objects and a caret off a row-end mark, then each id's
// own rule; 12600 always. Ids the range does not name are enabled and do nothing.
bool IsFontCommandEnabled(int32_t id);
void ExecuteFontCommand(int32_t id);
// A font name not installed is used only when the user confirms it (the font manager asks).
void ExecuteFontVarCommand(int32_t id, const void* parameter);
// The selection (or the typing format) takes the language as one step; it becomes the most
// recent language.
void ApplyLanguageToSelection(TDoc& doc, int32_t language);
// Installs the executors of the font range and of the parameterised font range.
void InstallFontCommands();

// Program-wide state of the font commands.
struct TFontCommandState {
  // Copy Font Format ran: Paste Font Format has the copied format (the Format Brush's) to apply.
  bool fontFormatCopied = false;
};
TFontCommandState& FontCommandState();
