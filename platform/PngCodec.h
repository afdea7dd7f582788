#pragma once
// PNG pictures. Decoding checks the size in the header against the limit first; the result is a
// 24-bit bitmap, or 32 bits with alpha when the picture has transparency. Encoding keeps palette
// bitmaps as palette PNGs.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ImageCodec.h"

namespace platform {

// True when the bytes begin with the PNG signature.
bool HasPngSignature(std::span<const uint8_t> bytes);
// The width and height of the header chunk; false when there is none.
[[nodiscard]] bool ReadPngSize(std::span<const uint8_t> bytes, int64_t& width, int64_t& height);
[[nodiscard]] TDecodeStatus DecodePng(std::span<const uint8_t> bytes, const TDecodeLimits& limits, TBitmap& bitmap);
// Empty when the bitmap cannot be written.
std::vector<uint8_t> EncodePng(const TBitmap& bitmap);

}  // namespace platform
