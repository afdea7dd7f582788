#pragma once
// The desktop's bell, sounded for a message of a kind; tests listen in place of the desktop.

#include <functional>

namespace platform {

// Sounds the bell for a message-box kind code (0x10, 0x20, 0x30, 0x40).
void MessageBeep(int code);
// A test seam whose default is the real behaviour; it registers no hook.
// Hands every beep to the listener instead of the desktop (tests); an empty listener restores the desktop.
void SetBeepListener(std::function<void(int code)> listener);

}  // namespace platform
