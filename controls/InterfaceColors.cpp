#include "controls/InterfaceColors.h"

namespace {
TInterfaceColors& Colors() {
  static TInterfaceColors colors;
  return colors;
}
}  // namespace

const TInterfaceColors& InterfaceColors() { return Colors(); }

void SetInterfaceColors(const TInterfaceColors& colors) { Colors() = colors; }

uint32_t LightenColor(uint32_t color, int tenths) {
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c = (color >> shift) & 0xFF;
    result |= (c + (255 - c) * tenths / 10) << shift;
  }
  return result;
}
