#pragma once
// TCheckListBox: a list box with a check box before every row. A click on the box or Space
// toggles the row (each press of a double click too) (a grayed row becomes checked) and tells the owner; rows whose check is
// disabled keep their state but can still be selected. The program's own state changes notify
// nobody.

#include <cstdint>
#include <functional>

#include "platform/ui/ListBox.h"

namespace platform::ui {

enum class TCheckState : uint8_t { Unchecked = 0, Checked = 1, Grayed = 2 };

class TCheckListBox : public TListBox {
 public:
  explicit TCheckListBox(QWidget* parent = nullptr, TListBoxStyle style = TListBoxStyle::Standard);

  TCheckState State(int index) const;
  void SetState(int index, TCheckState state);
  bool Checked(int index) const { return State(index) == TCheckState::Checked; }
  void SetChecked(int index, bool checked) { SetState(index, checked ? TCheckState::Checked : TCheckState::Unchecked); }
  // Whether the user may change the row's check (new rows may).
  bool ItemEnabled(int index) const;
  void SetItemEnabled(int index, bool enabled);
  // Toggles the row as a click on its box does; false when its check is disabled.
  bool ToggleItem(int index);

  // The user changed the row's check, by mouse or Space. Tested for being set before it is called.
  std::function<void(TCheckListBox&, int index)> OnClickCheck;

  int DrawingIndent() const override;
  void DrawRowDecoration(QPainter& painter, int index, const QRect& rowRect) const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace platform::ui
