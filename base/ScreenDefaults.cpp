/*
 * Derives default status panels and menu path width from the screen's size and resolution.
 */
#include "base/ScreenDefaults.h"

#include <algorithm>

TScreenDefaults ComputeScreenDefaults(int screenWidth, int screenDpi) {
  const int dpi = screenDpi > 0 ? screenDpi : 96;
  auto scaled = [dpi](int pixels) { return pixels * dpi / 96; };
  // Width in 96-dpi pixels: 2560 at 192 dpi counts as 1280, reaching 1200 but not 1400.
  const int width96 = static_cast<int>(static_cast<int64_t>(screenWidth) * 96 / dpi);
  TScreenDefaults defaults;
  if (width96 >= 1200) {
    defaults.statusPanelsAdded |= 0x20A;
    defaults.statusPanelsAddedNullStore |= 0x20A;
  }
  if (width96 >= 1400) defaults.statusPanelsAdded |= 0x1800;
  defaults.menuPathWidth = std::max(scaled(300), std::min(scaled(800), screenWidth / 2));
  return defaults;
}
