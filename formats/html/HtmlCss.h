#pragma once
// The formatting of clipboard HTML: every element's declarations (its defaults, the matching
// style-sheet rules and its attributes) on one stack that descendants inherit by replaying it,
// and the character, background and paragraph settings computed from that stack.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "formats/html/HtmlParser.h"

// The CSS properties read, by their index in the vocabulary.
enum TCssProperty : int32_t {
  cssBackground = 0, cssBackgroundColor, cssBorder, cssBorderBottom, cssBorderBottomColor, cssBorderBottomStyle,
  cssBorderBottomWidth, cssBorderColor, cssBorderLeft, cssBorderLeftColor, cssBorderLeftStyle, cssBorderLeftWidth,
  cssBorderRight, cssBorderRightColor, cssBorderRightStyle, cssBorderRightWidth, cssBorderStyle, cssBorderTop,
  cssBorderTopColor, cssBorderTopStyle, cssBorderTopWidth, cssBorderWidth, cssColor, cssFloat, cssFont,
  cssFontFamily, cssFontSize, cssFontStyle, cssFontVariant, cssFontWeight, cssHeight, cssLineHeight, cssListStyle,
  cssListStyleType, cssMargin, cssMarginBottom, cssMarginLeft, cssMarginRight, cssMarginTop, cssPadding,
  cssPaddingBottom, cssPaddingLeft, cssPaddingRight, cssPaddingTop, cssQuotes, cssTextAlign, cssTextDecoration,
  cssTextDecorationColor, cssTextDecorationLine, cssTextDecorationStyle, cssTextIndent, cssTextTransform,
  cssVerticalAlign, cssWidth, kCssPropertyCount
};

struct TCssDeclaration {
  int32_t property = 0;
  std::u16string value;  // lower case
  const THtmlNode* owner = nullptr;
};

// A parsed CSS length: the number and unit as written, and the twips when the unit is a length.
struct TCssLength {
  bool parsed = false;
  double number = 0;
  std::string unit;
  std::optional<int32_t> twips;
  bool IsPercent() const { return parsed && unit == "%"; }
};

// What every element's format starts from: the paste target's font, language and "Normal" size,
// and its text area.
struct THtmlBaseFormat {
  TCharProps chars = DefaultCharProps();
  int32_t textWidth = 12240;
  int32_t textHeight = 15840;
};

constexpr uint32_t kHtmlNoBackground = 0xFF000000;

struct THtmlCharFormat {
  TCharProps chars{};
  uint32_t background = kHtmlNoBackground;
  std::vector<std::u16string> quotes;
};

// Paragraph and cell settings of the element that starts a paragraph; sides left, top, right,
// bottom.
struct THtmlParFormat {
  std::array<int32_t, 4> margins{};
  std::array<int32_t, 4> paddings{};
  std::optional<int32_t> alignment;
  std::optional<int32_t> firstIndent;
  std::optional<int32_t> verticalAlignment;
  std::optional<int32_t> lineSpacingMode;
  int32_t lineSpacing = 0;
  std::array<std::optional<TBorder>, 4> borders;
  int32_t headingLevel = 0;  // 1..9 inside h1..h9
};

// The known declarations of a style attribute or rule body, in order.
void ParseCssDeclarations(std::u16string_view text, const THtmlNode* owner, std::vector<TCssDeclaration>& out);
// Items separated by spaces outside double quotes and parentheses; quoted items lose the quotes.
std::vector<std::u16string> SplitCssValueList(std::u16string_view value);
// emHalfPoints: the element's font size; remHalfPoints: the base size.
TCssLength ParseCssLength(std::u16string_view value, double emHalfPoints, double remHalfPoints);
// "#rrggbb", "rgb(r, g, b)" or a colour name; false leaves color alone.
bool ParseCssColor(std::u16string_view value, uint32_t& color);
// The number of comma-separated parts of the selector list the element matches.
int32_t CountSelectorMatches(std::u16string_view selectors, const THtmlNode& element);

// The element's declarations in their order: defaults, matching rules, attributes.
void GatherHtmlDeclarations(const THtmlNode& element, std::span<const THtmlStyleRule> rules,
                            std::vector<TCssDeclaration>& out);

// The character format after replaying the stack (the element's own declarations last).
THtmlCharFormat ComputeHtmlCharFormat(std::span<const TCssDeclaration> stack, const THtmlNode& element,
                                      const THtmlBaseFormat& base);
// The paragraph settings; realCell: the element is a td or th built as a table cell, whose own
// border declarations count.
THtmlParFormat ComputeHtmlParFormat(std::span<const TCssDeclaration> stack, const THtmlNode& element, bool realCell,
                                    int32_t fontHalfPoints, const THtmlBaseFormat& base);
