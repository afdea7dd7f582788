/*
 * Resolves colour schemes, in which an entry may be left to its default, into palettes of concrete
 * colours, and converts schemes to and from hex text. The manager owns a scheme palette and a
 * default palette made on demand, and a pointer selects which of them colours are adapted to.
 * System colours are read when a palette is loaded, not when it is used, so a change of mode
 * reloads the palettes before the windows refresh. Creating and freeing the manager also connects
 * and disconnects the colour names used by format descriptions.
 */
#include "base/ColorManager.h"

#include <cstdio>

#include "base/Colors.h"
#include "base/FormatDescription.h"
#include "base/FormatRecords.h"
#include "base/ShellServices.h"
#include "base/TextTable.h"
#include "platform/SystemColors.h"

namespace {

// Defaults of the entries: a value with a set top byte is a fixed colour (its low 24 bits), any
// other the system colour of that number.
constexpr uint32_t kFixed = 0xFF000000;
constexpr uint32_t kWindow = static_cast<uint32_t>(platform::TSystemColor::Window);
constexpr uint32_t kWindowText = static_cast<uint32_t>(platform::TSystemColor::WindowText);
// Indexed by TColorRole, so the order must follow that enumeration.
constexpr std::array<uint32_t, kColorSchemeSize> kEntryDefaults = {
    kWindowText,
    kFixed | RgbColor(0xC8, 0xDF, 0xF7),
    kWindowText,
    kWindow,
    kFixed | RgbColor(0xB0, 0xB0, 0xB0),
    kFixed | RgbColor(0xF8, 0xF8, 0xF8),
    kFixed | RgbColor(0xA0, 0xA0, 0xA0),
    kFixed | RgbColor(0xF0, 0xF0, 0xF0),
    kFixed | RgbColor(0xC0, 0xC0, 0xC0),
    kWindow,
    kWindowText,
    kWindowText,
    kFixed | RgbColor(0xA0, 0xA0, 0xA0),
    kFixed | RgbColor(0xFF, 0x00, 0x00),
    kWindow,  // not used: entry 14 falls back to entry 3
};

constexpr size_t kHexDigitsPerEntry = 8;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::unique_ptr<TColorManager>& ManagerSlot() {
  static std::unique_ptr<TColorManager> manager;
  return manager;
}

}  // namespace

TColorScheme AllDefaultColorScheme() {
  TColorScheme scheme;
  scheme.fill(kSchemeDefault);
  return scheme;
}

// The ruler entries are not set here and keep their defaults, some of which are system colours.
TColorScheme BuiltInColorScheme() {
  TColorScheme scheme = AllDefaultColorScheme();
  scheme[crAutoText] = kColorBlack;
  // The set top byte survives in Color; PaintColor strips it to 0xF1CDA8.
  scheme[crSelection] = 0xFFF1CDA8;
  scheme[crSpecialSymbol] = kColorBlack;
  scheme[crPageBackground] = kColorWhite;
  scheme[crPageMarginBorder] = RgbColor(0xB0, 0xB0, 0xB0);
  scheme[crInterpageSpace] = RgbColor(0x80, 0x80, 0x80);
  scheme[crPageBorder] = kColorBlack;
  scheme[crPageMargin] = kColorBlack;
  return scheme;
}

uint32_t GetSchemeColor(const TColorScheme& scheme, int entry) {
  if (entry < 0 || entry >= kColorSchemeSize) return kColorBlack;
  const uint32_t value = scheme[static_cast<size_t>(entry)];
  // An explicit value is returned whole, including its top byte.
  if (value != kSchemeDefault) return value;
  // The recursion is one step deep, because the page background has a default of its own in the
  // table.
  if (entry == crPageMargin) return GetSchemeColor(scheme, crPageBackground);
  const uint32_t fallback = kEntryDefaults[static_cast<size_t>(entry)];
  if (fallback & kFixed) return fallback & 0xFFFFFF;
  return platform::SystemColor(static_cast<platform::TSystemColor>(fallback));
}

std::string_view ColorRoleName(int entry) {
  if (entry < 0 || entry >= kColorSchemeSize) return {};
  return UiText(kTxtColorRoles + entry);
}

std::string ColorListToHex(const TColorScheme& scheme) {
  // Only trailing defaults can be dropped, as the position of a group names its entry. A scheme
  // with just entry 1 set to 0x00F1CDA8 gives "FFFFFFFF00F1CDA8", and the parser restores the rest
  // as defaults.
  size_t count = scheme.size();
  while (count > 0 && scheme[count - 1] == kSchemeDefault) --count;
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    char group[kHexDigitsPerEntry + 1];
    std::snprintf(group, sizeof group, "%08X", scheme[i]);
    text += group;
  }
  return text;
}

