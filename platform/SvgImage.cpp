/*
 * Turns SVG bytes into bitmaps, a PNG file and a zlib copy, each made on demand. LoadFromStream
 * resets the whole TImpl and calls Parse, which settles the size and decides whether a renderer is
 * kept; Render then draws either the picture or the error message. The getters fill caches inside
 * TImpl and return references to them, so a later load, or a request for another size, changes
 * what an earlier reference shows.
 */
#include "platform/SvgImage.h"

#include <zlib.h>

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <optional>

#include "platform/PngCodec.h"
#include "platform/QtBitmap.h"
#include "platform/Screen.h"

namespace platform {

namespace {

constexpr int kDefaultSide = 100;
constexpr int kMessageSide = 200;
constexpr const char* kErrorMessage = "Error\rdisplaying\rSVG.";

// Pixels per unit of the absolute SVG length units.
std::optional<double> UnitPixels(QStringView unit) {
  // All units rest on the CSS inch of 96 pixels: 72pt, 6pc, 2.54cm and 25.4mm each make 96.
  // Relative units such as em and % give none.
  if (unit.isEmpty() || unit == u"px") return 1.0;
  if (unit == u"pt") return 96.0 / 72.0;
  if (unit == u"pc") return 16.0;
  if (unit == u"in") return 96.0;
  if (unit == u"cm") return 96.0 / 2.54;
  if (unit == u"mm") return 96.0 / 25.4;
  return std::nullopt;
}

// A length of the root element in whole pixels; none for what is missing, relative, unreadable,
// below 1 (nothing can be scaled to it) or beyond any picture.
std::optional<int> RootLength(QStringView text) {
  text = text.trimmed();
  qsizetype end = 0;
  // An e counts as an exponent only when no letter follows it. "1e3" is thus read whole as 1000,
  // while "2em" stops after the 2 and leaves "em", which UnitPixels rejects.
  while (end < text.size() && (text[end].isDigit() || text[end] == u'.' || text[end] == u'-' || text[end] == u'+' ||
                               ((text[end] == u'e' || text[end] == u'E') && end + 1 < text.size() && !text[end + 1].isLetter())))
    ++end;
  bool ok = false;
  const double number = text.first(end).toDouble(&ok);
  const std::optional<double> unit = UnitPixels(text.sliced(end).trimmed());
  if (!ok || !unit) return std::nullopt;
  const double pixels = number * *unit;
  // The negated comparison also turns away NaN, and the upper bound keeps the cast within int. The
  // fraction is dropped: "10mm" is 37.8 pixels and gives 37.
  if (!(pixels >= 1.0) || pixels > 1e9) return std::nullopt;
  return static_cast<int>(pixels);
}

}  // namespace

// Everything below limits is derived from bytes. A null renderer marks a picture that shows the
// message, and width and height then hold the message's size.
struct TSVGImage::TImpl {
  std::vector<uint8_t> bytes;
  TDecodeLimits limits;
  std::unique_ptr<QSvgRenderer> renderer;
  int width = 0;
  int height = 0;
  TBitmap natural;
  TBitmap sized;
  std::vector<uint8_t> pngStream;
  std::vector<uint8_t> compressed;
};

TSVGImage::TSVGImage() : m_impl(std::make_unique<TImpl>()) {}
TSVGImage::~TSVGImage() = default;

void TSVGImage::LoadFromStream(std::span<const uint8_t> stream, const TDecodeLimits& limits) {
  *m_impl = TImpl();
  m_impl->bytes.assign(stream.begin(), stream.end());
  m_impl->limits = limits;
  Parse();
}

void TSVGImage::SaveToStream(std::vector<uint8_t>& stream) const {
  stream.insert(stream.end(), m_impl->bytes.begin(), m_impl->bytes.end());
}

void TSVGImage::Assign(const TSVGImage& source) {
  // LoadFromStream releases the held bytes before it copies the span, so loading a picture from
  // itself would lose them.
  if (&source == this) return;
  LoadFromStream(source.m_impl->bytes, source.m_impl->limits);
}

bool TSVGImage::IsEmpty() const { return m_impl->bytes.empty(); }
bool TSVGImage::IsDrawable() const { return m_impl->renderer != nullptr; }
int TSVGImage::GetWidth() const { return m_impl->width; }
int TSVGImage::GetHeight() const { return m_impl->height; }

// The message size is set first, so that each early return leaves a consistent undrawable picture.
// At 144 DPI its side is 200 * 144 / 96 = 300 pixels.
void TSVGImage::Parse() {
  const int messageSide = kMessageSide * ScreenDpi() / 96;
  m_impl->width = m_impl->height = messageSide;
  if (m_impl->bytes.empty()) return;
  const QByteArray data(reinterpret_cast<const char*>(m_impl->bytes.data()), static_cast<qsizetype>(m_impl->bytes.size()));
  auto renderer = std::make_unique<QSvgRenderer>(data);
  if (!renderer->isValid()) return;
  int width = kDefaultSide;
  int height = kDefaultSide;
  QXmlStreamReader reader(data);
  // Skips the XML declaration, comments and document type to reach the root element, the only one
  // whose attributes are read.
  while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
  }
  if (reader.isStartElement()) {
    const QXmlStreamAttributes attributes = reader.attributes();
    if (attributes.hasAttribute(QStringLiteral("width"))) width = RootLength(attributes.value(QStringLiteral("width"))).value_or(kDefaultSide);
    if (attributes.hasAttribute(QStringLiteral("height"))) height = RootLength(attributes.value(QStringLiteral("height"))).value_or(kDefaultSide);
  }
  // Renderer and size are stored together and only after this check, so a picture over the limit
  // keeps the message's size and a null renderer.
  if (!WithinPixelLimit(width, height, m_impl->limits)) return;
  m_impl->renderer = std::move(renderer);
  m_impl->width = width;
  m_impl->height = height;
}

