#pragma once
// What every picture decoder of the platform shares: its result and the size limit it checks
// from the picture's header before it decodes anything.

#include <cstdint>

namespace platform {

enum class TDecodeStatus : uint8_t {
  Ok,
  Damaged,   // not a picture of that kind, or cut short or corrupt
  TooLarge,  // more pixels than the limit allows
};

struct TDecodeLimits {
  uint64_t maxPixels = 0;
};

// True when width x height pixels (both at least 1) stay within the limit and within what a
// bitmap can hold.
bool WithinPixelLimit(int64_t width, int64_t height, const TDecodeLimits& limits);

}  // namespace platform
