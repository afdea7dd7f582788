/*
 * Keeps the colour picker's palette and the custom colours in an option record and converts both
 * to and from hex text. In memory a palette carries the automatic entry at index 0, while its text
 * and the default list leave it out, so readers add it and writers skip it. Colours are written
 * byte by byte from the low end, red first. Malformed palette text gives the default palette, and
 * malformed custom colours give a block of unused slots.
 */
#include "base/ColorPalette.h"

#include <charconv>

#include "base/OptionRecords.h"

namespace {

constexpr int kDigitsPerColor = 8;

std::optional<uint8_t> HexByte(std::string_view two) {
  uint8_t value = 0;
  const auto [end, error] = std::from_chars(two.data(), two.data() + 2, value, 16);
  // Parsing stops at the first character that is no hex digit, so "4G" would yield 4 without the
  // check of the end. The caller must pass two characters.
  if (error != std::errc() || end != two.data() + 2) return std::nullopt;
  return value;
}

void AppendHexByte(std::string& text, uint8_t byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  text += kDigits[byte >> 4];
  text += kDigits[byte & 0x0F];
}

std::vector<uint32_t> WithAutomatic(const std::vector<uint32_t>& colors) {
  std::vector<uint32_t> palette{kPaletteAutomatic};
  palette.insert(palette.end(), colors.begin(), colors.end());
  return palette;
}

}  // namespace

TColorPaletteOptions::TColorPaletteOptions() : paletteColors(WithAutomatic(DefaultPaletteColors())) {
  // A slot of four 0xFF bytes counts as unused.
  customColors.fill(0xFF);
}

TColorPaletteOptions& ColorPaletteOptions() { return OptionRecords().Get<TColorPaletteOptions>(); }

std::vector<uint32_t>& PaletteColors() { return ColorPaletteOptions().paletteColors; }

// Red is in the low byte: 0x0000FF is red and 0xFF0000 is blue.
const std::vector<uint32_t>& DefaultPaletteColors() {
  static const std::vector<uint32_t> colors = {
      0x000000, 0x4F4F2F, 0x908070, 0x696969, 0x808080, 0xA9A9A9, 0xC0C0C0, 0xD3D3D3,
      0x006400, 0x008000, 0x808000, 0x008080, 0xAAB220, 0xAACD66, 0x32CD9A, 0x00FF00,
      0x800000, 0xFF0000, 0xEE687B, 0xFFBF00, 0xE6D8AD, 0xFFFF00, 0xD4FF7F, 0xFFFFE0,
      0x82004B, 0x800080, 0xCC3299, 0xD355BA, 0xFF00FF, 0xEE82EE, 0xDDA0DD, 0xFAE6E6,
      0x8515C7, 0x9314FF, 0xB469FF, 0xCBC0FF, 0x507FFF, 0x4763FF, 0x008CFF, 0x00A5FF,
      0x00008B, 0x2222B2, 0x3C14DC, 0x0000FF, 0x7A96E9, 0x7280FA, 0x8080F0, 0x7AA0FF,
      0x000080, 0x8F8FBC, 0x2A2AA5, 0x1E69D2, 0x60A4F4, 0xB3DEF5, 0xC4E4FF, 0xDCF8FF,
      0x6BB7BD, 0x00D7FF, 0x00FFFF, 0x8CE6F0, 0xB9DAFF, 0xB5E4FF, 0xD2FAFA, 0xE0FFFF,
      0xE1E4FF, 0xF5F0FF, 0xE6F0FA, 0xF0FFFF, 0xDCF5F5, 0xFFF8F0, 0xFFFFF0, 0xFFFFFF,
  };
  return colors;
}

std::vector<uint32_t> PaletteColorsWithoutAutomatic() {
  const std::vector<uint32_t>& palette = PaletteColors();
  if (palette.empty()) return {};
  return {palette.begin() + 1, palette.end()};
}

// Expects colours without the automatic entry, as PaletteColorsWithoutAutomatic returns them;
// passing PaletteColors itself would put that entry in twice.
void SetPaletteColors(const std::vector<uint32_t>& colors) { PaletteColors() = WithAutomatic(colors); }

