/*
 * Decodes PNG data into a bitmap and encodes a bitmap as PNG, leaving the compression to zlib.
 * Decoding gathers the chunks by kind, checks the header before sizing the bitmap, then inflates,
 * unfilters and stores the pixels row by row, laying alpha over white. Encoding packs each row,
 * tries several filters, deflates the result and wraps it in chunks with checksums. Both
 * directions keep the previous row unfiltered, because filters predict from it. A failed decode
 * leaves an empty bitmap, and an encoder that cannot start returns no bytes.
 */
#include "platform/PngCodec.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace platform {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t kHeaderBytes = 13;

// The values are those stored in the header chunk, so its byte is compared with them directly.
enum TColorType : uint8_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

// Most significant byte first, as PNG stores numbers. The casts keep a first byte of 0x80 or more
// from overflowing a signed int when shifted. The caller must make sure that four bytes are there.
uint32_t ReadU32BE(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void AppendU32BE(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

int Channels(uint8_t colorType) {
  switch (colorType) {
    case kRgb: return 3;
    case kGreyAlpha: return 2;
    case kRgba: return 4;
    default: return 1;
  }
}

// Depths below 8 occur only with one sample a pixel. StoreRow relies on this: it reads colour and
// alpha samples as whole bytes.
bool DepthAllowed(uint8_t colorType, uint8_t depth) {
  switch (colorType) {
    case kGrey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPalette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kRgb:
    case kGreyAlpha:
    case kRgba: return depth == 8 || depth == 16;
    default: return false;
  }
}

// Describes the pixel layout for both directions: ReadHeader fills it when decoding, EncodePng
// when encoding.
struct THeader {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t depth = 0;
  uint8_t colorType = 0;
  bool interlaced = false;

  // Rounds up to whole bytes: 10 pixels of one bit take 2 bytes, 3 pixels of 16-bit RGBA take 24.
  // Counted in 64 bits, so that the product of a 32-bit width and the pixel size fits.
  uint64_t RowBytes(uint64_t pixels) const { return (pixels * depth * static_cast<uint64_t>(Channels(colorType)) + 7) / 8; }
  // The distance of the byte a filter takes as "left": one pixel, at least one byte.
  size_t FilterUnit() const { return std::max<size_t>(1, static_cast<size_t>(depth) * Channels(colorType) / 8); }
  size_t SampleBytes() const { return depth == 16 ? 2 : 1; }
};

// Every chunk the decoder reads, joined by kind: several IDAT chunks form one zlib stream.
struct TChunks {
  std::optional<std::vector<uint8_t>> header;
  std::optional<std::vector<uint8_t>> gamma;
  std::optional<std::vector<uint8_t>> palette;
  std::optional<std::vector<uint8_t>> imageData;
  std::optional<std::vector<uint8_t>> transparency;

  // Gives the buffer for a chunk type, or null for a type the decoder does not use, which
  // ReadChunks then skips.
  std::optional<std::vector<uint8_t>>* Of(std::string_view type) {
    if (type == "IHDR") return &header;
    if (type == "gAMA") return &gamma;
    if (type == "PLTE") return &palette;
    if (type == "IDAT") return &imageData;
    if (type == "tRNS") return &transparency;
    return nullptr;
  }
};

// False when the bytes end inside a chunk's length, type or data. The CRC is not checked, so a
// file cut inside the CRC of its last chunk still reads.
bool ReadChunks(std::span<const uint8_t> bytes, TChunks& chunks) {
  // Decode has checked the signature by now, so the first chunk starts right behind it.
  size_t pos = sizeof kPngSignature;
  while (pos < bytes.size()) {
    // Each chunk begins with four bytes of length and four of type.
    if (bytes.size() - pos < 8) return false;
    const uint32_t length = ReadU32BE(&bytes[pos]);
    const std::string_view type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
    pos += 8;
    // Compared with the bytes that are left, not by adding to the position, so a huge length
    // cannot wrap around.
    if (length > bytes.size() - pos) return false;
    // Whatever follows the end chunk is ignored. Data without an end chunk is read up to its last
    // byte and accepted as well.
    if (type == "IEND") break;
    if (std::optional<std::vector<uint8_t>>* buffer = chunks.Of(type)) {
      // Made even for a chunk without data, so that an empty chunk can be told from a missing one.
      if (!*buffer) buffer->emplace();
      (*buffer)->insert((*buffer)->end(), bytes.begin() + static_cast<ptrdiff_t>(pos),
                        bytes.begin() + static_cast<ptrdiff_t>(pos + length));
    }
    pos += length;
    // Steps over the CRC, or over what is left of it, so the position never passes the end.
    pos += std::min<size_t>(4, bytes.size() - pos);
  }
  return true;
}

// A picture whose header asks for what no PNG may hold is refused before anything is made of it.
TDecodeStatus ReadHeader(const std::vector<uint8_t>& data, const TDecodeLimits& limits, THeader& header) {
  if (data.size() < kHeaderBytes) return TDecodeStatus::Damaged;
  header.width = ReadU32BE(&data[0]);
  header.height = ReadU32BE(&data[4]);
  header.depth = data[8];
  header.colorType = data[9];
  const uint8_t compression = data[10];
  const uint8_t filterMethod = data[11];
  header.interlaced = data[12] == 1;
  // Damage is judged before size, so a header that is both impossible and too large counts as
  // damaged.
  if (header.width == 0 || header.height == 0) return TDecodeStatus::Damaged;
  if (!DepthAllowed(header.colorType, header.depth) || compression != 0 || filterMethod != 0) return TDecodeStatus::Damaged;
  if (!WithinPixelLimit(header.width, header.height, limits)) return TDecodeStatus::TooLarge;
  return TDecodeStatus::Ok;
}

using TGammaTable = std::array<uint8_t, 256>;

// A gamma of 0 (or a chunk too short to hold one) says nothing and is ignored.
std::optional<TGammaTable> GammaTable(const std::optional<std::vector<uint8_t>>& chunk) {
  if (!chunk || chunk->size() < 4) return std::nullopt;
  const uint32_t gamma = ReadU32BE(chunk->data());
  if (gamma == 0) return std::nullopt;
  // The chunk holds the gamma times 100000, here corrected for a display gamma of 2.2. A value of
  // 45455 gives an exponent of almost 1 and leaves the channels as they are; 100000 gives about
  // 0.4545, which lifts 64 to 136.
  const double exponent = 1.0 / (gamma * 0.00001 * 2.2);
  TGammaTable table{};
  for (int i = 0; i < 256; ++i)
    table[static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(255.0 * std::pow(i / 255.0, exponent)));
  return table;
}

// The mean of the channel and white weighted by alpha, rounded down: channel 0 at alpha 128 gives
// 127. Alpha 255 returns the channel unchanged and alpha 0 gives white.
uint8_t OverWhite(uint8_t channel, uint8_t alpha) {
  return static_cast<uint8_t>((alpha * channel + 255 * (255 - alpha)) / 255);
}

// Colour with alpha needs no fourth byte, because StoreRow blends the alpha away. Depth 2 is
// widened to four bits a pixel, and 16-bit samples are cut to 8.
TPixelFormat BitmapFormat(const THeader& header) {
  if (header.colorType == kRgb || header.colorType == kRgba) return TPixelFormat::Bits24;
  if (header.colorType == kGreyAlpha) return TPixelFormat::Bits8;
  switch (header.depth) {
    case 1: return TPixelFormat::Bits1;
    case 2:
    case 4: return TPixelFormat::Bits4;
    default: return TPixelFormat::Bits8;
  }
}

// Grey pictures get a grey ramp; grey with alpha always 256 steps, because its pixels are the
// grey laid over white.
std::vector<TPaletteEntry> GreyPalette(const THeader& header) {
  const int entries = header.colorType == kGreyAlpha || header.depth >= 8 ? 256 : 1 << header.depth;
  std::vector<TPaletteEntry> palette(static_cast<size_t>(entries));
  for (int k = 0; k < entries; ++k) {
    // Spreads the steps evenly from black to white, rounding to the nearest: depth 2 gives 0, 85,
    // 170 and 255.
    const auto grey = static_cast<uint8_t>((k * 255 + (entries - 1) / 2) / (entries - 1));
    palette[static_cast<size_t>(k)] = {grey, grey, grey};
  }
  return palette;
}

bool ColorPalette(const TChunks& chunks, std::vector<TPaletteEntry>& palette) {
  // A palette picture without a palette chunk, or with an incomplete last entry, counts as
  // damaged.
  if (!chunks.palette || chunks.palette->size() % 3 != 0) return false;
  const std::vector<uint8_t>& data = *chunks.palette;
  const size_t entries = std::min<size_t>(data.size() / 3, 256);
  palette.resize(entries);
  for (size_t i = 0; i < entries; ++i) palette[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2]};
  return true;
}

// Reads the rows of the one zlib stream that the IDAT chunks make.
class TRowReader {
 public:
  // The zeroed stream makes zlib use its own allocator and start without input; Read supplies
  // that. The compressed bytes are only viewed, so they must outlive the reader.
  explicit TRowReader(std::span<const uint8_t> compressed) : m_rest(compressed) { m_ready = inflateInit(&m_stream) == Z_OK; }
  ~TRowReader() {
    if (m_ready) inflateEnd(&m_stream);
  }
  // zlib's internal state points back to the stream it was set up with, so a copied reader would
  // not work and would release that state twice.
  TRowReader(const TRowReader&) = delete;
  TRowReader& operator=(const TRowReader&) = delete;

  // False when the stream is damaged or ends before the bytes are all there.
  [[nodiscard]] bool Read(uint8_t* out, size_t count) {
    if (!m_ready) return false;
    while (count > 0) {
      if (m_stream.avail_in == 0) {
        // zlib counts input in a uInt, so data longer than that is fed in pieces, the next one
        // when the last is used up.
        const size_t feed = std::min<size_t>(m_rest.size(), UINT_MAX);
        m_stream.next_in = const_cast<Bytef*>(m_rest.data());
        m_stream.avail_in = static_cast<uInt>(feed);
        m_rest = m_rest.subspan(feed);
      }
      const auto step = static_cast<uInt>(std::min<size_t>(count, UINT_MAX));
      m_stream.next_out = out;
      m_stream.avail_out = step;
      const int result = inflate(&m_stream, Z_NO_FLUSH);
      const size_t produced = step - m_stream.avail_out;
      out += produced;
      count -= produced;
      // Tested before the result, because the last bytes may arrive together with the
      // end-of-stream code, which is not Z_OK.
      if (count == 0) return true;
      // Either an error, or the stream ended while bytes are still wanted.
      if (result != Z_OK) return false;
      // No output came, no input is left and the row is not full: the data was cut short.
      if (produced == 0 && m_stream.avail_in == 0 && m_rest.empty()) return false;
    }
    return true;
  }

 private:
  z_stream m_stream{};
  std::span<const uint8_t> m_rest;
  bool m_ready = false;
};

// Picks the neighbour closest to left + above - upperLeft. For 10, 20 and 12 the estimate is 18,
// the distances are 8, 2 and 6, and 20 wins. Ties go to left, then above; Unfilter and FilterRow
// share this function, so both sides predict alike.
uint8_t PaethPredictor(int left, int above, int upperLeft) {
  const int estimate = left + above - upperLeft;
  const int toLeft = std::abs(estimate - left);
  const int toAbove = std::abs(estimate - above);
  const int toUpperLeft = std::abs(estimate - upperLeft);
  if (toLeft <= toAbove && toLeft <= toUpperLeft) return static_cast<uint8_t>(left);
  if (toAbove <= toUpperLeft) return static_cast<uint8_t>(above);
  return static_cast<uint8_t>(upperLeft);
}

// Undoes the row's filter in place; false for a filter type that does not exist.
bool Unfilter(uint8_t filter, uint8_t* row, const uint8_t* previous, size_t count, size_t unit) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      // Goes from left to right because each byte needs the restored byte one unit before it. The
      // first unit has no left neighbour and stays as it is. Sums wrap at 256: 200 plus 100 gives
      // 44.
      for (size_t i = unit; i < count; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - unit]);
      return true;
    case 2:
      for (size_t i = 0; i < count; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
      return true;
    case 3:
      for (size_t i = 0; i < count; ++i) {
        const int left = i >= unit ? row[i - unit] : 0;
        // The two neighbours are added as ints before halving, so their sum does not wrap: 200 and
        // 101 give 150. Only the final result is cut to a byte.
        row[i] = static_cast<uint8_t>(row[i] + (left + previous[i]) / 2);
      }
      return true;
    case 4:
      for (size_t i = 0; i < count; ++i) {
        const int left = i >= unit ? row[i - unit] : 0;
        const int upperLeft = i >= unit ? previous[i - unit] : 0;
        row[i] = static_cast<uint8_t>(row[i] + PaethPredictor(left, previous[i], upperLeft));
      }
      return true;
    default:
      return false;
  }
}

