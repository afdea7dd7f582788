#include "platform/ImageCodec.h"

#include "platform/Bitmap.h"

namespace platform {

bool WithinPixelLimit(int64_t width, int64_t height, const TDecodeLimits& limits) {
  if (width <= 0 || height <= 0) return false;
  // Checked with 64 bits: width x height x 4 of the largest bitmap must not wrap.
  if (static_cast<uint64_t>(width) > kMaxBitmapBytes || static_cast<uint64_t>(height) > kMaxBitmapBytes) return false;
  const auto pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  return pixels <= limits.maxPixels && pixels <= kMaxBitmapBytes / 4;
}

}  // namespace platform
