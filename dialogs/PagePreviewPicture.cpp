/*
 * Paints a page preview on a filled background in an off-screen 32-bit bitmap and returns it as a
 * QPixmap.
 */
#include "dialogs/PagePreviewPicture.h"

#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"

QPixmap PagePreviewPicture(TPagePreview preview, QSize size) {
  platform::TBitmap picture;
  // An empty size or a failed SetSize gives a null pixmap.
  if (size.isEmpty() || !picture.SetSize(size.width(), size.height(), platform::TPixelFormat::Bits32)) return {};
  preview.background = kDialogFace;
  {
    platform::TPainterCanvas canvas(picture);
    canvas.FillRect({0, 0, size.width(), size.height()}, kDialogFace);
    PaintPagePreview(canvas, {0, 0, size.width(), size.height()}, preview);
  }
  return QPixmap::fromImage(platform::BitmapImageView(picture).copy());
}
