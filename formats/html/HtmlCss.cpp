/*
 * Turns CSS text and HTML attributes into the character and paragraph formats of an element.
 * GatherHtmlDeclarations lists the declarations of one element in rising priority, each with the
 * element that owns it, and the two Compute functions replay such a stack from front to back, so a
 * later declaration overrides or builds on an earlier one. Each formatter ignores the properties
 * it has no case for, which lets one stack serve both. Values are lowered before they enter the
 * stack, and the keyword comparisons here rely on that. Lengths end up in twips and font sizes in
 * half points.
 */
#include "formats/html/HtmlCss.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Colors.h"
#include "base/FontManager.h"
#include "base/ProgramOptions.h"

namespace {

using namespace html;

// Must stay sorted, because FindProperty searches it by halves, and the position of a name is its
// property number. The order therefore has to agree with the css constants that the formatters
// compare with; a name added here needs its constant at the same place.
constexpr std::array<std::string_view, kCssPropertyCount> kPropertyNames = {
    "background", "background-color", "border", "border-bottom", "border-bottom-color", "border-bottom-style",
    "border-bottom-width", "border-color", "border-left", "border-left-color", "border-left-style",
    "border-left-width", "border-right", "border-right-color", "border-right-style", "border-right-width",
    "border-style", "border-top", "border-top-color", "border-top-style", "border-top-width", "border-width",
    "color", "float", "font", "font-family", "font-size", "font-style", "font-variant", "font-weight", "height",
    "line-height", "list-style", "list-style-type", "margin", "margin-bottom", "margin-left", "margin-right",
    "margin-top", "padding", "padding-bottom", "padding-left", "padding-right", "padding-top", "quotes",
    "text-align", "text-decoration", "text-decoration-color", "text-decoration-line", "text-decoration-style",
    "text-indent", "text-transform", "vertical-align", "width"};

// The CSS colour keywords in their "gray" spellings, as 0xRRGGBB.
struct TNamedColor {
  std::string_view name;
  uint32_t rgb;
};
// ParseCssColor walks this from the front and compares exactly, so the order is free but the names
// must be lower case, as the values that reach it are.
constexpr TNamedColor kNamedColors[] = {
    {"aliceblue", 0xf0f8ff}, {"antiquewhite", 0xfaebd7}, {"aqua", 0x00ffff}, {"aquamarine", 0x7fffd4}, {"azure",
    0xf0ffff}, {"beige", 0xf5f5dc}, {"bisque", 0xffe4c4}, {"black", 0x000000}, {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff}, {"blueviolet", 0x8a2be2}, {"brown", 0xa52a2a}, {"burlywood", 0xdeb887}, {"cadetblue",
    0x5f9ea0}, {"chartreuse", 0x7fff00}, {"chocolate", 0xd2691e}, {"coral", 0xff7f50}, {"cornflowerblue",
    0x6495ed}, {"cornsilk", 0xfff8dc}, {"crimson", 0xdc143c}, {"cyan", 0x00ffff}, {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b}, {"darkgray", 0xa9a9a9}, {"darkgreen", 0x006400}, {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b}, {"darkolivegreen", 0x556b2f}, {"darkorange", 0xff8c00}, {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000}, {"darksalmon", 0xe9967a}, {"darkseagreen", 0x8fbc8f}, {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f}, {"darkturquoise", 0x00ced1}, {"darkviolet", 0x9400d3}, {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff}, {"dimgray", 0x696969}, {"dodgerblue", 0x1e90ff}, {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0}, {"forestgreen", 0x228b22}, {"fuchsia", 0xff00ff}, {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff}, {"gold", 0xffd700}, {"goldenrod", 0xdaa520}, {"gray", 0x808080}, {"green",
    0x008000}, {"greenyellow", 0xadff2f}, {"honeydew", 0xf0fff0}, {"hotpink", 0xff69b4}, {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082}, {"ivory", 0xfffff0}, {"khaki", 0xf0e68c}, {"lavender", 0xe6e6fa}, {"lavenderblush",
    0xfff0f5}, {"lawngreen", 0x7cfc00}, {"lemonchiffon", 0xfffacd}, {"lightblue", 0xadd8e6}, {"lightcoral",
    0xf08080}, {"lightcyan", 0xe0ffff}, {"lightgoldenrodyellow", 0xfafad2}, {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90}, {"lightpink", 0xffb6c1}, {"lightsalmon", 0xffa07a}, {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa}, {"lightslategray", 0x778899}, {"lightsteelblue", 0xb0c4de}, {"lightyellow",
    0xffffe0}, {"lime", 0x00ff00}, {"limegreen", 0x32cd32}, {"linen", 0xfaf0e6}, {"magenta", 0xff00ff},
    {"maroon", 0x800000}, {"mediumaquamarine", 0x66cdaa}, {"mediumblue", 0x0000cd}, {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db}, {"mediumseagreen", 0x3cb371}, {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a}, {"mediumturquoise", 0x48d1cc}, {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970}, {"mintcream", 0xf5fffa}, {"mistyrose", 0xffe4e1}, {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead}, {"navy", 0x000080}, {"oldlace", 0xfdf5e6}, {"olive", 0x808000}, {"olivedrab",
    0x6b8e23}, {"orange", 0xffa500}, {"orangered", 0xff4500}, {"orchid", 0xda70d6}, {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98}, {"paleturquoise", 0xafeeee}, {"palevioletred", 0xdb7093}, {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9}, {"peru", 0xcd853f}, {"pink", 0xffc0cb}, {"plum", 0xdda0dd}, {"powderblue",
    0xb0e0e6}, {"purple", 0x800080}, {"red", 0xff0000}, {"rosybrown", 0xbc8f8f}, {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513}, {"salmon", 0xfa8072}, {"sandybrown", 0xf4a460}, {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee}, {"sienna", 0xa0522d}, {"silver", 0xc0c0c0}, {"skyblue", 0x87ceeb}, {"slateblue",
    0x6a5acd}, {"slategray", 0x708090}, {"snow", 0xfffafa}, {"springgreen", 0x00ff7f}, {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c}, {"teal", 0x008080}, {"thistle", 0xd8bfd8}, {"tomato", 0xff6347}, {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee}, {"wheat", 0xf5deb3}, {"white", 0xffffff}, {"whitesmoke", 0xf5f5f5}, {"yellow",
    0xffff00}, {"yellowgreen", 0x9acd32},};

// Keyword font sizes in half points: xx-small to xx-large.
constexpr std::array<double, 7> kKeywordSizes = {15, 20, 24, 27, 36, 48, 72};
// Runs parallel to kKeywordSizes: ApplySize uses the index found here to read the size there.
// "medium" is index 3, which gives 27 half points or 13.5 pt.
constexpr std::array<std::u16string_view, 7> kKeywordNames = {u"xx-small", u"x-small", u"small", u"medium",
                                                               u"large",    u"x-large", u"xx-large"};

// Lowers the letters A to Z alone; other characters, accented capitals included, stay as they are.
std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return lower;
}

