// The eBook's style sheet: lengths in em of the element's size, the element rules of each level,
// the paragraph and run classes, and the page margins.

#include <gtest/gtest.h>

#include <string>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "formats/epub/EbookStyles.h"
#include "tests/formats/epub/EpubBook.h"

namespace {

using namespace epubtest;

TEST(EbookStyles, LengthsInEm) {
  // A half-point is 10 twips, so the result is twips / (halfPoints * 10): 120 / 240 = .5em and 100
  // / 220 = .455em. Three significant digits are kept, as 1 / 240 = .00417em shows; the leading
  // zero is dropped, and zero has no unit.
  const struct {
    int32_t twips;
    int32_t halfPoints;
    const char* text;
  } cases[] = {
      {120, 24, ".5em"}, {360, 24, "1.5em"}, {0, 24, "0"}, {-60, 24, "-.25em"}, {100, 22, ".455em"},
      {1, 24, ".00417em"}, {14400, 24, "60em"},
  };
  for (const auto& c : cases) EXPECT_EQ(EbookEm(c.twips, c.halfPoints), c.text) << c.twips << " / " << c.halfPoints;
  // 24 half-points are 12pt, and 12 / 11 rounds to 109%.
  EXPECT_EQ(EbookPercentOf11pt(24), "109%");
}

TEST(EbookStyles, ParagraphAndCharacterCss) {
  // Starting from all-unset properties, the CSS holds just what the case sets.
  TParFormat indent = AllUnsetParFormat();
  SetParProp(indent, ppFirstIndent, 360);
  EXPECT_EQ(EbookParCss(indent, 24), "text-indent:1.5em;");
  TParFormat spacing = AllUnsetParFormat();
  // In this mode 240 is a single line: 276 / 240 = 115%.
  SetParProp(spacing, ppLineSpacing, 276);
  SetParProp(spacing, ppLineSpacingMode, 1);
  EXPECT_EQ(EbookParCss(spacing, 24), "line-height:115%;");
  TParFormat widows = AllUnsetParFormat();
  // One property writes both widows and orphans. The alignment comes first in the CSS although it
  // is set second, so the output order does not follow the calls.
  SetParProp(widows, ppWidowControl, 1);
  SetParProp(widows, ppAlignment, 3);
  EXPECT_EQ(EbookParCss(widows, 24), "text-align:justify;widows:2;orphans:2;");

  TEbookCharRecord record;
  record.props = AllUnsetCharProps();
  // In em the size is relative to the element, 20 / 24 = .833; in percent it is relative to 11pt,
  // 10 / 11 = 91%. Underline and strike share one declaration, because a second text-decoration
  // would override the first.
  record.props[cpSize] = 20;
  record.props[cpUnderline] = 1;
  record.props[cpStrike] = 1;
  EXPECT_EQ(EbookCharCss(record, TEbookSizeMode::Em, 24), "font-size:.833em;text-decoration:underline line-through;");
  EXPECT_EQ(EbookCharCss(record, TEbookSizeMode::Percent, 24), "font-size:91%;text-decoration:underline line-through;");

  // Effects CSS cannot show become what it can; the rest goes.
  TCharProps effects = DefaultCharProps();
  effects[cpShadow] = 1;
  effects[cpDoubleStrike] = 1;
  effects[cpEmboss] = 1;
  // Small capitals are cleared here because the chapter writes them as upper-case letters in a
  // smaller span.
  effects[cpSmallCaps] = 1;
  const TCharProps prepared = EbookCharPrep(effects, 0);
  EXPECT_EQ(prepared[cpBold], 1);
  EXPECT_EQ(prepared[cpStrike], 1);
  EXPECT_EQ(prepared[cpColor], 0);
  EXPECT_EQ(prepared[cpFont], kUnsetProp);
  EXPECT_EQ(prepared[cpSmallCaps], kUnsetProp);
}

TEST(EbookStyles, SheetOfABookInGeorgia) {
  // Georgia is a serif face (family code 1) whether or not this system has it.
  TRegFont& georgia = FontManager().FindOrAddFont(u"Georgia", 0);
  const int32_t family = georgia.PitchAndFamily;
  // The family code is the high half of the byte: 0x12 gives 1.
  georgia.PitchAndFamily = 0x12;
  bool loaded = false;
  auto doc = LoadRtfBytes(Rtf("\\pard\\s1\\b0\\f1\\fs32 Heading\\par"
                              "\\pard\\fi360\\f1\\fs24 Body text in Georgia with a long sentence.\\par"
                              "\\pard\\f1\\fs24 More body text in Georgia, {\\ul underlined} here.\\par"),
                          &loaded);
  ASSERT_TRUE(loaded);
  TEbookStyles styles;
  styles.Gather(*doc, 1, {}, {});
  TEbookSheetOptions options;
  options.pageMargins = true;
  // The decimal commas must come out as points, since CSS reads a comma as a separator; unit 2 is
  // written as cm.
  options.margins = {"2,5", "2,5", "2,5", "2,5"};
  options.marginUnit = 2;
  const std::string sheet = styles.StyleSheet({}, options);
  EXPECT_NE(sheet.find("@page{margin:2.5cm 2.5cm 2.5cm 2.5cm}\r\nbody{margin:0}\r\n"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("\r\np{font-family:Georgia,serif;font-size:109%}\r\n"), std::string::npos) << sheet;
  // \fs32 is 16pt, and 16 / 11 = 145%. The \b0 needs an explicit normal weight because readers
  // show h1 in bold by default.
  EXPECT_NE(sheet.find("h1{font-family:Georgia,serif;font-size:145%;font-weight:normal}"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("text-indent:1.5em"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("{text-decoration:underline}"), std::string::npos) << "underlining is a run class";
  // Only one word is underlined, so the rule for all paragraphs must not take it over.
  EXPECT_EQ(sheet.find("p{font-family:Georgia,serif;font-size:109%;text-decoration"), std::string::npos);
  // The reference points into the shared font manager, so the change would outlast this test.
  georgia.PitchAndFamily = family;
}

}  // namespace
