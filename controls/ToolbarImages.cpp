/*
 * Loads the toolbar pictures as one long bitmap, resized for the layout and the screen, and cuts
 * single command images out of it. A lookup runs from the command through its alias to a position
 * in the id table, and that position is also the cell number in the strip. The strip and its two
 * sizes are one shared object, which a load replaces. The id table is read separately on first
 * use, so an index can be found before a strip is loaded, while a bitmap cannot.
 */
#include "controls/ToolbarImages.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "base/PictureConversions.h"
#include "base/ScreenMeasures.h"
#include "platform/PainterCanvas.h"
#include "resources/Resources.h"

namespace {

// Commands that show another command's image: the find and replace format buttons, the list and
// note variants, the side-by-side pair and the like.
constexpr std::pair<int32_t, int32_t> kImageAliases[] = {
    {291, 7410},       {4230, 3640},     {4231, 150200},   {4232, 150230},   {4233, 150233},   {4234, 100},
    {4235, 3630},      {4236, 4540},     {4237, 4531},     {4238, 5051},     {4239, 5052},     {4242, 15900},
    {4548, 7410},      {5315, 4534},     {8122, 7410},     {8128, 7410},     {9001, 9000},     {9002, 9000},
    {9301, 9300},      {9302, 9300},     {9502, 9332},     {9503, 9334},     {9504, 9335},     {9505, 6582},
    {9506, 6583},      {9535, 9335},     {9560, 9334},     {9562, 9330},     {9609, 9310},     {12001, 12000},
    {12002, 12000},    {12441, 12440},   {12442, 12440},   {15641, 15662},   {15642, 15663},   {15825, 9508},
    {90402, 90020},    {90403, 90040},   {150232, 5295},   {150234, 9300},   {150235, 9315},   {150238, 3640},
};

// iconSize is the distance between cells as well as the side of an ordinary one; glyphSize is the
// side of a glyph cell. Both describe the bitmap and must change with it.
struct TToolbarStrip {
  platform::TBitmap bitmap;
  int32_t iconSize = kToolbarImageCellSize;
  int32_t glyphSize = kToolbarImageCellSize;
};

TToolbarStrip& Strip() {
  static TToolbarStrip strip;
  return strip;
}

// The command id of every cell, read once from the resources.
const std::vector<int32_t>& CellCommands() {
  static const std::vector<int32_t> commands = [] {
    const std::span<const uint8_t> bytes = FindResource("TOOLBARIMAGECOMMANDS", "TOOLBARIMAGECOMMANDS");
    // The division drops an incomplete id at the end of the resource.
    std::vector<int32_t> ids(bytes.size() / 4);
    for (size_t i = 0; i < ids.size(); ++i) {
      const uint8_t* p = bytes.data() + 4 * i;
      // Built byte by byte, so neither alignment nor the machine's byte order matters; the hex
      // bytes 64 00 00 00 give 100.
      ids[i] = static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
    }
    return ids;
  }();
  return commands;
}

int32_t ScaledToScreen(int32_t n) { return ScreenDpi == 96 ? n : n * ScreenDpi / 96; }

// Copies the 24-pixel cell of the resource strip, resampled smoothly to side x side, to x of the
// new strip.
void CopyCell(const platform::TBitmap& source, int32_t index, platform::TBitmap& target, int32_t x, int32_t side) {
  platform::TBitmap cell;
  // The cell gets a bitmap of its own so that smooth resampling cannot mix in pixels of its
  // neighbours.
  if (!cell.SetSize(kToolbarImageCellSize, kToolbarImageCellSize, platform::TPixelFormat::Bits24)) return;
  const int32_t left = index * kToolbarImageCellSize;
  for (int32_t y = 0; y < kToolbarImageCellSize && y < source.Height(); ++y) {
    for (int32_t cx = 0; cx < kToolbarImageCellSize && left + cx < source.Width(); ++cx) {
      cell.SetPixelColor(cx, y, source.PixelColor(left + cx, y));
    }
  }
  platform::TPainterCanvas canvas(target);
  canvas.DrawBitmap({x, 0, x + side, side}, cell, platform::TStretchMode::Smooth);
}

}  // namespace

// One lookup is enough because no source in the table is itself an alias; a new entry must name
// the final image.
int32_t CommandImageSource(int32_t command) {
  for (const auto& [alias, source] : kImageAliases)
    if (alias == command) return source;
  return command;
}

int32_t GetCommandImageIndex(int32_t command) {
  const std::vector<int32_t>& commands = CellCommands();
  const auto found = std::find(commands.begin(), commands.end(), CommandImageSource(command));
  return found == commands.end() ? -1 : static_cast<int32_t>(found - commands.begin());
}

void LoadToolbarImageStrip(int32_t iconSize) {
  TToolbarStrip& strip = Strip();
  platform::TBitmap source;
  try {
    source = LoadPngResource("TOOLBARIMAGES");
  } catch (const EResourceError&) {
    // An unreadable resource leaves no cells, so the strip ends up empty instead of the error
    // reaching the caller.
    source = {};
  }
  source.ConvertTo(platform::TPixelFormat::Bits24);
  strip.glyphSize = ScaledToScreen(kToolbarImageCellSize);
  if (iconSize == kToolbarImageCellSize && strip.glyphSize == kToolbarImageCellSize) {
    strip.bitmap = std::move(source);
    strip.iconSize = iconSize;
    return;
  }
  const int32_t cells = source.Width() / kToolbarImageCellSize;
  platform::TBitmap scaled;
  // Glyphs can be taller than icons: at 96 DPI, icons of 20 need a strip 24 high, and the rows
  // below them stay white.
  if (cells == 0 || !scaled.SetSize(cells * iconSize, std::max(strip.glyphSize, iconSize), platform::TPixelFormat::Bits24)) {
    strip.bitmap = {};
    strip.iconSize = iconSize;
    return;
  }
  scaled.Fill(0xFFFFFF);
  // In cell order, so that a larger glyph's overlap is drawn over by the next cell.
  for (int32_t i = 0; i < cells; ++i) {
    CopyCell(source, i, scaled, i * iconSize, i >= kFirstToolbarGlyphIndex ? strip.glyphSize : iconSize);
  }
  strip.bitmap = std::move(scaled);
  strip.iconSize = iconSize;
}

void FreeToolbarImageStrip() { Strip().bitmap = {}; }

const platform::TBitmap& ToolbarImageStrip() { return Strip().bitmap; }

int32_t ToolbarIconSize() { return Strip().iconSize; }

int32_t ToolbarGlyphSize() { return Strip().glyphSize; }

platform::TBitmap GetCommandImageBitmap(int32_t command) {
  platform::TBitmap image;
  const TToolbarStrip& strip = Strip();
  const int32_t index = GetCommandImageIndex(command);
  // Covers both the blank cell 0 and the -1 of a command without an image.
  if (index <= 0 || strip.bitmap.IsEmpty()) return image;
  const int32_t side = index >= kFirstToolbarGlyphIndex ? strip.glyphSize : strip.iconSize;
  if (!image.SetSize(side, side, platform::TPixelFormat::Bits24)) return image;
  image.Fill(0xFFFFFF);
  // Glyphs too start at multiples of iconSize, whatever their own side.
  const int32_t left = index * strip.iconSize;
  for (int32_t y = 0; y < side && y < strip.bitmap.Height(); ++y) {
    for (int32_t x = 0; x < side && left + x < strip.bitmap.Width(); ++x) {
      image.SetPixelColor(x, y, strip.bitmap.PixelColor(left + x, y));
    }
  }
  return image;
}
