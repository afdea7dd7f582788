#pragma once
// How a Format Palette item looks wherever it is shown (the Control Board page, the Format
// Brush's drop-down): its name, with its hot key when asked, in its own character formats at a
// readable size, inside the shading and borders of its paragraph format.

#include <cstdint>
#include <string>

#include "platform/Canvas.h"

class TFormatPalette;

// The size an item is drawn at in half points: its own, 8 to 28.
int32_t PaletteItemFontSize(const TFormatPalette& palette, int item);
// The item's text: its name, with withHotKey "%s (%s)" with its key's text when it has one.
std::u16string PaletteItemText(const TFormatPalette& palette, int item, bool withHotKey);
// The width the item's text takes, plus the 10 pixels it is drawn in by.
int MeasurePaletteItem(platform::TCanvas& canvas, const TFormatPalette& palette, int item, bool withHotKey);
// Draws the item into the rectangle: the background inset by 2, the text in the item's formats
// 10 pixels in and centred within its paragraph's shading and borders, the frame; red frames
// when it is on the brush, a blue frame at the inset when selected.
void DrawPaletteItem(platform::TCanvas& canvas, const TFormatPalette& palette, int item, const platform::TRect& rect,
                     int inset, bool withHotKey, bool onBrush, bool selected);
