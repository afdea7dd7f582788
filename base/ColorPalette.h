#pragma once
// The program-wide colour palette every colour picker shows, the colour last chosen through
// "More Colors..." and the sixteen custom colours of the colour dialog, with the text forms they
// take in the settings section "ColorScheme".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Colour values with a meaning of their own in the pickers.
constexpr uint32_t kPaletteAutomatic = 0xFF000000;
constexpr uint32_t kPaletteNoColor = 0x80000000;  // nothing chosen, or parts that differ
constexpr uint32_t kPaletteNoSwatch = 0xFE000000;  // drawn without a swatch ("(Any)")

constexpr size_t kCustomColorBytes = 64;
using TCustomColors = std::array<uint8_t, kCustomColorBytes>;

struct TColorPaletteOptions {
  // Entry 0 the automatic colour, then the user's colours in the order they show.
  std::vector<uint32_t> paletteColors;
  uint32_t moreColorsColor = 0;
  TCustomColors customColors;
  TColorPaletteOptions();
};
// The installed options' palette record.
TColorPaletteOptions& ColorPaletteOptions();
std::vector<uint32_t>& PaletteColors();

// The 72 built-in colours, without the automatic entry.
const std::vector<uint32_t>& DefaultPaletteColors();
// The palette entries 1 and up.
std::vector<uint32_t> PaletteColorsWithoutAutomatic();
// Makes the palette the automatic entry followed by the colours.
void SetPaletteColors(const std::vector<uint32_t>& colors);

// "ColPal": the palette the text stands for, with its automatic entry. Empty, a length that is
// not a multiple of 8, or a digit that is not hexadecimal give the built-in colours; a text of
// length 1 gives none.
std::vector<uint32_t> PaletteFromText(std::string_view text);
// The text of a palette with its automatic entry; nothing when it is the built-in one.
std::optional<std::string> PaletteText(const std::vector<uint32_t>& palette);

// "ColDlg_CustCols": bytes from an even-length hexadecimal text of 2 to 128 digits, the rest
// 0xFF; any other text leaves every byte 0xFF.
TCustomColors CustomColorsFromText(std::string_view text);
// Two lower-case digits a byte without the trailing 0xFF bytes; empty when every byte is 0xFF.
std::string CustomColorsText(const TCustomColors& colors);
// The colour dialog's sixteen custom colours (an unused all-0xFF slot shows white), and the bytes
// of the colours it gives back, each unchanged slot keeping its bytes from before.
std::array<uint32_t, 16> CustomColorValues(const TCustomColors& colors);
TCustomColors CustomColorBytes(const std::array<uint32_t, 16>& values, const TCustomColors& before);

// "MoreCols": a decimal number; anything else reads as 0.
uint32_t MoreColorsFromText(std::string_view text);
