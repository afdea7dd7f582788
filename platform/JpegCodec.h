#pragma once
// JPEG pictures through libjpeg: decoding into 24-bit bitmaps (greyscale and CMYK pictures
// converted) after checking the header's size against the limit, and encoding 24-bit bitmaps.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ImageCodec.h"

namespace platform {

[[nodiscard]] TDecodeStatus DecodeJpeg(std::span<const uint8_t> bytes, const TDecodeLimits& limits, TBitmap& bitmap);
// Quality 1..100; empty when the bitmap cannot be written.
std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality);

}  // namespace platform
