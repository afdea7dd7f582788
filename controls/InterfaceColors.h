#pragma once
// The colours the program's own controls draw with, by the interface colour mode (light or dark):
// the bar background and bar tint, and the drawing colours of text, grey text, window and
// highlight. One source for every control; the colour settings replace it when they change.

#include <cstdint>
#include <functional>

struct TInterfaceColors {
  uint32_t barBackground = 0xF0F0F0;
  uint32_t barTint = 0xE3E3E3;
  uint32_t text = 0x000000;
  uint32_t grayText = 0x6D6D6D;
  uint32_t window = 0xFFFFFF;
  uint32_t highlight = 0xD77800;
};

const TInterfaceColors& InterfaceColors();
void SetInterfaceColors(const TInterfaceColors& colors);
// Told after the colours changed, so that what was drawn with them is made anew; returns the
// previous one.
using TInterfaceColorsObserver = std::function<void()>;
TInterfaceColorsObserver SetInterfaceColorsObserver(TInterfaceColorsObserver observer);
