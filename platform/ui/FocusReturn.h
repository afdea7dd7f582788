#pragma once
// The keyboard's way back after a menu, a dialog or a message box closes: the window it came
// from is active again and its control has the keyboard, never the menu bar that a closed menu
// leaves in its keyboard mode. Window managers hand the activation back only to a dialog's owner,
// most of the program's dialogs have none, and without a window manager nothing would.

#include <functional>

class QWidget;

namespace platform::ui {

// The control that gets the keyboard back when its window has none left (the active document
// window, or the main window itself); null when nothing should.
using TFocusHome = std::function<QWidget*()>;
// Installs the home and returns the one it replaces; an empty one stops the returns.
TFocusHome SetFocusHome(TFocusHome home);

}  // namespace platform::ui
