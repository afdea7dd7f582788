#pragma once
// PNG pictures, read and written by our own codec over zlib.
// Reading checks the whole header (size against the limit, depth against the colour type, both
// methods 0) before it decodes anything, ignores the chunk CRCs, and turns every picture into an
// ordinary bitmap: palette and grey pictures become 1-, 4- or 8-bit palette bitmaps, colour
// pictures 24-bit, and transparency is laid over white.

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
// On any failure the bitmap is left empty.
[[nodiscard]] TDecodeStatus DecodePng(std::span<const uint8_t> bytes, const TDecodeLimits& limits, TBitmap& bitmap);
// A 1-, 4- or 8-bit bitmap becomes a palette PNG of that depth, a 32-bit bitmap with alpha an RGBA
// PNG, any other an RGB PNG. Empty for an empty bitmap.
std::vector<uint8_t> EncodePng(const TBitmap& bitmap);

}  // namespace platform
