/*
 * Turns key presses into key codes and shows them as text in a read-only line edit. keyPressEvent
 * and keyReleaseEvent move between three states: a chord waiting for its second key, modifiers
 * held alone, and a settled code. User input reaches m_code through Change, which refreshes the
 * text and then calls OnChange, while SetHotKey sets it silently. An installed test decides which
 * first keys start a chord.
 */
#include "platform/ui/HotKey.h"

#include <QKeyEvent>
#include <utility>

#include "platform/HookSlot.h"
#include "platform/Utf.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyNames.h"

namespace platform::ui {
namespace {

constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkMenu = 18;
constexpr int kVkReturn = 13;

TRequiredHook<bool(uint32_t)>& ChordPrefixTest() {
  static TRequiredHook<bool(uint32_t)> test{"TChordPrefixTest"};
  return test;
}
CORVANTA_REGISTER_HOOK_SLOT(ChordPrefixTest);

uint8_t ModifierBitOf(int virtualKey) {
  switch (virtualKey) {
    case kVkShift: return kShiftBit;
    case kVkControl: return kCtrlBit;
    case kVkMenu: return kAltBit;
    default: return 0;
  }
}

std::string ModifiersText(uint8_t modifiers) {
  std::string text;
  if (modifiers & kCtrlBit) text += "Ctrl+";
  if (modifiers & kShiftBit) text += "Shift+";
  if (modifiers & kAltBit) text += "Alt+";
  return text;
}

// Keys that leave the box empty: Caps Lock, Esc, Num Lock and Scroll Lock.
bool EmptiesTheBox(int virtualKey) { return virtualKey == 20 || virtualKey == 27 || virtualKey == 144 || virtualKey == 145; }

}  // namespace

std::string KeyCodeText(uint32_t code) {
  if (code == 0) return {};
  // The cast keeps byte 0, the modifiers; the shifts below bring down bytes 1 and 2 the same way.
  std::string text = ModifiersText(static_cast<uint8_t>(code));
  text += Utf16ToUtf8(KeyName(static_cast<uint8_t>(code >> 8)));
  if (const auto second = static_cast<uint8_t>(code >> 16)) text += ", " + Utf16ToUtf8(KeyName(second));
  return text;
}

TChordPrefixTest SetChordPrefixTest(TChordPrefixTest test) { return ChordPrefixTest().Install(std::move(test)); }

THotKey::THotKey(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  // The text is the key's name, not something to copy or paste.
  setContextMenuPolicy(Qt::NoContextMenu);
  Redisplay();
}

void THotKey::SetHotKey(uint32_t code) {
  m_code = code;
  // A half-typed chord is dropped, or Redisplay would go on showing its prefix instead of the new
  // code.
  m_pendingPrefix = 0;
  m_modifiersOnly = false;
  Redisplay();
}

void THotKey::SetEmptyText(const std::string& text) {
  m_emptyText = QString::fromStdString(text);
  Redisplay();
}

bool THotKey::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Every key but plain Enter (the dialog's default button) and Tab (the next control) is
    // the box's own.
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift is left out, so Shift+Tab still moves to the previous control.
    const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (!(plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab ||
                    key->key() == Qt::Key_Backtab))) {
      // Accepting the override makes Qt deliver the key as an ordinary press, so a combination
      // that is a shortcut elsewhere can be entered here.
      event->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}

void THotKey::keyPressEvent(QKeyEvent* event) {
  const TKeyStroke stroke = KeyStrokeOf(*event);
  const int virtualKey = VirtualKeyOf(stroke);
  const uint8_t modifiers = ShiftStateOf(stroke);
  if (virtualKey == 0 || (virtualKey == kVkReturn && modifiers == 0)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  if (const uint8_t bit = ModifierBitOf(virtualKey)) {
    // The event's own modifiers are added to count those already down when the box got the
    // keyboard.
    m_heldModifiers |= bit | modifiers;
    if (m_pendingPrefix) return;  // the chord's second key comes without its own modifiers
    m_modifiersOnly = true;
    Redisplay();
    return;
  }
  m_modifiersOnly = false;
  if (EmptiesTheBox(virtualKey)) {
    m_pendingPrefix = 0;
    Change(0);
    return;
  }
  if (m_pendingPrefix) {
    // The prefix is cleared before Change, because Redisplay shows a pending prefix ahead of the
    // code. Ctrl+K then Y gives 0x4B04 | 0x59 << 16 = 0x594B04.
    const uint32_t prefix = std::exchange(m_pendingPrefix, 0);
    Change(prefix | static_cast<uint32_t>(virtualKey & 0xFF) << 16);
    return;
  }
  // Ctrl+Shift+F5 gives 5 | 0x74 << 8 = 0x7405.
  const uint32_t code = modifiers | static_cast<uint32_t>(virtualKey & 0xFF) << 8;
  if (AllowChords && ChordPrefixTest() && ChordPrefixTest()(code)) {
    m_pendingPrefix = code;
    // OnChange runs here with code 0 and again when the second key completes the chord.
    Change(0);  // no whole key yet
    return;
  }
  Change(code);
}

void THotKey::keyReleaseEvent(QKeyEvent* event) {
  const uint8_t bit = ModifierBitOf(VirtualKeyOf(KeyStrokeOf(*event)));
  if (!bit) {
    QLineEdit::keyReleaseEvent(event);
    return;
  }
  m_heldModifiers &= static_cast<uint8_t>(~bit);
  // Once another key has come, letting go of the modifiers leaves its code alone.
  if (!m_modifiersOnly) return;
  // Modifiers let go without a key: the box is empty again.
  if (m_heldModifiers == 0) {
    m_modifiersOnly = false;
    Change(0);
    return;
  }
  Redisplay();
}

void THotKey::focusOutEvent(QFocusEvent* event) {
  // The releases of keys still held will go to another window or control, so they are forgotten
  // now.
  m_heldModifiers = 0;
  m_modifiersOnly = false;
  if (m_pendingPrefix) {
    m_pendingPrefix = 0;
    Change(0);
  } else {
    // Held modifiers never touched m_code, so this brings the stored key's text back.
    Redisplay();
  }
  QLineEdit::focusOutEvent(event);
}

void THotKey::Change(uint32_t code) {
  m_code = code;
  Redisplay();
  // Called last, so the handler finds the new code and text in place.
  if (OnChange) OnChange(*this);
}

void THotKey::Redisplay() {
  if (m_pendingPrefix) {
    setText(QString::fromStdString(KeyCodeText(m_pendingPrefix) + ", "));
  } else if (m_modifiersOnly) {
    setText(QString::fromStdString(ModifiersText(m_heldModifiers)));
  } else {
    setText(m_code ? QString::fromStdString(KeyCodeText(m_code)) : m_emptyText);
  }
}

}  // namespace platform::ui
