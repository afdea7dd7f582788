#pragma once
// Keys of the document window. A key press is offered, in this order, to the in-place pop-ups,
// the table, list and floating-shape keys, the hot-key manager (through DocFormHooks, since the
// manager lives above the editor) and the caret navigation; a printable character that nobody
// took is typed. Keys with Alt (but not with Ctrl or AltGr) take the system-key path, which the
// hot-key manager sees first. The window system composes dead keys before they arrive, so a
// character reaches the window already accented.

#include <cstdint>
#include <string>

#include "platform/ui/KeyCodes.h"

// One key message as the window's handlers see it: the key, its shift state (bits 1 Shift,
// 2 Alt, 4 Ctrl) and whether the window used it.
struct TKeyMessage {
  int virtualKey = 0;
  uint8_t shift = 0;
  bool autoRepeat = false;
  bool altGr = false;
  bool keypad = false;
  bool handled = false;
};
TKeyMessage KeyMessageOf(const platform::ui::TKeyStroke& stroke);

// Bits of TDocForm::Flags that the keys use.
constexpr uint32_t kExtendingNavigation = 0x40;      // the navigation key in progress has Shift
constexpr uint32_t kCapsLockPressed = 0x100000;      // read by the next typed character
constexpr uint32_t kNumLockPressed = 0x200000;
constexpr uint32_t kEscCancelledCapture = 0x800000;  // the next Esc already cancelled a capture

// The Ctrl releases that open Fast Navigation: when the last one was (milliseconds of the tick
// clock, 0 none) and how many came within the double-click time of each other.
struct TCtrlReleases {
  uint32_t tick = 0;
  int32_t count = 0;
};
TCtrlReleases& CtrlReleases();

// Shape nudging by arrow keys: the step in twips, larger once the keys have been held that long.
constexpr int32_t kNudgeStep = 20;
constexpr int32_t kFastNudgeStep = 160;
constexpr uint32_t kFastNudgeAfterMs = 2000;
