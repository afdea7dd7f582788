#pragma once
// List formatting of paragraphs whose style controls their list: direct list formatting asks to
// edit the style's list instead, and the style's list is edited in the list dialog, which the
// dialogs install as a hook (tests install a fake).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TAutoList;
class TDoc;

constexpr std::string_view kMsgStyleControlledList =
    "The list format of the selected paragraphs is style-controlled. Direct formatting cannot be used to override "
    "style-controlled list formatting.\r\rIf you want to change the list formatting characteristics of the selected "
    "paragraphs, please open the \"Format | Style...\" dialog, select the associated \"%s\" style, click \"Modify > "
    "List\", and adjust the list formatting characteristics of this style to your liking.\r\rWould you like to adjust "
    "the list formatting characteristics of the \"%0:s\" style right now?";

// What the list dialog edits: copies of the document's lists in its order, to which it may append
// lists of its own, and the list (one of them, or null for none) and level shown first; on OK
// list and level name the choice.
struct TListFormatRequest {
  TDoc& doc;
  std::u16string caption;
  std::vector<std::unique_ptr<TAutoList>>& lists;
  TAutoList* list = nullptr;
  int32_t level = 0;
  // No list is shown because the selection holds several lists or listed and unlisted text.
  bool mixed = false;
  // The dialog's option flags: 1 the List Gallery below, 2 its no-list item, 4 only the given
  // list's kind, 8 the apply scope.
  uint8_t flags = 11;
  // Set by the dialog when the change is for the whole list rather than for the selection.
  bool wholeList = false;
  // The style of the document whose list format is edited, or -1: the dialog then offers the
  // lists of the other styles to associate it with, and gives the associated one on OK.
  int32_t styleIndex = -1;
};

// The list dialog: true on OK.
using TListFormatDialog = std::function<bool(TListFormatRequest& request)>;
// Installs the dialog (empty: none) and returns the previous one.
TListFormatDialog SetListFormatDialog(TListFormatDialog dialog);
// A dialog is installed (until then the commands that open it are disabled).
bool ListFormatDialogInstalled();
// Runs the installed dialog; Cancel while none is installed.
bool ShowListFormatDialog(TListFormatRequest& request);

// True when the selected paragraphs' style is mixed or links no list, so that their list may be
// formatted directly; otherwise says why not, offers to edit the style's list, and is false.
bool ConfirmDirectListFormat(TDoc& doc);

// The style's list and level chosen in the list dialog; on OK the style takes them (format
// document styles, one undo step).
void EditStyleListFormat(TDoc& doc, int32_t styleIndex);
