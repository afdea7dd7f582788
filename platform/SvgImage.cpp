#include "platform/SvgImage.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/QtBitmap.h"

namespace platform {

struct TSvgImage::TImpl {
  std::unique_ptr<QSvgRenderer> renderer;
  int width = 0;
  int height = 0;
  TBitmap natural;
  TBitmap sized;
};

namespace {

TBitmap Render(QSvgRenderer& renderer, int width, int height) {
  TBitmap bitmap;
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
  if (image.isNull()) return bitmap;
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(0, 0, image.width(), image.height()));
  painter.end();
  if (!BitmapFromImage(image, bitmap)) bitmap = TBitmap();
  return bitmap;
}

}  // namespace

TSvgImage::TSvgImage() : m_impl(std::make_unique<TImpl>()) {}
TSvgImage::~TSvgImage() = default;

TDecodeStatus TSvgImage::LoadFromBytes(std::span<const uint8_t> bytes, const TDecodeLimits& limits) {
  *m_impl = TImpl();
  auto renderer = std::make_unique<QSvgRenderer>(
      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  if (!renderer->isValid()) return TDecodeStatus::Damaged;
  QSize size = renderer->defaultSize();
  if (size.isEmpty()) size = renderer->viewBoxF().size().toSize();
  if (size.width() <= 0 || size.height() <= 0) return TDecodeStatus::Damaged;
  if (!WithinPixelLimit(size.width(), size.height(), limits)) return TDecodeStatus::TooLarge;
  m_impl->renderer = std::move(renderer);
  m_impl->width = size.width();
  m_impl->height = size.height();
  return TDecodeStatus::Ok;
}

bool TSvgImage::IsLoaded() const { return m_impl->renderer != nullptr; }
int TSvgImage::Width() const { return m_impl->width; }
int TSvgImage::Height() const { return m_impl->height; }

const TBitmap& TSvgImage::GetPngImage() {
  if (m_impl->natural.IsEmpty() && m_impl->renderer) m_impl->natural = Render(*m_impl->renderer, m_impl->width, m_impl->height);
  return m_impl->natural;
}

const TBitmap& TSvgImage::RenderAtSize(int width, int height) {
  if (width == m_impl->width && height == m_impl->height) return GetPngImage();
  if (m_impl->renderer && (m_impl->sized.Width() != width || m_impl->sized.Height() != height))
    m_impl->sized = Render(*m_impl->renderer, width, height);
  return m_impl->sized;
}

}  // namespace platform
