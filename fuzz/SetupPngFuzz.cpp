// The installer's PNG reader: any bytes decode within their declared size or are refused.

#include <cstddef>
#include <cstdint>
#include <span>

#include "setup/PngImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  TPNGImage image;
  try {
    image.LoadFromStream(std::span<const uint8_t>(data, size));
    if (image.Width() > 0 && image.Height() > 0) (void)image.PixelIndex(image.Width() - 1, image.Height() - 1);
  } catch (const EPngRefused&) {
  }
  return 0;
}
