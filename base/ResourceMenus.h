#pragma once
// Menus built from "_MENU" resources: each item carries its command id; items with the commands
// 3370 and 16119 receive the shared submenus "Pa&ste Options" and "Cell Alignment". Also the
// copying of items into popups and the popup made of several menus.
//
// A resource is a list of entries at one level: a caption length (0 to 253), the caption (UTF-8,
// "-" a separator, '&' the access key) and a 32-bit little-endian command id; 254 opens the
// submenu of the item read last, 255 ends a level. The top level also ends with the data.

#include <QPoint>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;

constexpr std::string_view kMenuResourceType = "_MENU";
constexpr int kCmdPasteOptions = 3370;
constexpr int kCmdCellAlignment = 16119;

// The command id an item carries; 0 for none.
int MenuItemCommand(const QAction* item);
// Builds the menu's items from the resource; true when shared-submenu items dropped sub-items
// of their own.
bool LoadMenuResource(QMenu* menu, std::string_view name);
// The same from the bytes of a resource; damaged data ends the building where it goes wrong.
bool LoadMenuData(QMenu* menu, std::span<const uint8_t> data);
// Builds the resource and puts its items, in order, at the front of the item's submenu.
void LoadMenuResourceInto(QAction* item, std::string_view name);
// The item with the command, depth first: an item's sub-items before the item, later siblings
// before earlier ones; nullptr when absent.
QAction* FindMenuItemByCommand(QMenu* menu, int command);
// Appends to the menu a copy of the item (caption, state, command and what choosing it does)
// with copies of its sub-items.
QAction* CopyMenuItem(QMenu* menu, const QAction* source);
void CopyMenuItems(QMenu* menu, const QMenu* source);

// One part of a popup made of several menus; an entry without a source stands for a separator.
struct TPopupMenuEntry {
  QMenu* source = nullptr;
  std::function<void(QMenu*)> prepare;  // runs before the source is copied
};
// What updates the enabled and checked state of a menu's items (the command manager installs it).
void SetMenuStateUpdater(std::function<void(QMenu*)> updater);
// Frees the previous popup and builds the program-wide one from the entries (trailing empty
// entries make no separator).
QMenu* BuildPopupMenuFromList(const std::vector<TPopupMenuEntry>& entries);
// Builds the popup and shows it at the point; the command of the chosen item, 0 for none.
int PopupMenuFromList(QPoint at, const std::vector<TPopupMenuEntry>& entries);
// Frees the program-wide popup (at exit).
void FreeListPopupMenu();
