/*
 * Compares the text DescribeFormat builds from character and paragraph records, and
 * BorderWidthText's output, with complete expected strings, so order, separators and omissions
 * count as much as wording. The DescribeFormat tests start from records with nothing set and fill
 * in a few attributes. Two settings reach the formatter outside its arguments: the measurement
 * unit, which the fixture sets to inches before each of its tests, and the lookup services, which
 * it resets afterwards.
 */
#include "base/FormatDescription.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/MeasureUnits.h"
#include "base/TabTable.h"
#include "platform/LocaleServices.h"

namespace {

// Turns each '.' of an expected string into the locale's decimal separator, so the tests hold
// under any locale. Pass it only text whose dots are all decimal points.
std::string Decimal(std::string text) {
  const std::string& separator = platform::LocaleDecimalSeparator();
  // The search resumes behind the inserted separator; where the separator is itself ".", resuming
  // at the same place would loop forever.
  for (size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + separator.size()))
    text.replace(at, 1, separator);
  return text;
}

class FormatDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override { SetMeasurementUnit(TMeasureUnit::Inches); }
  // Empty services replace the installed ones, so names and border sets from one test don't leak
  // into the next.
  void TearDown() override { SetFormatDescriptionServices({}); }
};

}  // namespace

TEST_F(FormatDescriptionTest, CharacterProperties) {
  struct Case {
    int n;
    int32_t value;
    TDescribeFlags flags;
    std::string text;
  };
  // Sizes are half-points (21 gives 10.5 pt), spacing is in twentieths of a point (30 gives 1.5
  // pt), vertical offsets are whole points, and kerning drops the half (25 gives 12 pt). Colours
  // keep red in the low byte, so 0x00010203 prints as rgb(3,2,1). An empty expected text means the
  // property is left out, as for underline 99 or an unstruck strike without Negatives. The swatch
  // literal is split after \x13 because the digits that follow would otherwise be read as part of
  // the hex escape.
  const Case cases[] = {
      {cpBold, 0, TDescribeFlags::None, "not bold"},
      {cpBold, 1, TDescribeFlags::None, "bold"},
      {cpItalic, 0, TDescribeFlags::None, "not italic"},
      {cpStrike, 0, TDescribeFlags::None, ""},
      {cpStrike, 0, TDescribeFlags::Negatives, "not strike"},
      {cpStrike, 1, TDescribeFlags::None, "strike"},
      {cpDoubleStrike, 0, TDescribeFlags::None, ""},
      {cpDoubleStrike, 0, TDescribeFlags::Negatives, "not double strike"},
      {cpSize, 21, TDescribeFlags::None, Decimal("font size: 10.5 pt")},
      {cpSize, 24, TDescribeFlags::NoBreakSpaces, "font size: 12\u00A0pt"},
      {cpUnderline, 0, TDescribeFlags::None, "not underline"},
      {cpUnderline, 43, TDescribeFlags::None, "double wave underline"},
      {cpUnderline, 99, TDescribeFlags::None, ""},
      {cpSmallCaps, 0, TDescribeFlags::None, "no small caps"},
      {cpEngrave, 1, TDescribeFlags::None, "engrave"},
      {cpColor, static_cast<int32_t>(0xFF000000), TDescribeFlags::None, "font color: auto"},
      {cpColor, 0x00010203, TDescribeFlags::None, "font color: rgb(3,2,1)"},
      {cpColor, 0x00FF0000, TDescribeFlags::ColorSwatches, "font color: \x13" "16711680\x13 rgb(0,0,255)"},
      {cpHighlight, static_cast<int32_t>(0xFE000000), TDescribeFlags::None, "highlight color: (Any)"},
      {cpHighlight, static_cast<int32_t>(0xFF000000), TDescribeFlags::None, "highlight color: (None)"},
      {cpVerticalPosition, 0, TDescribeFlags::None, "no scripts"},
      {cpVerticalPosition, 2, TDescribeFlags::None, "subscript"},
      {cpVerticalPosition, 5, TDescribeFlags::None, ""},
      {cpScale, 100, TDescribeFlags::None, "no character scaling"},
      {cpScale, 150, TDescribeFlags::None, "character scale: 150%"},
      {cpSpacing, 0, TDescribeFlags::None, "normal character spacing"},
      {cpSpacing, 30, TDescribeFlags::None, Decimal("character spacing: 1.5 pt")},
      {cpVerticalOffset, -3, TDescribeFlags::None, "vertical offset down: 3 pt"},
      {cpVerticalOffset, 4, TDescribeFlags::None, "vertical offset up: 4 pt"},
      {cpKerning, 0, TDescribeFlags::None, "no kerning"},
      {cpKerning, 25, TDescribeFlags::None, "kerning: 12 pt and greater"},
      {cpCharStyle, 3, TDescribeFlags::None, ""},
      {cpLanguage, 1033, TDescribeFlags::None, ""},
  };
  for (const Case& c : cases) {
    TCharProps props = AllUnsetCharProps();
    props[static_cast<size_t>(c.n)] = c.value;
    EXPECT_EQ(DescribeFormat(&props, nullptr, "; ", c.flags), c.text) << c.n << " " << c.value;
  }

  // Each strike property turned off alone stays silent, but both turned off together yield a
  // single "not strike".
  TCharProps props = AllUnsetCharProps();
  props[cpStrike] = 0;
  props[cpDoubleStrike] = 0;
  EXPECT_EQ(DescribeFormat(&props, nullptr, ", ", TDescribeFlags::None), "not strike");
  props[cpBold] = 1;
  props[cpFont] = 7;
  EXPECT_EQ(DescribeFormat(&props, nullptr, ", ", TDescribeFlags::None), "bold, not strike");  // no font name known

  // The font name keeps its capitals while the colour name is lower-cased. NoBreakSpaces replaces
  // the spaces inside the names, not those of the separators or after the colons.
  TFormatDescriptionServices services;
  services.fontName = [](int32_t font) { return font == 7 ? std::string("Liberation Serif") : std::string(); };
  services.colorName = [](uint32_t color) { return color == 0x00C0C0C0 ? std::string("Light Gray") : std::string("?"); };
  SetFormatDescriptionServices(services);
  props[cpColor] = 0x00C0C0C0;
  EXPECT_EQ(DescribeFormat(&props, nullptr, "; ", TDescribeFlags::NoBreakSpaces),
            "font: Liberation\u00A0Serif; bold; not strike; font color: light\u00A0gray");

  // UseDefaults supplies a font and size for a record that lacks them, but a null record still
  // gives no text.
  const TCharProps empty = AllUnsetCharProps();
  EXPECT_EQ(DescribeFormat(&empty, nullptr, "; ", TDescribeFlags::None), "");
  EXPECT_EQ(DescribeFormat(&empty, nullptr, "; ", TDescribeFlags::UseDefaults),
            "font: Times New Roman; font size: 12 pt");
  EXPECT_EQ(DescribeFormat(nullptr, nullptr, "; ", TDescribeFlags::UseDefaults), "");
}

