// Makes the toolbar image strip and its index of commands from the readable slot list:
//
//   corvanta_stripcomp <slot list> <source folder> <strip.png> <commands.bin>
//
// Slot lines: "<cell> <command id> <layer>...", cells 0 to 460 in order, '#' starts a comment
// line. Each layer is a picture below the source folder, a PNG (22 x 22 pictures are centred in
// the 24-pixel cell) or an SVG drawn at 24 x 24, painted in order over white. The strip is one
// row of 24 x 24 cells, reduced to a palette of 256 colours in which white stays exact (the bars
// take white for their background); the index is one little-endian 32-bit id per cell.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "base/ColorQuantizer.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"

namespace {

constexpr int kCell = 24;
constexpr int kCells = 466;
constexpr int kGlyphs = 36;
constexpr uint32_t kFirstGlyphId = 1000000000;
constexpr uint32_t kWhite = 0xFFFFFF;

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "corvanta_stripcomp: " << message << "\n";
  std::exit(1);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cells whose commands the program's windows look for at fixed places.
const std::map<int, uint32_t>& FixedCells() {
  static const std::map<int, uint32_t> cells = [] {
    std::map<int, uint32_t> fixed{{0, 0},          {410, 150100}, {411, 150101}, {420, 151120},
                                  {421, 151121}, {422, 151122}, {423, 151123}, {424, 151130}};
    for (int i = 0; i < kGlyphs; ++i) fixed[kCells - kGlyphs + i] = kFirstGlyphId + static_cast<uint32_t>(i);
    return fixed;
  }();
  return cells;
}

// An SVG layer drawn at kCell square with its transparency: badges lie over the picture below.
// The documents' SVG pictures are drawn on white, so the tool draws its layers itself.
platform::TBitmap RenderSvgLayer(const std::string& path, const std::vector<uint8_t>& bytes) {
  QSvgRenderer renderer(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  if (!renderer.isValid()) Fail(path + ": not an SVG picture");
  QImage image(kCell, kCell, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, kCell, kCell));
  }
  platform::TBitmap bitmap;
  if (!bitmap.SetSize(kCell, kCell, platform::TPixelFormat::Bits32)) Fail(path + ": no room for the layer");
  bitmap.SetHasAlpha(true);
  for (int y = 0; y < kCell; ++y) std::memcpy(bitmap.ScanLine(y), image.constScanLine(y), size_t{kCell} * 4);
  return bitmap;
}

// The layer as 32-bit pixels with alpha, kCell square.
platform::TBitmap LoadLayer(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  const platform::TDecodeLimits limits{uint64_t{1} << 20};
  platform::TBitmap bitmap;
  if (path.ends_with(".svg")) {
    bitmap = RenderSvgLayer(path, bytes);
  } else if (platform::DecodePng(bytes, limits, bitmap) != platform::TDecodeStatus::Ok) {
    Fail(path + ": not a PNG picture");
  }
  if (bitmap.Width() > kCell || bitmap.Height() > kCell) Fail(path + ": larger than a cell");
  return bitmap;
}

// Lays the layer over the cell's pixels at x, centred when it is smaller.
void Paint(platform::TBitmap& strip, int x, const platform::TBitmap& layer) {
  const int left = x + (kCell - layer.Width()) / 2;
  const int top = (kCell - layer.Height()) / 2;
  for (int y = 0; y < layer.Height(); ++y) {
    const uint8_t* row = layer.ScanLine(y);
    for (int lx = 0; lx < layer.Width(); ++lx) {
      const uint32_t color = layer.PixelColor(lx, y);
      const uint32_t alpha = layer.HasAlpha() ? row[4 * lx + 3] : 255;
      const uint32_t under = strip.PixelColor(left + lx, top + y);
      uint32_t blended = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (color >> shift) & 0xFF;
        const uint32_t u = (under >> shift) & 0xFF;
        blended |= ((c * alpha + u * (255 - alpha) + 127) / 255) << shift;
      }
      strip.SetPixelColor(left + lx, top + y, blended);
    }
  }
}

