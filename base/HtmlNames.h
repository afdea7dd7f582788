#pragma once
// HTML colour values of the program's packed colours (red in the low byte, blue in the third).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "#rrggbb" in lower case (red first, as HTML wants); the high byte is ignored.
std::string ColorToHtmlHex(uint32_t color);
// One of the 16 HTML colour names when the whole value equals its colour, else ColorToHtmlHex.
std::string HtmlColorName(uint32_t color);
// The packed colour of one of the 16 HTML colour names, compared without regard to ASCII case.
std::optional<uint32_t> HtmlColorFromName(std::string_view name);
