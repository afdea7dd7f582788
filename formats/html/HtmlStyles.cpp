/*
 * Turns paragraph, character, border and padding values into CSS text, and the character format of
 * a run into HTML tags as well. Lengths are printed through DecimalText. AddItem puts a semicolon
 * between paragraph or character items and none at the end, so a caller joining two such texts
 * must add one; border and padding items each end with their own semicolon and can simply be
 * appended. Nothing is kept between calls.
 */
#include "formats/html/HtmlStyles.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/HtmlNames.h"
#include "platform/Utf.h"

namespace {

void AddItem(std::string &css, std::string_view name, std::string_view value) {
  if (!css.empty()) css += ';';
  css += name;
  css += ':';
  css += value;
}

// Automatic is black on a page.
std::string ColorCss(uint32_t color) { return HtmlColorName(color == kColorAuto ? 0 : color); }

bool IsPlainFontWord(std::u16string_view word) {
  // A double, leading or trailing blank reaches this test as an empty word, and so does an empty
  // name; refusing it makes CssFontFamily quote the name.
  if (word.empty()) return false;
  if (word[0] >= u'0' && word[0] <= u'9') return false;
  if (word[0] == u'-') return false;
  for (char16_t c : word) {
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter && !(c >= u'0' && c <= u'9') && c != u'-' && c != u'_') return false;
  }
  return true;
}

