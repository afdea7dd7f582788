#pragma once
// The interface's colour modes: Light, Dark and Custom, each a main interface colour and the
// colour scheme of the document area. The mode in use, and whether it follows the desktop's
// light or dark preference, are the program's; applying a mode recolours the bars and repaints
// the document windows.

#include <array>
#include <cstdint>

#include "base/ColorManager.h"
#include "commands/ViewCommandHooks.h"

class TSettingsStorage;

struct TColorMode {
  uint32_t mainColor = 0xFFFFFF;
  TColorScheme scheme = AllDefaultColorScheme();
};
constexpr int kColorModeCount = 3;
// The built-in modes: Light, Dark ("Sleepwalker's Fantasy") and Custom ("Arctic Kiss").
TColorMode BuiltInColorMode(int index);

// "ColorScheme": the three modes as the user has them, the mode chosen and whether it follows the
// desktop. The colour palette keeps its keys in the same section (base/ColorPalette.h).
struct TColorSchemeOptions {
  std::array<TColorMode, kColorModeCount> modes{BuiltInColorMode(0), BuiltInColorMode(1), BuiltInColorMode(2)};
  TColorModeChoice choice;
};
TColorSchemeOptions& ColorSchemeOptions();

// Reads the section with the colour palette's keys; the switch that follows the desktop is on by default where the desktop tells
// its preference, and while on, that preference picks Light or Dark.
void ReadColorSchemeSection(TSettingsStorage& store);
// Writes each mode's colours where they differ from the built-in mode's, the choice where it
// differs from the default, and the palette's keys where they are not their defaults.
void WriteColorSchemeSection(TSettingsStorage& store);

const TColorModeChoice& CurrentColorModeChoice();
// Makes the mode current and applies its colours.
void SetColorModeChoice(const TColorModeChoice& choice);

// Before the options dialog opens: keeps the three modes, the mode chosen and the switch.
void BackupColorModes();
// The dialog was cancelled: puts back what BackupColorModes kept and makes that mode current again.
void RestoreColorModes();

// The desktop's preference: asked of the settings portal on first use, then kept up to date by
// FollowDesktopColorScheme.
platform::TSystemColorScheme DesktopColorScheme();
// The desktop's preference is now scheme: a mode that follows the desktop turns Light or Dark.
// True when the mode changed.
bool FollowDesktopColorScheme(platform::TSystemColorScheme scheme);
// From now on a change of the desktop's preference is followed.
void WatchDesktopColorScheme();
