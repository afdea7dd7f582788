/*
 * Composes the small pictures for two-sided printing from PNG resources: a base is loaded, the
 * overlays picked by the mask are painted on it, and the result is scaled last. A missing base
 * gives a null image, while a missing overlay is just left out.
 */
#include "dialogs/print/DuplexPictures.h"

#include <QPainter>
#include <string>

#include "base/PictureConversions.h"
#include "base/ScreenMeasures.h"
#include "platform/QtBitmap.h"

namespace {

constexpr uint32_t kOutputTrayBits = 1u << 5 | 1u << 6;
constexpr int kOverlayCount = 7;

QImage Resource(const std::string& name) {
  const platform::TBitmap bitmap = LoadPngResource(name);
  if (bitmap.IsEmpty()) return {};
  return platform::BitmapImageView(bitmap).convertToFormat(QImage::Format_ARGB32);
}

// The overlay with the colour of its bottom-right pixel made transparent.
QImage Overlay(int number) {
  QImage picture = Resource("DPLX" + std::to_string(number));
  if (picture.isNull()) return picture;
  // Read before the loop, since the corner pixel itself is cleared there too.
  const QRgb key = picture.pixel(picture.width() - 1, picture.height() - 1);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) == key) picture.setPixel(x, y, qRgba(0, 0, 0, 0));
  return picture;
}

QImage Scaled(const QImage& picture) {
  if (picture.isNull()) return picture;
  return picture.scaled(ScaleToUIFont(picture.width()), ScaleToUIFont(picture.height()), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

}  // namespace

QImage BuildDuplexPicture(uint32_t mask) {
  QImage picture = Resource((mask & kOutputTrayBits) != 0 ? "DPLXMAIN2" : "DPLXMAIN1");
  if (picture.isNull()) return picture;
  QPainter painter(&picture);
  // Higher bits paint over lower ones. Mask 33 has bits 0 and 5, so the base is "DPLXMAIN2", with
  // "DPLX1" in its bottom-right corner and "DPLX6" at (1, 1).
  for (int bit = 0; bit < kOverlayCount; ++bit) {
    if ((mask & (1u << bit)) == 0) continue;
    const QImage overlay = Overlay(bit + 1);
    if (overlay.isNull()) continue;
    const bool onTray = (1u << bit & kOutputTrayBits) != 0;
    const QPoint at = onTray ? QPoint(1, 1) : QPoint(picture.width() - overlay.width(), picture.height() - overlay.height());
    painter.drawImage(at, overlay);
  }
  // Painting has to be finished before the image is read for scaling.
  painter.end();
  return Scaled(picture);
}

QImage BindingPicture(bool tablet) { return Scaled(Resource(tablet ? "BINDING2" : "BINDING1")); }
