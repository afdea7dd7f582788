#pragma once
// Menus bound to the command manager: binding gives every item with a command the common click
// and its hot-key text; updating, just before a menu shows and in the idle refresh of the main
// window, sets each item's enabled, checked, default (bold) and visible state and the captions
// that depend on the document, then mends clashing accelerator letters.

#include <cstdint>
#include <string>

#include "platform/HookRegistry.h"

class QAction;
class QMenu;
class QWidget;

// Where a menu shows: the main window's menu bar, or a pop-up (context menus, drop-downs).
enum class TMenuPlace : uint8_t { MainMenu, Popup };

// The commands of the list markers, never shown.
bool IsMenuMarker(int32_t id);

// What updating reads that lives above the command core; the program fills every member at
// start-up.
struct TMenuUpdateHooks {
  // Side-by-side viewing is on.
  TRequiredHook<bool()> sideBySide{"TMenuUpdateHooks.sideBySide"};
  // The window caption of a document, for "View Side by Side With".
  TRequiredHook<std::u16string(const class TDoc&)> documentCaption{"TMenuUpdateHooks.documentCaption"};
  // The number of documents selected in the document bar.
  TRequiredHook<int()> selectedDocumentCount{"TMenuUpdateHooks.selectedDocumentCount"};
};
TMenuUpdateHooks& MenuUpdateHooks();

// Binds every item of the menu (a QMenu or a QMenuBar), children before parents. An item keeps
// a click handler it was given (kOwnClickProperty); rebinding never adds a second hot-key text.
void BindMenu(QWidget* menu, TMenuPlace place);
// Binds the pop-up menu and updates it each time before it shows.
void BindPopupMenu(QMenu* menu);
// Updates every item, then mends the accelerators of the top-level items.
void UpdateMenu(QWidget* menu);
// One item and, first, its children.
void UpdateCommandMenuItem(QAction* item);
// The click of every bound item: runs its command; from a pop-up menu with state flag 0x100
// set while it runs.
void MenuItemClick(QAction* sender);
// Frees separators that are not needed: those with only hidden markers before or after them,
// and those right after another separator (markers between them do not count).
void RemoveSpareSeparators(QMenu* submenu);

// The paste the plain Paste item performs: 3360, 3381, 3382 or 3383.
int32_t DefaultPasteCommand();
// The caption of a paste, copy, cut or delete command as the Paste item shows it.
std::string PasteCommandCaption(int32_t id);

// Makes BuildPopupMenuFromList's pop-ups update through the command manager.
void InstallCommandMenus();

// Property of an item that carries its own click handler: binding leaves the click alone.
constexpr const char* kOwnClickProperty = "ownClick";
