// GIF pictures come from files and documents and are turned into PNG pictures: any bytes must
// decode without a read out of bounds and never beyond the pixel limit.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/GifCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const platform::TDecodeLimits limits{1 << 20};
  platform::TBitmap bitmap;
  if (platform::DecodeGif(std::span<const uint8_t>(data, size), limits, bitmap) == platform::TDecodeStatus::Ok &&
      bitmap.Width() * static_cast<uint64_t>(bitmap.Height()) > limits.maxPixels)
    __builtin_trap();
  return 0;
}
