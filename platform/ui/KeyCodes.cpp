#include "platform/ui/KeyCodes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <array>
#include <utility>

namespace platform::ui {
namespace {

constexpr uint32_t kEvdevOffset = 8;

// Character keys by their place on a US keyboard: virtual-key code, evdev code, and the Qt keys
// of what they type there without and with Shift.
struct TPlacedKey {
  int virtualKey;
  uint32_t evdev;
  int plain;
  int shifted;
};

constexpr std::array<TPlacedKey, 48> kPlacedKeys = {{
    {'1', 2, Qt::Key_1, Qt::Key_Exclam},          {'2', 3, Qt::Key_2, Qt::Key_At},
    {'3', 4, Qt::Key_3, Qt::Key_NumberSign},      {'4', 5, Qt::Key_4, Qt::Key_Dollar},
    {'5', 6, Qt::Key_5, Qt::Key_Percent},         {'6', 7, Qt::Key_6, Qt::Key_AsciiCircum},
    {'7', 8, Qt::Key_7, Qt::Key_Ampersand},       {'8', 9, Qt::Key_8, Qt::Key_Asterisk},
    {'9', 10, Qt::Key_9, Qt::Key_ParenLeft},      {'0', 11, Qt::Key_0, Qt::Key_ParenRight},
    {'Q', 16, Qt::Key_Q, Qt::Key_Q},              {'W', 17, Qt::Key_W, Qt::Key_W},
    {'E', 18, Qt::Key_E, Qt::Key_E},              {'R', 19, Qt::Key_R, Qt::Key_R},
    {'T', 20, Qt::Key_T, Qt::Key_T},              {'Y', 21, Qt::Key_Y, Qt::Key_Y},
    {'U', 22, Qt::Key_U, Qt::Key_U},              {'I', 23, Qt::Key_I, Qt::Key_I},
    {'O', 24, Qt::Key_O, Qt::Key_O},              {'P', 25, Qt::Key_P, Qt::Key_P},
    {'A', 30, Qt::Key_A, Qt::Key_A},              {'S', 31, Qt::Key_S, Qt::Key_S},
    {'D', 32, Qt::Key_D, Qt::Key_D},              {'F', 33, Qt::Key_F, Qt::Key_F},
    {'G', 34, Qt::Key_G, Qt::Key_G},              {'H', 35, Qt::Key_H, Qt::Key_H},
    {'J', 36, Qt::Key_J, Qt::Key_J},              {'K', 37, Qt::Key_K, Qt::Key_K},
    {'L', 38, Qt::Key_L, Qt::Key_L},              {'Z', 44, Qt::Key_Z, Qt::Key_Z},
    {'X', 45, Qt::Key_X, Qt::Key_X},              {'C', 46, Qt::Key_C, Qt::Key_C},
    {'V', 47, Qt::Key_V, Qt::Key_V},              {'B', 48, Qt::Key_B, Qt::Key_B},
    {'N', 49, Qt::Key_N, Qt::Key_N},              {'M', 50, Qt::Key_M, Qt::Key_M},
    {0xBA, 39, Qt::Key_Semicolon, Qt::Key_Colon}, {0xBB, 13, Qt::Key_Equal, Qt::Key_Plus},
    {0xBC, 51, Qt::Key_Comma, Qt::Key_Less},      {0xBD, 12, Qt::Key_Minus, Qt::Key_Underscore},
    {0xBE, 52, Qt::Key_Period, Qt::Key_Greater},  {0xBF, 53, Qt::Key_Slash, Qt::Key_Question},
    {0xC0, 41, Qt::Key_QuoteLeft, Qt::Key_AsciiTilde}, {0xDB, 26, Qt::Key_BracketLeft, Qt::Key_BraceLeft},
    {0xDC, 43, Qt::Key_Backslash, Qt::Key_Bar},   {0xDD, 27, Qt::Key_BracketRight, Qt::Key_BraceRight},
    {0xDE, 40, Qt::Key_Apostrophe, Qt::Key_QuoteDbl}, {0xE2, 86, 0, 0},
}};

// Keys that type no character, or that the keypad has apart from the main keys.
constexpr std::array<std::pair<int, int>, 36> kFunctionKeys = {{
    {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},        {Qt::Key_Backtab, 9},      {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},     {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},     {Qt::Key_CapsLock, 20},  {Qt::Key_Escape, 27},      {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},         {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},      {Qt::Key_Up, 38},        {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},     {Qt::Key_Insert, 45},    {Qt::Key_Delete, 46},      {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},   {Qt::Key_Super_R, 92},   {Qt::Key_Menu, 93},        {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145}, {Qt::Key_Clear, 12},   {Qt::Key_Cancel, 3},       {Qt::Key_Help, 47},
    {Qt::Key_Sleep, 95},     {Qt::Key_Select, 41},    {Qt::Key_Execute, 43},     {Qt::Key_Printer, 42},
}};

// The keypad's own keys while it types digits and operators.
int KeypadKey(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma: return 110;
    case Qt::Key_Slash: return 111;
    default: return 0;
  }
}

// Whether AltGr is held: the window system reports the key itself but not always a modifier
// on the keys typed with it.
class TAltGrWatcher : public QObject {
 public:
  bool down = false;

