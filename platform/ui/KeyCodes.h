#pragma once
// The program's key codes are the virtual-key codes that settings store. One table turns the
// key events of the window system into them: letters, digits, F1 to F24, the navigation keys,
// the numeric keypad apart from the main keys, and the other character keys by the place they
// have on a US keyboard, whatever the layout. AltGr is its own modifier, never Ctrl+Alt.

#include <cstdint>
#include <optional>
#include <string>

class QKeyEvent;

namespace platform::ui {

// A key press or release as the key handlers see it.
struct TKeyStroke {
  int qtKey = 0;              // the window system's key
  uint32_t keyCode = 0;       // the XKB key code (evdev code + 8); 0 when unknown
  bool keypad = false;        // from the numeric keypad
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGr = false;
  bool autoRepeat = false;
  std::u16string text;        // what the key types
};

// Modifier bits of key codes and key handlers: 1 Shift, 2 Alt, 4 Ctrl.
constexpr uint8_t kShiftBit = 1;
constexpr uint8_t kAltBit = 2;
constexpr uint8_t kCtrlBit = 4;
uint8_t ShiftStateOf(const TKeyStroke& stroke);

TKeyStroke KeyStrokeOf(const QKeyEvent& event);
// Whether AltGr is held now (as far as the program's windows have seen its key).
bool IsAltGrDown();
// The virtual-key code of the key; 0 for a key the table does not know, which callers ignore.
int VirtualKeyOf(const TKeyStroke& stroke);
// The XKB key code of the key that has the virtual-key code on a US keyboard (letters, digits and
// the other character keys); none for keys that type no character.
std::optional<uint32_t> UsKeyCodeOf(int virtualKey);

}  // namespace platform::ui
