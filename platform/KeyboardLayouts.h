#pragma once
// The desktop's keyboard layouts (XKB layout and variant names) and the character a key types
// in each, from the xkeyboard-config data through libxkbcommon.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct TKeyboardLayoutName {
  std::string layout;   // "us", "de", "ru"
  std::string variant;  // empty for the layout's default

  bool operator==(const TKeyboardLayoutName&) const = default;
};

// The desktop's layouts in its order: $XKB_DEFAULT_LAYOUT (with $XKB_DEFAULT_VARIANT), else
// XKBLAYOUT (with XKBVARIANT) of /etc/default/keyboard, else "us".
std::vector<TKeyboardLayoutName> DesktopKeyboardLayouts();
// The language id that a layout serves ("de" 1031, "ru" 1049); 1033 when unknown.
int KeyboardLayoutLanguage(const TKeyboardLayoutName& layout);
// The character that the key of the XKB key code (the evdev code + 8) types without modifiers in
// the layout; none when it types nothing or the layout cannot be loaded.
std::optional<char32_t> KeyCodeChar(uint32_t keyCode, const TKeyboardLayoutName& layout);
// The character that the key typing `ch` in `from` (alone or with Shift only) types with the same
// modifiers in `to`; none when no such key exists, the key types nothing in `to`, or a layout
// cannot be loaded.
std::optional<char32_t> TranslateKeyChar(char32_t ch, const TKeyboardLayoutName& from, const TKeyboardLayoutName& to);

}  // namespace platform
