#pragma once
// A minimal Windows-metafile writer: one bitmap stretched over the picture's window in a single
// META_STRETCHDIB record, for pictures that must travel as Windows metafiles.

#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"

namespace platform {

// A WMF whose window is the bitmap's size with the bitmap drawn over it; empty when a side
// exceeds what 16-bit coordinates can hold.
std::vector<uint8_t> WriteBitmapWmf(const TBitmap& bitmap);

}  // namespace platform