// Fills a bitmap that Decode has already given its size and format. The header, the transparency
// chunk and the bitmap are held by reference and must outlive the decoder.
class TPngDecoder {
 public:
  TPngDecoder(const THeader& header, std::optional<TGammaTable> gamma, const std::optional<std::vector<uint8_t>>& transparency,
              TBitmap& bitmap)
      : m_header(header), m_gamma(gamma), m_transparency(transparency), m_bitmap(bitmap) {}

  uint8_t Gamma(uint8_t channel) const { return m_gamma ? (*m_gamma)[channel] : channel; }

  void SetPalette(std::vector<TPaletteEntry> palette) {
    for (size_t i = 0; i < palette.size(); ++i) {
      TPaletteEntry& entry = palette[i];
      entry = {Gamma(entry.red), Gamma(entry.green), Gamma(entry.blue)};
      // The transparency chunk may be shorter than the palette; entries beyond its end stay
      // opaque. Gamma comes before the blend over white, the same order as for colour pixels in
      // StoreRow.
      if (m_header.colorType == kPalette && m_transparency && i < m_transparency->size()) {
        const uint8_t alpha = (*m_transparency)[i];
        entry = {OverWhite(entry.red, alpha), OverWhite(entry.green, alpha), OverWhite(entry.blue, alpha)};
      }
    }
    m_bitmap.Palette() = std::move(palette);
  }

