#include "platform/PngCodec.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "platform/QtBitmap.h"

namespace platform {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t ReadU32BE(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

}  // namespace

bool HasPngSignature(std::span<const uint8_t> bytes) {
  return bytes.size() >= 8 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin());
}

bool ReadPngSize(std::span<const uint8_t> bytes, int64_t& width, int64_t& height) {
  // The signature, then the IHDR chunk: length, type, width and height big-endian.
  if (!HasPngSignature(bytes) || bytes.size() < 24) return false;
  if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return false;
  width = ReadU32BE(bytes.data() + 16);
  height = ReadU32BE(bytes.data() + 20);
  return true;
}

TDecodeStatus DecodePng(std::span<const uint8_t> bytes, const TDecodeLimits& limits, TBitmap& bitmap) {
  int64_t width = 0;
  int64_t height = 0;
  if (!ReadPngSize(bytes, width, height) || width == 0 || height == 0) return TDecodeStatus::Damaged;
  if (!WithinPixelLimit(width, height, limits)) return TDecodeStatus::TooLarge;
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  // The header was checked against the limit; the reader's own cap must not refuse it again.
  reader.setAllocationLimit(0);
  const QImage image = reader.read();
  if (image.isNull()) return TDecodeStatus::Damaged;
  return BitmapFromImage(image, bitmap) ? TDecodeStatus::Ok : TDecodeStatus::Damaged;
}

std::vector<uint8_t> EncodePng(const TBitmap& bitmap) {
  const QImage image = BitmapImageView(bitmap);
  if (image.isNull()) return {};
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return std::vector<uint8_t>(data.begin(), data.end());
}

}  // namespace platform
