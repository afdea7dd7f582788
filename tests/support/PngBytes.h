#pragma once
// Hand-made PNG files for the picture tests: chunks with correct CRCs (unless a test spoils
// them), IDAT made with zlib from rows that the test writes out filter byte by filter byte.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct TPngChunk {
  std::string type;
  std::vector<uint8_t> data;
  bool badCrc = false;
};

inline void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

inline TPngChunk PngHeader(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType, uint8_t interlace = 0,
                           uint8_t compression = 0, uint8_t filterMethod = 0) {
  TPngChunk chunk{"IHDR", {}};
  AppendBigEndian(chunk.data, width);
  AppendBigEndian(chunk.data, height);
  chunk.data.insert(chunk.data.end(), {depth, colorType, compression, filterMethod, interlace});
  return chunk;
}

// The rows as one zlib stream: each row its filter byte, then its bytes.
inline std::vector<uint8_t> ZlibStream(const std::vector<std::vector<uint8_t>>& rows) {
  std::vector<uint8_t> raw;
  for (const auto& row : rows) raw.insert(raw.end(), row.begin(), row.end());
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(size);
  compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  out.resize(size);
  return out;
}

inline TPngChunk PngData(const std::vector<std::vector<uint8_t>>& rows) { return {"IDAT", ZlibStream(rows)}; }

inline std::vector<uint8_t> PngFile(const std::vector<TPngChunk>& chunks, bool withEnd = true) {
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  auto append = [&file](const TPngChunk& chunk) {
    AppendBigEndian(file, static_cast<uint32_t>(chunk.data.size()));
    file.insert(file.end(), chunk.type.begin(), chunk.type.end());
    file.insert(file.end(), chunk.data.begin(), chunk.data.end());
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(chunk.type.data()), 4);
    crc = crc32(crc, chunk.data.data(), static_cast<uInt>(chunk.data.size()));
    AppendBigEndian(file, static_cast<uint32_t>(chunk.badCrc ? ~crc : crc));
  };
  for (const TPngChunk& chunk : chunks) append(chunk);
  if (withEnd) append({"IEND", {}});
  return file;
}

// PNG files that cannot be read, by what is wrong with them: each must leave an empty picture.
inline std::vector<std::pair<std::string, std::vector<uint8_t>>> DamagedPngFiles() {
  const TPngChunk row = PngData({{0, 1, 2, 3}});
  std::vector<uint8_t> twoRows = ZlibStream({{0, 1, 2, 3}, {0, 4, 5, 6}});
  twoRows.resize(twoRows.size() - 6);
  return {
      {"width 0", PngFile({PngHeader(0, 1, 8, 2), row})},
      {"over the pixel limit", PngFile({PngHeader(40000, 40000, 8, 2), row})},
      {"depth 3 for RGB", PngFile({PngHeader(1, 1, 3, 2), row})},
      {"image data cut short", PngFile({PngHeader(1, 2, 8, 2), {"IDAT", twoRows}})},
      {"filter type 5", PngFile({PngHeader(1, 1, 8, 2), PngData({{5, 1, 2, 3}})})},
  };
}

}  // namespace testsupport
