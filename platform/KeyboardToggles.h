#pragma once
// The keyboard's Caps Lock toggle: read from the X server's keyboard state where the desktop
// runs on X, unknown elsewhere. Tests install a stand-in.

#include <cstdint>
#include <functional>

namespace platform {

enum class TToggleState : uint8_t { Off, On, Unknown };

struct TKeyboardToggles {
  std::function<TToggleState()> capsLockState;
  // Turns Caps Lock off as a key press and release would; false when the desktop allows none.
  std::function<bool()> switchCapsLockOff;
};

TToggleState CapsLockState();
bool SwitchCapsLockOff();

// A test seam whose default is the real behaviour; it registers no hook.
// Installs a stand-in (empty members: the desktop's again) and returns the previous one.
TKeyboardToggles SetKeyboardToggles(TKeyboardToggles toggles);

}  // namespace platform
