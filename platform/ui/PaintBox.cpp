/*
 * Passes painting and mouse events on to callbacks that the owner may leave unset.
 */
#include "platform/ui/PaintBox.h"

#include <QMouseEvent>

namespace platform::ui {

void TPaintBox::PaintWindow(TCanvas& canvas, const TRegion&) {
  if (OnPaint) OnPaint(*this, canvas);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the box and released outside is no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick(*this);
}

void TPaintBox::enterEvent(QEnterEvent*) {
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TPaintBox::leaveEvent(QEvent*) {
  if (OnMouseLeave) OnMouseLeave(*this);
}

}  // namespace platform::ui
