#pragma once
// Where keys go besides the focused control: controls that carry the hot-key flag hand the key
// presses they leave unhandled (but Enter and Del) to the installed hot-key handler, and hot keys
// registered for the whole program are served before any control sees the key, while the
// program is active. Registration stands in for the desktop's global hot keys: other programs'
// keys cannot be taken.

#include <cstdint>
#include <functional>

#include "platform/ui/KeyCodes.h"

class QWidget;

namespace platform::ui {

// Gets a key press that a flagged control did not handle; true when it used it.
using THotKeyHandler = std::function<bool(const TKeyStroke& stroke, int virtualKey)>;
THotKeyHandler SetHotKeyHandler(THotKeyHandler handler);
void SetHotKeyFlag(QWidget* control, bool on);
bool HasHotKeyFlag(const QWidget* control);

// Gets the id of a registered hot key that was pressed.
using TSystemHotKeyHandler = std::function<void(int id)>;
TSystemHotKeyHandler SetSystemHotKeyHandler(TSystemHotKeyHandler handler);
// Registers the key (modifier bits 1 Shift, 2 Alt, 4 Ctrl, and a virtual-key code) under the id,
// replacing what the id had; false when another id has the key already.
[[nodiscard]] bool RegisterSystemHotKey(int id, uint8_t modifiers, int virtualKey);
void UnregisterSystemHotKey(int id);

}  // namespace platform::ui
