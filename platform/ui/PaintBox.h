#pragma once
// TPaintBox: the class library's paint box, a plain area its owner paints through the canvas,
// and that reports clicks and the mouse entering and leaving it.

#include <functional>

#include "platform/ui/CustomControl.h"

namespace platform::ui {

class TPaintBox : public TCustomControl {
 public:
  explicit TPaintBox(QWidget* parent = nullptr) : TCustomControl(parent) {}
  // Each tested for being set before it is called.
  std::function<void(TPaintBox&, TCanvas& canvas)> OnPaint;
  std::function<void(TPaintBox&)> OnClick;
  std::function<void(TPaintBox&)> OnMouseEnter;
  std::function<void(TPaintBox&)> OnMouseLeave;

 protected:
  void PaintWindow(TCanvas& canvas, const TRegion& updateRegion) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

}  // namespace platform::ui
