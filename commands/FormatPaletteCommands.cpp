/*
 * Runs the Format Palette's commands on one highlighted item, whose index is kept here for the
 * whole program. Editing commands change a copy of the item's data and write it back on OK, after
 * which the palette is marked changed; restoring the default palette is enabled only while it is
 * so marked. An item reaches the document through the Format Brush, either applied at once or
 * loaded for later use. The hooks installed at the end give the hot-key code and the Format Picker
 * access to the same palette.
 */
#include "commands/FormatPaletteCommands.h"

#include <QCursor>
#include <QMenu>
#include <algorithm>

#include "base/FormatProps.h"
#include "base/MessageBox.h"
#include "base/ResourceMenus.h"
#include "base/ShellServices.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/CommandMenus.h"
#include "commands/FontDialogs.h"
#include "commands/HotKeys.h"
#include "commands/MouseModes.h"
#include "commands/NameValidators.h"
#include "commands/ParagraphDialogHooks.h"
#include "commands/SectionCommands.h"
#include "commands/TextEntry.h"
#include "commands/ViewCommandHooks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/FormatPalette.h"
#include "document/ops/FormattingOperations.h"
#include "editor/DocFormHooks.h"
#include "platform/HookSlot.h"

namespace {

constexpr int32_t kCmdFormatBrush = 702;
constexpr TWhyDisabled kWhyPaletteEmpty = static_cast<TWhyDisabled>(70);
constexpr TWhyDisabled kWhyDefaultPaletteLoaded = static_cast<TWhyDisabled>(71);
constexpr uint8_t kPartialFormat = 1;
constexpr int32_t kFontHelp = 9100;
constexpr int32_t kParagraphHelp = 10100;
constexpr const char* kAskDelete = "Are you sure that you want to delete the highlighted format?";
constexpr const char* kAskRestore = "Are you sure that you want to restore the default Format Palette?";

// The raw index may lie past the end once the palette has shrunk. Read it through
// FormatPaletteHighlighted, which brings it into range.
int& Highlight() {
  static int item = 0;
  return item;
}

TRequiredHookFor<TPaletteHotKeyDialog>& HotKeyDialog() {
  static TRequiredHookFor<TPaletteHotKeyDialog> dialog{"TPaletteHotKeyDialog"};
  return dialog;
}
CORVANTA_REGISTER_HOOK_SLOT(HotKeyDialog);

bool Confirmed(const char* question) {
  return ShowMessageBox(question, TMessageKind::Confirmation, kMbYes | kMbNo) == kResultYes;
}

// The dialog behind an editing command can be shown.
bool EditDialogAvailable(int32_t id) {
  switch (id) {
    case kCmdEditPaletteFont: return FontDialogAvailable();
    case kCmdEditPaletteParagraph: return ParagraphDialogs() != nullptr;
    case kCmdEditPaletteHotKey: return static_cast<bool>(HotKeyDialog());
    // The remaining commands, the name entry among them, depend on no installed form.
    default: return true;
  }
}

// The four editing commands on the highlighted item; true on OK.
bool EditHighlightedItem(int32_t id) {
  const int item = FormatPaletteHighlighted();
  if (item < 0) return false;
  // A reference into the palette itself, so each case works on a copy and assigns it only on OK.
  // The caller then calls MarkChanged.
  TStyle& style = FormatPalette().Item(item);
  switch (id) {
    case kCmdEditPaletteFont: {
      TCharProps chars = style.CharProps;
      if (!ShowFontDialog(chars, kPartialFormat, kFontHelp)) return false;
      style.CharProps = chars;
      return true;
    }
    case kCmdEditPaletteParagraph: {
      TParFormat format = style.ParFormat;
      if (ParagraphDialogs() == nullptr || !ParagraphDialogs()->ShowParagraphDialog(format, kPartialFormat, kParagraphHelp))
        return false;
      // Ties the paragraph format to its own item whatever style the dialog returned. Style
      // numbers count from 1 here, so item 0 gets 1.
      SetParProp(format, ppStyle, item + 1);
      style.ParFormat = format;
      return true;
    }
    case kCmdEditPaletteName: {
      std::u16string name = style.Name;
      if (!AskTextEntry(name, "Format Name", [item](const std::u16string& text) { return ValidateFormatName(text, item); }))
        return false;
      // Both names are kept equal, so a rename has to set the two together.
      style.Name = style.DisplayName = name;
      return true;
    }
    case kCmdEditPaletteHotKey: {
      uint32_t key = style.HotKey;
      if (!HotKeyDialog() || !HotKeyDialog()(key, u"Format Palette item (" + style.Name + u")")) return false;
      style.HotKey = key;
      return true;
    }
    default: return false;
  }
}

void ShowEditMenu() {
  QMenu menu;
  (void)LoadMenuResource(&menu, "FMTPALEDIT");
  BindPopupMenu(&menu);
  // exec returns only after the menu has closed, so the local menu object lives as long as it is
  // shown.
  menu.exec(QCursor::pos());
}

bool BrushOn() { return MouseTool().mode == TMouseMode::FormatBrush; }

// The brush carries the item's formats and nothing else of an earlier pick-up.
void PutItemOnBrush(int item) {
  const TFormatPalette& palette = FormatPalette();
  TFormatBrush& brush = FormatBrush();
  // The reset has to come first; done later, it would wipe the paragraph format set on the next
  // line.
  brush = TFormatBrush();
  brush.par = palette.BrushParFormat(item);
  StoreFormatBrushChars(palette.Item(item).CharProps);
  SetParFormatClipboard(palette.Item(item).ParFormat, {});
}

bool IsValidItem(int item) { return item >= 0 && item < FormatPalette().Count(); }

}  // namespace