TEST_F(FormatDescriptionTest, ParagraphAttributes) {
  struct Case {
    // Several attributes per case, because some are worded from two values: line spacing needs its
    // mode, and the left indent depends on the first-line indent.
    std::vector<std::pair<int, int32_t>> attributes;
    TDescribeFlags flags;
    std::string text;
  };
  // Lengths are twentieths of a point, 1440 to the inch. A negative first-line indent is taken off
  // the left indent: 1440 - 360 = 1080, or 0.75"; a positive one leaves it at 1". In spacing mode
  // 1, 240 is one line, so 300 prints as 1.25. In mode 0 the sign chooses the wording: -240 is
  // exactly 12 pt, 280 at least 14 pt. A spacing before of -20 reads as Auto, and outline levels
  // print one higher than stored, except 9, which is body text.
  const Case cases[] = {
      {{{ppFirstIndent, 0}}, TDescribeFlags::None, "no first line indent/outdent"},
      {{{ppFirstIndent, -360}, {ppLeftIndent, 1440}}, TDescribeFlags::None,
       Decimal("first line outdent: 0.25\"; left indent: 0.75\"")},
      {{{ppFirstIndent, 720}, {ppLeftIndent, 1440}}, TDescribeFlags::None,
       Decimal("first line indent: 0.5\"; left indent: 1\"")},
      {{{ppLineSpacing, 240}, {ppLineSpacingMode, 1}}, TDescribeFlags::None, "single line spacing"},
      {{{ppLineSpacing, 360}, {ppLineSpacingMode, 1}}, TDescribeFlags::None, "1.5 lines spacing"},
      {{{ppLineSpacing, 480}, {ppLineSpacingMode, 1}}, TDescribeFlags::None, "double line spacing"},
      {{{ppLineSpacing, 300}, {ppLineSpacingMode, 1}}, TDescribeFlags::None,
       Decimal("single line spacing multiple: 1.25")},
      {{{ppLineSpacing, -240}, {ppLineSpacingMode, 0}}, TDescribeFlags::None, "line spacing exactly: 12 pt"},
      {{{ppLineSpacing, 280}, {ppLineSpacingMode, 0}}, TDescribeFlags::None, "line spacing at least: 14 pt"},
      {{{ppLineSpacing, 280}}, TDescribeFlags::None, ""},
      {{{ppRightIndent, 360}}, TDescribeFlags::None, Decimal("right indent: 0.25\"")},
      {{{ppAlignment, 1}, {ppKeepWithNext, 1}}, TDescribeFlags::None, "centered alignment; keep with next paragraph"},
      {{{ppAlignment, 3}}, TDescribeFlags::None, "justified alignment"},
      {{{ppKeepLinesTogether, 0}, {ppPageBreakBefore, 1}, {ppWidowControl, 0}}, TDescribeFlags::None,
       "do not keep paragraph lines together; page break before; no widow/orphan control"},
      {{{ppNoHyphenation, 0}}, TDescribeFlags::None, "\"do not hyphenate\" turned off"},
      {{{ppNoHyphenation, 1}}, TDescribeFlags::None, "do not hyphenate"},
      {{{ppSpaceBefore, -20}, {ppSpaceAfter, 240}}, TDescribeFlags::None, "spacing before: Auto; spacing after: 12 pt"},
      {{{ppNoSpaceBetweenSameStyle, 0}}, TDescribeFlags::None,
       "\"don't add space between paragraphs of the same style\" turned off"},
      {{{ppNoLineNumbers, 0}}, TDescribeFlags::None, "don't suppress line numbers"},
      {{{ppOutlineLevel, 9}}, TDescribeFlags::None, "outline level: body text"},
      {{{ppOutlineLevel, 0}}, TDescribeFlags::None, "outline level: 1"},
      {{{ppTabTable, 0}}, TDescribeFlags::None, ""},
      {{{ppTabTable, 0}}, TDescribeFlags::Negatives, "no tab stops"},
      {{{ppBorderSet, 0}}, TDescribeFlags::None, "no paragraph borders"},
      {{{ppBorderSet, 4}}, TDescribeFlags::None, ""},  // no border table installed
      {{{ppShading, static_cast<int32_t>(0xFF000000)}}, TDescribeFlags::None, "no paragraph shading"},
      {{{ppShading, 0x00FFFF00}}, TDescribeFlags::None, "paragraph shading: rgb(0,255,255)"},
      {{{ppStyle, 3}, {ppListLevel, 2}, {ppInTable, 1}, {ppCollapsed, 1}}, TDescribeFlags::None, ""},
      {{{ppLeftIndent, 1440}, {ppRightIndent, 720}}, TDescribeFlags::NoBreakSpaces,
       Decimal("left indent: 1\"; right indent: 0.5\"")},
  };
  for (const Case& c : cases) {
    TParFormat format = AllUnsetParFormat();
    for (const auto& [n, value] : c.attributes) SetParProp(format, n, value);
    EXPECT_EQ(DescribeFormat(nullptr, &format, "; ", c.flags), c.text) << c.text;
  }

  // 1440 is one inch, hence 2.54 cm. Unlike inches, centimetres have a space before the unit,
  // which gives NoBreakSpaces something to act on.
  SetMeasurementUnit(TMeasureUnit::Centimeters);
  TParFormat measured = AllUnsetParFormat();
  SetParProp(measured, ppLeftIndent, 1440);
  SetParProp(measured, ppRightIndent, 1440);
  EXPECT_EQ(DescribeFormat(nullptr, &measured, "; ", TDescribeFlags::NoBreakSpaces),
            Decimal("left indent: 2.54 cm; right indent: 2.54\u00A0cm"));
}

