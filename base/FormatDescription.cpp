/*
 * Turns a character format, a paragraph format or both into one line of words. DescribeFormat
 * makes a writer that holds the separator and flags, then passes it to the character part and the
 * paragraph part, which test one property at a time and add an item for what is set. Font names,
 * colour names, list kinds and border sets come from a shared set of callbacks, which are looked
 * up during each description, so the wording depends on what is installed at that moment. The
 * order of the tests is the order of the items in the text.
 */
#include "base/FormatDescription.h"

#include <cstdio>
#include <vector>

#include "base/MeasureUnits.h"
#include "base/TabTable.h"
#include "base/TextFormat.h"
#include "platform/HookSlot.h"

namespace {

constexpr uint32_t kColorAuto = 0xFF000000;
constexpr uint32_t kColorAny = 0xFE000000;
constexpr const char* kDefaultFontName = "Times New Roman";
constexpr int32_t kDefaultFontSize = 24;  // half points
constexpr int32_t kSpacingAuto = -20;
constexpr int kOutlineBodyText = 9;
constexpr int kNoBorder = 255;
constexpr const char* kNoBreakSpace = "\u00A0";

// The one shared instance, built on first call, so a manager can install its answers during
// start-up whatever the order of static initialisation.
TFormatDescriptionServices& Services() {
  static TFormatDescriptionServices services;
  return services;
}
CORVANTA_REGISTER_HOOK_SLOT(Services);

// Red is in the lowest byte: 0x0000FF gives "RGB(255,0,0)". The top byte is ignored except in the
// automatic colour, which is tested first.
std::string DefaultColorName(uint32_t color) {
  if (color == kColorAuto) return "Auto";
  char text[32];
  std::snprintf(text, sizeof text, "RGB(%u,%u,%u)", color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
  return text;
}

// A code without a name returns an empty view, which the writer's Add drops, so such an underline
// leaves no trace in the text.
std::string_view UnderlineName(int32_t code) {
  switch (code) {
    case 0: return "not underline";
    case 1: return "single underline";
    case 2: return "word underline";
    case 3: return "double underline";
    case 4: return "dotted underline";
    case 6: return "thick underline";
    case 7: return "dash underline";
    case 9: return "dash-dot underline";
    case 10: return "dash-dot-dot underline";
    case 11: return "wave underline";
    case 20: return "thick dotted underline";
    case 23: return "thick dash underline";
    case 25: return "thick dash-dot underline";
    case 26: return "thick dash-dot-dot underline";
    case 27: return "heavy wave underline";
    case 39: return "long dash underline";
    case 43: return "double wave underline";
    case 55: return "thick long dash underline";
    default: return {};
  }
}

// Collects the items of one description.
class TDescriptionWriter {
 public:
  // The separator is kept as a view, so its characters must outlive the writer.
  TDescriptionWriter(std::string_view separator, TDescribeFlags flags) : m_separator(separator), m_flags(flags) {}

  bool Has(TDescribeFlags flag) const { return HasFlag(m_flags, flag); }

  // The separator goes in only between two non-empty items, so callers may pass an empty text
  // without leaving a doubled or leading separator.
  void Add(std::string_view item) {
    if (item.empty()) return;
    if (!m_text.empty()) m_text += m_separator;
    m_text += item;
  }
  // The label makes the joined item non-empty even when the value is empty, so a caller that wants
  // nothing said for an empty value must test it first, as the font name does.
  void Add(std::string_view label, std::string_view value) { Add(std::string(label) + std::string(value)); }

  // A text whose spaces become no-break spaces under NoBreakSpaces.
  std::string Protect(std::string text) const {
    if (!Has(TDescribeFlags::NoBreakSpaces)) return text;
    std::string protectedText;
    // Going byte by byte is sound in UTF-8, because the byte of a space never occurs inside a
    // multi-byte character. The replacement is two bytes long, hence a string and not a char.
    for (char c : text) {
      if (c == ' ')
        protectedText += kNoBreakSpace;
      else
        protectedText.push_back(c);
    }
    return protectedText;
  }
  std::string Measure(int32_t twips) const { return Protect(FormatMeasurement(twips)); }
  std::string Points(double points) const { return Protect(FormatFloatGeneral(points) + " pt"); }
  std::string Color(uint32_t color) const {
    const auto& namer = Services().colorName;
    std::string name = namer ? namer(color) : DefaultColorName(color);
    // Only ASCII capitals are lowered, which leaves the bytes of other characters intact. The
    // fallback names become "auto" and "rgb(255,0,0)".
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    name = Protect(name);
    if (!Has(TDescribeFlags::ColorSwatches)) return name;
    // The value is written as a signed number: 0xFF000000 appears as -16777216. The space after
    // the second 0x13 stays ordinary under NoBreakSpaces, since only the name was protected.
    return "\x13" + std::to_string(static_cast<int32_t>(color)) + "\x13 " + name;
  }

  const std::string& Text() const { return m_text; }

 private:
  std::string_view m_separator;
  TDescribeFlags m_flags;
  std::string m_text;
};

void AddSwitch(TDescriptionWriter& out, int32_t value, std::string_view on, std::string_view off) {
  out.Add(value != 0 ? on : off);
}

void DescribeCharProps(const TCharProps& props, TDescriptionWriter& out) {
  auto isSet = [&](int n) { return props[static_cast<size_t>(n)] != kUnsetProp; };
  auto value = [&](int n) { return props[static_cast<size_t>(n)]; };

  // The default name stands in only for an unset font. A set font whose name comes back empty adds
  // no item, even under UseDefaults.
  if (isSet(cpFont)) {
    const auto& namer = Services().fontName;
    const std::string name = namer ? namer(value(cpFont)) : std::string();
    if (!name.empty()) out.Add("font: ", out.Protect(name));
  } else if (out.Has(TDescribeFlags::UseDefaults)) {
    out.Add("font: ", out.Protect(kDefaultFontName));
  }
  if (isSet(cpSize))
    out.Add("font size: ", out.Points(value(cpSize) / 2.0));
  else if (out.Has(TDescribeFlags::UseDefaults))
    out.Add("font size: ", out.Points(kDefaultFontSize / 2.0));

  if (isSet(cpBold)) AddSwitch(out, value(cpBold), "bold", "not bold");
  if (isSet(cpItalic)) AddSwitch(out, value(cpItalic), "italic", "not italic");
  // Without Negatives, "not strike" is told only when double strike is 0. With strike 0 and double
  // strike 1 the text is therefore just "double strike", not two statements that seem to conflict.
  if (isSet(cpStrike)) {
    if (value(cpStrike) == 1)
      out.Add("strike");
    else if (value(cpDoubleStrike) == 0 || out.Has(TDescribeFlags::Negatives))
      out.Add("not strike");
  }
  if (isSet(cpDoubleStrike)) {
    if (value(cpDoubleStrike) == 1)
      out.Add("double strike");
    else if (out.Has(TDescribeFlags::Negatives))
      out.Add("not double strike");
  }
  if (isSet(cpUnderline)) out.Add(UnderlineName(value(cpUnderline)));
  if (isSet(cpUnderlineColor)) out.Add("underline color: ", out.Color(static_cast<uint32_t>(value(cpUnderlineColor))));

  static constexpr std::pair<int, std::string_view> kEffects[] = {
      {cpSmallCaps, "small caps"}, {cpAllCaps, "all caps"}, {cpShadow, "shadow"},
      {cpOutline, "outline"},      {cpEmboss, "emboss"},    {cpEngrave, "engrave"},
  };
  for (const auto& [n, name] : kEffects) {
    if (isSet(n)) out.Add(value(n) != 0 ? std::string(name) : "no " + std::string(name));
  }

  if (isSet(cpColor)) out.Add("font color: ", out.Color(static_cast<uint32_t>(value(cpColor))));
  if (isSet(cpHighlight)) {
    // The cast lets the stored signed value match the two unsigned special colours, which must be
    // caught before the general colour naming.
    const auto highlight = static_cast<uint32_t>(value(cpHighlight));
    if (highlight == kColorAny)
      out.Add("highlight color: (Any)");
    else if (highlight == kColorAuto)
      out.Add("highlight color: (None)");
    else
      out.Add("highlight color: ", out.Color(highlight));
  }
  if (isSet(cpVerticalPosition)) {
    switch (value(cpVerticalPosition)) {
      case 0: out.Add("no scripts"); break;
      case 1: out.Add("superscript"); break;
      case 2: out.Add("subscript"); break;
      default: break;
    }
  }
  if (isSet(cpScale)) {
    if (value(cpScale) == 100)
      out.Add("no character scaling");
    else
      out.Add("character scale: " + std::to_string(value(cpScale)) + "%");
  }
  // Spacing is in twentieths of a point: 30 gives 1.5 points, and a negative value keeps its sign.
  if (isSet(cpSpacing)) {
    if (value(cpSpacing) == 0)
      out.Add("normal character spacing");
    else
      out.Add("character spacing: ", out.Points(value(cpSpacing) / 20.0));
  }
  if (isSet(cpVerticalOffset)) {
    // The offset is in whole points and its sign moves into the label, so -3 reads "vertical
    // offset down: 3 pt". Widening to 64 bits before the negation keeps the lowest 32-bit value
    // from overflowing.
    const int32_t offset = value(cpVerticalOffset);
    if (offset == 0)
      out.Add("no vertical offset");
    else
      out.Add(offset < 0 ? "vertical offset down: " : "vertical offset up: ",
              out.Protect(std::to_string(offset < 0 ? -static_cast<int64_t>(offset) : offset) + " pt"));
  }
  if (isSet(cpKerning)) {
    if (value(cpKerning) == 0)
      out.Add("no kerning");
    else
      out.Add("kerning: " + out.Protect(std::to_string(value(cpKerning) / 2) + " pt") + " and greater");
  }
}

// Joins the stops with commas whatever separator the description uses, so the whole table stays
// one item. An alignment without a case here, such as left, adds no word.
std::string TabStopsText(const TTabTable& table, const TDescriptionWriter& out) {
  std::string text;
  for (uint32_t packed : table.Stops()) {
    const TTabStop stop = UnpackTabStop(packed);
    if (!text.empty()) text += ", ";
    text += out.Measure(stop.position);
    switch (stop.alignment) {
      case TTabAlign::Center: text += " centered"; break;
      case TTabAlign::Right: text += " right"; break;
      case TTabAlign::Decimal: text += " decimal"; break;
      case TTabAlign::Bar: text += " bar"; break;
      default: break;
    }
  }
  return text;
}

std::string BorderText(const TBorderDescription& border, const TDescriptionWriter& out) {
  if (border.style == kNoBorder) return "no border";
  return out.Protect(BorderWidthText(border.width) + " pt") + " " + out.Color(border.color);
}

void DescribeParFormat(const TParFormat& format, TDescriptionWriter& out) {
  auto isSet = [&](int n) { return !IsParPropUnset(format, n); };
  auto value = [&](int n) { return GetParProp(format, n); };

  if (isSet(ppFirstIndent)) {
    const int32_t first = value(ppFirstIndent);
    if (first == 0)
      out.Add("no first line indent/outdent");
    else
      out.Add(first < 0 ? "first line outdent: " : "first line indent: ", out.Measure(first < 0 ? -first : first));
  }
  // A negative first-line indent is added to the left indent, so the figure is where the outdented
  // line starts: left 720 with first line -360 is told as 360 twips.
  if (isSet(ppLeftIndent)) {
    int32_t left = value(ppLeftIndent);
    if (isSet(ppFirstIndent) && value(ppFirstIndent) < 0) left += value(ppFirstIndent);
    out.Add("left indent: ", FormatMeasurement(left));  // ordinary spaces even under NoBreakSpaces
  }
  // The spacing number has no meaning without its mode, so both must be set. In multiple mode 240
  // is one line, and 300 is told as 1.25.
  if (isSet(ppLineSpacing) && isSet(ppLineSpacingMode)) {
    const int32_t spacing = value(ppLineSpacing);
    if (value(ppLineSpacingMode) != 0) {
      switch (spacing) {
        case 240: out.Add("single line spacing"); break;
        case 360: out.Add("1.5 lines spacing"); break;
        case 480: out.Add("double line spacing"); break;
        default: out.Add("single line spacing multiple: ", FormatFloatGeneral(spacing / 240.0)); break;
      }
    } else {
      // Outside multiple mode the sign picks the rule and the size is in twentieths of a point:
      // -240 is exactly 12 points, 240 is at least 12 points.
      out.Add(spacing <= 0 ? "line spacing exactly: " : "line spacing at least: ",
              out.Points((spacing < 0 ? -spacing : spacing) / 20.0));
    }
  }
  if (isSet(ppRightIndent)) out.Add("right indent: ", out.Measure(value(ppRightIndent)));
  if (isSet(ppAlignment)) {
    static constexpr std::string_view kAlignments[] = {"left alignment", "centered alignment", "right alignment"};
    const int32_t alignment = value(ppAlignment);
    // The range test guards the array index; any value outside 0 to 2 reads as justified.
    out.Add(alignment >= 0 && alignment <= 2 ? kAlignments[alignment] : "justified alignment");
  }
  if (isSet(ppKeepWithNext))
    AddSwitch(out, value(ppKeepWithNext), "keep with next paragraph", "do not keep with next paragraph");
  if (isSet(ppKeepLinesTogether))
    AddSwitch(out, value(ppKeepLinesTogether), "keep paragraph lines together",
              "do not keep paragraph lines together");
  if (isSet(ppPageBreakBefore))
    AddSwitch(out, value(ppPageBreakBefore), "page break before", "no page break before");
  if (isSet(ppWidowControl)) AddSwitch(out, value(ppWidowControl), "widow/orphan control", "no widow/orphan control");
  if (isSet(ppNoHyphenation))
    AddSwitch(out, value(ppNoHyphenation), "do not hyphenate", "\"do not hyphenate\" turned off");
  for (const auto& [n, label] : {std::pair{ppSpaceBefore, "spacing before: "}, std::pair{ppSpaceAfter, "spacing after: "}}) {
    if (!isSet(n)) continue;
    // The automatic value is tested before the division, since -20 would otherwise read as -1
    // point.
    out.Add(label, value(n) == kSpacingAuto ? std::string("Auto") : out.Points(value(n) / 20.0));
  }
  if (isSet(ppNoSpaceBetweenSameStyle))
    AddSwitch(out, value(ppNoSpaceBetweenSameStyle), "don't add space between paragraphs of the same style",
              "\"don't add space between paragraphs of the same style\" turned off");
  if (isSet(ppNoLineNumbers))
    AddSwitch(out, value(ppNoLineNumbers), "suppress line numbers", "don't suppress line numbers");
  if (isSet(ppOutlineLevel)) {
    const int32_t level = value(ppOutlineLevel);
    // Levels are stored from 0 and told from 1, so 0 reads "1"; 9 stands for body text.
    out.Add("outline level: ", level == kOutlineBodyText ? std::string("body text") : std::to_string(level + 1));
  }
  if (isSet(ppTabTable)) {
    const TTabTable& table = TabManager().Table(value(ppTabTable));
    if (table.Count() > 0)
      out.Add("tab stops: ", TabStopsText(table, out));
    else if (out.Has(TDescribeFlags::Negatives))
      out.Add("no tab stops");
  }
  if (isSet(ppList)) {
    // The list kind comes from the installed callback, and None adds no item. Only outline lists
    // tell a level, again counted from 1, with an unset level taken as the first.
    switch (Services().listKind(value(ppList))) {
      case TDescribedList::Bulleted: out.Add("simple bulleted list"); break;
      case TDescribedList::Numbered: out.Add("simple numbered list"); break;
      case TDescribedList::Outline: {
        const int32_t level = isSet(ppListLevel) ? value(ppListLevel) : 0;
        out.Add("outline list (level " + std::to_string(level + 1) + ")");
        break;
      }
      case TDescribedList::None: break;
    }
  }
  if (isSet(ppBorderSet)) {
    const int32_t index = value(ppBorderSet);
    // Set 0 means no borders and is answered without the callback. For other indexes an empty
    // answer adds nothing.
    if (index == 0) {
      out.Add("no paragraph borders");
    } else if (const auto borders = Services().borderSet(index)) {
      // The labels carry their own commas, so all sides form one item. Their order and number must
      // match the entries of TBorderSetDescription, because the loop uses one index for both.
      static constexpr std::string_view kSides[] = {"left - ", ", top - ", ", right - ", ", bottom - ", ", inside - "};
      std::string text = "paragraph borders: ";
      for (size_t side = 0; side < borders->size(); ++side)
        text += std::string(kSides[side]) + BorderText((*borders)[side], out);
      out.Add(text);
    }
  }
  if (isSet(ppShading)) {
    const int32_t shading = value(ppShading);
    // Negative values count as no shading. That includes the automatic colour, because 0xFF000000
    // is negative as a signed number.
    if (shading < 0)
      out.Add("no paragraph shading");
    else
      out.Add("paragraph shading: ", out.Color(static_cast<uint32_t>(shading)));
  }
}

}  // namespace

// Replaces the whole set, so a caller changing one answer must start from a copy of the current
// services or it drops the others.
void SetFormatDescriptionServices(TFormatDescriptionServices services) { Services() = std::move(services); }

const TFormatDescriptionServices& GetFormatDescriptionServices() { return Services(); }

// Character items come before paragraph items. A null format is skipped, and two nulls give an
// empty text.
std::string DescribeFormat(const TCharProps* charProps, const TParFormat* parFormat, std::string_view separator,
                           TDescribeFlags flags) {
  TDescriptionWriter out(separator, flags);
  if (charProps) DescribeCharProps(*charProps, out);
  if (parFormat) DescribeParFormat(*parFormat, out);
  return out.Text();
}

std::string BorderWidthText(int32_t width) {
  // Five twips are a quarter point, so only non-negative multiples of 5 can be told in quarters; 7
  // goes out as 0.35.
  if (width < 0 || width % 5 != 0) return FormatFloatGeneral(width / 20.0);
  std::string text = width >= 20 ? std::to_string(width / 20) : std::string();
  static constexpr std::string_view kQuarters[] = {"", "1/4", "1/2", "3/4"};
  // The remainder within a point, counted in quarters: width 30 has 1 whole point and 30 % 20 / 5
  // = 2, giving "1 1/2". Width 15 has no whole part, so it gives "3/4" without a leading space.
  const int quarter = width % 20 / 5;
  if (quarter != 0) text += (text.empty() ? "" : " ") + std::string(kQuarters[quarter]);
  return text.empty() ? "0" : text;
}