  [[nodiscard]] bool DecodeRows(TRowReader& reader) {
    // A picture that is not interlaced is one pass over every row and column.
    if (!m_header.interlaced) return DecodePass(reader, 0, 1, 0, 1);
    // Adam7: start row, row step, start column, column step of each pass.
    static constexpr int kPasses[7][4] = {{0, 8, 0, 8}, {0, 8, 4, 8}, {4, 8, 0, 4}, {0, 4, 2, 4},
                                          {2, 4, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 1}};
    for (const auto& pass : kPasses)
      if (!DecodePass(reader, pass[0], pass[1], pass[2], pass[3])) return false;
    return true;
  }

 private:
  // A pass without columns or rows has no data at all, not even filter bytes.
  bool DecodePass(TRowReader& reader, int firstRow, int rowStep, int firstColumn, int columnStep) {
    const int width = m_bitmap.Width();
    const int height = m_bitmap.Height();
    if (width <= firstColumn || height <= firstRow) return true;
    // Rounds up, so a started step still counts. At width 10 the first pass has columns 0 and 8,
    // thus (10 + 7) / 8 = 2, and the second, starting at 4, has (6 + 7) / 8 = 1.
    const int columns = (width - firstColumn + columnStep - 1) / columnStep;
    const auto rowBytes = static_cast<size_t>(m_header.RowBytes(static_cast<uint64_t>(columns)));
    // One byte more than the pixels need, for the filter type in front of each row.
    std::vector<uint8_t> row(rowBytes + 1);
    // Zeros stand for the row above the first one, as the filters expect. Each interlace pass
    // starts afresh, since its rows have their own length.
    std::vector<uint8_t> previous(rowBytes + 1, 0);
    for (int y = firstRow; y < height; y += rowStep) {
      if (!reader.Read(row.data(), row.size())) return false;
      if (!Unfilter(row[0], row.data() + 1, previous.data() + 1, rowBytes, m_header.FilterUnit())) return false;
      // Stores from the unfiltered row without changing it, because the next row's filter still
      // needs those bytes. Gamma and blending touch only the bitmap's copy.
      StoreRow(row.data() + 1, m_bitmap.ScanLine(y), firstColumn, columnStep, columns);
      // The finished row becomes the previous one without copying; the old one is overwritten
      // entirely by the next Read.
      std::swap(row, previous);
    }
    return true;
  }