bool IsFormatPaletteCommand(int32_t id) {
  switch (id) {
    case kCmdAddPaletteFormat:
    case kCmdEditPaletteFormat:
    case kCmdEditPaletteFont:
    case kCmdEditPaletteParagraph:
    case kCmdEditPaletteName:
    case kCmdEditPaletteHotKey:
    case kCmdDeletePaletteFormat:
    case kCmdRestoreDefaultPalette:
    case kCmdLoadPaletteFormatToBrush:
    case kCmdApplyPaletteFormat: return true;
    default: return false;
  }
}

bool IsFormatPaletteCommandEnabled(int32_t id) {
  // The tests run from general to specific, and the first that fails supplies the reason passed to
  // RefuseCommand.
  if (!EditDialogAvailable(id)) return RefuseCommand(TWhyDisabled::NotBuilt);
  // Loading to the brush is exempt because, with the brush on, the same command is what leaves
  // brush mode.
  if (id != kCmdLoadPaletteFormatToBrush && BrushOn()) return RefuseCommand(TWhyDisabled::FormatBrushOn);
  const TFormatPalette& palette = FormatPalette();
  // Adding must be allowed in an empty palette, so it is settled before the IsEmpty test; so is
  // restoring the default.
  if (id == kCmdAddPaletteFormat) return true;
  // RefuseCommand is reached only when the palette is unchanged, so no reason is given for an
  // enabled command.
  if (id == kCmdRestoreDefaultPalette) return palette.Changed() || RefuseCommand(kWhyDefaultPaletteLoaded);
  if (palette.IsEmpty()) return RefuseCommand(kWhyPaletteEmpty);
  if (id == kCmdApplyPaletteFormat) {
    if (!CommandTargetDoc()) return RefuseCommand(TWhyDisabled::None);
    return !ObjectsSelected();
  }
  return true;
}

// Cases that break end in a refresh of the user interface; those that return have changed nothing
// themselves and skip it. The item is read once before the switch and is -1 in an empty palette.
void ExecuteFormatPaletteCommand(int32_t id) {
  TFormatPalette& palette = FormatPalette();
  const int item = FormatPaletteHighlighted();
  switch (id) {
    case kCmdAddPaletteFormat: SetFormatPaletteHighlighted(palette.AddFormat()); break;
    case kCmdEditPaletteFormat: ShowEditMenu(); return;
    case kCmdEditPaletteFont:
    case kCmdEditPaletteParagraph:
    case kCmdEditPaletteName:
    case kCmdEditPaletteHotKey:
      // A cancelled dialog returns before MarkChanged, so it does not make the palette count as
      // changed.
      if (!EditHighlightedItem(id)) return;
      palette.MarkChanged();
      break;
    case kCmdDeletePaletteFormat:
      if (item < 0 || !Confirmed(kAskDelete)) return;
      // DeleteItem's result becomes the new highlight.
      SetFormatPaletteHighlighted(palette.DeleteItem(item));
      break;
    case kCmdRestoreDefaultPalette:
      if (!Confirmed(kAskRestore)) return;
      palette.LoadDefault();
      SetFormatPaletteHighlighted(0);
      break;
    case kCmdLoadPaletteFormatToBrush:
      // Works as a toggle: with the brush on, it runs the first mouse mode command and loads no
      // item.
      if (BrushOn()) {
        ExecuteCommand(kCommandMouseModeFirst);
      } else {
        LoadFormatPaletteItemToBrush(item);
      }
      break;
    case kCmdApplyPaletteFormat: ApplyFormatPaletteItem(item); break;
    default: return;
  }
  ShellServices().InvalidateUserInterface();
}

