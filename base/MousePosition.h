#pragma once
// Where the mouse is, on the screen and over a control.

#include "platform/Geometry.h"

class QWidget;

platform::TPoint GetMousePos();
// The cursor in the control's own coordinates.
platform::TPoint GetMousePosInControl(const QWidget& control);
// True when the control's screen rectangle holds the cursor.
bool IsCursorOverControl(const QWidget& control);
