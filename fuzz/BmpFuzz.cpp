// Bitmaps arrive as .bmp files, clipboard DIBs and records of metafiles: any bytes must decode as
// a file and as a packed DIB without a read out of bounds, and never beyond the pixel limit.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/BmpCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::span<const uint8_t> bytes(data, size);
  const platform::TDecodeLimits limits{1 << 20};
  platform::TBitmap bitmap;
  if (platform::DecodeBmp(bytes, limits, bitmap) == platform::TDecodeStatus::Ok) {
    // What was decoded must write and read back.
    platform::TBitmap again;
    if (platform::DecodeBmp(platform::EncodeBmp(bitmap), limits, again) != platform::TDecodeStatus::Ok) __builtin_trap();
  }
  // The same bytes as a DIB split after its header.
  const size_t split = size < 64 ? size / 2 : 64;
  (void)platform::DecodeDib(bytes.first(split), bytes.subspan(split), limits, bitmap);
  return 0;
}
