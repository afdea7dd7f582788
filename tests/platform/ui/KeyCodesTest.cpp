/*
 * Follows a key from the Qt event to its name: KeyStrokeOf reads the event, VirtualKeyOf and
 * ShiftStateOf turn the stroke into a key number and modifier bits, and KeyName gives a key number
 * its text for a keyboard layout. KeyStrokeOf remembers between calls whether AltGr is held, so
 * the order of events matters and a press of AltGr lasts until its release is passed in too.
 */
#include "platform/ui/KeyCodes.h"

#include <QKeyEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ui/KeyNames.h"

namespace platform::ui {
namespace {

constexpr uint32_t kKeyRightOfL = 47;  // XKB key code of the US semicolon key
// XKB key code of the US Q key. It stands for the key's place, whatever character the layout types
// there.
constexpr uint32_t kKeyOfQ = 24;

// A keyCode of 0 stands for an event without a hardware key code, and a virtualKey of 0 for a key
// that has no number.
struct KeyCase {
  const char* name;
  // A plain int, since the table also holds a Cyrillic character that Qt::Key has no name for.
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  uint32_t keyCode;
  int virtualKey;
};

TEST(KeyCodes, TableMapsKeyEventsToVirtualKeys) {
  // The keypad modifier tells equal digits apart: 9 is 0x39 on the main block but 96 + 9 = 105 on
  // the keypad. The key code helps where the character does not: Odiaeresis gives 0xBA with the
  // code of the key right of L and 0 without it, while a US colon is found by its character alone.
  const std::vector<KeyCase> cases = {
      {"A", Qt::Key_A, {}, 0, 0x41},
      {"Z", Qt::Key_Z, Qt::ShiftModifier, 0, 0x5A},
      {"main 0", Qt::Key_0, {}, 0, 0x30},
      {"main 9", Qt::Key_9, {}, 0, 0x39},
      {"shifted main 1", Qt::Key_Exclam, Qt::ShiftModifier, 0, 0x31},
      {"F1", Qt::Key_F1, {}, 0, 0x70},
      {"F24", Qt::Key_F24, {}, 0, 0x87},
      {"PgUp", Qt::Key_PageUp, {}, 0, 33},
      {"PgDn", Qt::Key_PageDown, {}, 0, 34},
      {"End", Qt::Key_End, {}, 0, 35},
      {"Home", Qt::Key_Home, {}, 0, 36},
      {"Left", Qt::Key_Left, {}, 0, 37},
      {"Down", Qt::Key_Down, {}, 0, 40},
      {"Ins", Qt::Key_Insert, {}, 0, 45},
      {"Del", Qt::Key_Delete, {}, 0, 46},
      {"keypad 0", Qt::Key_0, Qt::KeypadModifier, 0, 96},
      {"keypad 9", Qt::Key_9, Qt::KeypadModifier, 0, 105},
      {"keypad *", Qt::Key_Asterisk, Qt::KeypadModifier, 0, 106},
      {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, 0, 107},
      {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, 0, 109},
      {"keypad .", Qt::Key_Period, Qt::KeypadModifier, 0, 110},
      {"keypad , (de)", Qt::Key_Comma, Qt::KeypadModifier, 0, 110},
      {"keypad /", Qt::Key_Slash, Qt::KeypadModifier, 0, 111},
      {"keypad 5 without Num Lock", Qt::Key_Clear, Qt::KeypadModifier, 0, 12},
      {"keypad 8 without Num Lock", Qt::Key_Up, Qt::KeypadModifier, 0, 38},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 0, 13},
      {"main minus", Qt::Key_Minus, {}, 0, 0xBD},
      {"right of L (us)", Qt::Key_Semicolon, {}, kKeyRightOfL, 0xBA},
      {"right of L (de)", Qt::Key_Odiaeresis, {}, kKeyRightOfL, 0xBA},
      {"right of L (us, no key code)", Qt::Key_Colon, Qt::ShiftModifier, 0, 0xBA},
      {"Cyrillic letter on Q", 0x0439, {}, kKeyOfQ, 'Q'},
      {"AltGr+Q typing @ (de)", Qt::Key_At, {}, kKeyOfQ, 'Q'},
      {"Esc", Qt::Key_Escape, {}, 0, 27},
      {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 0, 9},
      {"unknown", Qt::Key_LaunchMail, {}, 0, 0},
      {"Odiaeresis without key code", Qt::Key_Odiaeresis, {}, 0, 0},
  };
  for (const KeyCase& c : cases) {
    // The fourth argument is the native scan code. The native virtual key and modifiers stay 0, so
    // the result can't come from them.
    const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.keyCode, 0, 0);
    EXPECT_EQ(VirtualKeyOf(KeyStrokeOf(event)), c.virtualKey) << c.name;
  }
}

