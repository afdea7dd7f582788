#pragma once
// A minimal enhanced-metafile writer: one bitmap drawn at (0, 0) at its own size, for pictures
// that must travel as metafiles (the clipboard, writers that want one).

#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"

namespace platform {

// An EMF of the bitmap's size (frame at 96 pixels per inch) with the bitmap drawn at (0, 0).
std::vector<uint8_t> WriteBitmapEmf(const TBitmap& bitmap);

}  // namespace platform