  void StoreRow(const uint8_t* row, uint8_t* line, int firstColumn, int step, int count) const {
    const size_t sample = m_header.SampleBytes();
    switch (m_header.colorType) {
      case kGrey:
      case kPalette:
        if (m_header.depth == 16) {
          // Samples are stored high byte first, so every second byte gives the upper 8 bits:
          // 0x12FF becomes 0x12.
          for (int i = 0; i < count; ++i) line[firstColumn + i * step] = row[2 * static_cast<size_t>(i)];
        } else if (step == 1 && m_header.depth == m_bitmap.BitsPerPixel()) {
          // With equal depths and no gaps between columns the packed bytes are taken over whole.
          // Depth 2 cannot go this way, as the bitmap holds four bits a pixel.
          std::memcpy(line, row, static_cast<size_t>(m_header.RowBytes(static_cast<uint64_t>(count))));
        } else {
          const int depth = m_header.depth;
          const int mask = (1 << depth) - 1;
          for (int i = 0; i < count; ++i) {
            const int bit = i * depth;
            // The leftmost pixel sits in the highest bits. At depth 2, pixel 5 starts at bit 10,
            // which is byte 1, and is shifted right by 8 - 2 - 2 = 4.
            const auto value = static_cast<uint8_t>((row[bit >> 3] >> (8 - depth - (bit & 7))) & mask);
            SetPaletteIndexAt(line, firstColumn + i * step, m_bitmap.BitsPerPixel(), value);
          }
        }
        break;
      case kGreyAlpha:
        for (int i = 0; i < count; ++i) {
          const uint8_t* pixel = row + 2 * sample * static_cast<size_t>(i);
          // The alpha sample follows the grey one; at 16 bits the index points at its high byte.
          // Gamma is not applied here, because SetPalette has put it into the grey ramp.
          line[firstColumn + i * step] = OverWhite(pixel[0], pixel[sample]);
        }
        break;
      default: {
        const size_t channels = static_cast<size_t>(Channels(m_header.colorType));
        for (int i = 0; i < count; ++i) {
          const uint8_t* pixel = row + channels * sample * static_cast<size_t>(i);
          uint8_t red = Gamma(pixel[0]);
          uint8_t green = Gamma(pixel[sample]);
          uint8_t blue = Gamma(pixel[2 * sample]);
          if (m_header.colorType == kRgba) {
            const uint8_t alpha = pixel[3 * sample];
            red = OverWhite(red, alpha);
            green = OverWhite(green, alpha);
            blue = OverWhite(blue, alpha);
          }
          uint8_t* out = line + 3 * static_cast<size_t>(firstColumn + i * step);
          // The bitmap keeps blue first, PNG red first; PngRow turns the order round again when
          // encoding.
          out[0] = blue;
          out[1] = green;
          out[2] = red;
        }
      }
    }
  }

