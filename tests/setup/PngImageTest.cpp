/*
 * Builds small PNG files byte by byte and checks what TPNGImage makes of them. A TPngLayout
 * describes one file, MakePng turns it into chunks with compressed rows, and Indices reads the
 * decoded pixels back row by row for comparison. The default layout is a palette image that
 * decodes, and a test changes a field or two of it, so a different result can be tied to that
 * change. The logo is checked separately, from the program's resources.
 */
#include "setup/PngImage.h"

#include <QFile>
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "setup/MainDlgForm.h"

namespace {

using TBytes = std::vector<uint8_t>;

// PNG stores its integers with the high byte first; the cast keeps the low eight bits of each
// shift, so 0x00000103 is appended as 0, 0, 1, 3.
void Append32(TBytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length field counts the data alone, not the type or the checksum. The type must point to at
// least four characters.
void AppendChunk(TBytes& out, const char* type, const TBytes& data) {
  Append32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Append32(out, 0xDEADBEEF);  // never checked
}

TBytes Compress(const TBytes& raw) {
  uLongf size = compressBound(raw.size());
  TBytes out(size);
  // compress replaces size, the upper bound going in, with the length really written; without the
  // resize below, the unused rest of the buffer would end up in the IDAT chunks.
  compress(out.data(), &size, raw.data(), raw.size());
  out.resize(size);
  return out;
}

struct TPngLayout {
  uint32_t width = 3;
  uint32_t height = 2;
  uint8_t bitDepth = 8;
  uint8_t colourType = 3;
  uint8_t interlace = 0;
  // Filtered rows: filter byte then the row's bytes.
  TBytes rows = {0, 0, 1, 2, 0, 2, 1, 1};
  int idatPieces = 1;
  bool textChunkBeforeData = false;
  bool palette = true;
};

TBytes MakePng(const TPngLayout& layout) {
  TBytes png = {137, 80, 78, 71, 13, 10, 26, 10};
  TBytes header;
  Append32(header, layout.width);
  Append32(header, layout.height);
  // With the two four-byte sizes these five bytes make the 13 bytes an IHDR chunk holds; the two
  // zeros are the compression and filter methods.
  header.insert(header.end(), {layout.bitDepth, layout.colourType, 0, 0, layout.interlace});
  AppendChunk(png, "IHDR", header);
  if (layout.textChunkBeforeData) AppendChunk(png, "tEXt", {'C', 'o', 'm', 0, 'x'});
  // Four RGB triples, so the pixel values 0 to 3 used by the decoding tests all name a palette
  // entry.
  if (layout.palette) AppendChunk(png, "PLTE", {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
  const TBytes data = Compress(layout.rows);
  // Rounded up so that no bytes are left over: 16 bytes in 3 pieces gives (16 + 2) / 3 = 6, hence
  // chunks of 6, 6 and 4. idatPieces must be at least 1.
  const size_t piece = (data.size() + layout.idatPieces - 1) / layout.idatPieces;
  for (size_t start = 0; start < data.size(); start += piece) {
    AppendChunk(png, "IDAT", TBytes(data.begin() + start, data.begin() + std::min(data.size(), start + piece)));
  }
  AppendChunk(png, "IEND", {});
  return png;
}

std::vector<uint8_t> Indices(const TPNGImage& image) {
  std::vector<uint8_t> indices;
  for (uint32_t y = 0; y < image.Height(); ++y) {
    for (uint32_t x = 0; x < image.Width(); ++x) indices.push_back(image.PixelIndex(x, y));
  }
  return indices;
}

}  // namespace

TEST(PngImage, TheLogoIsAn8BitPaletteImageOf120By260) {
  QFile file(QStringLiteral(":/setup/Logo.png"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  TPNGImage logo;
  logo.LoadFromStream(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())));
  EXPECT_EQ(logo.Width(), 120u);
  EXPECT_EQ(logo.Height(), 260u);
  EXPECT_EQ(logo.Palette().size(), 256u);
  const QImage image = LoadLogo();
  EXPECT_EQ(image.size(), QSize(120, 260));
  EXPECT_EQ(image.pixel(60, 45), qRgb(255, 255, 255));  // the sheet
}

TEST(PngImage, SplitImageDataAndUnknownChunksDecodeLikeOneChunk) {
  TPNGImage single;
  single.LoadFromStream(MakePng({}));
  EXPECT_EQ(Indices(single), (std::vector<uint8_t>{0, 1, 2, 2, 1, 1}));
  TPngLayout split;
  split.idatPieces = 3;
  split.textChunkBeforeData = true;
  TPNGImage joined;
  joined.LoadFromStream(MakePng(split));
  EXPECT_EQ(Indices(joined), Indices(single));
}

TEST(PngImage, FiltersAndSmallBitDepthsDecode) {
  TPngLayout filtered;
  // Sub on the first row, Up, then Average and Paeth need a third and fourth row.
  filtered.height = 4;
  // Average halves the sum of left and above, rounded down: under 2, 2, 3 the zeros become 1, 1,
  // 2. Paeth then predicts 1, 1, 2 for the last row, and adding 0, 1, 0 gives 1, 2, 2.
  filtered.rows = {1, 1, 1, 0, 2, 1, 0, 1, 3, 0, 0, 0, 4, 0, 1, 0};
  TPNGImage image;
  image.LoadFromStream(MakePng(filtered));
  EXPECT_EQ(Indices(image), (std::vector<uint8_t>{1, 2, 2, 2, 2, 3, 1, 1, 2, 1, 2, 2}));

  TPngLayout twoBit;
  twoBit.width = 5;
  twoBit.height = 1;
  twoBit.bitDepth = 2;
  // Pixels are packed from the high bits down: the first byte holds 0, 1, 2, 3 and the top two
  // bits of the second hold the fifth pixel, 1. The remaining six bits are padding.
  twoBit.rows = {0, 0b00011011, 0b01000000};
  TPNGImage packed;
  packed.LoadFromStream(MakePng(twoBit));
  EXPECT_EQ(Indices(packed), (std::vector<uint8_t>{0, 1, 2, 3, 1}));
}

TEST(PngImage, RefusesWhatItCannotShowSafely) {
  const auto refused = [](TPngLayout layout) {
    TPNGImage image;
    EXPECT_THROW(image.LoadFromStream(MakePng(layout)), EPngRefused);
  };
  TPngLayout trueColour;
  trueColour.colourType = 2;
  refused(trueColour);
  TPngLayout interlaced;
  interlaced.interlace = 1;
  refused(interlaced);
  TPngLayout huge;
  // 100000 times 100000 is ten thousand million pixels, more than 32 bits can count, while the
  // data still hold two short rows.
  huge.width = 100000;
  huge.height = 100000;
  refused(huge);
  TPngLayout shortData;
  shortData.height = 3;  // the rows hold only two
  refused(shortData);
  TPngLayout badFilter;
  // PNG defines the filter types 0 to 4, so 5 is the first value outside the range.
  badFilter.rows = {5, 0, 1, 2, 0, 1, 1, 1};
  refused(badFilter);
  TPngLayout noPalette;
  noPalette.palette = false;
  refused(noPalette);

  TPNGImage image;
  TBytes truncated = MakePng({});
  // The empty IEND chunk takes 12 bytes, so the cut also removes the checksum of the last IDAT
  // chunk and the final four bytes of its compressed data.
  truncated.resize(truncated.size() - 20);
  EXPECT_THROW(image.LoadFromStream(truncated), EPngRefused);
  EXPECT_THROW(image.LoadFromStream(TBytes{1, 2, 3}), EPngRefused);
}
