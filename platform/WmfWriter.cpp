/*
 * Builds a Windows metafile in memory from one bitmap. The bitmap is encoded first, because the
 * file header and the drawing record both state sizes that depend on its length; then header,
 * window origin, window extent, drawing record and end record are appended in that order. Sizes
 * count 16-bit words, and numbers are stored low byte first.
 */
#include "platform/WmfWriter.h"

#include "platform/BmpCodec.h"

namespace platform {

namespace {

constexpr uint16_t kMetaSetWindowOrg = 0x020B;
constexpr uint16_t kMetaSetWindowExt = 0x020C;
constexpr uint16_t kMetaStretchDib = 0x0F43;
constexpr uint32_t kSourceCopy = 0x00CC0020;
constexpr int kMaxCoordinate = 0x7FFF;

void PutWord(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutDword(std::vector<uint8_t>& out, uint32_t value) {
  PutWord(out, static_cast<uint16_t>(value));
  PutWord(out, static_cast<uint16_t>(value >> 16));
}

void PutRecordHeader(std::vector<uint8_t>& out, uint32_t words, uint16_t function) {
  PutDword(out, words);
  PutWord(out, function);
}

}  // namespace

std::vector<uint8_t> WriteBitmapWmf(const TBitmap& bitmap) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  // Coordinates are signed 16-bit values, so a side above 32767 would read back as negative. An
  // empty bitmap gives an empty result too.
  if (width <= 0 || height <= 0 || width > kMaxCoordinate || height > kMaxCoordinate) return {};
  std::vector<uint8_t> dib = EncodeDibHeader(bitmap);
  const std::vector<uint8_t> pixels = EncodeDibPixels(bitmap);
  dib.insert(dib.end(), pixels.begin(), pixels.end());
  // Records are measured in whole words, so an odd byte count needs one byte of padding.
  if (dib.size() % 2 != 0) dib.push_back(0);

  // The 14 words are the record header (3), raster operation (2), colour usage (1) and eight
  // coordinates. A DIB of 101 bytes is padded to 102, which gives 14 + 51 = 65 words and a file of
  // 87.
  const uint32_t stretchWords = static_cast<uint32_t>(14 + dib.size() / 2);
  const uint32_t totalWords = 9 + 5 + 5 + stretchWords + 3;
  std::vector<uint8_t> out;
  out.reserve(totalWords * 2);
  PutWord(out, 1);       // in memory
  PutWord(out, 9);       // header words
  PutWord(out, 0x0300);  // version
  PutDword(out, totalWords);
  PutWord(out, 0);  // objects
  // The header wants the size of the largest record; this one has at least 14 words, the others 5
  // or 3.
  PutDword(out, stretchWords);
  PutWord(out, 0);

  PutRecordHeader(out, 5, kMetaSetWindowOrg);
  PutWord(out, 0);
  PutWord(out, 0);
  PutRecordHeader(out, 5, kMetaSetWindowExt);
  // Metafile records hold their parameters in reverse order, so height comes before width and y
  // before x.
  PutWord(out, static_cast<uint16_t>(height));
  PutWord(out, static_cast<uint16_t>(width));

  PutRecordHeader(out, stretchWords, kMetaStretchDib);
  PutDword(out, kSourceCopy);
  PutWord(out, 0);  // DIB_RGB_COLORS
  PutWord(out, static_cast<uint16_t>(height));  // source
  PutWord(out, static_cast<uint16_t>(width));
  PutWord(out, 0);
  PutWord(out, 0);
  PutWord(out, static_cast<uint16_t>(height));  // destination
  PutWord(out, static_cast<uint16_t>(width));
  PutWord(out, 0);
  PutWord(out, 0);
  out.insert(out.end(), dib.begin(), dib.end());

  PutRecordHeader(out, 3, 0);  // end of file
  return out;
}

}  // namespace platform