  const THeader& m_header;
  std::optional<TGammaTable> m_gamma;
  const std::optional<std::vector<uint8_t>>& m_transparency;
  TBitmap& m_bitmap;
};

TDecodeStatus Decode(std::span<const uint8_t> bytes, const TDecodeLimits& limits, TBitmap& bitmap) {
  if (!HasPngSignature(bytes)) return TDecodeStatus::Damaged;
  TChunks chunks;
  if (!ReadChunks(bytes, chunks) || !chunks.header || !chunks.imageData) return TDecodeStatus::Damaged;
  THeader header;
  if (const TDecodeStatus status = ReadHeader(*chunks.header, limits, header); status != TDecodeStatus::Ok) return status;

  // The bitmap is not touched until header and palette have passed, so a refused picture takes no
  // pixel memory.
  std::vector<TPaletteEntry> palette;
  if (header.colorType == kPalette) {
    if (!ColorPalette(chunks, palette)) return TDecodeStatus::Damaged;
  } else if (header.colorType == kGrey || header.colorType == kGreyAlpha) {
    palette = GreyPalette(header);
  }
  if (!bitmap.SetSize(static_cast<int>(header.width), static_cast<int>(header.height), BitmapFormat(header)))
    return TDecodeStatus::TooLarge;
  TPngDecoder decoder(header, GammaTable(chunks.gamma), chunks.transparency, bitmap);
  decoder.SetPalette(std::move(palette));
  TRowReader reader(*chunks.imageData);
  return decoder.DecodeRows(reader) ? TDecodeStatus::Ok : TDecodeStatus::Damaged;
}

