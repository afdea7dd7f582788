/*
 * Reads Caps Lock from the X server and clears it there, unless an installed function takes over
 * the call. Both public calls look at one shared TKeyboardToggles first and use the desktop for an
 * empty member, so each can be replaced alone.
 */
#include "platform/KeyboardToggles.h"

#include <QGuiApplication>
#include <utility>

#include <X11/XKBlib.h>

namespace platform {
namespace {

TKeyboardToggles& Installed() {
  static TKeyboardToggles toggles;
  return toggles;
}

// The X display of the application, none off X (Wayland, offscreen).
Display* XDisplay() {
  auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return app ? app->display() : nullptr;
}

TToggleState DesktopCapsLockState() {
  Display* display = XDisplay();
  if (!display) return TToggleState::Unknown;
  XkbStateRec state{};
  if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return TToggleState::Unknown;
  // The locked modifiers are tested, not the pressed ones, since Caps Lock stays on after its key
  // is released.
  return (state.locked_mods & LockMask) ? TToggleState::On : TToggleState::Off;
}

bool DesktopSwitchCapsLockOff() {
  Display* display = XDisplay();
  if (!display) return false;
  // The mask limits the change to Lock; Num Lock and other locked modifiers keep their state.
  if (!XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0)) return false;
  // Xlib buffers the request, so without the flush it could wait until later X traffic.
  XFlush(display);
  return true;
}

}  // namespace

TToggleState CapsLockState() {
  const TKeyboardToggles& toggles = Installed();
  return toggles.capsLockState ? toggles.capsLockState() : DesktopCapsLockState();
}

bool SwitchCapsLockOff() {
  const TKeyboardToggles& toggles = Installed();
  return toggles.switchCapsLockOff ? toggles.switchCapsLockOff() : DesktopSwitchCapsLockOff();
}

TKeyboardToggles SetKeyboardToggles(TKeyboardToggles toggles) { return std::exchange(Installed(), std::move(toggles)); }

}  // namespace platform