TColorScheme ParseColorListHex(std::string_view text) {
  TColorScheme scheme = AllDefaultColorScheme();
  // An incomplete last group is ignored: 20 digits fill two entries and leave four digits unread.
  for (size_t entry = 0; entry < scheme.size() && (entry + 1) * kHexDigitsPerEntry <= text.size(); ++entry) {
    uint32_t value = 0;
    bool valid = true;
    for (char c : text.substr(entry * kHexDigitsPerEntry, kHexDigitsPerEntry)) {
      const int digit = HexDigitValue(c);
      if (digit < 0) valid = false;
      // For a bad digit the -1 is masked to 15 merely to keep the shift going; the valid flag
      // discards the whole value.
      value = (value << 4) | static_cast<uint32_t>(digit & 0xF);
    }
    // A bad group costs only its own entry; later groups keep their positions.
    if (valid) scheme[entry] = value;
  }
  return scheme;
}

std::string_view PredefinedColorSchemeName(int index) {
  if (index < 0 || index >= kPredefinedColorSchemeCount) return {};
  return UiText(kTxtColorSchemes + 2 * index);
}

TColorScheme PredefinedColorScheme(int index) {
  if (index < 0 || index >= kPredefinedColorSchemeCount) return AllDefaultColorScheme();
  // Names and hex texts alternate in the text table: scheme 3 has its name at offset 6 and its
  // colours at offset 7.
  return ParseColorListHex(UiText(kTxtColorSchemes + 2 * index + 1));
}

void TColorPalette::LoadScheme(const TColorScheme& scheme) {
  // Defaults are resolved here once, so later changes of the system colours show only after
  // another load.
  for (int entry = 0; entry < kColorSchemeSize; ++entry) m_colors[static_cast<size_t>(entry)] = GetSchemeColor(scheme, entry);
}

uint32_t TColorPalette::Color(int entry) const {
  if (entry < 0 || entry >= kColorSchemeSize) return kColorBlack;
  return m_colors[static_cast<size_t>(entry)];
}

void TColorPalette::SetColor(int entry, uint32_t color) {
  if (entry < 0 || entry >= kColorSchemeSize) return;
  m_colors[static_cast<size_t>(entry)] = color;
}

// The active pointer starts at the object's own member, which is why the manager must not be
// copied.
TColorManager::TColorManager() : m_active(&m_schemePalette) { m_schemePalette.LoadScheme(AllDefaultColorScheme()); }

const TColorPalette& TColorManager::GetDefaultPalette() {
  if (!m_defaultPalette) {
    m_defaultPalette = std::make_unique<TColorPalette>();
    m_defaultPalette->LoadScheme(BuiltInColorScheme());
  }
  return *m_defaultPalette;
}

void TColorManager::UseSchemePalette() { m_active = &m_schemePalette; }

void TColorManager::UseDefaultPalette() { m_active = &GetDefaultPalette(); }

void TColorManager::ApplyColorMode(const TColorScheme& modeScheme) {
  // Both palettes are refilled in place, so the active pointer stays valid whichever one it
  // selects. The refresh comes last so that windows repaint with the new colours.
  m_schemePalette.LoadScheme(modeScheme);
  // The default palette follows the system colours its defaults read.
  if (m_defaultPalette) m_defaultPalette->LoadScheme(BuiltInColorScheme());
  ShellServices().RefreshAllDocumentWindows();
}

uint32_t TColorManager::AdaptColor(uint32_t color) const {
  return AdaptColorToBackground(color, m_active->PaintColor(crPageBackground));
}

uint32_t TColorManager::AdaptColorTo(uint32_t color, uint32_t background) const {
  // The automatic value is a marker rather than a colour to compare with, so the page colour takes
  // its place.
  if (background == kColorAuto) return AdaptColor(color);
  return AdaptColorToBackground(color, background);
}

TColorManager& ColorManager() {
  auto& manager = ManagerSlot();
  if (!manager) {
    manager = std::make_unique<TColorManager>();
    // The services are fetched, changed in one field and set again, so that those installed by
    // others are kept.
    TFormatDescriptionServices services = GetFormatDescriptionServices();
    services.colorName = [](uint32_t color) { return GetColorName(color); };
    SetFormatDescriptionServices(std::move(services));
  }
  return *manager;
}

bool ColorManagerExists() { return ManagerSlot() != nullptr; }

void FreeColorManager() {
  auto& manager = ManagerSlot();
  // Freeing twice, or before first use, does nothing. A later call of ColorManager would make a
  // new manager and install the name service again.
  if (!manager) return;
  TFormatDescriptionServices services = GetFormatDescriptionServices();
  services.colorName = nullptr;
  SetFormatDescriptionServices(std::move(services));
  manager.reset();
}