TEST(KeyCodes, AltGrIsNeverCtrlAlt) {
  const QKeyEvent altGr(QEvent::KeyPress, Qt::Key_AltGr, Qt::NoModifier);
  TKeyStroke stroke = KeyStrokeOf(altGr);
  EXPECT_TRUE(stroke.altGr);
  EXPECT_EQ(ShiftStateOf(stroke), 0);

  // AltGr can arrive as Ctrl and Alt together with the group switch. Both must be dropped from the
  // stroke, or typing @ with AltGr+Q would count as the hot key Ctrl+Alt+Q.
  const QKeyEvent typed(QEvent::KeyPress, Qt::Key_At, Qt::GroupSwitchModifier | Qt::ControlModifier | Qt::AltModifier,
                        kKeyOfQ, 0, 0, QStringLiteral("@"));
  stroke = KeyStrokeOf(typed);
  EXPECT_TRUE(stroke.altGr);
  EXPECT_FALSE(stroke.ctrl);
  EXPECT_FALSE(stroke.alt);

  // Held AltGr marks the keys typed with it even when no modifier says so, until released.
  const QKeyEvent altGrDown(QEvent::KeyPress, Qt::Key_AltGr, Qt::NoModifier);
  const QKeyEvent withAltGr(QEvent::KeyPress, Qt::Key_At, Qt::NoModifier, kKeyOfQ, 0, 0, QStringLiteral("@"));
  const QKeyEvent altGrUp(QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier);
  // Called for what it remembers, not for its result. The same withAltGr event then reads
  // differently before and after the release.
  KeyStrokeOf(altGrDown);
  EXPECT_TRUE(KeyStrokeOf(withAltGr).altGr);
  KeyStrokeOf(altGrUp);
  EXPECT_FALSE(KeyStrokeOf(withAltGr).altGr);

  // Ctrl and Alt without a group switch, and with AltGr released above, are a real Ctrl+Alt and
  // keep both bits.
  const QKeyEvent ctrlAlt(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
  stroke = KeyStrokeOf(ctrlAlt);
  EXPECT_FALSE(stroke.altGr);
  EXPECT_EQ(ShiftStateOf(stroke), kCtrlBit | kAltBit);
}

TEST(KeyNames, FixedNamesElseTheLayoutsCharacterUpperCased) {
  const TKeyboardLayoutName us{"us", ""};
  const TKeyboardLayoutName de{"de", ""};
  struct NameCase {
    int virtualKey;
    // A reference, so the layouts must outlive the table, as the two locals above do.
    const TKeyboardLayoutName& layout;
    std::u16string name;
  };
  // Key 0xBA shows the layout at work: ";" for us and "Ö" for de. Keys such as Enter have fixed
  // names, 12 and 101 share one, and 0 and 0xFF have an empty name.
  const std::vector<NameCase> cases = {
      {8, us, u"BkSp"},        {13, us, u"Enter"},         {27, us, u"Esc"},         {32, us, u"Space"},
      {33, us, u"PgUp"},       {46, us, u"Del"},           {0x41, us, u"A"},         {0x35, us, u"5"},
      {0x70, us, u"F1"},       {0x87, us, u"F24"},         {101, us, u"5 (NumPad)"}, {12, us, u"5 (NumPad)"},
      {106, us, u"* (NumPad)"}, {111, us, u"/ (NumPad)"},  {0xBA, us, u";"},         {0xBA, de, u"Ö"},
      {0xDB, de, u"Ü"},        {0x59, de, u"Y"},           {0xBD, us, u"-"},         {0xBF, de, u"-"},
      {0, us, u""},            {0xFF, us, u""},            {0x3D, us, u"="},         {0x3D, de, u"="},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(KeyName(c.virtualKey, c.layout), c.name) << c.virtualKey << " " << c.layout.layout;
  }
}

}  // namespace
}  // namespace platform::ui
