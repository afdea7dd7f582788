/*
 * Paints owner-drawn controls by way of a shared off-screen bitmap and answers the input method. A
 * paint clips the canvas to the update region, lets the derived class draw through PaintWindow,
 * then copies the same region to the window. Because the bitmap is shared, its clipping is put
 * back before the copy.
 */
#include "platform/ui/CustomControl.h"

#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QPainter>

#include "base/ServiceBitmap.h"
#include "platform/QtBitmap.h"
#include "platform/ui/Caret.h"

namespace platform::ui {

TCustomControl::TCustomControl(QWidget* parent) : QWidget(parent) {
  // The paint covers its whole update region: no background fill before it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_InputMethodEnabled);
}

void TCustomControl::Invalidate(const TRect& rect) {
  if (!rect.IsEmpty()) update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void TCustomControl::InvalidateAll() { update(); }

TRect TCustomControl::InputCursorRect() const {
  // The caret is shared too: while another control owns it, its rectangle says nothing about this
  // one.
  if (CaretOwner() != this) return {};
  return CaretRect();
}

void TCustomControl::paintEvent(QPaintEvent* event) {
  TServiceBitmap& bitmap = ServiceBitmap();
  const QRect bounds = event->region().boundingRect().intersected(QRect(0, 0, bitmap.Width(), bitmap.Height()));
  if (bounds.isEmpty()) return;
  TRegion update = TRegionAccess::Make(event->region());
  update.Intersect(TRect{0, 0, bitmap.Width(), bitmap.Height()});

  TCanvas& canvas = bitmap.DC();
  canvas.Save();
  canvas.SetClipRegion(update);
  // QRect's right and bottom are inclusive, Clip's are exclusive: left 10 and width 5 give right()
  // 14, so Clip ends at 15.
  bitmap.Clip = {bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
  PaintWindow(canvas, update);
  bitmap.ResetClip();
  canvas.Restore();

  QPainter painter(this);
  const QImage pixels = BitmapImageView(bitmap.Dib());
  // Bounds may span gaps between separate dirty parts, where the bitmap holds pixels not drawn by
  // this paint; the clip keeps them off the window.
  painter.setClipRegion(TRegionAccess::Get(update));
  painter.drawImage(bounds.topLeft(), pixels, bounds);
}

void TCustomControl::inputMethodEvent(QInputMethodEvent* event) {
  // Text still being composed arrives with an empty commit string and is not handed on.
  if (!event->commitString().isEmpty()) InputText(event->commitString().toStdU16String());
  event->accept();
}

QVariant TCustomControl::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle) {
    const TRect caret = InputCursorRect();
    return QRect(caret.left, caret.top, caret.Width(), caret.Height());
  }
  return QWidget::inputMethodQuery(query);
}

}  // namespace platform::ui
