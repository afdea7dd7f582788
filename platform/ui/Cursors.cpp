/*
 * Turns a standard shape or a named picture into a Qt cursor and sets it on a control. Both ways
 * end in a usable cursor, since the arrow stands in wherever no shape or picture is found.
 */
#include "platform/ui/Cursors.h"

#include <QCursor>
#include <QPixmap>
#include <QWidget>

#include "platform/ui/ResourcePicture.h"

namespace platform::ui {
namespace {

Qt::CursorShape ShapeOf(TStandardCursor cursor) {
  switch (cursor) {
    case TStandardCursor::Arrow: return Qt::ArrowCursor;
    case TStandardCursor::IBeam: return Qt::IBeamCursor;
    case TStandardCursor::Wait: return Qt::WaitCursor;
    case TStandardCursor::Cross: return Qt::CrossCursor;
    case TStandardCursor::UpArrow: return Qt::UpArrowCursor;
    case TStandardCursor::SizeNS: return Qt::SizeVerCursor;
    case TStandardCursor::SizeWE: return Qt::SizeHorCursor;
    // Qt names diagonals by the slash they resemble: FDiag runs from top left to bottom right,
    // BDiag from bottom left to top right.
    case TStandardCursor::SizeNWSE: return Qt::SizeFDiagCursor;
    case TStandardCursor::SizeNESW: return Qt::SizeBDiagCursor;
    case TStandardCursor::No: return Qt::ForbiddenCursor;
    case TStandardCursor::Hand: return Qt::PointingHandCursor;
    case TStandardCursor::AppStarting: return Qt::BusyCursor;
    case TStandardCursor::Help: return Qt::WhatsThisCursor;
    case TStandardCursor::Drag: return Qt::DragMoveCursor;
  }
  // Reached only by a value outside the enumeration; the switch has no default, so compilers can
  // warn of an unmapped shape.
  return Qt::ArrowCursor;
}

}  // namespace

QCursor StandardCursor(TStandardCursor cursor) { return ShapeOf(cursor); }

QCursor PictureCursor(std::string_view pictureName, TPoint hotSpot) {
  const QPixmap picture = ResourcePicture("PNG", pictureName);
  // Checked first, as a cursor needs a real pixmap to show.
  if (picture.isNull()) return Qt::ArrowCursor;
  return QCursor(picture, hotSpot.x, hotSpot.y);
}

void SetControlCursor(QWidget* control, TStandardCursor cursor) {
  if (control) control->setCursor(ShapeOf(cursor));
}

void SetControlCursor(QWidget* control, std::string_view pictureName, TPoint hotSpot) {
  if (control) control->setCursor(PictureCursor(pictureName, hotSpot));
}

}  // namespace platform::ui
