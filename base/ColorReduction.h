#pragma once
// Keeping pictures as small as their colours allow: the colour census, the exact conversion to a
// 1-, 4- or 8-bit palette bitmap, the reduction of a true-colour bitmap to 2..256 colours, and
// the quarter turn that printing uses. Colours here are pixel values 0xRRGGBB.

#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"

// Set by the web and eBook exports while they convert pictures: no 4-bit palettes.
extern bool NoFourBitPalettes;

// Distinct pixel values in increasing order.
using TColorList = std::vector<uint32_t>;

// Adds every distinct pixel value, rows from the last, stopping after the row at which the list
// holds more than 256 values; a transparent bitmap adds white too.
void CollectBitmapColors(const platform::TBitmap& bitmap, TColorList& list);
// Rewrites a bitmap of at most 256 colours exactly as a palette bitmap: 1 bit for one or two
// colours, 4 for up to 16 (8 with 17 entries while NoFourBitPalettes is set), else 8; the
// palette holds the colours in increasing order, then black up to 2^bits entries; a transparent
// colour becomes white. Returns the number of colours, or 0 when the bitmap keeps more (and is
// left as a 24-bit bitmap).
int ConvertToPalettedBitmap(platform::TBitmap& bitmap);
// An 8-bit bitmap with a palette of 2^(level + 1) colours (level 0..7): black and white at level
// 0, else an octree palette; error diffusion from 64 colours on. With showProgress the shell's
// progress position follows the rows.
platform::TBitmap ReduceBitmapColors(const platform::TBitmap& bitmap, int level, bool showProgress);
// Turns the bitmap a quarter to the left: pixel (x, y) goes to (y, width - 1 - x).
void RotateBitmapLeft(platform::TBitmap& bitmap);
