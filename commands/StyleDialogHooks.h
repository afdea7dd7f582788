#pragma once
// The "Style" dialog the Style command opens, and the "Style" name dialog the style formats of
// Find and Replace open: the dialogs layer installs them at start-up; until then the commands are
// disabled as not part of this version.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/HookRegistry.h"

class TDoc;
class TFormatStyleListInfo;
class TStyleList;

constexpr int32_t kCommandStyleDialog = 9300;

// The edited style sheet on OK or Apply, none on Cancel.
using TStyleListDialog = std::function<std::unique_ptr<TFormatStyleListInfo>(TDoc& doc)>;
// Installs the dialog (empty: none) and returns the previous one.
TStyleListDialog SetStyleListDialog(TStyleListDialog dialog);
bool StyleListDialogInstalled();
// Runs the dialog on the document and hands what it edited to the document-styles operation.
void RunStyleListDialog(TDoc& doc);
// The document-styles operation on what a dialog or page edited, as one undo step.
void RunDocumentStylesOperation(TDoc& doc, std::unique_ptr<TFormatStyleListInfo> info);

// A style of the list chosen by name: true on OK with the name (possibly empty, for no style).
using TStyleNameDialog = std::function<bool(const TStyleList& styles, std::u16string& name)>;
void SetStyleNameDialog(TStyleNameDialog dialog);
bool StyleNameDialogInstalled();
// False, with the name untouched, when cancelled or not installed.
bool AskStyleNameOf(const TStyleList& styles, std::u16string& name);

// Bits of "View" "Flags": the Style dialog and the Control Board's Styles page list the styles
// alphabetically (else as a tree of base styles); the Styles page shows a style's description
// as the hint of its row.
constexpr uint32_t kViewFlagStyleDialogList = 0x100000;
constexpr uint32_t kViewFlagStylePageList = 0x200000;
constexpr uint32_t kViewFlagStylePopupDescriptions = 0x400000;
bool StyleViewFlag(uint32_t bit);
void SetStyleViewFlag(uint32_t bit, bool on);

// The Control Board Styles page's commands 9600 to 9625, on its highlighted style. The page
// installs them; until then they are disabled as not part of this version.
struct TStylePageCommands {
  TRequiredHook<bool(int32_t id)> isEnabled{"TStylePageCommands.isEnabled"};
  TRequiredHook<void(int32_t id)> execute{"TStylePageCommands.execute"};
};
void SetStylePageCommands(TStylePageCommands commands);
const TStylePageCommands& StylePageCommands();
constexpr bool IsStylePageCommand(int32_t id) {
  return id == 9600 || id == 9601 || id == 9609 || id == 9610 || id == 9615 || id == 9620 || id == 9625;
}