int FormatPaletteHighlighted() {
  const int count = FormatPalette().Count();
  // The empty palette is handled first because std::clamp must not get an upper bound below its
  // lower one. With a stored index of 5 and 3 items the result is 2.
  return count == 0 ? -1 : std::clamp(Highlight(), 0, count - 1);
}

// Only the lower bound is enforced here; an index past the end is stored as it is and limited when
// read.
void SetFormatPaletteHighlighted(int item) { Highlight() = std::max(0, item); }

void SetFormatPaletteHotKeyDialog(TPaletteHotKeyDialog dialog) { HotKeyDialog() = std::move(dialog); }

// The item has to be on the brush before the apply command runs, since that command takes its
// formats from there. What the brush held before is lost.
void ApplyFormatPaletteItem(int item) {
  if (!IsValidItem(item)) return;
  PutItemOnBrush(item);
  // The apply command then leaves the selection as it is.
  ProgramStateFlags |= kStateKeepSelectionAfterBrush;
  ExecuteCommand(kCommandApplyFormatBrush);
  // Cleared straight after the call, so that a later use of the apply command does not inherit the
  // setting.
  ProgramStateFlags &= ~kStateKeepSelectionAfterBrush;
  ViewCommandHooks().FocusActiveDocumentWindow();
}

void LoadFormatPaletteItemToBrush(int item) {
  if (!IsValidItem(item)) return;
  // The mode is switched on before loading, so the item's formats replace whatever that command
  // puts on the brush. If the brush is already on, only its contents change.
  if (!BrushOn()) ExecuteCommand(kCmdFormatBrush);
  PutItemOnBrush(item);
  ShellServices().InvalidateUserInterface();
  ViewCommandHooks().FocusActiveDocumentWindow();
}

void UseFormatPaletteItem(int item) {
  TDoc* doc = CommandTargetDoc();
  // Without a target document or a selection there is nothing to apply to, so the item goes onto
  // the brush. With the brush on it is loaded even if text is selected.
  if (doc && HasSelection(*doc) && !BrushOn()) return ApplyFormatPaletteItem(item);
  LoadFormatPaletteItemToBrush(item);
}

// Fills the hook tables with functions that take palette items by index. Those given an index
// check it first, here or in the function they call, so a stale one does nothing or yields an
// empty name.
void InstallFormatPaletteHooks() {
  THotKeyHooks& keys = HotKeyHooks();
  keys.findPaletteItem = [](uint32_t key) { return FormatPalette().ItemOfHotKey(key); };
  keys.usePaletteItem = UseFormatPaletteItem;
  keys.paletteItemName = [](int item) { return IsValidItem(item) ? FormatPalette().Item(item).Name : std::u16string(); };
  keys.clearPaletteItemKey = [](int item) {
    if (!IsValidItem(item)) return;
    // 0 means the item has no hot key.
    FormatPalette().Item(item).HotKey = 0;
    FormatPalette().MarkChanged();
  };
  // Position in the list equals item index, so items without a key must stay in it as 0; leaving
  // them out would shift the others.
  keys.paletteItemKeys = [] {
    std::vector<uint32_t> list;
    for (int item = 0; item < FormatPalette().Count(); ++item) list.push_back(FormatPalette().Item(item).HotKey);
    return list;
  };
  keys.setPaletteItemKey = [](int item, uint32_t key) {
    if (!IsValidItem(item)) return;
    FormatPalette().Item(item).HotKey = key;
    FormatPalette().MarkChanged();
  };
  // Reads the character attributes at the given position, adds them as a new palette item and
  // highlights it, so the next palette command acts on the format just picked.
  DocFormHooks().pickFormat = [](TDoc& doc, const TTextPos& pos) {
    TCharProps chars;
    CharAttrsAt(doc, pos, chars);
    SetFormatPaletteHighlighted(FormatPalette().AddFormat(&chars));
    ShellServices().InvalidateUserInterface();
  };
}
