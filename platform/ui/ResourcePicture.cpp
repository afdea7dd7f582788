#include "platform/ui/ResourcePicture.h"

#include <QImage>
#include <span>

#include "platform/Bitmap.h"
#include "platform/JpegCodec.h"
#include "platform/QtBitmap.h"
#include "resources/Resources.h"

namespace platform::ui {

namespace {

// The program's own pictures are small; anything larger is not one of them.
constexpr TDecodeLimits kResourceLimits{uint64_t{4096} * 4096};

}  // namespace

QPixmap ResourcePicture(std::string_view type, std::string_view name) {
  const std::span<const uint8_t> bytes = FindResource(type, name);
  if (bytes.empty()) return {};
  if (type == "JPEG") {
    TBitmap bitmap;
    if (DecodeJpeg(bytes, kResourceLimits, bitmap) != TDecodeStatus::Ok) return {};
    return QPixmap::fromImage(BitmapImageView(bitmap).copy());
  }
  // Qt's reader keeps the transparency that the document codec lays over white.
  QImage picture;
  if (!picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG")) return {};
  return QPixmap::fromImage(picture);
}

QPixmap ResourcePictureFitting(std::string_view type, std::string_view name, QSize box) {
  const QPixmap picture = ResourcePicture(type, name);
  if (picture.isNull() || box.isEmpty()) return picture;
  return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace platform::ui
