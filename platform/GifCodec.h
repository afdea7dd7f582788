#pragma once
// GIF pictures (GIF87a and GIF89a) through giflib: the first image, laid on the logical screen.
// The result is a 24-bit bitmap, or 32 bits with alpha where the image has a transparent colour
// or leaves part of the screen uncovered.

#include <cstdint>
#include <span>

#include "platform/Bitmap.h"
#include "platform/ImageCodec.h"

namespace platform {

[[nodiscard]] TDecodeStatus DecodeGif(std::span<const uint8_t> bytes, const TDecodeLimits& limits, TBitmap& bitmap);

}  // namespace platform