uint32_t Distance(uint32_t color, const platform::TPaletteEntry& entry) {
  const int r = static_cast<int>(color & 0xFF) - entry.red;
  const int g = static_cast<int>((color >> 8) & 0xFF) - entry.green;
  const int b = static_cast<int>((color >> 16) & 0xFF) - entry.blue;
  return static_cast<uint32_t>(r * r + g * g + b * b);
}

// The strip as an 8-bit palette bitmap: white first, then the quantiser's 255 colours, each
// pixel taking the nearest entry.
platform::TBitmap ToPalette(const platform::TBitmap& strip) {
  TColorQuantizer quantizer(255);
  for (int y = 0; y < strip.Height(); ++y) {
    for (int x = 0; x < strip.Width(); ++x) {
      const uint32_t color = strip.PixelColor(x, y);
      if (color != kWhite) quantizer.AddColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }
  }
  platform::TBitmap result;
  if (!result.SetSize(strip.Width(), strip.Height(), platform::TPixelFormat::Bits8)) Fail("strip too large");
  std::vector<platform::TPaletteEntry>& palette = result.Palette();
  palette = quantizer.GetPalette(255);
  palette.insert(palette.begin(), platform::TPaletteEntry{255, 255, 255});
  std::map<uint32_t, uint8_t> nearest;
  for (int y = 0; y < strip.Height(); ++y) {
    uint8_t* row = result.ScanLine(y);
    for (int x = 0; x < strip.Width(); ++x) {
      const uint32_t color = strip.PixelColor(x, y);
      auto [it, added] = nearest.emplace(color, 0);
      if (added) {
        for (size_t i = 1; i < palette.size(); ++i)
          if (Distance(color, palette[i]) < Distance(color, palette[it->second])) it->second = static_cast<uint8_t>(i);
      }
      row[x] = it->second;
    }
  }
  return result;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) Fail("usage: corvanta_stripcomp <slot list> <source folder> <strip.png> <commands.bin>");
  const std::string folder = argv[2];
  platform::TBitmap strip;
  if (!strip.SetSize(kCells * kCell, kCell, platform::TPixelFormat::Bits24)) Fail("strip too large");
  strip.Fill(kWhite);
  std::vector<uint8_t> index;
  std::set<uint32_t> seen;
  std::ifstream list(argv[1]);
  if (!list) Fail(std::string("cannot read ") + argv[1]);
  std::string line;
  int cell = 0;
  for (int number = 1; std::getline(list, line); ++number) {
    std::istringstream fields(line);
    std::string cellText, idText, layer;
    if (!(fields >> cellText) || cellText[0] == '#') continue;
    const std::string where = std::string(argv[1]) + ":" + std::to_string(number) + ": ";
    if (!(fields >> idText) || cellText != std::to_string(cell)) Fail(where + "expected cell " + std::to_string(cell));
    const auto id = static_cast<uint32_t>(std::stoul(idText));
    if (!seen.insert(id).second) Fail(where + "command " + idText + " has a cell already");
    if (const auto fixed = FixedCells().find(cell); fixed != FixedCells().end() && fixed->second != id) {
      Fail(where + "cell " + cellText + " belongs to " + std::to_string(fixed->second));
    }
    while (fields >> layer) Paint(strip, cell * kCell, LoadLayer(folder + "/" + layer));
    for (int shift = 0; shift < 32; shift += 8) index.push_back(static_cast<uint8_t>((id >> shift) & 0xFF));
    ++cell;
  }
  if (cell != kCells) Fail("the list has " + std::to_string(cell) + " cells, not " + std::to_string(kCells));
  const std::vector<uint8_t> png = platform::EncodePng(ToPalette(strip));
  if (png.empty()) Fail("cannot encode the strip");
  Write(argv[3], png);
  Write(argv[4], index);
  return 0;
}
