/*
 * Holds the one set of interface colours and derives a set from a single main colour. BarColorsFor
 * only computes; its result reaches InterfaceColors when a caller passes it to SetInterfaceColors,
 * which then calls the observer. The colours and the observer live in function-local statics, made
 * on first use.
 */
#include "controls/InterfaceColors.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/HookSlot.h"

namespace {
TInterfaceColors& Colors() {
  static TInterfaceColors colors;
  return colors;
}
TRequiredHookFor<TInterfaceColorsObserver>& Observer() {
  static TRequiredHookFor<TInterfaceColorsObserver> observer{"TInterfaceColorsObserver"};
  return observer;
}
CORVANTA_REGISTER_HOOK_SLOT(Observer);

uint32_t Channel(uint32_t color, int index) { return (color >> (8 * index)) & 0xFF; }
uint32_t FromChannels(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

}  // namespace

const TInterfaceColors& InterfaceColors() { return Colors(); }

void SetInterfaceColors(const TInterfaceColors& colors) {
  Colors() = colors;
  // The new colours are stored first, so an observer that reads InterfaceColors sees them.
  if (Observer()) Observer()();
}

TInterfaceColorsObserver SetInterfaceColorsObserver(TInterfaceColorsObserver observer) {
  return Observer().Install(std::move(observer));
}

bool IsDarkColor(uint32_t color) {
  return Channel(color, 0) <= 80 && Channel(color, 1) <= 80 && Channel(color, 2) <= 80;
}

TInterfaceColors BarColorsFor(uint32_t mainColor) {
  TInterfaceColors c;
  c.mainColor = mainColor & 0xFFFFFF;
  c.dark = IsDarkColor(c.mainColor);
  const uint32_t sum = Channel(c.mainColor, 0) + Channel(c.mainColor, 1) + Channel(c.mainColor, 2);
  // The weight runs from 0 for white to 1 for black: grey 0x404040 has the sum 192, hence about
  // 0.749 and a background of 111 per channel.
  c.tintWeight = 1.0 - sum / 765.0;
  const double k = c.tintWeight;
  // A white pixel tinted with the weight becomes exactly this colour.
  uint32_t background[3];
  for (int i = 0; i < 3; ++i)
    background[i] = static_cast<uint32_t>(std::trunc(Channel(c.mainColor, i) * k + 255 * (1 - k)));
  c.barBackground = FromChannels(background[0], background[1], background[2]);
  // A dark tint adds at most 48 to its background, a light one is nine tenths of it: 111 becomes
  // 159 when dark, 255 becomes 229 when light.
  uint32_t tint[3];
  for (int i = 0; i < 3; ++i)
    tint[i] = c.dark ? background[i] + std::min<uint32_t>(48, background[i] * 12 / 10) : background[i] * 9 / 10;
  c.barTint = FromChannels(std::min<uint32_t>(255, tint[0]), std::min<uint32_t>(255, tint[1]), std::min<uint32_t>(255, tint[2]));
  c.text = c.dark ? 0xF0F0F0 : 0x000000;
  c.grayText = c.dark ? 0xC0C0C0 : 0x808080;
  c.window = c.dark ? 0x000000 : 0xFFFFFF;
  c.highlight = c.dark ? 0xF7DFC8 : 0xFF902A;
  c.link = c.dark ? 0xFFC0A0 : 0xFF0000;
  c.hotLink = c.dark ? 0xD0D0FF : 0x0000FF;
  c.line = c.dark ? 0xC0C0C0 : 0x808080;
  c.separator = c.dark ? 0xC0C0C0 : 0x808080;
  return c;
}
