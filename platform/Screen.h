#pragma once
// The screen and input state as the interface code measures them, in device-independent pixels.

#include <vector>

#include "platform/Geometry.h"

namespace platform {

struct TScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Dots per inch of the primary screen in device-independent pixels; 96 without a screen.
int ScreenDpi();
// The whole primary screen.
TScreenRect ScreenRect();
// Every attached monitor; the primary screen alone without a GUI application.
std::vector<TScreenRect> MonitorRects();
// The screen less the room of panels and docks; the screen of the active window when there is one.
TScreenRect WorkArea();
// The pixel height of the interface font.
int InterfaceFontHeight();

// Where the mouse cursor is on the screen; (0, 0) without a GUI application.
TPoint CursorPosition();

// Keys and buttons whose state the program asks for.
enum class TInputKey { Shift, Ctrl, Alt, LeftButton, RightButton };
// True while the key or mouse button is held down.
bool IsInputKeyDown(TInputKey key);

}  // namespace platform
