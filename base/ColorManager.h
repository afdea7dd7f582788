#pragma once
// The interface colours: colour schemes of fifteen entries (the colours pages, rulers and marks
// are painted in), their text form, the palettes made from them and the program's colour
// manager with the palette in use.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

constexpr int kColorSchemeSize = 15;
// A scheme entry that takes the entry's default.
constexpr uint32_t kSchemeDefault = 0xFFFFFFFF;

// The entries of a scheme.
enum TColorRole : int {
  crAutoText = 0,
  crSelection = 1,
  crSpecialSymbol = 2,
  crPageBackground = 3,
  crPageMarginBorder = 4,
  crInterpageSpace = 5,
  crPageBorder = 6,
  crRulerBackground = 7,
  crRulerMargin = 8,
  crRulerCore = 9,
  crRulerText = 10,
  crRulerTab = 11,
  crRulerGrayedTab = 12,
  crRulerNewTab = 13,
  crPageMargin = 14,  // the page background when left to its default
};

using TColorScheme = std::array<uint32_t, kColorSchemeSize>;

// Every entry kSchemeDefault: the "Standard" scheme.
TColorScheme AllDefaultColorScheme();
// The colours of the built-in default palette (previews and printing).
TColorScheme BuiltInColorScheme();
// The entry's value as it stands, or its default: a fixed colour or the system's window or
// window-text colour.
uint32_t GetSchemeColor(const TColorScheme& scheme, int entry);
// The name of an entry ("Auto text", "Selection", ...).
std::string_view ColorRoleName(int entry);

// 8 uppercase hex digits per entry, entry 0 first, trailing default entries left out.
std::string ColorListToHex(const TColorScheme& scheme);
// The entries from groups of 8 hex digits (at most 15; the rest of the text is ignored); entries
// without a group, and groups that are no hex number, take their default.
TColorScheme ParseColorListHex(std::string_view text);

// The predefined schemes the options offer: "Standard", "Deep Blue", ...
constexpr int kPredefinedColorSchemeCount = 17;
std::string_view PredefinedColorSchemeName(int index);
TColorScheme PredefinedColorScheme(int index);

// Fifteen resolved colours.
class TColorPalette {
 public:
  void LoadScheme(const TColorScheme& scheme);
  // The colour as the scheme gave it (a fixed default may carry a set top byte).
  uint32_t Color(int entry) const;
  // The colour to paint with: its low 24 bits.
  uint32_t PaintColor(int entry) const { return Color(entry) & 0xFFFFFF; }
  void SetColor(int entry, uint32_t color);

 private:
  std::array<uint32_t, kColorSchemeSize> m_colors{};
};

class TColorManager {
 public:
  TColorManager();
  TColorManager(const TColorManager&) = delete;
  TColorManager& operator=(const TColorManager&) = delete;

  // The palette of the built-in default scheme, made on first request.
  const TColorPalette& GetDefaultPalette();
  // The palette of the current colour mode.
  const TColorPalette& SchemePalette() const { return m_schemePalette; }
  const TColorPalette& ActivePalette() const { return *m_active; }
  // The editor paints with the scheme palette, previews and printing with the default palette.
  void UseSchemePalette();
  void UseDefaultPalette();
  // Loads the current colour mode's scheme, remakes a default palette that exists, and has the
  // shell refresh every document window.
  void ApplyColorMode(const TColorScheme& modeScheme);

  // The colour adapted to the page colour of the active palette.
  uint32_t AdaptColor(uint32_t color) const;
  // The same against a given background; an automatic background is the active page colour.
  uint32_t AdaptColorTo(uint32_t color, uint32_t background) const;

 private:
  std::unique_ptr<TColorPalette> m_defaultPalette;
  TColorPalette m_schemePalette;
  const TColorPalette* m_active;
};

// The program's colour manager, made on first use; it names colours for the format descriptions.
TColorManager& ColorManager();
// Frees it at exit.
void FreeColorManager();
// True while it is made and not freed.
bool ColorManagerExists();
