#include "shell/ColorModes.h"

#include <optional>

#include "controls/InterfaceColors.h"

namespace {

constexpr int kDarkPreset = 8;
constexpr int kCustomPreset = 9;

TColorModeChoice& Choice() {
  static TColorModeChoice choice;
  return choice;
}

}  // namespace

TColorMode BuiltInColorMode(int index) {
  switch (index) {
    case 1: return {0x202020, PredefinedColorScheme(kDarkPreset)};
    case 2: return {0xFFCDA0, PredefinedColorScheme(kCustomPreset)};
    default: return {};
  }
}

const TColorModeChoice& CurrentColorModeChoice() { return Choice(); }

void SetColorModeChoice(const TColorModeChoice& choice) {
  Choice() = choice;
  const TColorMode mode = BuiltInColorMode(choice.mode);
  SetInterfaceColors(BarColorsFor(mode.mainColor));
  ColorManager().ApplyColorMode(mode.scheme);
}

platform::TSystemColorScheme DesktopColorScheme() {
  // The portal answers over the session bus: once, not at every menu update.
  static const platform::TSystemColorScheme scheme = platform::SystemColorScheme();
  return scheme;
}
