#pragma once
// The Format Palette's commands (15800 to 15835) as the command core sees them: when each may run
// and why not, and the two ways an item reaches the document: applied to the selection through
// the Format Brush's apply command, or loaded onto the Format Brush. They act on the highlighted
// item, which the Control Board page shows and changes but which outlives it, so they work before
// the page was ever made; the palette's hot keys reach the items from here.

#include <cstdint>
#include <functional>
#include <string>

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
// Runs the command on the highlighted item.
void ExecuteFormatPaletteCommand(int32_t id);

// The item the commands act on, -1 in an empty palette; kept across refills of the page.
int FormatPaletteHighlighted();
void SetFormatPaletteHighlighted(int item);

// "Hot Key" for a palette item (the key in and out, the target's name; true on OK). The dialogs
// install it at start-up; until then "Hot Key..." is not part of this version.
using TPaletteHotKeyDialog = std::function<bool(uint32_t& key, const std::u16string& targetName)>;
void SetFormatPaletteHotKeyDialog(TPaletteHotKeyDialog dialog);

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
