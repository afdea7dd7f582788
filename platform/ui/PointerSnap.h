#pragma once
// The desktop's option to move the mouse pointer onto the default button of a window that opens,
// kept where that option is kept: the user's "Control Panel\Mouse" "SnapToDefaultButton" value of
// the registry stand-in ("1" on).

class QWidget;

namespace platform::ui {

bool PointerSnapsToDefaultButton();
// With the option on, the pointer goes to the centre of the button; true when it moved.
bool SnapPointerToDefaultButton(const QWidget& button);

}  // namespace platform::ui
