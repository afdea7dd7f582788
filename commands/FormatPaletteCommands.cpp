#include "commands/FormatPaletteCommands.h"

#include "base/FormatProps.h"
#include "base/ShellServices.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/HotKeys.h"
#include "commands/MouseModes.h"
#include "commands/SectionCommands.h"
#include "commands/ViewCommandHooks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/FormatPalette.h"
#include "document/ops/FormattingOperations.h"
#include "editor/DocFormHooks.h"

namespace {

constexpr int32_t kCmdFormatBrush = 702;
constexpr TWhyDisabled kWhyPaletteEmpty = static_cast<TWhyDisabled>(70);
constexpr TWhyDisabled kWhyDefaultPaletteLoaded = static_cast<TWhyDisabled>(71);

TFormatPalettePageHooks& PageHooks() {
  static TFormatPalettePageHooks hooks;
  return hooks;
}

bool BrushOn() { return MouseTool().mode == TMouseMode::FormatBrush; }

// The brush carries the item's formats and nothing else of an earlier pick-up.
void PutItemOnBrush(int item) {
  const TFormatPalette& palette = FormatPalette();
  TFormatBrush& brush = FormatBrush();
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
  if (!PageHooks().execute) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (id != kCmdLoadPaletteFormatToBrush && BrushOn()) return RefuseCommand(TWhyDisabled::FormatBrushOn);
  const TFormatPalette& palette = FormatPalette();
  if (id == kCmdAddPaletteFormat) return true;
  if (id == kCmdRestoreDefaultPalette) return palette.Changed() || RefuseCommand(kWhyDefaultPaletteLoaded);
  if (palette.IsEmpty()) return RefuseCommand(kWhyPaletteEmpty);
  if (id == kCmdApplyPaletteFormat) {
    if (!CommandTargetDoc()) return RefuseCommand(TWhyDisabled::None);
    return !ObjectsSelected();
  }
  return true;
}

void ExecuteFormatPaletteCommand(int32_t id) {
  if (PageHooks().execute) PageHooks().execute(id);
}

void SetFormatPalettePageHooks(TFormatPalettePageHooks hooks) { PageHooks() = std::move(hooks); }

void ApplyFormatPaletteItem(int item) {
  if (!IsValidItem(item)) return;
  PutItemOnBrush(item);
  // The apply command then leaves the selection as it is.
  ProgramStateFlags |= kStateKeepSelectionAfterBrush;
  ExecuteCommand(kCommandApplyFormatBrush);
  ProgramStateFlags &= ~kStateKeepSelectionAfterBrush;
  ViewCommandHooks().FocusActiveDocumentWindow();
}

void LoadFormatPaletteItemToBrush(int item) {
  if (!IsValidItem(item)) return;
  if (!BrushOn()) ExecuteCommand(kCmdFormatBrush);
  PutItemOnBrush(item);
  ShellServices().InvalidateUserInterface();
  ViewCommandHooks().FocusActiveDocumentWindow();
}

void UseFormatPaletteItem(int item) {
  TDoc* doc = CommandTargetDoc();
  if (doc && HasSelection(*doc) && !BrushOn()) return ApplyFormatPaletteItem(item);
  LoadFormatPaletteItemToBrush(item);
}

void InstallFormatPaletteHooks() {
  THotKeyHooks& keys = HotKeyHooks();
  keys.findPaletteItem = [](uint32_t key) { return FormatPalette().ItemOfHotKey(key); };
  keys.usePaletteItem = UseFormatPaletteItem;
  keys.paletteItemName = [](int item) { return IsValidItem(item) ? FormatPalette().Item(item).Name : std::u16string(); };
  keys.clearPaletteItemKey = [](int item) {
    if (!IsValidItem(item)) return;
    FormatPalette().Item(item).HotKey = 0;
    FormatPalette().MarkChanged();
  };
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
  DocFormHooks().pickFormat = [](TDoc& doc, const TTextPos& pos) {
    TCharProps chars;
    CharAttrsAt(doc, pos, chars);
    const int item = FormatPalette().AddFormat(&chars);
    if (PageHooks().showAdded) PageHooks().showAdded(item);
  };
}