// On white: the picture scaled to the whole bitmap, or the message centred in it.
TBitmap TSVGImage::Render(int width, int height) const {
  TBitmap bitmap;
  // The limit is tested again because GetPngImageSized passes on whatever size its caller asks
  // for. A failed allocation gives an empty bitmap too.
  if (!WithinPixelLimit(width, height, m_impl->limits) || !bitmap.SetSize(width, height, TPixelFormat::Bits24)) return {};
  bitmap.Fill(0xFFFFFF);
  QImage image = BitmapPaintImage(bitmap);
  QPainter painter(&image);
  if (m_impl->renderer) {
    painter.setRenderHint(QPainter::Antialiasing);
    m_impl->renderer->render(&painter, QRectF(0, 0, width, height));
    return bitmap;
  }
  const QStringList lines = QString::fromLatin1(kErrorMessage).split(u'\r');
  const QFontMetrics metrics(painter.font());
  const int lineHeight = metrics.height();
  // Centres the block of three lines: with a height of 200 and lines of 16, the first starts at
  // (200 - 48) / 2 = 76.
  int top = (height - lineHeight * static_cast<int>(lines.size())) / 2;
  painter.setPen(Qt::black);
  for (const QString& line : lines) {
    painter.drawText(QRect(0, top, width, lineHeight), Qt::AlignHCenter | Qt::AlignTop, line);
    top += lineHeight;
  }
  return bitmap;
}

const TBitmap& TSVGImage::GetPngImage() {
  // An empty bitmap doubles as the mark for "not made yet", so a rendering that failed is tried
  // again at the next call.
  if (m_impl->natural.IsEmpty() && !IsEmpty()) m_impl->natural = Render(m_impl->width, m_impl->height);
  return m_impl->natural;
}

const TBitmap& TSVGImage::GetPngImageSized(int width, int height) {
  if (width == m_impl->width && height == m_impl->height) return GetPngImage();
  // Only one size besides the natural one is held; asking for two others in turn renders each
  // time.
  if (!IsEmpty() && (m_impl->sized.Width() != width || m_impl->sized.Height() != height))
    m_impl->sized = Render(width, height);
  return m_impl->sized;
}

const std::vector<uint8_t>& TSVGImage::GetPngStream() {
  if (m_impl->pngStream.empty()) m_impl->pngStream = EncodePng(GetPngImage());
  return m_impl->pngStream;
}

const std::vector<uint8_t>& TSVGImage::GetCompressedSvg() {
  if (!m_impl->compressed.empty() || IsEmpty()) return m_impl->compressed;
  const std::vector<uint8_t>& text = m_impl->bytes;
  // compressBound gives the worst-case length, so the output always fits. compress2 takes size as
  // the capacity and returns the length used in it, to which the buffer is then cut.
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::vector<uint8_t> stream(size);
  if (compress2(stream.data(), &size, text.data(), static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK) return m_impl->compressed;
  stream.resize(size);
  m_impl->compressed = std::move(stream);
  return m_impl->compressed;
}

}  // namespace platform
