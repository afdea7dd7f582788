/*
 * Loads a bitmap from PNG bytes within the shared decode limits and appends it to a byte vector as
 * PNG.
 */
#include "controls/PNG.h"

#include "base/PictureOptions.h"
#include "platform/PngCodec.h"

bool TPNGImage::LoadFromStream(std::span<const uint8_t> stream) {
  return platform::DecodePng(stream, PictureDecodeLimits(), *this) == platform::TDecodeStatus::Ok;
}

void TPNGImage::SaveToStream(std::vector<uint8_t>& stream) {
  // Converts the bitmap itself, which stays 24-bit after saving.
  if (Format() == platform::TPixelFormat::Bits32) ConvertTo(platform::TPixelFormat::Bits24);
  const std::vector<uint8_t> png = platform::EncodePng(*this);
  stream.insert(stream.end(), png.begin(), png.end());
}
