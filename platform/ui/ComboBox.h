#pragma once
// TComboBox: the class library's combo box in its two styles (an editable drop-down and a
// drop-down list), with items that carry an integer object, selection and text that the program
// sets without notifying anyone, the dropped-down state and the width of the dropped list.

#include <cstdint>
#include <functional>
#include <string>

#include <QComboBox>

namespace platform::ui {

class TComboBox : public QComboBox {
 public:
  enum class TStyle : uint8_t { DropDown, DropDownList };
  explicit TComboBox(QWidget* parent = nullptr, TStyle style = TStyle::DropDown);
  // A box freed with its list dropped down no longer counts as dropped down.
  ~TComboBox() override;

  TStyle Style() const { return m_style; }
  void SetStyle(TStyle style);

  void Clear();
  void AddItem(const std::string& text, int64_t object);
  int Count() const { return count(); }
  std::string ItemText(int index) const;
  int64_t ItemObject(int index) const;
  // The first item carrying the object; -1 when none does.
  int IndexOfObject(int64_t object) const;
  int ItemIndex() const { return currentIndex(); }
  std::string Text() const;
  // Set without calling any handler: the program's own updates are no user's choice. The text
  // selects the item of that text; an editable box shows any other text as it is.
  void SetItemIndexSilently(int index);
  void SetTextSilently(const std::string& text);

  bool IsDroppedDown() const { return m_droppedDown; }
  void DropDown();
  void CloseUp();
  // The dropped list's width; 0 the box's width.
  void SetDroppedWidth(int width) { m_droppedWidth = width; }
  int DroppedWidth() const { return m_droppedWidth; }
  // The box's height as the style makes it.
  int NaturalHeight() const { return sizeHint().height(); }

  // Each tested for being set before it is called.
  // The user chose an item from the list or pressed Enter in the edit part: once, and never for
  // text only typed.
  std::function<void(TComboBox&)> OnConfirm;
  // A key the box got; true when the handler took it.
  std::function<bool(TComboBox&, int key)> OnKeyPress;
  std::function<void(TComboBox&)> OnDropDown;
  std::function<void(TComboBox&)> OnEnter;
  std::function<void(TComboBox&)> OnMouseEnter;
  std::function<void(TComboBox&)> OnMouseLeave;

  // True while any box of the program has its list dropped down.
  static bool AnyDroppedDown();

 protected:
  void showPopup() override;
  void hidePopup() override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void KeepEditToItself();

  TStyle m_style;
  bool m_droppedDown = false;
  bool m_silent = false;
  int m_droppedWidth = 0;
};

}  // namespace platform::ui