TEST_F(FormatDescriptionTest, TabsListsBordersAndCombinedFormats) {
  TTabTable table;
  table.AddTabStop(720, TTabAlign::Left, TTabLeader::Dots);
  table.AddTabStop(1440, TTabAlign::Center, TTabLeader::None);
  table.AddTabStop(2160, TTabAlign::Bar, TTabLeader::None);
  table.AddTabStop(2880, TTabAlign::Decimal, TTabLeader::None);
  // The record stores just the index of the interned table. Left alignment and the dot leader of
  // the first stop add no words to the text.
  const int tabs = TabManager().InternTable(table);

  TFormatDescriptionServices services;
  services.listKind = [](int32_t list) {
    return list == 1 ? TDescribedList::Bulleted : list == 2 ? TDescribedList::Outline : TDescribedList::None;
  };
  // Entries run left, top, right, bottom, inside, each with style, width and colour. The three not
  // assigned here are described as "no border", and an index other than 4 has no set at all.
  services.borderSet = [](int index) -> std::optional<TBorderSetDescription> {
    if (index != 4) return std::nullopt;
    TBorderSetDescription borders;
    borders[0] = {1, 30, 0x000000FF};
    borders[3] = {3, 15, 0xFF000000};
    return borders;
  };
  SetFormatDescriptionServices(services);

  TParFormat format = AllUnsetParFormat();
  SetParProp(format, ppTabTable, tabs);
  SetParProp(format, ppList, 2);
  // List levels count from zero, so 3 prints as "level 4".
  SetParProp(format, ppListLevel, 3);
  SetParProp(format, ppBorderSet, 4);
  EXPECT_EQ(DescribeFormat(nullptr, &format, "; ", TDescribeFlags::None),
            Decimal("tab stops: 0.5\", 1\" centered, 1.5\" bar, 2\" decimal; outline list (level 4); "
                    "paragraph borders: left - 1 1/2 pt rgb(255,0,0), top - no border, right - no border, "
                    "bottom - 3/4 pt auto, inside - no border"));

  // The list level is still 3, yet a simple list doesn't mention it. Clearing the tab and border
  // attributes removes their text instead of producing a negative phrase.
  SetParProp(format, ppList, 1);
  ClearParProp(format, ppTabTable);
  ClearParProp(format, ppBorderSet);
  TCharProps props = AllUnsetCharProps();
  props[cpItalic] = 1;
  EXPECT_EQ(DescribeFormat(&props, &format, " | ", TDescribeFlags::None), "italic | simple bulleted list");
  // List 9 is of kind None, so the paragraph part is empty and no separator may trail after
  // "italic".
  SetParProp(format, ppList, 9);
  EXPECT_EQ(DescribeFormat(&props, &format, " | ", TDescribeFlags::None), "italic");
}

TEST(FormatDescription, BorderWidthsAsPoints) {
  // Widths are twentieths of a point. Multiples of a quarter point print as fractions (30 is 1
  // 1/2); others, such as 7, and the negative width print as decimals.
  const std::pair<int32_t, std::string> cases[] = {
      {0, "0"},  {5, "1/4"},  {10, "1/2"},  {15, "3/4"},   {20, "1"},   {30, "1 1/2"},
      {45, "2 1/4"}, {60, "3"}, {7, "0.35"}, {-10, "-0.5"},
  };
  for (const auto& [width, text] : cases) EXPECT_EQ(BorderWidthText(width), Decimal(text)) << width;
}
