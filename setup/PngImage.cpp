/*
 * Decodes a palette PNG from memory into one palette index per pixel. LoadFromStream walks the
 * chunks to collect the header, the palette and the joined compressed data, and Inflate expands
 * that data to the size the header implies. Each row is then unfiltered against the row above and
 * split into samples. Refusals go through Refuse, which throws EPngRefused.
 */
#include "setup/PngImage.h"

#include <cstdlib>
#include <string_view>
#include <zlib.h>

namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr uint8_t kPaletteColourType = 3;

uint32_t BigEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

[[noreturn]] void Refuse(const char* why) { throw EPngRefused(why); }

// Returns the neighbour nearest to left + above - upperLeft; ties go to left, then above. With
// left 10, above 20 and upperLeft 14 the estimate is 16, the distances are 6, 4 and 2, and 14 is
// returned.
uint8_t PaethPredictor(int left, int above, int upperLeft) {
  const int estimate = left + above - upperLeft;
  const int toLeft = std::abs(estimate - left);
  const int toAbove = std::abs(estimate - above);
  const int toUpperLeft = std::abs(estimate - upperLeft);
  if (toLeft <= toAbove && toLeft <= toUpperLeft) return static_cast<uint8_t>(left);
  if (toAbove <= toUpperLeft) return static_cast<uint8_t>(above);
  return static_cast<uint8_t>(upperLeft);
}

// Undoes the row's filter in place against the previous row (one byte per pixel for filtering).
void UnfilterRow(uint8_t filter, std::span<uint8_t> row, std::span<const uint8_t> previous) {
  // Runs left to right because row[i - 1] has to be restored before it serves as the left
  // neighbour. The neighbours are ints, so left + above in filter 3 may pass 255 without wrapping
  // before it is halved.
  for (size_t i = 0; i < row.size(); ++i) {
    const int left = i > 0 ? row[i - 1] : 0;
    const int above = previous[i];
    const int upperLeft = i > 0 ? previous[i - 1] : 0;
    switch (filter) {
      case 0: break;
      case 1: row[i] = static_cast<uint8_t>(row[i] + left); break;
      case 2: row[i] = static_cast<uint8_t>(row[i] + above); break;
      case 3: row[i] = static_cast<uint8_t>(row[i] + (left + above) / 2); break;
      case 4: row[i] = static_cast<uint8_t>(row[i] + PaethPredictor(left, above, upperLeft)); break;
      default: Refuse("unknown filter type");
    }
  }
}

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& compressed, size_t expected) {
  std::vector<uint8_t> out(expected);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) Refuse("inflate failed");
  stream.next_in = const_cast<uint8_t*>(compressed.data());
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  // When the stream holds more than the rows need, zlib stops at the full buffer without
  // Z_STREAM_END, so the check below goes by the byte count too.
  const int result = inflate(&stream, Z_FINISH);
  const size_t produced = out.size() - stream.avail_out;
  inflateEnd(&stream);
  // Every row must be there; data beyond the last row is ignored.
  if (produced < expected || (result != Z_STREAM_END && result != Z_BUF_ERROR && result != Z_OK)) {
    Refuse("image data too short");
  }
  return out;
}

}  // namespace

void TPNGImage::LoadFromStream(std::span<const uint8_t> bytes) {
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) Refuse("not a PNG image");
  size_t pos = 8;
  bool haveHeader = false;
  uint32_t width = 0, height = 0;
  uint8_t bitDepth = 0;
  std::vector<TPaletteEntry> palette;
  std::vector<uint8_t> imageData;
  bool haveImageData = false;
  while (pos < bytes.size()) {
    // Both length checks subtract from the bytes left instead of adding to pos, so a huge claimed
    // length cannot wrap around.
    if (bytes.size() - pos < 8) Refuse("truncated chunk");
    const uint32_t length = BigEndian32(&bytes[pos]);
    const std::string_view type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
    pos += 8;
    // The chunk's data and its CRC (never checked) must lie inside the file.
    if (length > bytes.size() - pos || bytes.size() - pos - length < 4) Refuse("truncated chunk");
    const std::span<const uint8_t> data = bytes.subspan(pos, length);
    pos += size_t{length} + 4;
    if (!haveHeader && type != "IHDR") Refuse("no header first");
    if (type == "IHDR") {
      if (haveHeader || length != 13) Refuse("bad header");
      haveHeader = true;
      width = BigEndian32(&data[0]);
      height = BigEndian32(&data[4]);
      bitDepth = data[8];
      if (data[9] != kPaletteColourType) Refuse("not a palette image");
      if (data[12] != 0) Refuse("interlaced image");
      if (bitDepth != 1 && bitDepth != 2 && bitDepth != 4 && bitDepth != 8) Refuse("bad bit depth");
      if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) Refuse("bad image size");
    } else if (type == "PLTE") {
      if (length % 3 != 0 || length / 3 > 256) Refuse("bad palette");
      palette.clear();
      for (size_t i = 0; i + 2 < length; i += 3) palette.push_back({data[i], data[i + 1], data[i + 2]});
    } else if (type == "IDAT") {
      // Split image data joins into one stream, wherever its chunks lie.
      imageData.insert(imageData.end(), data.begin(), data.end());
      haveImageData = true;
    } else if (type == "IEND") {
      // Leaves the while loop, so bytes after this chunk are not looked at.
      break;
    }
  }
  if (!haveHeader || !haveImageData) Refuse("no image data");
  if (palette.empty()) Refuse("no palette");

  // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes. In the raw
  // data one more byte, the filter type, precedes each row.
  const size_t rowBytes = (size_t{width} * bitDepth + 7) / 8;
  const std::vector<uint8_t> raw = Inflate(imageData, (rowBytes + 1) * height);
  // For the first row, the row above counts as all zeros.
  std::vector<uint8_t> previous(rowBytes, 0);
  std::vector<uint8_t> row(rowBytes);
  std::vector<uint8_t> pixels(size_t{width} * height);
  const int samplesPerByte = 8 / bitDepth;
  const uint8_t mask = static_cast<uint8_t>((1u << bitDepth) - 1);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* source = &raw[y * (rowBytes + 1)];
    std::copy(source + 1, source + 1 + rowBytes, row.begin());
    UnfilterRow(source[0], row, previous);
    for (uint32_t x = 0; x < width; ++x) {
      // The leftmost pixel sits in the highest bits: at 2 bits per pixel, x = 5 is sample 1 of
      // byte 1, so the shift is 8 - 2 * 2 = 4.
      const int shift = 8 - bitDepth * (static_cast<int>(x % samplesPerByte) + 1);
      const uint8_t index = static_cast<uint8_t>((row[x / samplesPerByte] >> shift) & mask);
      pixels[size_t{y} * width + x] = index;
    }
    // Filters refer to the restored bytes of the row above, so the finished row becomes previous;
    // the other buffer is overwritten by the next copy.
    std::swap(row, previous);
  }
  // Set only after every row has decoded, so a refusal leaves an image loaded earlier untouched.
  m_width = width;
  m_height = height;
  m_palette = std::move(palette);
  m_pixels = std::move(pixels);
}