// Encoding ---------------------------------------------------------------------------------------

void AppendChunk(std::vector<uint8_t>& out, const char* type, std::span<const uint8_t> data) {
  // The length counts the data alone, without type and checksum.
  AppendU32BE(out, static_cast<uint32_t>(data.size()));
  const auto* typeBytes = reinterpret_cast<const uint8_t*>(type);
  out.insert(out.end(), typeBytes, typeBytes + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The checksum covers the type and the data but not the length.
  uLong crc = crc32(0L, typeBytes, 4);
  // zlib takes a null buffer as a request for the initial value, so an empty chunk adds nothing.
  if (!data.empty()) crc = crc32_z(crc, data.data(), data.size());
  AppendU32BE(out, static_cast<uint32_t>(crc));
}

// Positions that close a run of five equal bytes: the more a row has, the better it packs.
size_t CountRuns(const std::vector<uint8_t>& row) {
  size_t runs = 0;
  size_t run = 1;
  for (size_t j = 1; j < row.size(); ++j) {
    run = row[j] == row[j - 1] ? run + 1 : 1;
    // Every further equal byte counts again: five in a row give 1, seven give 3. Long runs
    // therefore weigh more than several short ones.
    if (run >= 5) ++runs;
  }
  return runs;
}

// Predicts from the unfiltered rows and writes to a separate buffer, which must not be the row
// itself: the decoder adds restored bytes, so predicting from already filtered ones would not be
// reversible.
void FilterRow(uint8_t filter, const std::vector<uint8_t>& row, const std::vector<uint8_t>& previous, size_t unit,
               std::vector<uint8_t>& out) {
  out.resize(row.size());
  for (size_t i = 0; i < row.size(); ++i) {
    const int left = i >= unit ? row[i - unit] : 0;
    const int above = previous[i];
    const int upperLeft = i >= unit ? previous[i - unit] : 0;
    int predicted = 0;
    switch (filter) {
      case 1: predicted = left; break;
      case 3: predicted = (left + above) / 2; break;
      case 4: predicted = PaethPredictor(left, above, upperLeft); break;
      default: break;
    }
    // Differences wrap at 256 and wrap back on decoding: 10 minus a prediction of 20 gives 246,
    // and Unfilter's 246 plus 20 gives 10 again.
    out[i] = static_cast<uint8_t>(row[i] - predicted);
  }
}

// The filter among None, Sub, Average and Paeth whose result has the most runs; the lower type on
// a tie. Up is left out.
uint8_t ChooseFilter(const std::vector<uint8_t>& row, const std::vector<uint8_t>& previous, size_t unit,
                     std::vector<uint8_t>& best, std::vector<uint8_t>& candidate) {
  uint8_t chosen = 0;
  FilterRow(0, row, previous, unit, best);
  size_t bestRuns = CountRuns(best);
  for (const uint8_t filter : {uint8_t{1}, uint8_t{3}, uint8_t{4}}) {
    FilterRow(filter, row, previous, unit, candidate);
    const size_t runs = CountRuns(candidate);
    if (runs > bestRuns) {
      bestRuns = runs;
      chosen = filter;
      // Keeps the winning row in best, as the caller needs it to match the returned type, and
      // leaves the other buffer to the next try.
      std::swap(best, candidate);
    }
  }
  return chosen;
}

// Compresses what is appended into one growing buffer. Ready must be true before Append, and
// Finish is called once at the end, since it closes the stream and gives the buffer away.
class TDeflater {
 public:
  TDeflater() { m_ready = deflateInit(&m_stream, Z_DEFAULT_COMPRESSION) == Z_OK; }
  ~TDeflater() {
    if (m_ready) deflateEnd(&m_stream);
  }
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;

  bool Ready() const { return m_ready; }
  void Append(const uint8_t* data, size_t count) { Run(data, count, Z_NO_FLUSH); }
  std::vector<uint8_t> Finish() {
    Run(nullptr, 0, Z_FINISH);
    return std::move(m_out);
  }

 private:
  void Run(const uint8_t* data, size_t count, int flush) {
    m_stream.next_in = const_cast<Bytef*>(data);
    m_stream.avail_in = static_cast<uInt>(count);
    uint8_t buffer[65536];
    int result = Z_OK;
    // An output buffer filled to the end may mean that more is waiting, so the loop runs until
    // room is left. When finishing it also goes on while zlib answers Z_OK, until the stream is
    // reported as ended.
    do {
      m_stream.next_out = buffer;
      m_stream.avail_out = sizeof buffer;
      result = deflate(&m_stream, flush);
      m_out.insert(m_out.end(), buffer, buffer + (sizeof buffer - m_stream.avail_out));
    } while (m_stream.avail_out == 0 || (flush == Z_FINISH && result == Z_OK));
  }

  z_stream m_stream{};
  std::vector<uint8_t> m_out;
  bool m_ready = false;
};

// The row as PNG samples: palette indexes as they are packed (unused low bits cleared), colours
// as red, green, blue (and alpha).
void PngRow(const TBitmap& bitmap, int y, const THeader& header, std::vector<uint8_t>& row) {
  const uint8_t* line = bitmap.ScanLine(y);
  if (header.colorType == kPalette) {
    // Copies only the bytes a PNG row has, so padding at the end of a scan line stays out.
    std::memcpy(row.data(), line, row.size());
    const int usedBits = static_cast<int>((static_cast<uint64_t>(bitmap.Width()) * header.depth) % 8);
    // Keeps the used high bits of the last byte: with 3 used bits, 0xFF00 >> 3 is 0x1FE0, whose
    // low byte is 0xE0. The output then depends only on pixels, not on leftover bits.
    if (usedBits != 0) row.back() = static_cast<uint8_t>(row.back() & (0xFF00 >> usedBits));
    return;
  }
  // A 32-bit bitmap without alpha still has four bytes a pixel to step over, even though only
  // three are written.
  const size_t size = bitmap.Format() == TPixelFormat::Bits32 ? 4 : 3;
  const bool alpha = header.colorType == kRgba;
  uint8_t* out = row.data();
  for (int x = 0; x < bitmap.Width(); ++x, line += size) {
    *out++ = line[2];
    *out++ = line[1];
    *out++ = line[0];
    if (alpha) *out++ = line[3];
  }
}

// Enough entries for every index the pixels use, so that other readers find each one.
std::vector<uint8_t> PaletteChunk(const TBitmap& bitmap) {
  const int bits = bitmap.BitsPerPixel();
  size_t entries = std::max<size_t>(bitmap.Palette().size(), 1);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) entries = std::max<size_t>(entries, PaletteIndexAt(bitmap.ScanLine(y), x, bits) + 1u);
  // A PNG palette may not have more entries than the depth can address, so a longer bitmap palette
  // is cut.
  entries = std::min<size_t>(entries, size_t{1} << bits);
  // Entries the bitmap's palette lacks stay black: a palette of 2 colours with index 5 in use
  // gives 6 entries, the last four black.
  std::vector<uint8_t> data(3 * entries, 0);
  for (size_t i = 0; i < entries && i < bitmap.Palette().size(); ++i) {
    data[3 * i] = bitmap.Palette()[i].red;
    data[3 * i + 1] = bitmap.Palette()[i].green;
    data[3 * i + 2] = bitmap.Palette()[i].blue;
  }
  return data;
}

}  // namespace

