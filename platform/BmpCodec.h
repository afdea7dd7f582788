#pragma once
// Windows bitmaps: BMP files and packed device-independent bitmaps (the info header with its
// colour table and the pixel rows), as files, metafile records and the clipboard carry them.
// 1-, 4- and 8-bit pictures (also run-length encoded) stay palette bitmaps; 16-, 24- and 32-bit
// ones become 24-bit bitmaps (32 bits with alpha when the header declares an alpha mask).

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ImageCodec.h"

namespace platform {

// A BMP file: the 14-byte file header, then a DIB whose pixels start at the header's offset.
[[nodiscard]] TDecodeStatus DecodeBmp(std::span<const uint8_t> bytes, const TDecodeLimits& limits, TBitmap& bitmap);
// A DIB given as its header part (info header, masks, colour table) and its pixel part.
[[nodiscard]] TDecodeStatus DecodeDib(std::span<const uint8_t> info, std::span<const uint8_t> pixels,
                                      const TDecodeLimits& limits, TBitmap& bitmap);
// The bytes of a packed DIB's header part (info header, masks, colour table) that its pixels
// follow; 0 when the header is not sound or the part reaches past the bytes.
size_t PackedDibInfoSize(std::span<const uint8_t> packed);
// A packed DIB: the header part and the pixels in one block.
[[nodiscard]] TDecodeStatus DecodePackedDib(std::span<const uint8_t> packed, const TDecodeLimits& limits, TBitmap& bitmap);
// The info header and colour table of a bitmap as a DIB has them (40-byte header, rows from the
// bottom, no compression; a 32-bit bitmap is written with 24 bits).
std::vector<uint8_t> EncodeDibHeader(const TBitmap& bitmap);
// The pixel rows of that DIB, from the bottom row up.
std::vector<uint8_t> EncodeDibPixels(const TBitmap& bitmap);
// A whole BMP file of the bitmap.
std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap);

}  // namespace platform
