// The formatting of clipboard HTML: selectors, lengths, colours, inheritance by replaying the
// ancestors' declarations, and the paragraph settings of the nearest block.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/Colors.h"
#include "base/FontManager.h"
#include "formats/html/HtmlCss.h"
#include "formats/html/HtmlParser.h"

namespace {

// The first element of the page with that tag, depth first.
const THtmlNode* FindElement(const THtmlNode& node, std::string_view tag) {
  // The node is tested before its children, so the outer one of two nested elements with the same
  // tag is found.
  if (node.tag == tag) return &node;
  for (const auto& child : node.children)
    if (const THtmlNode* found = FindElement(*child, tag)) return found;
  // Null means that the tag is nowhere below this node. Format hands it on, and the tests assert
  // on it before they look at a format.
  return nullptr;
}

// The declarations of the element and its ancestors, outermost first, as the reader stacks them.
std::vector<TCssDeclaration> StackOf(const THtmlDocument& document, const THtmlNode& element) {
  std::vector<const THtmlNode*> chain;
  // Climbs from the element to its ancestors and puts each in front, which leaves the outermost
  // first. The root node is not an element of the page and ends the climb.
  for (const THtmlNode* node = &element; node != nullptr && node->code != kHtmlRootNode; node = node->parent)
    chain.insert(chain.begin(), node);
  std::vector<TCssDeclaration> stack;
  // The order carries the inheritance: an inner element's declarations come after those it
  // inherits, so they can override them or, as with a percentage, build on them.
  for (const THtmlNode* node : chain) GatherHtmlDeclarations(*node, document.rules, stack);
  return stack;
}

// The element points into the document's tree, so the document is kept beside it for as long as
// the result is used.
struct TFormatted {
  THtmlDocument document;
  const THtmlNode* element = nullptr;
  THtmlCharFormat chars;
  THtmlParFormat paragraph;
};

// Runs a page through the steps of the reader: parse, find the element, stack the declarations,
// compute both formats. Without the element it returns early with the formats at their defaults.
TFormatted Format(const std::string& page, std::string_view tag, const THtmlBaseFormat& base = {}) {
  TFormatted formatted;
  formatted.document = ParseHtml(page);
  formatted.element = FindElement(*formatted.document.root, tag);
  if (formatted.element == nullptr) return formatted;
  const std::vector<TCssDeclaration> stack = StackOf(formatted.document, *formatted.element);
  formatted.chars = ComputeHtmlCharFormat(stack, *formatted.element, base);
  // The paragraph comes second because it needs the font size just computed for the characters.
  formatted.paragraph = ComputeHtmlParFormat(stack, *formatted.element, false, formatted.chars.chars[cpSize], base);
  return formatted;
}

TEST(HtmlCss, Selectors) {
  struct Case {
    const char* name;
    std::string page;
    const char* tag;
    bool red;
  };
  // Three rules give the same red, so a case shows whether any of them matched, and the cases are
  // built so that one rule at most could be the reason. The rule "div p" must not be read as a
  // plain "p", which would colour the paragraph in the div.
  const std::string sheet = "<html><head><style>p.note{color:red} div p{color:red} #Top{color:red}</style></head><body>";
  const Case cases[] = {
      {"tag and class among classes", sheet + "<p class=\"x note\">a</p>", "p", true},
      {"the class on another tag", sheet + "<div class=note>a</div>", "div", false},
      {"descendant selectors apply to nothing", sheet + "<div><p>a</p></div>", "p", false},
      {"id, case-insensitive", sheet + "<span id=top>a</span>", "span", true},
      {"class only", "<html><head><style>.NOTE{color:red}</style></head><body><i class=note>a</i>", "i", true},
      {"universal", "<html><head><style>*{color:red}</style></head><body><i>a</i>", "i", true},
  };
  for (const Case& c : cases) {
    const TFormatted formatted = Format(c.page, c.tag);
    ASSERT_NE(formatted.element, nullptr) << c.name;
    // Compares two truth values, so one line covers the cases that must turn red and those that
    // must not.
    EXPECT_EQ(formatted.chars.chars[cpColor] == static_cast<int32_t>(RgbColor(255, 0, 0)), c.red) << c.name;
  }
}

TEST(HtmlCss, CharacterFormats) {
  struct Case {
    const char* name;
    std::string page;
    const char* tag;
    // The index of the one character property a case looks at; the others are not compared.
    int slot;
    int32_t value;
  };
  // The font manager hands out the handle at run time, so the expected value is asked for here and
  // not written as a number.
  const int32_t courier = static_cast<int32_t>(FontManager().FindOrAddFont(u"Courier New", kAnsiCharset).Handle);
  // Sizes are in half points: 150% of 20px is 30px, which is 22.5 points, or 45. In the rgb case
  // 50% of 255 is 127.5 and rounds up to 128. A colour that is not accepted, such as #fff, grey or
  // a component of 256, leaves the automatic colour in place.
  const Case cases[] = {
      {"150% inside 20px is 22.5 points", "<div style=\"font-size:20px\"><span style=\"font-size:150%\">a</span></div>",
       "span", cpSize, 45},
      {"h1 is twice the base", "<h1>a</h1>", "h1", cpSize, 48},
      {"larger steps to the next keyword size", "<span style=\"font-size:medium\"><big>a</big></span>", "big", cpSize, 36},
      {"smaller below xx-small", "<span style=\"font-size:xx-small\"><small>a</small></span>", "small", cpSize, 11},
      {"weight 400 after b clears bold", "<b><span style=\"font-weight:400\">a</span></b>", "span", cpBold, 0},
      {"weight 600 sets bold", "<span style=\"font-weight:600\">a</span>", "span", cpBold, 1},
      {"font shorthand", "<span style=\"font:italic bold 10pt/2 monospace\">a</span>", "span", cpSize, 20},
      {"font shorthand family", "<span style=\"font:12px Courier New, serif\">a</span>", "span", cpFont, courier},
      {"#fff changes nothing", "<span style=\"color:#fff\">a</span>", "span", cpColor, static_cast<int32_t>(kColorAuto)},
      {"white without background is automatic", "<span style=\"color:#ffffff\">a</span>", "span", cpColor,
       static_cast<int32_t>(kColorAuto)},
      {"white on a background stays", "<span style=\"color:#ffffff;background:navy\">a</span>", "span", cpColor,
       static_cast<int32_t>(kColorWhite)},
      {"rgb percentages", "<span style=\"color:rgb(100%, 0, 50%)\">a</span>", "span", cpColor,
       static_cast<int32_t>(RgbColor(255, 0, 128))},
      {"rgb out of range changes nothing", "<span style=\"color:rgb(256,0,0)\">a</span>", "span", cpColor,
       static_cast<int32_t>(kColorAuto)},
      {"eight digits: the last six count", "<span style=\"color:#ff102030\">a</span>", "span", cpColor,
       static_cast<int32_t>(RgbColor(0x10, 0x20, 0x30))},
      {"named colour", "<font color=Teal>a</font>", "font", cpColor, static_cast<int32_t>(RgbColor(0, 0x80, 0x80))},
      {"grey spelling is not read", "<span style=\"color:grey\">a</span>", "span", cpColor, static_cast<int32_t>(kColorAuto)},
      {"underline with a style", "<span style=\"text-decoration:underline wavy\">a</span>", "span", cpUnderline, 11},
      {"none clears the u default", "<u style=\"text-decoration:none\">a</u>", "u", cpUnderline, 0},
      {"line-through", "<span style=\"text-decoration:line-through\">a</span>", "span", cpStrike, 1},
      {"sub inside sup is subscript", "<sup><sub>a</sub></sup>", "sub", cpVerticalPosition, 2},
      {"uppercase", "<span style=\"text-transform:uppercase\">a</span>", "span", cpAllCaps, 1},
      {"Arial keeps the target's font", "<span style=\"font-family:Arial, sans-serif\">a</span>", "span", cpFont,
       DefaultCharProps()[cpFont]},
      {"code is Courier New", "<code>a</code>", "code", cpFont, courier},
  };
  for (const Case& c : cases) {
    const TFormatted formatted = Format(c.page, c.tag);
    ASSERT_NE(formatted.element, nullptr) << c.name;
    EXPECT_EQ(formatted.chars.chars[static_cast<size_t>(c.slot)], c.value) << c.name;
  }
}

TEST(HtmlCss, ParagraphSettings) {
  THtmlBaseFormat base;
  // In twips, the width that percentages refer to: a text-indent of 10% gives 900.
  base.textWidth = 9000;
  struct Case {
    const char* name;
    std::string page;
    const char* tag;
    // The order differs from that of CSS, which starts at the top. With 15 twips to a pixel, "10px
    // 20px" gives 150 above and below and 300 at the sides; with 20 to a point, "1pt 2pt 3pt"
    // gives 20 above, 40 at the sides and 60 below.
    std::array<int32_t, 4> margins;  // left, top, right, bottom
    // Empty means that no indent was declared, which the comparison keeps apart from an indent of
    // 0.
    std::optional<int32_t> firstIndent;
  };
  const Case cases[] = {
      {"two margins", "<div style=\"margin:10px 20px\">a</div>", "div", {300, 150, 300, 150}, {}},
      {"three margins", "<div style=\"margin:1pt 2pt 3pt\">a</div>", "div", {40, 20, 40, 60}, {}},
      {"p's default", "<p>a</p>", "p", {0, 240, 0, 240}, {}},
      {"an inline element's margin does not count", "<div>x<span style=\"margin:1in\">a</span></div>", "span", {0, 0, 0, 0}, {}},
      {"text-indent percent of the text area", "<p style=\"text-indent:10%\">a</p>", "p", {0, 240, 0, 240}, 900},
      {"text-indent length", "<div style=\"text-indent:0.5in\">a</div>", "div", {0, 0, 0, 0}, 720},
  };
  for (const Case& c : cases) {
    const TFormatted formatted = Format(c.page, c.tag, base);
    ASSERT_NE(formatted.element, nullptr) << c.name;
    EXPECT_EQ(formatted.paragraph.margins, c.margins) << c.name;
    EXPECT_EQ(formatted.paragraph.firstIndent, c.firstIndent) << c.name;
  }
  // A heading checks the settings that the table has no column for. The line spacing of 360 is
  // 150% of 240, the twips of a single line of 12 points.
  const TFormatted heading = Format("<h2 style=\"line-height:150%;text-align:center\">a</h2>", "h2", base);
  EXPECT_EQ(heading.paragraph.headingLevel, 2);
  EXPECT_EQ(heading.paragraph.alignment, 1);
  EXPECT_EQ(heading.paragraph.lineSpacingMode, 1);
  EXPECT_EQ(heading.paragraph.lineSpacing, 360);
}

TEST(HtmlCss, Lengths) {
  struct Case {
    const char* value;
    // Empty where the value gives no length, as for a bare percentage, an unknown unit or a word.
    std::optional<int32_t> twips;
  };
  // An inch is 1440 twips, so 10mm is 566.9 and rounds to 567. A number without a unit counts as
  // pixels, 16 of them making 240. The size of 24 half points passed below is 12 points, so 2em is
  // 24 points, or 480.
  const Case cases[] = {
      {"1in", 1440}, {"2.54cm", 1440}, {"10mm", 567}, {"1pc", 240}, {"12pt", 240}, {"16px", 240}, {"16", 240},
      {".5in", 720}, {"-.5in", -720}, {"2em", 480}, {"50%", std::nullopt}, {"3furlongs", std::nullopt}, {"x", std::nullopt},
  };
  // Building the UTF-16 text from a pair of char pointers widens it character by character, which
  // is right for these values because they are plain ASCII.
  for (const Case& c : cases) EXPECT_EQ(ParseCssLength(std::u16string(c.value, c.value + std::strlen(c.value)), 24, 24).twips, c.twips) << c.value;
}

}  // namespace