bool HasPngSignature(std::span<const uint8_t> bytes) {
  // The length is tested first, because std::equal would read eight bytes in any case.
  return bytes.size() >= 8 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin());
}

bool ReadPngSize(std::span<const uint8_t> bytes, int64_t& width, int64_t& height) {
  // The signature, then the IHDR chunk: length, type, width and height big-endian.
  if (!HasPngSignature(bytes) || bytes.size() < 24) return false;
  if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return false;
  // The width follows 8 bytes of signature, 4 of length and 4 of type. The sizes are returned as
  // stored, even 0; only DecodePng checks them against the limits.
  width = ReadU32BE(bytes.data() + 16);
  height = ReadU32BE(bytes.data() + 20);
  return true;
}

TDecodeStatus DecodePng(std::span<const uint8_t> bytes, const TDecodeLimits& limits, TBitmap& bitmap) {
  const TDecodeStatus status = Decode(bytes, limits, bitmap);
  // Decoding may fail after some rows have been stored; the caller gets an empty bitmap and not
  // half a picture.
  if (status != TDecodeStatus::Ok) bitmap = TBitmap();
  return status;
}

std::vector<uint8_t> EncodePng(const TBitmap& bitmap) {
  if (bitmap.IsEmpty()) return {};
  THeader header;
  header.width = static_cast<uint32_t>(bitmap.Width());
  header.height = static_cast<uint32_t>(bitmap.Height());
  switch (bitmap.Format()) {
    case TPixelFormat::Bits1:
    case TPixelFormat::Bits4:
    case TPixelFormat::Bits8:
      header.colorType = kPalette;
      header.depth = static_cast<uint8_t>(bitmap.BitsPerPixel());
      break;
    case TPixelFormat::Bits32:
      // The fourth byte is written only when the bitmap says it has alpha; otherwise it is left
      // out.
      header.colorType = bitmap.HasAlpha() ? kRgba : kRgb;
      header.depth = 8;
      break;
    case TPixelFormat::Bits24:
      header.colorType = kRgb;
      header.depth = 8;
      break;
  }

  TDeflater deflater;
  if (!deflater.Ready()) return {};
  const auto rowBytes = static_cast<size_t>(header.RowBytes(header.width));
  std::vector<uint8_t> row(rowBytes);
  std::vector<uint8_t> previous(rowBytes, 0);
  std::vector<uint8_t> best;
  std::vector<uint8_t> candidate;
  for (int y = 0; y < bitmap.Height(); ++y) {
    PngRow(bitmap, y, header, row);
    const uint8_t filter = ChooseFilter(row, previous, header.FilterUnit(), best, candidate);
    // The filter type goes in front of its row, the layout DecodePass reads.
    deflater.Append(&filter, 1);
    deflater.Append(best.data(), best.size());
    // The original row is kept for the next prediction, not the filtered one in best, since that
    // is what the decoder will have at that point.
    std::swap(row, previous);
  }
  const std::vector<uint8_t> imageData = deflater.Finish();

  std::vector<uint8_t> out(std::begin(kPngSignature), std::end(kPngSignature));
  std::vector<uint8_t> headerData;
  AppendU32BE(headerData, header.width);
  AppendU32BE(headerData, header.height);
  // The three zeros stand for deflate compression, the standard filter method and no interlacing.
  headerData.insert(headerData.end(), {header.depth, header.colorType, 0, 0, 0});
  AppendChunk(out, "IHDR", headerData);
  // The palette has to come before the image data, as PNG requires.
  if (header.colorType == kPalette) AppendChunk(out, "PLTE", PaletteChunk(bitmap));
  // A chunk holds at most 2^31 - 1 bytes.
  constexpr size_t kMaxChunk = size_t{1} << 30;
  // Splitting does not affect the content: readers join the parts into one zlib stream, as
  // ReadChunks does.
  for (size_t offset = 0; offset < imageData.size(); offset += kMaxChunk)
    AppendChunk(out, "IDAT", std::span(imageData).subspan(offset, std::min(kMaxChunk, imageData.size() - offset)));
  AppendChunk(out, "IEND", {});
  return out;
}

}  // namespace platform
