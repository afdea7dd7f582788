// The CSS of the web page: number texts, paragraph and character formats,
// borders, padding, and font names that cannot break out of the style they
// stand in.

#include <gtest/gtest.h>

#include <string>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "formats/html/HtmlStyles.h"

namespace {

// A twip is a twentieth of a point, so 283 twips give 283 / 20 = 14.15pt. Zero is written without
// a unit. The largest case shows that long values are rounded: 123457 / 20 is 6172.85, and the
// text keeps five significant digits, 6172.9.
TEST(HtmlStyles, NumberTexts) {
  struct Case {
    int32_t twips;
    const char *text;
  };
  for (const Case &c : {Case{283, "14.15pt"}, Case{0, "0"}, Case{-360, "-18pt"}, Case{20, "1pt"}, Case{1, "0.05pt"},
                        Case{123457, "6172.9pt"}}) {
    EXPECT_EQ(TwipsToPtText(c.twips), c.text) << c.twips;
  }
  EXPECT_EQ(DecimalText(1.5), "1.5");
  EXPECT_EQ(DecimalText(9.6), "9.6");
}

TEST(HtmlStyles, ParagraphCss) {
  struct Case {
    const char *name;
    std::vector<std::pair<int, int32_t>> attributes;
    const char *css;
  };
  // Multiple spacing counts in 240ths of a line, so 360 becomes the plain factor 1.5. In mode 0
  // the sign decides: -300 is an exact height of 15pt, while the positive 240 comes out as the
  // factor 1.
  const Case cases[] = {
      {"multiple", {{ppLineSpacing, 360}, {ppLineSpacingMode, 1}}, "line-height:1.5"},
      {"exact", {{ppLineSpacing, -300}, {ppLineSpacingMode, 0}}, "line-height:15pt"},
      {"at least", {{ppLineSpacing, 240}, {ppLineSpacingMode, 0}}, "line-height:1"},
      {"indents in order",
       {{ppRightIndent, 720}, {ppFirstIndent, -360}, {ppLeftIndent, 283}},
       "text-indent:-18pt;margin-left:14.15pt;margin-right:36pt"},
      {"alignment", {{ppAlignment, 3}}, "text-align:justify"},
      {"page break off", {{ppPageBreakBefore, 0}}, "page-break-before:auto"},
      {"spaces", {{ppSpaceBefore, 0}, {ppSpaceAfter, 0}}, "margin-top:0;margin-bottom:0"},
      {"not shown in HTML", {{ppKeepWithNext, 1}, {ppOutlineLevel, 2}}, ""},
  };
  for (const Case &c : cases) {
    // Starting from all-unset attributes means that only the listed ones can produce CSS. A zero
    // that is set still counts, as the "spaces" case shows. The "indents" case sets its attributes
    // in another order than the declarations come out.
    TParFormat format = AllUnsetParFormat();
    for (auto [n, value] : c.attributes) SetParProp(format, n, value);
    EXPECT_EQ(ParagraphCss(format), c.css) << c.name;
  }
}

// Zero is a set value here and differs from unset: bold 0 must give font-weight:normal, while a
// property that is not listed gives nothing.
TCharProps Props(std::initializer_list<std::pair<int, int32_t>> set) {
  TCharProps props = AllUnsetCharProps();
  for (auto [n, value] : set) props[n] = value;
  return props;
}

TEST(HtmlStyles, RunMarkupAndStyleText) {
  struct Case {
    const char *name;
    TCharProps props;
    TCharCssMode mode;
    const char *opening;
    const char *closing;
  };
  // Sizes are in half-points (20 is 10pt), letter spacing is in twips (10 is 0.5pt), and colours
  // hold red in the low byte, so 0xFF is red. Run mode fills both texts, with the closing tags in
  // reverse order; the Style cases expect bare declarations and an empty closing text.
  const Case cases[] = {
      {"bold superscript on a 12 pt page", Props({{cpBold, 1}, {cpVerticalPosition, 1}}), TCharCssMode::Run,
       "<b><sup><span style=\"font-size:9.6pt;\">", "</span></sup></b>"},
      {"size and colour as CSS before the tags", Props({{cpSize, 20}, {cpItalic, 1}, {cpColor, 0xFF}}),
       TCharCssMode::Run, "<span style=\"font-size:10pt;color:red\"><i>", "</i></span>"},
      {"strikes and underline", Props({{cpStrike, 1}, {cpDoubleStrike, 1}, {cpUnderline, 3}}), TCharCssMode::Run,
       "<s><s><u>", "</u></s></s>"},
      {"bold off", Props({{cpBold, 0}}), TCharCssMode::Run, "<span style=\"font-weight:normal\">", "</span>"},
      {"shadow makes bold", Props({{cpShadow, 1}}), TCharCssMode::Style, "font-weight:bold", ""},
      {"emboss makes automatic colour black", Props({{cpEmboss, 1}, {cpColor, 0xFF}}), TCharCssMode::Style,
       "color:#000000", ""},
      {"style mode raises", Props({{cpVerticalPosition, 2}, {cpVerticalOffset, 6}}), TCharCssMode::Style,
       "vertical-align:sub;vertical-align:6pt", ""},
      {"lowered by offset", Props({{cpVerticalOffset, -4}}), TCharCssMode::Run, "<sub>", "</sub>"},
      {"caps and spacing", Props({{cpSmallCaps, 1}, {cpAllCaps, 0}, {cpSpacing, 10}}), TCharCssMode::Style,
       "font-variant:small-caps;text-transform:none;letter-spacing:0.5pt", ""},
  };
  for (const Case &c : cases) {
    // The last argument is the page's own size in half-points. Superscript without a size of its
    // own takes 80% of it: 24 is 12pt, and 12 * 0.8 = 9.6pt.
    const TRunMarkup markup = CharCssAndTags(c.props, c.mode, 24);
    EXPECT_EQ(markup.opening, c.opening) << c.name;
    EXPECT_EQ(markup.closing, c.closing) << c.name;
  }
}

TEST(HtmlStyles, FontNamesStayInsideTheirDeclaration) {
  struct Case {
    std::u16string name;
    const char *css;
  };
  // The blank after each hex escape ends it. Without it the c of "color" in the second hostile
  // name would be read as one more hex digit of \3b. "3D Font" needs quotes because a CSS
  // identifier cannot start with a digit.
  const Case cases[] = {
      {u"Arial", "Arial"},
      {u"Times New Roman", "Times New Roman"},
      {u"Font\"><script>alert(1)</script>", "'Font\\22 \\3e \\3c script\\3e alert(1)\\3c /script\\3e '"},
      {u"A;color:red", "'A\\3b color:red'"},
      {u"O'Neil", "'O\\27 Neil'"},
      {u"3D Font", "'3D Font'"},
  };
  for (const Case &c : cases) EXPECT_EQ(CssFontFamily(c.name), c.css);

  const TRegFont &font = FontManager().FindOrAddFont(u"Evil\"</style><script>x</script>", 0);
  const std::string css =
      CharCssAndTags(Props({{cpFont, static_cast<int32_t>(font.Handle)}}), TCharCssMode::Run, 24).opening;
  // The opening text starts with <span style=", which is 13 characters long, so the search begins
  // just behind the opening quote. The next quote must be the one before the final >.
  EXPECT_EQ(css.find('"', 13), css.size() - 2) << css;  // only the attribute's closing quote
  EXPECT_EQ(css.find('<', 1), std::string::npos) << css;
}

TEST(HtmlStyles, Borders) {
  const TBorder single{10, 1, kColorAuto, 0};
  EXPECT_EQ(BordersCss(single, single, single, single), "border:0.5pt solid black;");
  // The colour is set to red, yet the outset border is written without it.
  const TBorder outset{10, 26, 0xFF, 0};
  EXPECT_EQ(BorderCss(outset, "border"), "border:0.5pt outset;");
  const TBorder none{0, kBorderStyleNone, 0, 0};
  const TBorder dashed{20, 7, 0x00FF00, 0};
  // The arguments come as left, right, top, bottom, and the declarations keep that order once the
  // sides differ.
  EXPECT_EQ(BordersCss(single, none, dashed, single),
            "border-left:0.5pt solid black;border-right:none;border-top:1pt "
            "dashed lime;"
            "border-bottom:0.5pt solid black;");
  struct Case {
    int32_t style;
    const char *word;
  };
  // With an empty word the search text is just "1pt ", so styles 4 and 28 are checked for their
  // width alone.
  for (const Case &c : {Case{3, "double"}, Case{9, "dotted"}, Case{24, "ridge"}, Case{25, "groove"}, Case{27, "inset"},
                        Case{4, ""}, Case{28, ""}, Case{23, "dashed"}}) {
    EXPECT_NE(BorderCss({20, c.style, 0, 0}, "b").find(std::string("1pt ") + c.word), std::string::npos) << c.style;
  }
}

TEST(HtmlStyles, Padding) {
  EXPECT_EQ(PaddingCss(100, 100, 100, 100), "padding:5pt;");
  // The arguments are left, right, top, bottom, but the CSS shorthand runs top, right, bottom,
  // left: 0, 120 / 20 = 6, 20 / 20 = 1, 108 / 20 = 5.4.
  EXPECT_EQ(PaddingCss(108, 120, 0, 20), "padding:0 6pt 1pt 5.4pt;");
}

}  // namespace
