#pragma once
// The names of keys as hot-key texts show them: fixed names for the keys that type no
// character, else what the key types in the keyboard layout, upper-cased; a printable code that
// no key sends is the character itself.

#include <string>

#include "platform/KeyboardLayouts.h"

namespace platform::ui {

// The name of the virtual-key code in the layout; empty for a code that names no key.
std::u16string KeyName(int virtualKey, const TKeyboardLayoutName& layout);
// The same in the desktop's first keyboard layout.
std::u16string KeyName(int virtualKey);
// The virtual-key code of the key that types the character (alone) in the desktop's first
// keyboard layout; 0 when no key does.
int VirtualKeyOfChar(char32_t character);

}  // namespace platform::ui
