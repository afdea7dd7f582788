#pragma once
// THotKey: the hot-key edit. It shows and returns the program's key codes (byte 0 the modifiers
// 1 Shift, 2 Alt, 4 Ctrl; byte 1 the virtual key; byte 2 a chord's second key): a key pressed in
// it becomes its code; while only modifiers are held it shows them ("Ctrl+Shift+"); a first key
// that starts a chord shows as "Ctrl+K, " and the next key completes the chord. Caps Lock, Esc,
// Num Lock and Scroll Lock empty it, and so does leaving it between the two keys of a chord.

#include <cstdint>
#include <functional>
#include <string>

#include <QLineEdit>

namespace platform::ui {

// The text of a key code: "Ctrl+Shift+F5", "Ctrl+K, Y"; empty for 0.
std::string KeyCodeText(uint32_t code);

// Which first keys start two-key chords; the hot-key manager installs its test at start-up.
// Returns the previous test; without one no key starts a chord.
using TChordPrefixTest = std::function<bool(uint32_t code)>;
TChordPrefixTest SetChordPrefixTest(TChordPrefixTest test);

class THotKey : public QLineEdit {
 public:
  explicit THotKey(QWidget* parent = nullptr);

  // The key code; 0 for none. Setting it calls no handler.
  uint32_t HotKey() const { return m_code; }
  void SetHotKey(uint32_t code);
  // False for boxes that take single keys only.
  bool AllowChords = true;
  // What the box shows without a key ("None" unless a dialog sets it).
  void SetEmptyText(const std::string& text);

  // The user changed the key. Tested for being set before it is called.
  std::function<void(THotKey&)> OnChange;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Change(uint32_t code);
  void Redisplay();

  uint32_t m_code = 0;
  uint32_t m_pendingPrefix = 0;  // the first key of a chord waiting for its second
  uint8_t m_heldModifiers = 0;   // modifier keys held down in the box
  bool m_modifiersOnly = false;  // modifiers are held and no other key came yet
  QString m_emptyText = QStringLiteral("None");
};

}  // namespace platform::ui
