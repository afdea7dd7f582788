/*
 * Reads the cursor in screen coordinates and maps it into a control through Qt, so the hit test
 * compares a local point with the control's local rectangle.
 */
#include "base/MousePosition.h"

#include <QWidget>

#include "platform/Screen.h"

platform::TPoint GetMousePos() { return platform::CursorPosition(); }

platform::TPoint GetMousePosInControl(const QWidget& control) {
  const platform::TPoint screen = GetMousePos();
  const QPoint local = control.mapFromGlobal(QPoint(screen.x, screen.y));
  return {local.x(), local.y()};
}

bool IsCursorOverControl(const QWidget& control) {
  const platform::TPoint local = GetMousePosInControl(control);
  return control.rect().contains(QPoint(local.x, local.y));
}