bool IsPlainFontName(std::u16string_view name) {
  size_t start = 0;
  while (start <= name.size()) {
    const size_t blank = name.find(u' ', start);
    const size_t end = blank == std::u16string_view::npos ? name.size() : blank;
    if (!IsPlainFontWord(name.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

std::string FontNameOf(int32_t fontHandle) {
  const TRegFont *font = TFontManager::FontOfHandle(static_cast<THandle>(fontHandle));
  return font ? CssFontFamily(font->Name) : std::string();
}

const char *BorderStyleWord(int32_t style) {
  switch (style) {
    case 1:
    case 2:
    case 5:
    case 20:
      return "solid";
    case 3:
    case 10:
    case 21:
      return "double";
    case 6:
    case 9:
      return "dotted";
    case 24:
      return "ridge";
    case 25:
      return "groove";
    case 26:
      return "outset";
    case 27:
      return "inset";
    default:
      // Numbers from 1 to 27 without a case of their own, 4 excepted, are dashed, such as 7 or 22;
      // the rest give an empty word.
      return style <= 0 || style == 4 || style > 27 ? "" : "dashed";
  }
}

}  // namespace

std::string DecimalText(double value) {
  if (!std::isfinite(value)) return "0";
  const double magnitude = std::fabs(value);
  // Counts the digits before the full stop, as the decimals are what is left of five: 123.456 has
  // 3 and is printed with 2 decimals as 123.46, while 0.5 counts as 1 and gets 4. The branch for
  // values below 1 also keeps zero away from log10.
  int integerDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  const int decimals = integerDigits >= 5 ? 0 : 5 - integerDigits;
  std::array<char, 48> text{};
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  std::string result(text.data());
  // Only a text with a full stop may lose zeros; without the test 12000 would shrink to 12.
  if (result.find('.') != std::string::npos) {
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.') result.pop_back();
  }
  // A tiny negative value such as -0.00001 is printed as -0.0000 and trimmed to -0 first.
  if (result == "-0") result = "0";
  return result;
}

std::string TwipsToPtText(int32_t twips) {
  std::string text = DecimalText(twips / 20.0);
  return text == "0" ? text : text + "pt";
}

std::string CssFontFamily(std::u16string_view fontName) {
  if (IsPlainFontName(fontName)) return platform::Utf16ToUtf8(fontName);
  std::string quoted = "'";
  // Reading the bytes as unsigned keeps those of non-ASCII characters, 0x80 and above, from
  // passing for control characters; they are copied as they are.
  for (unsigned char c : platform::Utf16ToUtf8(fontName)) {
    // Hex escapes keep quotes, backslashes and markup characters out of the
    // text; the blank ends the escape.
    if (c < 0x20 || c == '\'' || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == ';' || c == 0x7F) {
      std::array<char, 8> hex{};
      std::snprintf(hex.data(), hex.size(), "\\%x ", c);
      quoted += hex.data();
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "'";
}

std::string ParagraphCss(const TParFormat &format) {
  std::string css;
  auto set = [&](int n) { return !IsParPropUnset(format, n); };
  auto points = [&](int n, std::string_view name) {
    if (set(n)) AddItem(css, name, TwipsToPtText(GetParProp(format, n)));
  };
  points(ppFirstIndent, "text-indent");
  points(ppLeftIndent, "margin-left");
  if (set(ppLineSpacing)) {
    const int32_t value = GetParProp(format, ppLineSpacing);
    const int32_t mode = set(ppLineSpacingMode) ? GetParProp(format, ppLineSpacingMode) : 0;
    // With a mode, 240 is a line height of 1, so 360 gives 1.5. Without one, a negative value is a
    // fixed height, -240 giving 12pt, and zero or more is written as single spacing.
    if (mode != 0) {
      AddItem(css, "line-height", DecimalText(value / 240.0));
    } else if (value < 0) {
      AddItem(css, "line-height", TwipsToPtText(-value));
    } else {
      AddItem(css, "line-height", "1");
    }
  }
  points(ppRightIndent, "margin-right");
  if (set(ppAlignment)) {
    static constexpr std::array<const char *, 4> kAlignments{"left", "center", "right", "justify"};
    const int32_t alignment = GetParProp(format, ppAlignment);
    if (alignment >= 0 && alignment < 4) AddItem(css, "text-align", kAlignments[alignment]);
  }
  if (set(ppPageBreakBefore))
    AddItem(css, "page-break-before", GetParProp(format, ppPageBreakBefore) ? "always" : "auto");
  points(ppSpaceBefore, "margin-top");
  points(ppSpaceAfter, "margin-bottom");
  return css;
}

TRunMarkup CharCssAndTags(const TCharProps &original, TCharCssMode mode, int32_t pageDefaultSize) {
  TCharProps format = original;
  // A shadow is shown as bold, even over an explicit bold of 0. A shadow switched off turns an
  // unset bold into an explicit normal weight, which can undo bold text inherited from the page
  // style.
  if (format[cpShadow] == 1) {
    format[cpBold] = 1;
  } else if (format[cpShadow] == 0 && format[cpBold] == kUnsetProp) {
    format[cpBold] = 0;
  }
  if (format[cpEmboss] == 1 || format[cpEngrave] == 1) format[cpColor] = static_cast<int32_t>(kColorAuto);

  const bool style = mode == TCharCssMode::Style;
  auto set = [&](int n) { return format[n] != kUnsetProp; };
  std::string css;
  if (set(cpFont)) {
    const std::string family = FontNameOf(format[cpFont]);
    if (!family.empty()) AddItem(css, "font-family", family);
  }
  if (set(cpSize)) AddItem(css, "font-size", DecimalText(format[cpSize] / 2.0) + "pt");
  // In Run mode the on state of bold and italic is left to the tags below. The off state needs
  // CSS, because no tag can undo a bold inherited from the page style.
  if (set(cpBold) && (format[cpBold] == 0 || style))
    AddItem(css, "font-weight", format[cpBold] == 0 ? "normal" : "bold");
  if (set(cpItalic) && (format[cpItalic] == 0 || style))
    AddItem(css, "font-style", format[cpItalic] == 0 ? "normal" : "italic");
  if (set(cpSmallCaps)) AddItem(css, "font-variant", format[cpSmallCaps] ? "small-caps" : "normal");
  if (set(cpAllCaps)) AddItem(css, "text-transform", format[cpAllCaps] ? "uppercase" : "none");
  if (set(cpColor)) {
    const auto color = static_cast<uint32_t>(format[cpColor]);
    AddItem(css, "color", color == kColorAuto ? ColorToHtmlHex(0) : HtmlColorName(color));
  }
  if (set(cpHighlight)) AddItem(css, "background", ColorCss(static_cast<uint32_t>(format[cpHighlight])));
  if (set(cpVerticalPosition)) {
    const int32_t position = format[cpVerticalPosition];
    if (position == 0) {
      AddItem(css, "vertical-align", "baseline");
    } else if (style) {
      AddItem(css, "vertical-align", position == 1 ? "super" : "sub");
    }
  }
  if (set(cpSpacing)) AddItem(css, "letter-spacing", TwipsToPtText(format[cpSpacing]));
  if (set(cpVerticalOffset)) {
    const int32_t offset = format[cpVerticalOffset];
    if (offset == 0) {
      AddItem(css, "vertical-align", "baseline");
    } else if (style) {
      AddItem(css, "vertical-align", DecimalText(offset) + "pt");
    }
  }
  // Style mode ends here; underline and strikes are written only as tags, so they do not reach a
  // style rule.
  if (style) return {css, {}};

  TRunMarkup markup;
  // Closing tags are collected in opening order and appended backwards at the end, so that the
  // elements nest: a bold italic run opens b, then i, and closes i, then b.
  std::vector<const char *> closings;
  if (!css.empty()) {
    markup.opening = "<span style=\"" + css + "\">";
    closings.push_back("</span>");
  }
  auto tag = [&](bool on, const char *open, const char *close) {
    if (!on) return;
    markup.opening += open;
    closings.push_back(close);
  };
  auto on = [&](int n) { return set(n) && format[n] != 0; };
  tag(on(cpBold), "<b>", "</b>");
  tag(on(cpItalic), "<i>", "</i>");
  tag(on(cpStrike), "<s>", "</s>");
  tag(on(cpDoubleStrike), "<s>", "</s>");
  tag(on(cpUnderline), "<u>", "</u>");
  if (on(cpVerticalPosition)) {
    const int32_t position = format[cpVerticalPosition];
    tag(position == 1, "<sup>", "</sup>");
    tag(position == 2, "<sub>", "</sub>");
    // The reduced size is 80 percent: 24 half points give 9.6pt. This span lies inside the one
    // with the run's CSS, so its size wins over the size given there.
    const int32_t size = set(cpSize) ? format[cpSize] : pageDefaultSize;
    markup.opening += "<span style=\"font-size:" + DecimalText(0.8 * size / 2.0) + "pt;\">";
    closings.push_back("</span>");
  }
  if (on(cpVerticalOffset))
    tag(true, format[cpVerticalOffset] < 0 ? "<sub>" : "<sup>", format[cpVerticalOffset] < 0 ? "</sub>" : "</sup>");
  for (auto it = closings.rbegin(); it != closings.rend(); ++it) markup.closing += *it;
  return markup;
}

std::string BorderCss(const TBorder &border, std::string_view name) {
  std::string css(name);
  if (border.style == kBorderStyleNone) return css + ":none;";
  css += ':' + TwipsToPtText(border.width) + ' ' + BorderStyleWord(border.style);
  if (border.style != 26 && border.style != 27) css += ' ' + ColorCss(border.color);
  return css + ';';
}

std::string BordersCss(const TBorder &left, const TBorder &right, const TBorder &top, const TBorder &bottom) {
  if (left == right && left == top && left == bottom) return BorderCss(left, "border");
  return BorderCss(left, "border-left") + BorderCss(right, "border-right") + BorderCss(top, "border-top") +
         BorderCss(bottom, "border-bottom");
}

std::string PaddingCss(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  std::string css = "padding:" + TwipsToPtText(top);
  if (!(left == right && left == top && left == bottom)) {
    // CSS wants top, right, bottom, left, unlike the parameters: 108 twips left and right with 0
    // above and below gives 0 5.4pt 0 5.4pt.
    css += ' ' + TwipsToPtText(right) + ' ' + TwipsToPtText(bottom) + ' ' + TwipsToPtText(left);
  }
  return css + ';';
}
