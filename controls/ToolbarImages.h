#pragma once
// The command images of the toolbars: one strip of 24 x 24 cells over white (the "PNG" resource
// "TOOLBARIMAGES", a palette PNG), the command id of each cell (the resource
// "TOOLBARIMAGECOMMANDS": little-endian 32-bit ids in strip order) and the aliases by which a
// command shows another command's image. The strip is loaded at the icon size of the toolbar
// layout; the bars make their disabled, pressed and tinted looks from its cells.

#include <cstdint>

#include "platform/Bitmap.h"

// Cells of the resource strip and their side.
constexpr int32_t kToolbarImageCount = 466;
constexpr int32_t kToolbarImageCellSize = 24;
// The icon sizes of the button sizes Small, Normal and Large, at 96 DPI.
constexpr int32_t kToolbarIconSizes[3] = {20, 24, 28};

// The last cells are glyphs of other windows with image-only ids from kFirstToolbarGlyphId on;
// they keep 24 pixels (scaled to the screen) whatever the icon size.
constexpr int32_t kFirstToolbarGlyphId = 1000000000;
constexpr int32_t kToolbarGlyphCount = 36;
constexpr int32_t kFirstToolbarGlyphIndex = kToolbarImageCount - kToolbarGlyphCount;

// Ids of images that are not commands of the menus.
constexpr int32_t cmToolbarSeparator = 150100;
constexpr int32_t cmToolbarRowBreak = 150101;
constexpr int32_t cmBandScrollBack = 151120;
constexpr int32_t cmBandScrollForward = 151121;
constexpr int32_t cmBandScrollUp = 151122;
constexpr int32_t cmBandScrollDown = 151123;
constexpr int32_t cmDropDownArrow = 151130;

// The command whose image the command shows: its alias's when it has one, else itself.
int32_t CommandImageSource(int32_t command);
// The cell of a command's image: 0 for the id 0 (the blank cell), -1 when the strip has none.
int32_t GetCommandImageIndex(int32_t command);

// Loads the strip with cells of the icon size (20, 24 or 28 scaled to the screen); a size other
// than 24 resamples every cell smoothly, the glyphs to 24 scaled to the screen. Part of loading
// the toolbar images whenever the toolbar layout is applied.
void LoadToolbarImageStrip(int32_t iconSize);
// Releases the strip (program exit).
void FreeToolbarImageStrip();
// The strip as last loaded: cell i at x = i * ToolbarIconSize(), y = 0, as high as the larger
// of the two sizes; glyph cells are ToolbarGlyphSize() square, their pictures drawn from the
// top left and no wider than a Small cell, so the next cell overlapping a larger one hides
// nothing of it. Empty before the first load.
const platform::TBitmap& ToolbarImageStrip();
int32_t ToolbarIconSize();
int32_t ToolbarGlyphSize();
// A new ToolbarIconSize() square bitmap (ToolbarGlyphSize() for a glyph) of the command's image;
// empty when its cell is not above 0 or the strip is not loaded.
platform::TBitmap GetCommandImageBitmap(int32_t command);
