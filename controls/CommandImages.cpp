/*
 * Maps command numbers to a small set of glyph indexes and draws those glyphs straight into a
 * bitmap cell. A caller looks up the index with CommandImageIndex and passes it to
 * DrawCommandImage, whose shapes are built from rectangles drawn by Fill, so clipping to the
 * bitmap happens in that one place.
 */
#include "controls/CommandImages.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kGlyphColor = 0x404040;
constexpr uint32_t kPlaceholderColor = 0xD8D8D8;
constexpr uint32_t kPlaceholderEdge = 0xA0A0A0;

enum TGlyph : int { kBlank = 0, kPlaceholder, kSeparator, kRowBreak, kBack, kForward, kUp, kDown, kDropArrow };
struct TGlyphCommand {
  int32_t command;
  int glyph;
};
constexpr std::array<TGlyphCommand, 7> kGlyphCommands = {{
    {150100, kSeparator}, {150101, kRowBreak}, {151120, kBack}, {151121, kForward},
    {151122, kUp}, {151123, kDown}, {151130, kDropArrow},
}};

// Clips to the bitmap on each side, so a cell that lies partly outside it is drawn in part and an
// empty or reversed rectangle draws nothing.
void Fill(platform::TBitmap& target, const platform::TRect& rect, uint32_t color) {
  for (int y = std::max(0, rect.top); y < std::min(target.Height(), rect.bottom); ++y)
    for (int x = std::max(0, rect.left); x < std::min(target.Width(), rect.right); ++x) target.SetPixelColor(x, y, color);
}

// A filled triangle pointing the way: half as deep as wide, centred in the cell.
void Arrow(platform::TBitmap& target, const platform::TRect& cell, int glyph) {
  // The division binds before the bit-or, which makes the size odd so that the tip is one pixel
  // wide. A 16 by 16 cell gives 16 / 3 = 5, then lines of 5, 3 and 1 pixels over three steps.
  const int size = std::max(3, std::min(cell.Width(), cell.Height()) / 3 | 1);
  const int cx = cell.left + cell.Width() / 2;
  const int cy = cell.top + cell.Height() / 2;
  for (int step = 0; step <= size / 2; ++step) {
    const int half = size / 2 - step;
    switch (glyph) {
      case kDown:
      case kDropArrow:
        Fill(target, {cx - half, cy - size / 4 + step, cx + half + 1, cy - size / 4 + step + 1}, kGlyphColor);
        break;
      case kUp:
        Fill(target, {cx - half, cy + size / 4 - step, cx + half + 1, cy + size / 4 - step + 1}, kGlyphColor);
        break;
      case kForward:
        Fill(target, {cx - size / 4 + step, cy - half, cx - size / 4 + step + 1, cy + half + 1}, kGlyphColor);
        break;
      default:
        Fill(target, {cx + size / 4 - step, cy - half, cx + size / 4 - step + 1, cy + half + 1}, kGlyphColor);
        break;
    }
  }
}

}  // namespace

int CommandImageIndex(int32_t command) {
  if (command == 0) return kBlank;
  for (const TGlyphCommand& entry : kGlyphCommands)
    if (entry.command == command) return entry.glyph;
  // A command missing from the table still gets a visible image.
  return kPlaceholder;
}

void DrawCommandImage(int imageIndex, platform::TBitmap& target, const platform::TRect& cell) {
  const int inset = std::max(2, cell.Width() / 6);
  switch (imageIndex) {
    case kPlaceholder:
      // The second fill is one pixel smaller on each side, which leaves the first one showing as a
      // border. A 16-pixel cell has an inset of 2 and so a 12-pixel square.
      Fill(target, {cell.left + inset, cell.top + inset, cell.right - inset, cell.bottom - inset}, kPlaceholderEdge);
      Fill(target, {cell.left + inset + 1, cell.top + inset + 1, cell.right - inset - 1, cell.bottom - inset - 1},
           kPlaceholderColor);
      break;
    case kSeparator:
    case kRowBreak: {
      const int x = cell.left + cell.Width() / 2;
      Fill(target, {x, cell.top + 2, x + 1, cell.bottom - 2}, 0xA0A0A0);
      break;
    }
    case kBack:
    case kForward:
    case kUp:
    case kDown:
    case kDropArrow:
      Arrow(target, cell, imageIndex);
      break;
    default:
      break;
  }
}
