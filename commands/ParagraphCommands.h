#pragma once
// The paragraph, style and list commands (9000 to 11999): alignment, indents, line spacing,
// spacing before and after, the paragraph flags, copying and pasting the paragraph format,
// updating styles, and the list commands of ListCommands.h. A format command builds a record of
// only the attributes it sets and applies what differs from the selection as one "format
// paragraph" step; while the Format Brush is on, the commands of the brush's set edit the brush's
// captured paragraph format instead, and show it as their checked state.

#include <cstdint>

#include "commands/CommandHooks.h"

constexpr int32_t kCommandParagraphDialog = 9000;
constexpr int32_t kCommandFindParagraphFormat = 9001;
constexpr int32_t kCommandReplaceParagraphFormat = 9002;
constexpr int32_t kCommandCopyParagraphFormat = 9020;
constexpr int32_t kCommandPasteParagraphFormat = 9040;
constexpr int32_t kCommandOpenStyleBox = 9060;
constexpr int32_t kCommandAlignLeft = 9080;
constexpr int32_t kCommandAlignCenter = 9081;
constexpr int32_t kCommandAlignRight = 9082;
constexpr int32_t kCommandAlignJustify = 9083;
constexpr int32_t kCommandIncreaseLeftIndent = 9100;
constexpr int32_t kCommandDecreaseLeftIndent = 9120;
constexpr int32_t kCommandIncreaseFirstLineOutdent = 9140;
constexpr int32_t kCommandDecreaseFirstLineOutdent = 9160;
constexpr int32_t kCommandFirstLineIndent = 9170;
constexpr int32_t kCommandSingleSpacing = 9180;
constexpr int32_t kCommandOneAndHalfSpacing = 9200;
constexpr int32_t kCommandDoubleSpacing = 9220;
constexpr int32_t kCommandSpacingMenu = 9235;
constexpr int32_t kCommandSpaceBefore = 9240;
constexpr int32_t kCommandSpaceAfter = 9243;
constexpr int32_t kCommandSpaceBeforeAndAfter = 9246;
constexpr int32_t kCommandDecreaseSpaceBefore = 9250;
constexpr int32_t kCommandIncreaseSpaceBefore = 9251;
constexpr int32_t kCommandDecreaseSpaceAfter = 9255;
constexpr int32_t kCommandIncreaseSpaceAfter = 9256;
constexpr int32_t kCommandResetParagraphFormat = 9260;
constexpr int32_t kCommandKeepWithNext = 9270;
constexpr int32_t kCommandKeepLinesTogether = 9271;
constexpr int32_t kCommandPageBreakBefore = 9272;
constexpr int32_t kCommandWidowControl = 9273;
constexpr int32_t kCommandNoSpaceSameStyle = 9274;
constexpr int32_t kCommandTabs = 9280;
constexpr int32_t kCommandBordersAndShading = 9285;
constexpr int32_t kCommandFindStyle = 9301;
constexpr int32_t kCommandReplaceStyle = 9302;
constexpr int32_t kCommandUpdateStyle = 9310;
// Parameterised: the Tabs dialog with the stop at a position in twips preselected (kUnsetProp:
// none).
constexpr int32_t kCommandTabsAt = 209100;

// The document, objects and row-end rules of the whole range, then each id's own; ids whose
// dialog or Control Board page is not there yet are disabled as not part of this version.
bool IsParagraphCommandEnabled(int32_t id);
// Runs one id on the command target document; unnamed ids do nothing.
void ExecuteParagraphCommand(int32_t id);
// 0, 1 or 2 (mixed) for the alignment, line spacing and list buttons.
uint8_t ParagraphCommandCheckState(int32_t id, const TCheckFormats& formats);
// The Tabs dialog on the selection's default tab width and tab table (none when mixed) with the
// stop at the position preselected; on OK the tabs operation applies both.
void ShowTabsDialogAt(int32_t position);
// Installs the executor of the paragraph range.
void InstallParagraphCommands();