// A character outside ASCII becomes "?", which keeps the length and cannot turn the text into a
// property name, a colour name or a number by accident.
std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (char16_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
  return narrow;
}

// Makes one UTF-16 unit of each byte without decoding, so it is right for ASCII text only.
std::u16string Widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Everything up to U+0020 counts as blank, so tabs and line breaks go as well; a no-break space
// stays. Text of blanks alone gives an empty string.
std::u16string Trim(std::u16string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && text[start] <= u' ') ++start;
  while (end > start && text[end - 1] <= u' ') --end;
  return std::u16string(text.substr(start, end - start));
}

// The search stops at the first name not less than the one wanted, so the equality test is needed
// to tell a hit from a neighbour. Gives -1 for an unknown or empty name.
int32_t FindProperty(std::string_view name) {
  const auto it = std::lower_bound(kPropertyNames.begin(), kPropertyNames.end(), name);
  return it != kPropertyNames.end() && *it == name ? static_cast<int32_t>(it - kPropertyNames.begin()) : -1;
}

bool IsTableCell(const THtmlNode& node) { return node.code == Td || node.code == Th; }

// A plain number: digits with at most one point and a leading minus.
std::optional<double> PlainNumber(std::u16string_view text) {
  const std::string narrow = Narrow(text);
  if (narrow.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(narrow.c_str(), &end);
  // The whole text must be used up: "12" passes, "12px" does not. strtod also reads words such as
  // "inf" and "nan", which the finite test turns away.
  if (end != narrow.c_str() + narrow.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// ---- Character formatting.

class TCharFormatter {
 public:
  // Starts from the base's character properties, which are the result when no declaration touches
  // them. The size is kept apart as a double so that chained relative sizes do not lose their
  // fractions. The base is held by reference and must outlive the formatter.
  TCharFormatter(const THtmlBaseFormat& base) : m_base(base), m_size(base.chars[cpSize]) { m_format.chars = base.chars; }

  // Applies one declaration on top of what the earlier ones left, so the calls must follow the
  // order of the stack.
  void Apply(const TCssDeclaration& declaration) {
    const std::u16string& value = declaration.value;
    TCharProps& chars = m_format.chars;
    switch (declaration.property) {
      case cssBackground:
        // The shorthand mixes colours with other items. Each item is tried as a colour, and one
        // that is none leaves the background alone, as ParseCssColor writes only on success.
        for (const std::u16string& item : SplitCssValueList(value)) (void)ParseCssColor(item, m_format.background);
        break;
      case cssBackgroundColor: (void)ParseCssColor(value, m_format.background); break;
      case cssColor: {
        uint32_t color = static_cast<uint32_t>(chars[cpColor]);
        if (ParseCssColor(value, color)) chars[cpColor] = static_cast<int32_t>(color);
        break;
      }
      case cssFont:
      case cssFontFamily:
      case cssFontSize:
      case cssFontStyle:
      case cssFontVariant:
      case cssFontWeight: ApplyFont(declaration.property, value); break;
      case cssQuotes: AppendQuotes(value); break;
      case cssTextDecoration:
      case cssTextDecorationLine:
      case cssTextDecorationColor:
      case cssTextDecorationStyle: ApplyDecoration(declaration.property, value); break;
      // Any value but "uppercase" switches capitals off again, so "none" on an inner element
      // undoes an outer "uppercase".
      case cssTextTransform: chars[cpAllCaps] = value == u"uppercase" ? 1 : 0; break;
      default: break;
    }
  }

  // Ends the replay: rounds the size, then settles what depends on the element's ancestors or on
  // several properties together. It moves the format out, so it may be called only once.
  THtmlCharFormat Finish(const THtmlNode& element) {
    TCharProps& chars = m_format.chars;
    // NaN would pass through the clamp below, and its conversion to int32_t is undefined, so a
    // size that is not finite is replaced first.
    if (!std::isfinite(m_size)) m_size = 2000;
    // Fractions are dropped only here: 24 half points at 0.83em are 19.92 and give 19. The range
    // is 1 pt to 1000 pt.
    chars[cpSize] = static_cast<int32_t>(std::clamp(std::floor(m_size), 2.0, 2000.0));
    // The search begins at the element itself and the nearest Sub or Sup decides, so a Sup inside
    // a Sub gives 1.
    for (const THtmlNode* node = &element; node != nullptr; node = node->parent) {
      if (node->code != Sub && node->code != Sup) continue;
      chars[cpVerticalPosition] = node->code == Sub ? 2 : 1;
      break;
    }
    // White text with no background, or a white one, could not be seen on a white page, so it
    // takes the automatic colour. On any other background it stays white. This has to wait until
    // all declarations are in, since the background may come after the colour.
    const bool whiteText = static_cast<uint32_t>(chars[cpColor]) == kColorWhite;
    if (whiteText && (m_format.background == kHtmlNoBackground || m_format.background == kColorWhite))
      chars[cpColor] = static_cast<int32_t>(kColorAuto);
    return std::move(m_format);
  }

 private:
  // Sets the size from one item. False means the item is no size and m_size is unchanged, which
  // the font shorthand uses to go on to its next item.
  bool ApplySize(std::u16string_view item) {
    const auto keyword = std::find(kKeywordNames.begin(), kKeywordNames.end(), item);
    if (keyword != kKeywordNames.end()) {
      m_size = kKeywordSizes[static_cast<size_t>(keyword - kKeywordNames.begin())];
      return true;
    }
    // Steps by the distance between neighbouring keyword sizes, measured at the keyword nearest to
    // the current size. From 30 the nearest is 27, so "larger" gives 30 + (36 - 27) = 39 and
    // "smaller" gives 30 - (27 - 24) = 27. On a tie the smaller keyword is kept. Beyond either end
    // of the table there is no neighbour, and 133% or 75% is used instead.
    if (item == u"larger" || item == u"smaller") {
      size_t nearest = 0;
      for (size_t i = 1; i < kKeywordSizes.size(); ++i)
        if (std::abs(kKeywordSizes[i] - m_size) < std::abs(kKeywordSizes[nearest] - m_size)) nearest = i;
      if (item == u"larger") {
        m_size = nearest + 1 == kKeywordSizes.size() ? m_size * 133 / 100 : m_size + kKeywordSizes[nearest + 1] - kKeywordSizes[nearest];
      } else {
        m_size = nearest == 0 ? m_size * 75 / 100 : m_size - (kKeywordSizes[nearest] - kKeywordSizes[nearest - 1]);
      }
      return true;
    }
    const TCssLength length = ParseCssLength(item, m_size, m_base.chars[cpSize]);
    if (!length.parsed) return false;
    // Works from the number and the unit, since the twips of the length are already rounded. "%"
    // and "em" multiply the size reached so far, while "rem" goes back to the base size. "16px"
    // gives 24 half points, and "150%" after it gives 36. Other units are refused.
    if (length.unit == "%") m_size = m_size * length.number / 100;
    else if (length.unit == "em") m_size = m_size * length.number;
    else if (length.unit == "pt") m_size = length.number * 2;
    else if (length.unit == "px" || length.unit.empty()) m_size = length.number * 1.5;
    else if (length.unit == "rem") m_size = m_base.chars[cpSize] * length.number;
    else return false;
    return true;
  }

  // The items were split at spaces, so a family such as courier new arrives in two pieces. They
  // are joined with single spaces and cut again at the commas. The first family that is recognized
  // sets the font; if none is, the font stays what ApplyFont reset it to.
  void ApplyFamilies(std::span<const std::u16string> items) {
    std::u16string joined;
    for (const std::u16string& item : items) joined += (joined.empty() ? u"" : u" ") + item;
    size_t start = 0;
    // The comparison includes the size so that the last family, which has no comma behind it, is
    // handled too; start then moves past the size and the loop ends.
    while (start <= joined.size()) {
      const size_t comma = std::min(joined.find(u',', start), joined.size());
      const std::u16string family = Trim(std::u16string_view(joined).substr(start, comma - start));
      if (family == u"monospace" || family == u"courier new") {
        m_format.chars[cpFont] = static_cast<int32_t>(FontManager().FindOrAddFont(u"Courier New", kAnsiCharset).Handle);
        return;
      }
      start = comma + 1;
    }
  }

  // Handles the font shorthand and its single properties. The properties a declaration covers are
  // first put back to their plain state, and the items then switch on what they name, so "font:
  // 12pt monospace" also ends an outer bold or italic. The size is not reset, because a relative
  // size needs the old one.
  void ApplyFont(int32_t property, std::u16string_view value) {
    TCharProps& chars = m_format.chars;
    const bool shorthand = property == cssFont;
    if (shorthand || property == cssFontFamily) chars[cpFont] = m_base.chars[cpFont];
    if (shorthand || property == cssFontStyle) chars[cpItalic] = 0;
    if (shorthand || property == cssFontVariant) chars[cpSmallCaps] = 0;
    if (shorthand || property == cssFontWeight) chars[cpBold] = 0;
    const std::vector<std::u16string> items = SplitCssValueList(value);
    if (property == cssFontFamily) {
      ApplyFamilies(items);
      return;
    }
    for (size_t i = 0; i < items.size(); ++i) {
      const std::u16string& item = items[i];
      if (item == u"italic" || item == u"oblique") chars[cpItalic] = 1;
      if (item == u"small-caps") chars[cpSmallCaps] = 1;
      if (shorthand || property == cssFontWeight) {
        // Covers "bolder" as well as "bold".
        if (item.starts_with(u"bold")) chars[cpBold] = 1;
        // Numbers below 100 are not taken as weights. From 500 up the text is bold: "700" sets it
        // and "400" clears it.
        if (const std::optional<double> weight = PlainNumber(item); weight && *weight >= 100)
          chars[cpBold] = *weight >= 500 ? 1 : 0;
      }
      if (property == cssFontSize) {
        (void)ApplySize(item);
      } else if (shorthand) {
        // In "12pt/1.5" the size stands before the slash; the line height behind it is read by
        // TParFormatter.
        const std::u16string_view size = std::u16string_view(item).substr(0, item.find(u'/'));
        // A bare number without a slash is a weight. Without this test the 700 of "700 12pt" would
        // be read as a size in pixels.
        const bool isSize = item.find(u'/') != std::u16string::npos || !PlainNumber(item);
        if (isSize && ApplySize(size)) {
          // The size is followed by the families alone, so the rest of the items goes there and
          // the loop ends. After the last item the span is empty, which is allowed.
          ApplyFamilies(std::span(items).subspan(i + 1));
          return;
        }
      }
    }
  }

  // Each pair of double quotes gives one string and the text between pairs is skipped; an opening
  // mark without a partner ends the reading. The strings are added to those of earlier
  // declarations.
  void AppendQuotes(std::u16string_view value) {
    for (size_t open = value.find(u'"'); open != std::u16string_view::npos; open = value.find(u'"', open + 1)) {
      const size_t close = value.find(u'"', open + 1);
      if (close == std::u16string_view::npos) return;
      m_format.quotes.emplace_back(value.substr(open + 1, close - open - 1));
      // Continues behind the closing mark, which would otherwise be taken for the opening of the
      // next string.
      open = close;
    }
  }

  void ApplyDecoration(int32_t property, std::u16string_view value) {
    TCharProps& chars = m_format.chars;
    const std::vector<std::u16string> items = SplitCssValueList(value);
    const bool lines = property == cssTextDecoration || property == cssTextDecorationLine;
    // Naming the lines replaces the earlier ones, so "none" clears underline and strike just by
    // matching nothing below. "inherit" keeps them.
    if (lines && std::find(items.begin(), items.end(), u"inherit") == items.end()) {
      chars[cpUnderline] = 0;
      chars[cpStrike] = 0;
    }
    static constexpr std::pair<std::u16string_view, int32_t> kStyles[] = {
        {u"solid", 1}, {u"double", 3}, {u"dotted", 4}, {u"dashed", 7}, {u"wavy", 11}};
    for (const std::u16string& item : items) {
      if (lines && item == u"underline") chars[cpUnderline] = 1;
      if (lines && item == u"line-through") chars[cpStrike] = 1;
      // Style and colour belong to an underline that is already on, whether from this value or an
      // earlier declaration. "underline wavy red" sets 1, then 11, then the colour.
      if (chars[cpUnderline] == 0) continue;
      for (const auto& [name, style] : kStyles)
        if (item == name) chars[cpUnderline] = style;
      uint32_t color = 0;
      if (ParseCssColor(item, color)) chars[cpUnderlineColor] = static_cast<int32_t>(color);
    }
  }

  const THtmlBaseFormat& m_base;
  THtmlCharFormat m_format;
  double m_size;  // half points, with fractions until the end
};

// ---- Paragraph formatting.

// A computed distance, kept within what the paragraph record holds.
int32_t ClampedTwips(double value) { return static_cast<int32_t>(std::nearbyint(std::clamp(value, -1e6, 1e6))); }

// Begins at the element itself, so a block is its own nearest block. Gives null when no block
// encloses the element.
const THtmlNode* NearestBlock(const THtmlNode& element) {
  for (const THtmlNode* node = &element; node != nullptr; node = node->parent)
    if (IsHtmlBlockTag(node->code)) return node;
  return nullptr;
}

// One to four values in top, right, bottom, left order onto sides left, top, right, bottom.
template <typename T>
void ApplyBoxValues(const std::vector<T>& values, std::array<std::optional<T>, 4>& sides) {
  // No values or more than four leave the sides as they were.
  if (values.empty() || values.size() > 4) return;
  const T& top = values[0];
  // A missing value is copied from its counterpart: right from top, bottom from top, left from
  // right. The values 1 2 3 give top 1, right 2, bottom 3 and left 2, stored as 2, 1, 2, 3.
  const T& right = values.size() > 1 ? values[1] : top;
  const T& bottom = values.size() > 2 ? values[2] : top;
  const T& left = values.size() > 3 ? values[3] : right;
  sides = {left, top, right, bottom};
}

// Index into the margins, paddings and borders. ApplyBoxValues stores its sides in the same order,
// so the two must change together.
enum TSide : size_t { sideLeft = 0, sideTop = 1, sideRight = 2, sideBottom = 3 };

// The side a property names, or -1 for one that covers all four. The border methods take -1 as
// "every side"; the margin and padding cases call it only for properties of one side.
int32_t BoxSide(int32_t property) {
  switch (property) {
    case cssMarginLeft: case cssPaddingLeft: case cssBorderLeft: case cssBorderLeftColor: case cssBorderLeftStyle:
    case cssBorderLeftWidth: return sideLeft;
    case cssMarginTop: case cssPaddingTop: case cssBorderTop: case cssBorderTopColor: case cssBorderTopStyle:
    case cssBorderTopWidth: return sideTop;
    case cssMarginRight: case cssPaddingRight: case cssBorderRight: case cssBorderRightColor:
    case cssBorderRightStyle: case cssBorderRightWidth: return sideRight;
    case cssMarginBottom: case cssPaddingBottom: case cssBorderBottom: case cssBorderBottomColor:
    case cssBorderBottomStyle: case cssBorderBottomWidth: return sideBottom;
    default: return -1;
  }
}

class TParFormatter {
 public:
  // The font size is what "em" means in this paragraph's lengths. The element and the base are
  // held by reference and must outlive the formatter. Box distances are taken from the nearest
  // block, while borders need a real cell.
  TParFormatter(const THtmlNode& element, bool realCell, int32_t fontHalfPoints, const THtmlBaseFormat& base)
      : m_element(element), m_block(NearestBlock(element)), m_realCell(realCell), m_font(fontHalfPoints), m_base(base) {}

  void Apply(const TCssDeclaration& declaration) {
    const int32_t property = declaration.property;
    const std::u16string& value = declaration.value;
    // Borders do not pass down to inner elements: they count only when the cell being formatted
    // declared them itself.
    const bool ownCell = m_realCell && declaration.owner == &m_element;
    switch (property) {
      case cssMargin: case cssPadding:
        // Margins and paddings are not inherited either. Only those declared by the nearest block
        // count, so text in a span takes the margins of its paragraph and not those of an outer
        // block or of the span.
        if (declaration.owner == m_block) ApplyBox(property == cssMargin ? m_margins : m_paddings, value);
        break;
      case cssMarginLeft: case cssMarginTop: case cssMarginRight: case cssMarginBottom:
      case cssPaddingLeft: case cssPaddingTop: case cssPaddingRight: case cssPaddingBottom:
        if (declaration.owner == m_block) {
          // Relies on the alphabetical numbering, in which the margin properties all come before
          // the padding ones.
          auto& sides = property >= cssPadding ? m_paddings : m_margins;
          // A value without a fixed length, such as "auto" or "5%", leaves the side as it was.
          if (const std::optional<int32_t> twips = Twips(value)) sides[static_cast<size_t>(BoxSide(property))] = *twips;
        }
        break;
      case cssBorder: case cssBorderTop: case cssBorderRight: case cssBorderBottom: case cssBorderLeft:
        if (ownCell) ApplyBorderShorthand(property, value);
        break;
      case cssBorderColor: case cssBorderStyle: case cssBorderWidth:
      case cssBorderTopColor: case cssBorderTopStyle: case cssBorderTopWidth:
      case cssBorderRightColor: case cssBorderRightStyle: case cssBorderRightWidth:
      case cssBorderBottomColor: case cssBorderBottomStyle: case cssBorderBottomWidth:
      case cssBorderLeftColor: case cssBorderLeftStyle: case cssBorderLeftWidth:
        if (ownCell) ApplyBorderParts(property, value);
        break;
      case cssTextAlign: {
        static constexpr std::pair<std::u16string_view, int32_t> kAlign[] = {
            {u"left", 0}, {u"center", 1}, {u"right", 2}, {u"justify", 3}};
        // An unknown value matches nothing and keeps the alignment set before it.
        for (const auto& [name, alignment] : kAlign)
          if (value == name) m_format.alignment = alignment;
        break;
      }
      case cssTextIndent: {
        const TCssLength length = ParseCssLength(value, m_font, m_base.chars[cpSize]);
        // A length may be negative, which gives a hanging first line. A percentage counts from the
        // text width and must not be negative: 10% of 9000 twips is 900.
        if (length.twips) m_format.firstIndent = *length.twips;
        else if (length.IsPercent() && length.number >= 0)
          m_format.firstIndent = ClampedTwips(m_base.textWidth * length.number / 100);
        break;
      }
      case cssVerticalAlign:
        // The test is on the formatted element and not on the owner of the declaration. Values
        // such as "super" set nothing here, as raised text comes from the Sub and Sup tags.
        if (!IsTableCell(m_element)) break;
        if (value == u"top") m_format.verticalAlignment = 0;
        if (value == u"middle") m_format.verticalAlignment = 1;
        if (value == u"bottom") m_format.verticalAlignment = 2;
        break;
      case cssLineHeight: ApplyLineHeight(value == u"normal" ? u"1" : value); break;
      case cssFont: {
        // Only the line height matters to the paragraph: "12pt/1.5" passes on "1.5". The rest of
        // the shorthand belongs to TCharFormatter.
        for (const std::u16string& item : SplitCssValueList(value)) {
          const size_t slash = item.find(u'/');
          if (slash != std::u16string::npos) ApplyLineHeight(std::u16string_view(item).substr(slash + 1));
        }
        break;
      }
      default: break;
    }
  }

  // Sides never set become 0, and the nearest heading, the element included, gives the level from
  // 1 to 9. The range test needs the codes H1 to H9 to follow each other. The format is moved out,
  // so this may be called only once.
  THtmlParFormat Finish() {
    for (size_t side = 0; side < 4; ++side) {
      m_format.margins[side] = m_margins[side].value_or(0);
      m_format.paddings[side] = m_paddings[side].value_or(0);
    }
    for (const THtmlNode* node = &m_element; node != nullptr; node = node->parent) {
      if (node->code < H1 || node->code > H9) continue;
      m_format.headingLevel = node->code - H1 + 1;
      break;
    }
    return std::move(m_format);
  }

 private:
  std::optional<int32_t> Twips(std::u16string_view value) const {
    return ParseCssLength(value, m_font, m_base.chars[cpSize]).twips;
  }

  // All items must be lengths, or none is used: "0 auto" leaves all four sides as they were.
  void ApplyBox(std::array<std::optional<int32_t>, 4>& sides, std::u16string_view value) {
    std::vector<int32_t> values;
    for (const std::u16string& item : SplitCssValueList(value)) {
      const std::optional<int32_t> twips = Twips(item);
      if (!twips) return;
      values.push_back(*twips);
    }
    ApplyBoxValues(values, sides);
  }

  void ApplyLineHeight(std::u16string_view value) {
    // Must come before ParseCssLength, which would read a number without a unit as pixels. In mode
    // 1 a single line is 240, so "1.5" gives 360, and "normal", passed in as "1", gives 240.
    if (const std::optional<double> number = PlainNumber(value)) {
      if (*number <= 0) return;
      m_format.lineSpacingMode = 1;
      m_format.lineSpacing = ClampedTwips(*number * 240);
      return;
    }
    const TCssLength length = ParseCssLength(value, m_font, m_base.chars[cpSize]);
    // A percentage is a share of the single line as well: 120% gives 288. Other lengths go to mode
    // 0 as a distance in twips, so "18pt" gives 360.
    if (length.IsPercent()) {
      m_format.lineSpacingMode = 1;
      m_format.lineSpacing = ClampedTwips(240 * length.number / 100);
    } else if (length.twips && *length.twips > 0) {
      m_format.lineSpacingMode = 0;
      m_format.lineSpacing = *length.twips;
    }
  }

  // Creates the border at its first use with no line and no width. A side that no declaration
  // touched stays empty, which keeps it distinct from one set to "none".
  TBorder& Border(size_t side) {
    std::optional<TBorder>& border = m_format.borders[side];
    if (!border) border = TBorder{.width = 0, .style = kBorderStyleNone, .color = kColorAuto, .spacing = 0};
    return *border;
  }

  // A style name, a colour or a width for the side; false when the item is none of them.
  bool ApplyBorderItem(size_t side, std::u16string_view item) {
    static constexpr std::array<std::u16string_view, 3> kNone = {u"none", u"hidden", u"initial"};
    static constexpr std::array<std::u16string_view, 8> kLine = {u"dotted", u"dashed", u"solid", u"double",
                                                                 u"groove", u"ridge",  u"inset", u"outset"};
    if (std::find(kNone.begin(), kNone.end(), item) != kNone.end()) {
      Border(side).style = kBorderStyleNone;
      return true;
    }
    if (std::find(kLine.begin(), kLine.end(), item) != kLine.end()) {
      // The line styles are not told apart: all eight become a single line.
      Border(side).style = kBorderStyleSingle;
      return true;
    }
    uint32_t color = 0;
    if (ParseCssColor(item, color)) {
      // Black is stored as the automatic colour.
      Border(side).color = color == kColorBlack ? kColorAuto : color;
      return true;
    }
    const std::optional<int32_t> width = Twips(item);
    if (width && *width > 0) {
      Border(side).width = *width;
      return true;
    }
    return false;
  }

  // The items may come in any order, since ApplyBorderItem tells a style, a colour and a width
  // apart by their content. Parts the value does not name keep what earlier declarations gave
  // them.
  void ApplyBorderShorthand(int32_t property, std::u16string_view value) {
    const int32_t side = BoxSide(property);
    for (const std::u16string& item : SplitCssValueList(value)) {
      if (side >= 0) {
        (void)ApplyBorderItem(static_cast<size_t>(side), item);
        continue;
      }
      for (size_t each = 0; each < 4; ++each) (void)ApplyBorderItem(each, item);
    }
  }

  // A property of one side uses its first item. The others spread one to four items over the
  // sides, kept as text because they may be styles, colours or widths. "1px 2px" gives 15 twips at
  // the top and bottom and 30 at the right and left.
  void ApplyBorderParts(int32_t property, std::u16string_view value) {
    const std::vector<std::u16string> items = SplitCssValueList(value);
    const int32_t side = BoxSide(property);
    if (side >= 0) {
      if (!items.empty()) (void)ApplyBorderItem(static_cast<size_t>(side), items.front());
      return;
    }
    std::array<std::optional<std::u16string>, 4> sides;
    ApplyBoxValues(items, sides);
    for (size_t each = 0; each < 4; ++each)
      if (sides[each]) (void)ApplyBorderItem(each, *sides[each]);
  }

  const THtmlNode& m_element;
  const THtmlNode* m_block;
  bool m_realCell;
  double m_font;
  const THtmlBaseFormat& m_base;
  std::array<std::optional<int32_t>, 4> m_margins;
  std::array<std::optional<int32_t>, 4> m_paddings;
  THtmlParFormat m_format;
};

// ---- Defaults.

void AddDefault(const THtmlNode& element, int32_t property, std::u16string value, std::vector<TCssDeclaration>& out) {
  // The owner is recorded because TParFormatter takes margins only from the nearest block and
  // borders only from the cell itself.
  out.push_back({property, std::move(value), &element});
}

// A table's border attribute, when present and not 0, draws a thin line around each of its cells.
bool FramesItsCells(const THtmlNode* table) {
  const std::u16string* border = table ? table->Attribute("border") : nullptr;
  if (border == nullptr) return false;
  const std::string text = Narrow(*border);
  const char* start = text.c_str();
  char* end = nullptr;
  // Reads the leading number only, so "1px" counts as 1 and "0" draws nothing.
  const long width = std::strtol(start, &end, 10);
  return end == start || width > 0;  // border="" and border="border" frame the cells too
}

// Gives the built-in look of a tag as ordinary declarations. They stand ahead of the style rules
// and attributes, so those override them with no special handling.
void GatherDefaults(const THtmlNode& element, std::vector<TCssDeclaration>& out) {
  const int32_t code = element.code;
  const auto add = [&](int32_t property, std::u16string value) { AddDefault(element, property, std::move(value), out); };
  // An anchor without "href" is only a target and gets no link look; one inside another anchor
  // leaves the look to the outer one.
  if (code == A && element.Attribute("href") != nullptr && element.Ancestor(A) == nullptr) {
    const TEditOptions& options = EditOptions();
    if (options.hyperlinkUnderline == 1) add(cssTextDecoration, u"underline");
    const auto color = static_cast<uint32_t>(options.hyperlinkColor);
    // With the automatic colour nothing is added, and the link keeps the colour of the text around
    // it.
    if (color != kColorAuto) {
      // Holds "#", six digits and the closing zero. The colour is written as text because
      // declarations carry text; ParseCssColor reads it back.
      char hex[8];
      std::snprintf(hex, sizeof hex, "#%02x%02x%02x", RedOf(color), GreenOf(color), BlueOf(color));
      add(cssColor, Widen(hex));
    }
  } else if (code == B || code == Strong) {
    add(cssFontWeight, u"bold");
  } else if (code == Big) {
    add(cssFontSize, u"larger");
  } else if (code == Code) {
    add(cssFontFamily, u"monospace");
  } else if (code == Em || code == I) {
    add(cssFontStyle, u"italic");
  } else if (code >= H1 && code <= H9) {
    static constexpr std::array<std::u16string_view, 9> kSizes = {u"2em", u"1.5em", u"1.17em", u"1em", u"0.83em",
                                                                  u"0.67em", u"0.67em", u"0.67em", u"0.67em"};
    static constexpr std::array<std::u16string_view, 9> kMargins = {
        u"0.67em 0", u"0.83em 0", u"1em 0", u"1.33em 0", u"1.67em 0", u"2.33em 0", u"2.33em 0", u"2.33em 0", u"2.33em 0"};
    // Index into both tables, where levels 7 to 9 repeat level 6. The margins are in "em" of the
    // paragraph's font size: at 48 half points the 0.67em of H1 is 321.6, rounded to 322 twips.
    const auto level = static_cast<size_t>(code - H1);
    add(cssFontWeight, u"bold");
    add(cssFontSize, std::u16string(kSizes[level]));
    add(cssMargin, std::u16string(kMargins[level]));
  } else if (code == Img) {
    // Ends the underline of an enclosing link, which would otherwise run under the picture.
    add(cssTextDecoration, u"none");
  } else if (code == P) {
    add(cssMargin, u"1em 0");
  } else if (code == Pre) {
    add(cssMargin, u"1em 0");
    add(cssFontFamily, u"monospace");
  } else if (code == Small) {
    add(cssFontSize, u"smaller");
  } else if (code == Td || code == Th) {
    add(cssVerticalAlign, u"middle");
    // Three pixels, or 45 twips, so that a rule naming only a border style gets a visible line.
    // Nothing is drawn by this alone, because the style starts as none.
    add(cssBorderWidth, u"3");
    // Has to follow the width above, which it replaces with 15 twips on all sides.
    if (FramesItsCells(element.Ancestor(Table))) add(cssBorder, u"1px solid");
    if (code == Th) {
      add(cssFontWeight, u"bold");
      add(cssTextAlign, u"center");
    }
  } else if (code == U) {
    add(cssTextDecoration, u"underline");
  }
}

}  // namespace

// Appends the known declarations of "name: value; ..." in the order of the text; unknown names are
// dropped. "Margin: 0 AUTO ;" gives cssMargin with "0 auto". The owner is kept as a pointer, so
// the element must outlive the list.
void ParseCssDeclarations(std::u16string_view text, const THtmlNode* owner, std::vector<TCssDeclaration>& out) {
  size_t pos = 0;
  const auto skipBlanks = [&] {
    while (pos < text.size() && text[pos] <= u' ') ++pos;
  };
  while (pos < text.size()) {
    skipBlanks();
    const size_t nameStart = pos;
    while (pos < text.size() && text[pos] > u' ' && text[pos] != u':' && text[pos] != u';' && text[pos] <= 255) ++pos;
    const std::string name = Narrow(Lower(text.substr(nameStart, pos - nameStart)));
    skipBlanks();
    if (pos < text.size() && text[pos] == u':') ++pos;
    skipBlanks();
    const size_t valueStart = pos;
    while (pos < text.size() && text[pos] != u';') ++pos;
    std::u16string_view value = text.substr(valueStart, pos - valueStart);
    while (!value.empty() && value.back() <= u' ') value.remove_suffix(1);
    // Each turn either passes a ";" or reaches the end, so the loop ends on malformed text too. A
    // stray ";" gives an empty name, which FindProperty refuses.
    if (pos < text.size()) ++pos;  // the ";"
    const int32_t property = FindProperty(name);
    if (property >= 0) out.push_back({property, Lower(value), owner});
  }
}

// Cuts a value at the spaces outside quotes and brackets, so "rgb(1, 2, 3) solid" gives two items.
// Commas do not separate; they stay in the items for ApplyFamilies to deal with.
std::vector<std::u16string> SplitCssValueList(std::u16string_view value) {
  std::vector<std::u16string> items;
  std::u16string item;
  bool inQuotes = false;
  int depth = 0;
  const auto flush = [&] {
    // Removes the quotes of an item that is quoted as a whole. Several spaces in a row give empty
    // items, which are dropped.
    if (item.size() > 2 && item.front() == u'"' && item.back() == u'"') item = item.substr(1, item.size() - 2);
    if (!item.empty()) items.push_back(std::move(item));
    // A string that was moved from has no defined content, so it is cleared before the next item.
    item.clear();
  };
  for (char16_t c : value) {
    if (c == u'"') inQuotes = !inQuotes;
    if (!inQuotes && c == u'(') ++depth;
    // A closing bracket without an opening one is ignored; a negative depth would stop all further
    // splitting.
    if (!inQuotes && c == u')' && depth > 0) --depth;
    if (c == u' ' && !inQuotes && depth == 0) {
      flush();
      continue;
    }
    item += c;
  }
  flush();
  return items;
}

// Splits a value into number and unit and converts it to twips where the unit has a fixed size.
// parsed says only that a number leads the text. A percentage or an unknown unit keeps its number
// and unit but has no twips, and the caller decides what it relates to.
TCssLength ParseCssLength(std::u16string_view value, double emHalfPoints, double remHalfPoints) {
  TCssLength length;
  size_t end = 0;
  while (end < value.size() && (value[end] == u'-' || value[end] == u'.' || (value[end] >= u'0' && value[end] <= u'9'))) ++end;
  std::string number = Narrow(value.substr(0, end));
  if (number.starts_with('.')) number.insert(0, "0");
  if (number.starts_with("-.")) number.insert(1, "0");
  const std::optional<double> parsed = PlainNumber(Widen(number));
  if (!parsed) return length;
  length.parsed = true;
  length.number = *parsed;
  length.unit = Narrow(Lower(value.substr(end)));
  // Twips for one unit, with 1440 to the inch. A half point is 10 twips, hence the factor 10 for
  // "em" and "rem": "2em" at 24 half points is 480. A pixel is 1/96 inch or 15 twips, and so is a
  // number without a unit.
  double factor = 0;
  if (length.unit == "cm") factor = 144000.0 / 254;
  else if (length.unit == "em") factor = emHalfPoints * 10;
  else if (length.unit == "in") factor = 1440;
  else if (length.unit == "mm") factor = 14400.0 / 254;
  else if (length.unit == "pc") factor = 240;
  else if (length.unit == "pt") factor = 20;
  else if (length.unit == "px" || length.unit.empty()) factor = 1440.0 / 96;
  else if (length.unit == "rem") factor = remHalfPoints * 10;
  if (factor == 0) return length;
  const double twips = std::nearbyint(length.number * factor);
  // Keeps the conversion within int32_t; a larger distance is left without twips.
  if (std::abs(twips) < 1e9) length.twips = static_cast<int32_t>(twips);
  return length;
}

// Writes the colour only when it returns true. Callers depend on this, passing in the current
// colour and often ignoring the result.
bool ParseCssColor(std::u16string_view value, uint32_t& color) {
  if (value.size() >= 7 && value.front() == u'#') {
    if (value.size() > 9) return false;
    uint32_t rgb = 0;
    for (char16_t c : value.substr(1)) {
      int digit = -1;
      if (c >= u'0' && c <= u'9') digit = c - u'0';
      if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
      if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
      if (digit < 0) return false;
      // Each digit moves the earlier ones up by four bits: "#ff8000" becomes 0xff8000, split below
      // into 255, 128 and 0.
      rgb = (rgb << 4) | static_cast<uint32_t>(digit);
    }
    color = RgbColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
    return true;
  }
  // Ten characters are the shortest form, "rgb(0,0,0)".
  if (value.size() >= 10 && value.starts_with(u"rgb(") && value.back() == u')') {
    std::u16string inner;
    for (char16_t c : value.substr(4, value.size() - 5))
      if (c != u' ') inner += c;
    std::array<uint8_t, 3> parts{};
    size_t count = 0;
    size_t start = 0;
    while (start <= inner.size()) {
      const size_t comma = std::min(inner.find(u',', start), inner.size());
      const std::u16string_view part = std::u16string_view(inner).substr(start, comma - start);
      // A fourth part is refused before it could be written past the end of the array.
      if (count == 3) return false;
      const bool percent = !part.empty() && part.back() == u'%';
      const std::optional<double> number = PlainNumber(percent ? part.substr(0, part.size() - 1) : part);
      // Refuses an empty part as well, as in "rgb(1,2,)", since PlainNumber gives nothing for it.
      if (!number || *number < 0 || *number > (percent ? 100 : 255)) return false;
      // Percentages are rounded to the nearest step, so 50% is 127.5 and gives 128; plain numbers
      // lose their fraction.
      parts[count++] = static_cast<uint8_t>(percent ? std::floor(*number * 255 / 100 + 0.5) : *number);
      start = comma + 1;
    }
    if (count != 3) return false;
    color = RgbColor(parts[0], parts[1], parts[2]);
    return true;
  }
  const std::string name = Narrow(value);
  for (const TNamedColor& named : kNamedColors) {
    if (named.name != name) continue;
    color = RgbColor(static_cast<uint8_t>(named.rgb >> 16), static_cast<uint8_t>(named.rgb >> 8), static_cast<uint8_t>(named.rgb));
    return true;
  }
  return false;
}

// Counts how many parts of a comma list fit the element; the caller adds the rule's declarations
// that many times. "p, .note, h1" on a P of class "note" gives 2. Tag, id and class are compared
// without regard to case.
int32_t CountSelectorMatches(std::u16string_view selectors, const THtmlNode& element) {
  const std::u16string tag = Widen(element.tag);
  const std::u16string lowerTag = Lower(tag);
  int32_t matches = 0;
  size_t start = 0;
  while (start <= selectors.size()) {
    const size_t comma = std::min(selectors.find(u',', start), selectors.size());
    const std::u16string part = Lower(Trim(selectors.substr(start, comma - start)));
    start = comma + 1;
    // Parts with a space, which depend on enclosing elements, are not supported and match nothing.
    if (part.empty() || part.find(u' ') != std::u16string::npos) continue;
    if (part == u"*") {
      ++matches;
      continue;
    }
    if (part.front() == u'#') {
      const std::u16string* id = element.Attribute("id");
      if (id != nullptr && Lower(*id) == part.substr(1)) ++matches;
      continue;
    }
    const size_t dot = part.find(u'.');
    if (dot == std::u16string::npos) {
      if (part == lowerTag) ++matches;
      continue;
    }
    // With nothing before the dot any tag will do; otherwise the tag must agree, so "p.note" needs
    // a P.
    if (element.attributes.empty() || (dot > 0 && part.substr(0, dot) != lowerTag)) continue;
    const std::u16string* classes = element.Attribute("class");
    if (classes == nullptr) continue;
    const std::u16string wanted = part.substr(dot + 1);
    for (const std::u16string& name : SplitCssValueList(Lower(*classes))) {
      if (name != wanted) continue;
      ++matches;
      // A class named twice in the attribute still counts once for this part.
      break;
    }
  }
  return matches;
}

// Builds the element's share of the stack: defaults, then the rules in their given order, then the
// attributes. Position alone decides which declaration wins, so this order must be kept. The list
// is appended to and not cleared.
void GatherHtmlDeclarations(const THtmlNode& element, std::span<const THtmlStyleRule> rules,
                            std::vector<TCssDeclaration>& out) {
  GatherDefaults(element, out);
  for (const THtmlStyleRule& rule : rules) {
    const int32_t matches = CountSelectorMatches(rule.selectors, element);
    for (int32_t i = 0; i < matches; ++i) ParseCssDeclarations(rule.declarations, &element, out);
  }
  // "color" and "face" are read on Font elements only; the other attributes count on any tag.
  const bool font = element.code == Font;
  for (const auto& [name, value] : element.attributes) {
    if (name == "style") ParseCssDeclarations(value, &element, out);
    else if (name == "align") AddDefault(element, cssTextAlign, Lower(value), out);
    else if (name == "bgcolor") AddDefault(element, cssBackgroundColor, Lower(value), out);
    else if (name == "color" && font) AddDefault(element, cssColor, Lower(value), out);
    else if (name == "face" && font) AddDefault(element, cssFontFamily, Lower(value), out);
    else if (name == "height") AddDefault(element, cssHeight, Lower(value), out);
    else if (name == "width") AddDefault(element, cssWidth, Lower(value), out);
  }
}

// The stack must run from the lowest to the highest priority. The element itself serves only to
// find an enclosing Sub or Sup; its own declarations have to be in the stack already.
THtmlCharFormat ComputeHtmlCharFormat(std::span<const TCssDeclaration> stack, const THtmlNode& element,
                                      const THtmlBaseFormat& base) {
  TCharFormatter formatter(base);
  for (const TCssDeclaration& declaration : stack) formatter.Apply(declaration);
  return formatter.Finish(element);
}

// Needs the font size beforehand, in half points like the size that ComputeHtmlCharFormat yields,
// because "em" distances are measured by it. Without realCell all border declarations are passed
// over.
THtmlParFormat ComputeHtmlParFormat(std::span<const TCssDeclaration> stack, const THtmlNode& element, bool realCell,
                                    int32_t fontHalfPoints, const THtmlBaseFormat& base) {
  TParFormatter formatter(element, realCell, fontHalfPoints, base);
  for (const TCssDeclaration& declaration : stack) formatter.Apply(declaration);
  return formatter.Finish();
}
