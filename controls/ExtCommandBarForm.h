#pragma once
// TExtCommandBarForm: the borderless window that shows what did not fit on a command bar, under
// the bar (or beside it on a side band). It never takes the activation: the document keeps the
// keyboard focus.

#include "platform/ui/Popups.h"

class TCommandBar;

class TExtCommandBarForm final : public platform::ui::TNonActivatingPopup {
 public:
  // The inner bar carries the owner's tag, customisable flag and tooltip mode.
  explicit TExtCommandBarForm(TCommandBar& owner);

  TCommandBar& Bar() const { return *m_bar; }
  TCommandBar& Owner() const { return m_owner; }

 private:
  TCommandBar& m_owner;
  TCommandBar* m_bar;
};
