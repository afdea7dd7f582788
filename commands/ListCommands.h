#pragma once
// The list commands of the paragraph range: bullets, numbering and outline lists from the List
// Gallery, the List dialog, promoting and demoting items, starting a new list or resuming the previous one,
// label sizes, removing bullets or numbering, converting to a manual list, and selecting a list
// or one level of it. Direct list formatting of a style-controlled list asks to edit the style's
// list format instead and otherwise changes nothing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/FormatProps.h"

class TAutoList;
class TDoc;

constexpr int32_t kCommandListDialog = 9315;
constexpr int32_t kCommandBullets = 9320;
constexpr int32_t kCommandNumbering = 9321;
constexpr int32_t kCommandOutlineList = 9322;
constexpr int32_t kCommandPromoteListItem = 9340;
constexpr int32_t kCommandDemoteListItem = 9341;
constexpr int32_t kCommandStartNewList = 9350;
constexpr int32_t kCommandResumePreviousList = 9351;
constexpr int32_t kCommandDecreaseBulletSize = 9370;
constexpr int32_t kCommandIncreaseBulletSize = 9371;
constexpr int32_t kCommandDecreaseNumberSize = 9372;
constexpr int32_t kCommandIncreaseNumberSize = 9373;
constexpr int32_t kCommandConvertToManualList = 9380;
constexpr int32_t kCommandChooseBulletSymbol = 9530;
constexpr int32_t kCommandChooseBulletPicture = 9531;
constexpr int32_t kCommandBulletPictureToClipboard = 9532;
constexpr int32_t kCommandRemoveBullets = 9535;
constexpr int32_t kCommandRemoveNumbering = 9536;
constexpr int32_t kCommandSelectList = 9562;
constexpr int32_t kCommandSelectListLevel = 9564;

// The question of a direct list command on a style-controlled list: the command's hint, then the
// style's name twice.
constexpr std::string_view kMsgDirectListCommand =
    "The \"%s\" command formats lists directly. Accordingly, it cannot be used on the selected bullets/numbers "
    "because these are style-controlled. In Corvanta, direct list formatting cannot be used to override the list "
    "formatting characteristics of a style.\r\rIf you want to change the list formatting characteristics of the "
    "selected paragraphs, please open the \"Format | Style...\" dialog, select the associated \"%s\" style, click "
    "\"Modify > List\", and adjust the list formatting characteristics of this style to your liking.\r\rWould you "
    "like to adjust the list formatting characteristics of the \"%1:s\" style right now?";

// A pick from a list gallery drop-down: while set, the bullets, numbering and outline commands
// apply the gallery list at the index of their kind's view (no list below 0) without toggling.
struct TGalleryListChoice {
  bool fromGallery = false;
  int32_t index = 0;
};
TGalleryListChoice& GalleryListChoice();

// Each level whose paragraphs (of those given) share one first-line and one left indent shows
// those indents in the copy, so that the list dialog starts from the indents in use.
void TakeIndentsInUse(TDoc& doc, const TAutoList& list, TAutoList& copy, const std::vector<int32_t>& pars);

// The list ids of the paragraph range, built or not.
bool IsListCommand(int32_t id);
// The list ids' own rules, after the rules of the whole range; writes the why-disabled code.
bool IsListCommandEnabled(TDoc& doc, int32_t id);
void ExecuteListCommand(TDoc& doc, int32_t id);
// Bullets and Numbering: checked on a bullet / numbered level; Outline list: on a multilevel
// list; 2 when the list or level is mixed.
uint8_t ListCommandCheckState(int32_t id, const TParFormat& merged);
