/*
 * Converts packed colours to HTML text and back through one table of names. A colour without a
 * name falls back to hex digits, while an unknown name yields nullopt.
 */
#include "base/HtmlNames.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

struct THtmlColorName {
  uint32_t color;
  std::string_view name;
};

constexpr THtmlColorName kHtmlColorNames[] = {
    {0x000000, "black"}, {0x000080, "maroon"}, {0x008000, "green"},   {0x800000, "navy"},
    {0xC0C0C0, "silver"}, {0x0000FF, "red"},   {0x00FF00, "lime"},    {0xFF0000, "blue"},
    {0x808080, "gray"},  {0x800080, "purple"}, {0x008080, "olive"},   {0x808000, "teal"},
    {0xFFFFFF, "white"}, {0xFF00FF, "fuchsia"}, {0x00FFFF, "yellow"}, {0xFFFF00, "aqua"},
};

}  // namespace

std::string ColorToHtmlHex(uint32_t color) {
  // Swaps the red and blue bytes: maroon, 0x000080, becomes 0x800000 and prints as #800000. The
  // 24-bit result also keeps the text at seven characters, which with the terminator exactly fills
  // the buffer.
  const uint32_t rgb = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
  char text[8];
  std::snprintf(text, sizeof text, "#%.6x", rgb);
  return text;
}

std::string HtmlColorName(uint32_t color) {
  for (const THtmlColorName& entry : kHtmlColorNames)
    if (entry.color == color) return std::string(entry.name);
  return ColorToHtmlHex(color);
}

std::optional<uint32_t> HtmlColorFromName(std::string_view name) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (const THtmlColorName& entry : kHtmlColorNames) {
    // Sizes are compared first because this std::equal form reads as many characters from the
    // entry as the name has.
    if (entry.name.size() == name.size() &&
        std::equal(name.begin(), name.end(), entry.name.begin(), [&](char a, char b) { return lower(a) == b; })) {
      return entry.color;
    }
  }
  return std::nullopt;
}