  TAltGrWatcher() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  }

  void Note(const QEvent& event) {
    const bool key = event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
    if (key && static_cast<const QKeyEvent&>(event).key() == Qt::Key_AltGr) down = event.type() == QEvent::KeyPress;
    if (event.type() == QEvent::ApplicationDeactivate) down = false;
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    Note(*event);
    return false;
  }
};

TAltGrWatcher& AltGr() {
  static TAltGrWatcher* watcher = new TAltGrWatcher;
  return *watcher;
}

int FunctionKey(int qtKey) {
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
  for (const auto& [qt, vk] : kFunctionKeys) {
    if (qt == qtKey) return vk;
  }
  return 0;
}

}  // namespace

uint8_t ShiftStateOf(const TKeyStroke& stroke) {
  return static_cast<uint8_t>((stroke.shift ? kShiftBit : 0) | (stroke.alt ? kAltBit : 0) | (stroke.ctrl ? kCtrlBit : 0));
}

TKeyStroke KeyStrokeOf(const QKeyEvent& event) {
  TKeyStroke stroke;
  stroke.qtKey = event.key();
  stroke.keyCode = event.nativeScanCode();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  stroke.keypad = modifiers.testFlag(Qt::KeypadModifier);
  stroke.shift = modifiers.testFlag(Qt::ShiftModifier);
  stroke.ctrl = modifiers.testFlag(Qt::ControlModifier);
  stroke.alt = modifiers.testFlag(Qt::AltModifier);
  AltGr().Note(event);
  stroke.altGr = modifiers.testFlag(Qt::GroupSwitchModifier) || event.key() == Qt::Key_AltGr || AltGr().down;
  // Some layouts report AltGr as Ctrl+Alt as well; the key is AltGr alone then.
  if (stroke.altGr) stroke.ctrl = stroke.alt = false;
  stroke.autoRepeat = event.isAutoRepeat();
  stroke.text = event.text().toStdU16String();
  return stroke;
}

bool IsAltGrDown() { return AltGr().down; }

int VirtualKeyOf(const TKeyStroke& stroke) {
  if (stroke.qtKey == Qt::Key_AltGr) return 18;
  if (stroke.keypad) {
    if (const int key = KeypadKey(stroke.qtKey)) return key;
    // Without Num Lock the keypad's keys are the navigation keys; its 5 is the clear key.
    return FunctionKey(stroke.qtKey);
  }
  if (const int key = FunctionKey(stroke.qtKey)) return key;
  // Letters keep the layout's letter (as the system's codes do); other character keys, and
  // letters of other scripts, take their US place.
  if (stroke.qtKey >= Qt::Key_A && stroke.qtKey <= Qt::Key_Z) return 'A' + (stroke.qtKey - Qt::Key_A);
  if (stroke.keyCode > kEvdevOffset) {
    for (const TPlacedKey& key : kPlacedKeys) {
      if (key.evdev + kEvdevOffset == stroke.keyCode) return key.virtualKey;
    }
  }
  for (const TPlacedKey& key : kPlacedKeys) {
    if (key.plain != 0 && (key.plain == stroke.qtKey || key.shifted == stroke.qtKey)) return key.virtualKey;
  }
  return 0;
}

std::optional<uint32_t> UsKeyCodeOf(int virtualKey) {
  if (virtualKey == 110) return 83 + kEvdevOffset;  // the keypad's decimal key
  for (const TPlacedKey& key : kPlacedKeys) {
    if (key.virtualKey == virtualKey) return key.evdev + kEvdevOffset;
  }
  return std::nullopt;
}

}  // namespace platform::ui