std::vector<uint32_t> PaletteFromText(std::string_view text) {
  // One character, whatever it is, means a palette emptied on purpose; PaletteText writes "?" for
  // it. Empty text falls through to the default palette.
  if (text.size() == 1) return WithAutomatic({});
  if (text.empty() || text.size() % kDigitsPerColor != 0) return WithAutomatic(DefaultPaletteColors());
  std::vector<uint32_t> colors;
  for (size_t at = 0; at < text.size(); at += kDigitsPerColor) {
    uint32_t color = 0;
    // Memory order: red, green, blue, then the high byte.
    for (int byte = 0; byte < 4; ++byte) {
      const std::optional<uint8_t> value = HexByte(text.substr(at + static_cast<size_t>(byte) * 2, 2));
      // One bad byte rejects the whole text, so a half-read palette is never returned.
      if (!value) return WithAutomatic(DefaultPaletteColors());
      // "2f4f4f00" is read as 0x2F, 0x4F, 0x4F and 0, giving 0x004F4F2F.
      color |= static_cast<uint32_t>(*value) << (8 * byte);
    }
    colors.push_back(color);
  }
  return WithAutomatic(colors);
}

std::optional<std::string> PaletteText(const std::vector<uint32_t>& palette) {
  const std::vector<uint32_t> colors =
      palette.empty() ? std::vector<uint32_t>{} : std::vector<uint32_t>(palette.begin() + 1, palette.end());
  // No value means the default palette, which keeps it apart from the "?" of an empty one.
  if (colors == DefaultPaletteColors()) return std::nullopt;
  if (colors.empty()) return "?";
  std::string text;
  for (const uint32_t color : colors)
    for (int byte = 0; byte < 4; ++byte) AppendHexByte(text, static_cast<uint8_t>(color >> (8 * byte)));
  return text;
}

TCustomColors CustomColorsFromText(std::string_view text) {
  TCustomColors colors;
  colors.fill(0xFF);
  // The upper limit keeps the loop inside the array. Shorter text is valid and leaves the
  // remaining bytes at 0xFF.
  if (text.size() < 2 || text.size() > kCustomColorBytes * 2 || text.size() % 2 != 0) return colors;
  // Filled separately so that a bad byte midway still returns the untouched block.
  TCustomColors read = colors;
  for (size_t i = 0; i < text.size() / 2; ++i) {
    const std::optional<uint8_t> value = HexByte(text.substr(i * 2, 2));
    if (!value) return colors;
    read[i] = *value;
  }
  return read;
}

std::string CustomColorsText(const TCustomColors& colors) {
  // Trimming goes by bytes, not slots, and may cut into a used colour that ends in 0xFF. Nothing
  // is lost, since the reader starts from 0xFF everywhere.
  size_t used = colors.size();
  while (used > 0 && colors[used - 1] == 0xFF) --used;
  std::string text;
  for (size_t i = 0; i < used; ++i) AppendHexByte(text, colors[i]);
  return text;
}

std::array<uint32_t, 16> CustomColorValues(const TCustomColors& colors) {
  std::array<uint32_t, 16> values{};
  // Each slot has four bytes and only the first three make the colour, so an unused slot reads as
  // 0xFFFFFF.
  for (size_t slot = 0; slot < values.size(); ++slot)
    for (size_t byte = 0; byte < 3; ++byte) values[slot] |= static_cast<uint32_t>(colors[slot * 4 + byte]) << (8 * byte);
  return values;
}

TCustomColors CustomColorBytes(const std::array<uint32_t, 16>& values, const TCustomColors& before) {
  const std::array<uint32_t, 16> old = CustomColorValues(before);
  TCustomColors colors = before;
  for (size_t slot = 0; slot < values.size(); ++slot) {
    // An untouched slot keeps its bytes, so an unused one stays all 0xFF.
    if ((values[slot] & 0xFFFFFF) == old[slot]) continue;
    // The mask makes the fourth byte of a changed slot 0, so it no longer looks unused.
    for (size_t byte = 0; byte < 4; ++byte)
      colors[slot * 4 + byte] = static_cast<uint8_t>((values[slot] & 0xFFFFFF) >> (8 * byte));
  }
  return colors;
}

uint32_t MoreColorsFromText(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Signed and unsigned spellings of the same 32 bits are both accepted: "-1" and "4294967295"
  // give 0xFFFFFFFF. Empty text, trailing characters and values out of range give 0.
  if (error != std::errc() || end != text.data() + text.size() || value < INT32_MIN || value > UINT32_MAX) return 0;
  return static_cast<uint32_t>(value);
}
