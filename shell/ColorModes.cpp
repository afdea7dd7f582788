/*
 * Keeps the three colour modes and the choice among them in one options record, moves that record
 * to and from the settings, and applies a mode to the bars, the document colours and the cached
 * previews. Reading the settings only fills the record; colours reach the interface through
 * SetColorModeChoice. The desktop's preference is asked once and remembered, and
 * FollowDesktopColorScheme replaces the remembered value when a change is reported.
 * BackupColorModes and RestoreColorModes work as a pair around the options dialog.
 */
#include "shell/ColorModes.h"

#include <optional>
#include <string>

#include "base/ColorPalette.h"
#include "base/OptionRecords.h"
#include "base/SettingsStorage.h"
#include "base/ShellServices.h"
#include "commands/ToolbarManager.h"
#include "controls/InterfaceColors.h"
#include "platform/SystemColorScheme.h"
#include "shell/InlinePreviewCache.h"

namespace {

constexpr int kDarkPreset = 8;
constexpr int kCustomPreset = 9;
constexpr int kLightMode = 0;
constexpr int kDarkMode = 1;

// Empty means not asked yet, which differs from the answer NoPreference; that answer is remembered
// too.
std::optional<platform::TSystemColorScheme>& KnownDesktopScheme() {
  static std::optional<platform::TSystemColorScheme> scheme;
  return scheme;
}

bool Tells(platform::TSystemColorScheme scheme) { return scheme != platform::TSystemColorScheme::NoPreference; }

// NoPreference would come out as Light, so callers check Tells first.
int ModeOf(platform::TSystemColorScheme scheme) {
  return scheme == platform::TSystemColorScheme::Dark ? kDarkMode : kLightMode;
}

std::string ModeKey(int n, const char* suffix) { return "Mode" + std::to_string(n) + suffix; }

constexpr int kCustomMode = 2;

// Settings older than the modes kept one set of colours: the toolbar layout's interface colour and
// "Colors2". Unless they are the Light mode's own, they become the Custom mode and the mode in use.
void TakeOverOldColors(TSettingsStorage& store, TColorSchemeOptions& options, bool desktopTells) {
  const TColorMode old{ToolbarManager().CurrentSettings().LegacyColor,
                       ParseColorListHex(store.ReadStringOrEmpty("Colors2"))};
  const TColorMode light = BuiltInColorMode(kLightMode);
  if (old.mainColor == light.mainColor && old.scheme == light.scheme) {
    options.modes[kCustomMode] = BuiltInColorMode(kCustomMode);
    options.choice = {kLightMode, desktopTells};
  } else {
    options.modes[kCustomMode] = old;
    // The switch is off, or ReadColorSchemeSection would go on to replace the old colours with the
    // desktop's Light or Dark.
    options.choice = {kCustomMode, false};
  }
}

// The modes and the choice as they were when the options dialog opened.
std::optional<TColorSchemeOptions>& ColorModesBeforeOptions() {
  static std::optional<TColorSchemeOptions> backup;
  return backup;
}

}  // namespace

TColorMode BuiltInColorMode(int index) {
  switch (index) {
    case 1: return {0x202020, PredefinedColorScheme(kDarkPreset)};
    case 2: return {0xFFCDA0, PredefinedColorScheme(kCustomPreset)};
    default: return {};
  }
}

TColorSchemeOptions& ColorSchemeOptions() { return OptionRecords().Get<TColorSchemeOptions>(); }

void ReadColorSchemeSection(TSettingsStorage& store) {
  TColorSchemeOptions& options = ColorSchemeOptions();
  // Starts from the built-in modes, so a key that is absent leaves the built-in value in place;
  // the writer counts on this when it leaves out unchanged colours.
  options = TColorSchemeOptions();
  store.OpenSection("ColorScheme");
  const bool desktopTells = Tells(DesktopColorScheme());
  options.choice.followsSystem = desktopTells;
  if (SettingsVersion < 40307000) {
    TakeOverOldColors(store, options, desktopTells);
  } else {
    for (int n = 0; n < kColorModeCount; ++n) {
      TColorMode& mode = options.modes[static_cast<size_t>(n)];
      mode.mainColor = static_cast<uint32_t>(store.ReadInteger(ModeKey(n, "UI"), static_cast<int32_t>(mode.mainColor)));
      const std::string scheme = store.ReadStringOrEmpty(ModeKey(n, "CS"));
      if (!scheme.empty()) mode.scheme = ParseColorListHex(scheme);
    }
    // Byte 0 the mode 0..2, byte 1 the switch 0..1.
    uint8_t index = 0;
    uint8_t follows = 0;
    store.ReadPackedBytes("ColorMode", {&index, &follows}, 0, 0x0102, desktopTells ? 0x0100 : 0);
    options.choice = {index, follows != 0};
  }
  // While following, the desktop's present preference wins over the stored mode: with Dark stored
  // and a light desktop, the program starts Light.
  if (options.choice.followsSystem && desktopTells) options.choice.mode = ModeOf(DesktopColorScheme());
  TColorPaletteOptions& palette = ColorPaletteOptions();
  palette.paletteColors = PaletteFromText(store.ReadStringOrEmpty("ColPal"));
  palette.moreColorsColor = MoreColorsFromText(store.ReadStringOrEmpty("MoreCols"));
  palette.customColors = CustomColorsFromText(store.ReadStringOrEmpty("ColDlg_CustCols"));
}

