// JPEG pictures come from files, documents and the clipboard: any bytes must decode or be refused
// without a read out of bounds and never beyond the pixel limit, and what decodes must write out
// and read back at the same size.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const platform::TDecodeLimits limits{1 << 20};
  platform::TBitmap bitmap;
  if (platform::DecodeJpeg(std::span<const uint8_t>(data, size), limits, bitmap) != platform::TDecodeStatus::Ok) {
    if (!bitmap.IsEmpty()) __builtin_trap();
    return 0;
  }
  if (bitmap.Width() * static_cast<uint64_t>(bitmap.Height()) > limits.maxPixels) __builtin_trap();
  const std::vector<uint8_t> written = platform::EncodeJpeg(bitmap, 75);
  platform::TBitmap again;
  if (platform::DecodeJpeg(written, limits, again) != platform::TDecodeStatus::Ok || again.Width() != bitmap.Width() ||
      again.Height() != bitmap.Height())
    __builtin_trap();
  return 0;
}
