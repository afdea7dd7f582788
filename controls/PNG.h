#pragma once
// TPNGImage: a bitmap that loads itself from PNG bytes and saves itself as PNG, for the program's
// own pictures (the toolbar image strip, renderings of SVG pictures). Palette pictures stay palette
// bitmaps, colour pictures become 24-bit, transparency is laid over white. A picture that cannot
// be read leaves it empty without a message; what follows is the caller's choice.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Bitmap.h"

class TPNGImage : public platform::TBitmap {
 public:
  // Replaces the picture by the PNG the bytes begin with; false, leaving it empty, when the PNG is
  // damaged or larger than the picture limit.
  [[nodiscard]] bool LoadFromStream(std::span<const uint8_t> stream);
  // Appends the picture as PNG: palette bitmaps as palette PNGs, others as RGB, so a 32-bit picture
  // becomes 24-bit (alpha over white) first.
  void SaveToStream(std::vector<uint8_t>& stream);
};
