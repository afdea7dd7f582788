#pragma once
// The Format Palette's commands (15800 to 15835) as the command core sees them: when each may run
// and why not, and the two ways an item reaches the document: applied to the selection through
// the Format Brush's apply command, or loaded onto the Format Brush. Their executor is the
// Control Board page, which supplies the highlighted item; the palette's hot keys reach the items
// from here.

#include <cstdint>
#include <functional>

constexpr int32_t kCmdAddPaletteFormat = 15800;
constexpr int32_t kCmdEditPaletteFormat = 15810;
constexpr int32_t kCmdEditPaletteFont = 15811;
constexpr int32_t kCmdEditPaletteParagraph = 15812;
constexpr int32_t kCmdEditPaletteName = 15813;
constexpr int32_t kCmdEditPaletteHotKey = 15814;
constexpr int32_t kCmdDeletePaletteFormat = 15820;
constexpr int32_t kCmdRestoreDefaultPalette = 15825;
constexpr int32_t kCmdLoadPaletteFormatToBrush = 15830;
constexpr int32_t kCmdApplyPaletteFormat = 15835;

bool IsFormatPaletteCommand(int32_t id);
bool IsFormatPaletteCommandEnabled(int32_t id);
// Runs the command through the page; nothing while the page has installed nothing.
void ExecuteFormatPaletteCommand(int32_t id);

// What the Control Board page does for the core: runs the commands on its highlighted item, and
// highlights an item added elsewhere (by the Format Picker).
struct TFormatPalettePageHooks {
  std::function<void(int32_t id)> execute;
  std::function<void(int item)> showAdded;
};
void SetFormatPalettePageHooks(TFormatPalettePageHooks hooks);

// Applies the item to the target document's selection through the Format Brush's apply command,
// keeping the selection; the brush mode stays off.
void ApplyFormatPaletteItem(int item);
// Switches the Format Brush on when it is off and loads the item's formats onto it.
void LoadFormatPaletteItemToBrush(int item);
// What a palette item's hot key does: applies the item to a selection while the brush is off,
// else loads it onto the brush.
void UseFormatPaletteItem(int item);
// The hot-key manager and the hot-key dialogs find, name and change the palette items' keys;
// the Format Picker adds formats to the palette.
void InstallFormatPaletteHooks();
