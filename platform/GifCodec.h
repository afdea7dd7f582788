#pragma once
// GIF pictures (GIF87a and GIF89a) through giflib: the first image, laid on the logical screen.
// Written pictures are one image of the bitmap's palette.
// The result is a 24-bit bitmap, or 32 bits with alpha where the image has a transparent colour
// or leaves part of the screen uncovered.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ImageCodec.h"

namespace platform {

[[nodiscard]] TDecodeStatus DecodeGif(std::span<const uint8_t> bytes, const TDecodeLimits& limits, TBitmap& bitmap);
// A GIF of a palette bitmap (1, 4 or 8 bits per pixel); empty for any other bitmap.
std::vector<uint8_t> EncodeGif(const TBitmap& bitmap);

}  // namespace platform