void WriteColorSchemeSection(TSettingsStorage& store) {
  const TColorSchemeOptions& options = ColorSchemeOptions();
  store.OpenSection("ColorScheme");
  for (int n = 0; n < kColorModeCount; ++n) {
    const TColorMode& mode = options.modes[static_cast<size_t>(n)];
    const TColorMode builtIn = BuiltInColorMode(n);
    if (mode.mainColor != builtIn.mainColor) store.WriteInteger(ModeKey(n, "UI"), static_cast<int32_t>(mode.mainColor));
    if (mode.scheme != builtIn.scheme) store.WriteString(ModeKey(n, "CS"), ColorListToHex(mode.scheme));
  }
  // Must match the defaults ReadColorSchemeSection assumes, or a choice left out here would be
  // read back as another one.
  const TColorModeChoice byDefault{0, Tells(DesktopColorScheme())};
  if (options.choice.mode != byDefault.mode || options.choice.followsSystem != byDefault.followsSystem) {
    // The shift binds tighter than the |, so Dark while following the desktop is stored as 1 | 1
    // << 8 = 257, and Custom without following as 2.
    store.WriteInteger("ColorMode", options.choice.mode | (options.choice.followsSystem ? 1 : 0) << 8);
  }
  const TColorPaletteOptions& palette = ColorPaletteOptions();
  if (const std::optional<std::string> colors = PaletteText(palette.paletteColors)) store.WriteString("ColPal", *colors);
  store.WriteIntegerIfNotZero("MoreCols", static_cast<int32_t>(palette.moreColorsColor));
  store.WriteStringIfNotEmpty("ColDlg_CustCols", CustomColorsText(palette.customColors));
}

const TColorModeChoice& CurrentColorModeChoice() { return ColorSchemeOptions().choice; }

void SetColorModeChoice(const TColorModeChoice& choice) {
  TColorSchemeOptions& options = ColorSchemeOptions();
  options.choice = choice;
  const TColorMode& mode = options.modes[static_cast<size_t>(choice.mode)];
  SetInterfaceColors(BarColorsFor(mode.mainColor));
  ColorManager().ApplyColorMode(mode.scheme);
  // Document tiles are drawn in the mode's colours.
  InlinePreviewCache().Clear();
}

void BackupColorModes() { ColorModesBeforeOptions() = ColorSchemeOptions(); }

void RestoreColorModes() {
  std::optional<TColorSchemeOptions>& backup = ColorModesBeforeOptions();
  if (!backup) return;
  ColorSchemeOptions().modes = backup->modes;
  // Copied before reset destroys the backup. As the backup is used up, a second call without a new
  // BackupColorModes does nothing.
  const TColorModeChoice choice = backup->choice;
  backup.reset();
  SetColorModeChoice(choice);
}

platform::TSystemColorScheme DesktopColorScheme() {
  // The portal answers over the session bus: once, not at every menu update.
  std::optional<platform::TSystemColorScheme>& known = KnownDesktopScheme();
  if (!known) known = platform::SystemColorScheme();
  return *known;
}

bool FollowDesktopColorScheme(platform::TSystemColorScheme scheme) {
  // Remembered even when the mode does not follow the desktop, so that DesktopColorScheme stays
  // current for a later use.
  KnownDesktopScheme() = scheme;
  TColorModeChoice choice = CurrentColorModeChoice();
  if (!choice.followsSystem || !Tells(scheme) || choice.mode == ModeOf(scheme)) return false;
  choice.mode = ModeOf(scheme);
  SetColorModeChoice(choice);
  return true;
}

void WatchDesktopColorScheme() {
  // The scheme is asked of the platform again here, since DesktopColorScheme would return the
  // remembered, older answer. Windows are repainted only when the mode really changed.
  platform::WatchSystemColorScheme([] {
    if (!FollowDesktopColorScheme(platform::SystemColorScheme())) return;
    ShellServices().RefreshAllDocumentWindows();
    ShellServices().InvalidateUserInterface();
  });
}
