#pragma once
// The CSS of the web page: paragraph formats, character formats (as CSS or as
// run markup), borders, padding and the number texts they use. A CSS text is
// "name:value" items joined by
// ";"; it never holds a double quote, "&" or "<", so it goes into a style
// attribute or a style element as it is.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/FormatProps.h"

struct TBorder;

// A number with at most 5 significant digits, a full stop and no trailing
// zeros.
std::string DecimalText(double value);
// twips / 20 as DecimalText followed by "pt", or "0".
std::string TwipsToPtText(int32_t twips);

// A font name for "font-family": as it is when it is a run of plain words, else
// quoted with CSS escapes, so no name can end the declaration, the attribute or
// the style element.
std::string CssFontFamily(std::u16string_view fontName);

// The set attributes of a paragraph format that HTML shows.
std::string ParagraphCss(const TParFormat &format);

enum class TCharCssMode { Style, Run };
struct TRunMarkup {
  std::string opening;  // Style mode: the CSS text
  std::string closing;
};
// pageDefaultSize (half points) sizes the smaller text of a raised or lowered
// run without a size of its own.
TRunMarkup CharCssAndTags(const TCharProps &format, TCharCssMode mode, int32_t pageDefaultSize);

// name + ":none;" for a border of no style, else name + ":" width style
// [colour] ";".
std::string BorderCss(const TBorder &border, std::string_view name);
// One "border" item when the four are equal, else one item per side (left,
// right, top, bottom).
std::string BordersCss(const TBorder &left, const TBorder &right, const TBorder &top, const TBorder &bottom);
// "padding:" top, and right bottom left when the four differ.
std::string PaddingCss(int32_t left, int32_t right, int32_t top, int32_t bottom);
