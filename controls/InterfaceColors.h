#pragma once
// The colours the program's own controls draw with, by the interface colour mode (light or dark):
// the bar background and bar tint, and the drawing colours of text, grey text, window, highlight,
// links and lines. One source for every control; the colour settings replace it when they change.
// Colours are colour values (0x00BBGGRR).

#include <cstdint>
#include <functional>

struct TInterfaceColors {
  uint32_t mainColor = 0xFFFFFF;  // the colour mode's main colour
  bool dark = false;
  // The weight with which the bars are tinted towards the main colour: 1 - (R + G + B) / 765.
  double tintWeight = 0.0;
  uint32_t barBackground = 0xF0F0F0;
  uint32_t barTint = 0xE3E3E3;
  uint32_t text = 0x000000;
  uint32_t grayText = 0x6D6D6D;
  uint32_t window = 0xFFFFFF;
  uint32_t highlight = 0xD77800;
  uint32_t link = 0xFF0000;
  uint32_t hotLink = 0x0000FF;
  uint32_t line = 0x808080;
  // The frame lines of the bars (the stock grey brush; light grey when dark).
  uint32_t separator = 0x808080;
};

const TInterfaceColors& InterfaceColors();
void SetInterfaceColors(const TInterfaceColors& colors);
// Told after the colours changed, so that what was drawn with them is made anew; returns the
// previous one.
using TInterfaceColorsObserver = std::function<void()>;
TInterfaceColorsObserver SetInterfaceColorsObserver(TInterfaceColorsObserver observer);

// Red, green and blue each at most 80.
bool IsDarkColor(uint32_t color);
// Every colour of the bars derived from the colour mode's main colour.
TInterfaceColors BarColorsFor(uint32_t mainColor);
