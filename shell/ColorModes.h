#pragma once
// The interface's colour modes: Light, Dark and Custom, each a main interface colour and the
// colour scheme of the document area. The mode in use, and whether it follows the desktop's
// light or dark preference, are the program's; applying a mode recolours the bars and repaints
// the document windows.

#include <cstdint>

#include "base/ColorManager.h"
#include "commands/ViewCommandHooks.h"

struct TColorMode {
  uint32_t mainColor = 0xFFFFFF;
  TColorScheme scheme = AllDefaultColorScheme();
};
constexpr int kColorModeCount = 3;
// The built-in modes: Light, Dark ("Sleepwalker's Fantasy") and Custom ("Arctic Kiss").
TColorMode BuiltInColorMode(int index);

const TColorModeChoice& CurrentColorModeChoice();
// Makes the mode current and applies its colours.
void SetColorModeChoice(const TColorModeChoice& choice);
// The desktop's preference, asked once and kept for the run.
platform::TSystemColorScheme DesktopColorScheme();
