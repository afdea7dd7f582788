#pragma once
// Pop-ups that never take the focus (hints, extension bars, completion lists, palettes): frameless
// tool windows shown without activation, so the focus and the active window stay where they
// were, also when the pop-up is clicked.

#include "base/Forms.h"
#include "platform/Geometry.h"

namespace platform::ui {

class TNonActivatingPopup : public TShadowedForm {
 public:
  enum class TLayer { Normal, StayOnTop };
  explicit TNonActivatingPopup(QWidget* owner = nullptr, TLayer layer = TLayer::StayOnTop);

  // Shows the pop-up with its top left at the screen point, without activating it.
  void ShowAt(TPoint screenPoint);

 protected:
  void SetWindowParams() override;
  void childEvent(QChildEvent* event) override;

 private:
  TLayer m_layer;
};

// A hint pop-up holding one label in the desktop's hint colours (drag values, page numbers);
// the label carries the name tests look it up by.
TNonActivatingPopup* MakeLabelPopup(QWidget* owner, const QString& labelName, int margin = 2);

// The line of the screen-level feedback (across windows), drawn by a frameless topmost helper
// window: the same line again removes it, another line takes its place. The desktop does not
// let the program invert other programs' pixels, so the line is drawn in dots of black and
// white.
void ToggleScreenLine(TPoint screenStart, int length, bool vertical);
bool IsScreenLineShown();

// Closes every open menu of the program (the innermost first); true when one was open.
bool CloseOpenMenus();
// A menu (or another pop-up that holds the input) is open.
bool IsMenuOpen();

}  // namespace platform::ui
