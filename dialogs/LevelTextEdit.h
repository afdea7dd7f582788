#pragma once
// TLevelTextEdit: the one-line field in which the lists dialog edits a numbered level's text.
// Ordinary characters are typed; number placeholders (codes 0 to 8, one per level) are put in by
// the dialog and shown as the number they render on their level's colour. At most 255
// characters; refused input beeps.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/CustomControl.h"

class TLevelTextEdit : public platform::ui::TCustomControl {
 public:
  static constexpr size_t kMaxLength = 255;
  // A placeholder's look: its background colour and the number it shows.
  struct TPlaceholderLook {
    uint32_t color = 0;
    std::u16string text;
  };
  using TDescribe = std::function<TPlaceholderLook(char16_t code)>;

  explicit TLevelTextEdit(QWidget* parent = nullptr);

  // Asked for each placeholder's look; called after every change of the text.
  void SetDescribe(TDescribe describe) { m_describe = std::move(describe); }
  void SetOnChange(std::function<void()> changed) { m_changed = std::move(changed); }

  // The text with the caret at the index, laid out from the first character.
  void SetText(std::u16string_view text, size_t caret);
  std::u16string Text() const { return m_text; }
  size_t Caret() const { return m_caret; }
  size_t FirstShown() const { return m_firstShown; }
  // Inserts a character at the caret and moves the caret after it (the dialog's placeholders).
  void InsertAtCaret(char16_t c);
  // Removes every character of the code; the caret moves back over those before it.
  void RemoveAll(char16_t c);
  // Measures every character again and chooses the first shown so that the caret is visible.
  void Relayout(size_t firstShown);

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::u16string Shown(char16_t c) const;
  void MoveCaret(size_t caret);
  void Changed();
  void Paste();
  void PlaceCaret();
  int CaretX() const;

  std::u16string m_text;
  std::vector<int> m_widths;
  size_t m_firstShown = 0;
  size_t m_caret = 0;
  TDescribe m_describe;
  std::function<void()> m_changed;
};
