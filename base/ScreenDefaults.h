#pragma once
// Defaults that depend on the screen, fixed once at start: the status-bar panels that fit a wide
// screen and the widest file path shown in menus.

#include <cstdint>

struct TScreenDefaults {
  uint32_t statusPanelsAdded = 0;           // panels added to the normal default panel set
  uint32_t statusPanelsAddedNullStore = 0;  // panels added to the default set of the null store
  int menuPathWidth = 0;                    // pixels
};

// For a screen of screenWidth pixels at screenDpi dots per inch.
TScreenDefaults ComputeScreenDefaults(int screenWidth, int screenDpi);
