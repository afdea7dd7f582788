/*
 * Builds the metafile as one byte vector in a single pass: a header, one record that carries the
 * bitmap and its placement, and an end record. Sizes and offsets are written before the data they
 * describe, so they are computed up front from the encoded bitmap and must match what is appended
 * later. Values go out as little-endian 32-bit words through Append32, and the DIB header and
 * pixels are copied in as encoded.
 */
#include "platform/EmfWriter.h"

#include <cmath>

#include "platform/BmpCodec.h"
#include "platform/ByteOrder.h"
#include "platform/Metafile.h"

namespace platform {

namespace {

// The fixed part of the record: 20 words of 4 bytes, from the record type to the destination
// height. The DIB header follows at this offset, so a field added or dropped below must change it.
constexpr size_t kStretchDiBitsSize = 80;
constexpr size_t kEofSize = 20;
constexpr uint32_t kSrcCopy = 0x00CC0020;

// Grows the vector first and then writes in place; the position is kept as an index because
// resizing may move the storage.
void Append32(std::vector<uint8_t>& out, uint32_t value) {
  const size_t at = out.size();
  out.resize(at + 4);
  WriteU32LE(out.data() + at, value);
}

void AppendRect(std::vector<uint8_t>& out, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  for (int32_t value : {left, top, right, bottom}) Append32(out, static_cast<uint32_t>(value));
}

}  // namespace

std::vector<uint8_t> WriteBitmapEmf(const TBitmap& bitmap) {
  const TMetafileDevice device;
  const int32_t width = bitmap.Width();
  const int32_t height = bitmap.Height();
  const std::vector<uint8_t> info = EncodeDibHeader(bitmap);
  const std::vector<uint8_t> pixels = EncodeDibPixels(bitmap);
  const size_t recordSize = kStretchDiBitsSize + info.size() + pixels.size();
  const size_t total = kEmfHeaderSize + recordSize + kEofSize;
  // Converts pixels to hundredths of a millimetre, the unit of an EMF frame. On a device 1920
  // pixels and 508 mm wide, 96 pixels give 96 * 508 * 100 / 1920 = 2540, one inch.
  auto frame = [&](int32_t pixelsAlong, int32_t devicePixels, int32_t deviceMillimetres) {
    return static_cast<int32_t>(std::lround(static_cast<double>(pixelsAlong) * deviceMillimetres * 100 / devicePixels));
  };

  std::vector<uint8_t> out;
  out.reserve(total);
  Append32(out, kEmrHeader);
  Append32(out, kEmfHeaderSize);
  // Bounds include their last pixel, hence the minus one: a 100 pixel wide bitmap spans 0 to 99.
  AppendRect(out, 0, 0, width - 1, height - 1);
  AppendRect(out, 0, 0, frame(width, device.widthPixels, device.widthMillimetres),
             frame(height, device.heightPixels, device.heightMillimetres));
  Append32(out, kEmfSignature);
  Append32(out, 0x10000);  // version
  Append32(out, static_cast<uint32_t>(total));
  Append32(out, 3);  // records
  Append32(out, 1);  // handles (16 bits) and a reserved 16-bit zero
  Append32(out, 0);  // description length and offset
  Append32(out, 0);
  Append32(out, 0);  // palette entries
  Append32(out, static_cast<uint32_t>(device.widthPixels));
  Append32(out, static_cast<uint32_t>(device.heightPixels));
  Append32(out, static_cast<uint32_t>(device.widthMillimetres));
  Append32(out, static_cast<uint32_t>(device.heightMillimetres));

  Append32(out, kEmrStretchDiBits);
  Append32(out, static_cast<uint32_t>(recordSize));
  AppendRect(out, 0, 0, width - 1, height - 1);
  for (int32_t value : {0, 0, 0, 0, width, height}) Append32(out, static_cast<uint32_t>(value));  // dest, source
  Append32(out, static_cast<uint32_t>(kStretchDiBitsSize));
  Append32(out, static_cast<uint32_t>(info.size()));
  // Offsets count from the start of this record, not of the file: the pixels lie right behind the
  // DIB header.
  Append32(out, static_cast<uint32_t>(kStretchDiBitsSize + info.size()));
  Append32(out, static_cast<uint32_t>(pixels.size()));
  Append32(out, 0);  // colours are RGB values
  Append32(out, kSrcCopy);
  Append32(out, static_cast<uint32_t>(width));
  Append32(out, static_cast<uint32_t>(height));
  out.insert(out.end(), info.begin(), info.end());
  out.insert(out.end(), pixels.begin(), pixels.end());

  Append32(out, kEmrEof);
  Append32(out, kEofSize);
  Append32(out, 0);  // palette entries
  Append32(out, 16);  // their offset
  // The end record repeats its size as its last word, so that a reader can find its start from the
  // end of the file.
  Append32(out, kEofSize);
  return out;
}

}  // namespace platform
