/*
 * Names virtual-key codes for display and finds the code for a character. BaseName tries letters,
 * digits, function keys and fixed names first, and only then asks what the key at that US position
 * types in the given layout; KeyName adds the keypad mark. VirtualKeyOfChar searches the other way
 * through the same two lookups. Calls without a layout take the first desktop layout, so that list
 * must not be empty.
 */
#include "platform/ui/KeyNames.h"

#include <QString>
#include <array>
#include <string_view>
#include <utility>

#include "platform/ui/KeyCodes.h"

namespace platform::ui {
namespace {

constexpr std::array<std::pair<int, std::u16string_view>, 31> kFixedNames = {{
    {8, u"BkSp"},   {9, u"Tab"},    {13, u"Enter"},  {19, u"Pause"},  {27, u"Esc"},    {32, u"Space"},
    {33, u"PgUp"},  {34, u"PgDn"},  {35, u"End"},    {36, u"Home"},   {37, u"Left"},   {38, u"Up"},
    {39, u"Right"}, {40, u"Down"},  {45, u"Ins"},    {46, u"Del"},    {106, u"*"},     {107, u"+"},
    {109, u"-"},    {111, u"/"},    {3, u"Break"},   {16, u"Shift"},  {17, u"Ctrl"},   {18, u"Alt"},
    {20, u"Caps Lock"}, {44, u"Prnt Scrn"}, {91, u"Super"}, {92, u"Right Super"},
    {93, u"Menu"}, {144, u"Num Lock"}, {145, u"Scroll Lock"},
}};

constexpr int kKeypadFirst = 96;
constexpr int kKeypadLast = 111;

std::u16string BaseName(int virtualKey, const TKeyboardLayoutName& layout) {
  if (virtualKey == 12) return u"5";  // the keypad's 5 without Num Lock
  // Letters and digits are themselves: their codes follow the layout's letters already.
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
    return std::u16string(1, static_cast<char16_t>(virtualKey));
  }
  // Codes 96 to 105 are the keypad digits: 97 gives "1".
  if (virtualKey >= kKeypadFirst && virtualKey <= kKeypadFirst + 9) return std::u16string(1, u'0' + (virtualKey - kKeypadFirst));
  // F5 is 0x74, and 0x74 - 0x70 + 1 = 5.
  if (virtualKey >= 0x70 && virtualKey <= 0x87) return u"F" + QString::number(virtualKey - 0x70 + 1).toStdU16String();
  for (const auto& [key, name] : kFixedNames) {
    if (key == virtualKey) return std::u16string(name);
  }
  // The keypad's decimal key, 110, has no fixed name and comes through here, so it is named by the
  // layout's own decimal character.
  const std::optional<uint32_t> keyCode = UsKeyCodeOf(virtualKey);
  // A code that no key sends (0x3D, which "=" gives through the system-character path) is named
  // by the character it stands for.
  if (!keyCode) return virtualKey > 0x20 && virtualKey < 0x7F ? std::u16string(1, static_cast<char16_t>(virtualKey)) : u"";
  const std::optional<char32_t> typed = KeyCodeChar(*keyCode, layout);
  if (!typed) return {};
  // A key that types "ö" is named "Ö"; going through UCS-4 keeps characters beyond 16 bits whole.
  return QString::fromUcs4(&*typed, 1).toUpper().toStdU16String();
}

}  // namespace

std::u16string KeyName(int virtualKey, const TKeyboardLayoutName& layout) {
  std::u16string name = BaseName(virtualKey, layout);
  const bool keypad = virtualKey == 12 || (virtualKey >= kKeypadFirst && virtualKey <= kKeypadLast);
  // A key without a name stays empty, so callers never get the bare suffix.
  if (keypad && !name.empty()) name += u" (NumPad)";
  return name;
}

std::u16string KeyName(int virtualKey) {
  const std::vector<TKeyboardLayoutName> layouts = DesktopKeyboardLayouts();
  return KeyName(virtualKey, layouts.front());
}

int VirtualKeyOfChar(char32_t character) {
  if (character >= U'a' && character <= U'z') return static_cast<int>(character - U'a') + 'A';
  const TKeyboardLayoutName layout = DesktopKeyboardLayouts().front();
  // The bounds enclose the character keys' codes; codes in between that have no such key are
  // skipped.
  for (int virtualKey = '0'; virtualKey <= 0xE2; ++virtualKey) {
    const std::optional<uint32_t> keyCode = UsKeyCodeOf(virtualKey);
    if (keyCode && KeyCodeChar(*keyCode, layout) == character) return virtualKey;
  }
  return 0;
}

}  // namespace platform::ui
