#pragma once
// TUpDown: the class library's up-down control, a pair of arrow buttons one above the other
// that repeat while held. It keeps no value: each press and each repeat is reported to the owner.

#include <cstdint>
#include <functional>

#include <QWidget>

class QToolButton;

namespace platform::ui {

enum class TUpDownButton : uint8_t { Up, Down };

class TUpDown : public QWidget {
 public:
  explicit TUpDown(QWidget* parent = nullptr);

  // The width the control takes beside its field.
  static int DefaultWidth();
  // Presses the button as the user would (once, no repeat).
  void Click(TUpDownButton button);
  QToolButton* Button(TUpDownButton button) const { return button == TUpDownButton::Up ? m_up : m_down; }

  // Tested for being set before it is called.
  std::function<void(TUpDown&, TUpDownButton)> OnClick;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* m_up;
  QToolButton* m_down;
};

}  // namespace platform::ui
