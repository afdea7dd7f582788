// SVG pictures come from files and documents: any bytes must load, within the pixel limit, and
// render at a small size, as the picture or as its message.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzApplication.h"
#include "platform/SvgImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzApplication();
  if (size > (1u << 20)) return 0;
  const platform::TDecodeLimits limits{1 << 22};
  platform::TSVGImage image;
  image.LoadFromStream(std::span<const uint8_t>(data, size), limits);
  if (static_cast<uint64_t>(image.GetWidth()) * static_cast<uint64_t>(image.GetHeight()) > limits.maxPixels) __builtin_trap();
  const platform::TBitmap& bitmap = image.GetPngImageSized(24, 16);
  if (!bitmap.IsEmpty() && (bitmap.Width() != 24 || bitmap.Height() != 16)) __builtin_trap();
  return 0;
}
