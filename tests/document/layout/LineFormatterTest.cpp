/*
 * Lays out single paragraphs and checks where lines break and where characters stand. A test sets
 * paragraph properties, builds content from text and tokens, and formats it at a width in twips;
 * the resulting lines are then read as text dumps, flags and position arrays. Positions holds the
 * left edge of each character plus the end of the line, in layout units, so expected values come
 * from measuring single characters with the formatter's own font options. Hyphenation tests add a
 * fake word and hyphenation provider, which is registered globally and removed after the test.
 */
#include "document/layout/LineFormatter.h"

#include <gtest/gtest.h>

#include <map>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/ScreenMeasures.h"
#include "base/SharedFont.h"
#include "base/TabTable.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/LineHyphenation.h"
#include "document/layout/LineQueries.h"
#include "document/layout/ParLines.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/LayoutDump.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"

namespace {

using TTexts = std::vector<std::string>;

class LineFormatterTest : public testing::Test {
 protected:
  TPar& par() { return doc.Par(0); }
  // Replaces the paragraph's text and lays it out again. Alignment and indents set earlier stay in
  // force, so a test can call this several times with different content.
  void Lay(const TContentBuilder& content, int32_t width) {
    content.Into(par());
    RebuildParLines(par(), TFormatNow::Yes, width);
  }
  TLine& Line(size_t i) { return *par().Lines().at(i); }
  // The advance of a character in layout units at a size in layout units (16 per half point).
  int32_t Advance(char16_t c, int32_t size = 24 * 16) {
    // Measures in a layout context of its own, so the document's context keeps its font selection.
    // The font options must be the formatter's, or the advances would not match the positions
    // exactly.
    TCharProps state = DefaultCharProps();
    state[cpSize] = size;
    TLayoutContext measuring;
    measuring.SelectLayoutFont(doc, state, kFormatterFontOptions);
    return measuring.Font().font->GetCharWidth(c);
  }
  // Widths and tab stops are given in twips but Positions is in layout units, so expected stops go
  // through the same conversion for the document.
  int32_t Units(int32_t twips) { return TwipsToLayoutX(doc, twips); }
  void SetTabs(std::initializer_list<TTabStop> stops) {
    TTabTable table;
    for (const TTabStop& stop : stops) table.AddTabStop(stop.position, stop.alignment, stop.leader);
    SetParProp(par().Format(), ppTabTable, TabManager().InternTable(table));
  }

  TDoc doc;
};

TContentBuilder Content(std::u16string_view text) { return TContentBuilder().Text(text); }

}  // namespace

// ---- Breaks --------------------------------------------------------------------------------

TEST_F(LineFormatterTest, AWordWiderThanTheLimitIsCutAfterItsLastFittingCharacter) {
  Lay(Content(u"Supercalifragilistic").Mark(), 600);
  ASSERT_GE(par().Lines().size(), 2u);
  const TLine& first = Line(0);
  EXPECT_GT(first.CharCount, 1);
  EXPECT_LT(first.CharCount, 20);
  EXPECT_LE(LayoutToTwipsX(doc, first.Positions.back()), 600);
  const TLine& second = Line(1);
  // The cut must also not come too early: adding the width of the next line's first character to
  // this line has to exceed the limit.
  EXPECT_GT(LayoutToTwipsX(doc, first.Positions.back() + second.Positions[1] - second.Positions[0]), 600);
}

TEST_F(LineFormatterTest, AFirstCharacterThatAloneOverflowsStays) {
  // Five twips are a quarter of a point, less than either letter needs. The line still takes one
  // character, otherwise it would stay empty and the layout could not advance. The paragraph mark
  // then stays with the a that overflows.
  Lay(Content(u"Wa").Mark(), 5);
  EXPECT_EQ(LineTexts(par()), (TTexts{"W", "a¶"}));
}

TEST_F(LineFormatterTest, TrailingSpacesStayAndATabAfterThemStartsTheNextLine) {
  // Room for the ten letters and one space, with 5 twips to spare for rounding. Five of the six
  // spaces therefore run past the limit.
  const int32_t width = LayoutToTwipsX(doc, 10 * Advance(u'a') + Advance(u' ')) + 5;
  Lay(Content(u"aaaaaaaaaa      bbb").Mark(), width);
  EXPECT_EQ(LineTexts(par()), (TTexts{"aaaaaaaaaa      ", "bbb¶"}));
  // Confirms that the spaces really hang over the limit and were not squeezed to fit.
  EXPECT_GT(LayoutToTwipsX(doc, Line(0).Positions.back()), width);

  Lay(Content(u"aaaaaaaaaa      ").Token(ttSpecialChar, scTab).Text(u"bbb").Mark(), width);
  // In the dump <9> is the tab. Unlike a space it may not hang over the limit, so it opens the
  // second line.
  EXPECT_EQ(LineTexts(par()), (TTexts{"aaaaaaaaaa      ", "<9>bbb¶"}));
}

TEST_F(LineFormatterTest, BreakOpportunities) {
  struct TCase {
    const char* name;
    char16_t unit;    // a text unit, or 0 for the special character
    int32_t special;
    std::string firstLine;
  };
  const TCase cases[] = {
      {"hyphen-minus", u'-', 0, "xx aaaa-"},
      {"hyphen", u'\u2010', 0, "xx aaaa\\u8208"},
      {"en dash", u'\u2013', 0, "xx aaaa\\u8211"},
      {"em dash", u'\u2014', 0, "xx aaaa\\u8212"},
      {"horizontal bar", u'\u2015', 0, "xx aaaa\\u8213"},
      {"optional hyphen", 0, scOptionalHyphen, "xx aaaa<15>"},
      {"non-breaking space", 0, scNonBreakingSpace, "xx "},
      {"no-break space", u'\u00A0', 0, "xx "},
      {"non-breaking hyphen", 0, scNonBreakingHyphen, "xx "},
      {"non-breaking hyphen U+2011", u'\u2011', 0, "xx "},
  };
  // Holds "xx aaaa", a character as wide as an em dash and one b, but not the six b's. A character
  // that allows a break ends the first line; one that forbids it sends the break back to the space
  // after "xx".
  const int32_t width =
      LayoutToTwipsX(doc, 2 * Advance(u'x') + Advance(u' ') + 4 * Advance(u'a') + Advance(u'\u2014') + Advance(u'b')) + 5;
  for (const TCase& c : cases) {
    TContentBuilder content = Content(u"xx aaaa");
    if (c.unit) content.Text(std::u16string(1, c.unit));
    else content.Token(ttSpecialChar, c.special);
    Lay(content.Text(u"bbbbbb").Mark(), width);
    // The dump writes characters beyond ASCII with their decimal code, so U+2010 reads 8208, and
    // special characters as their number in angle brackets.
    EXPECT_EQ(LineTexts(par()).at(0), c.firstLine) << c.name;
  }
}

TEST_F(LineFormatterTest, CjkCharactersBreakAfterEach) {
  const int32_t advance = Advance(u'\u4E00');
  // Three characters and a little slack for rounding, so seven characters without a space fall
  // into lines of 3, 3 and 1.
  Lay(Content(u"\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03").Mark(), LayoutToTwipsX(doc, advance * 3) + 3);
  ASSERT_GE(par().Lines().size(), 3u);
  EXPECT_EQ(Line(0).CharCount, 3);
  EXPECT_EQ(Line(1).CharCount, 3);
}

TEST_F(LineFormatterTest, AnOptionalHyphenTakesWidthOnlyAtTheLineEnd) {
  Lay(Content(u"ab").Token(ttSpecialChar, scOptionalHyphen).Text(u"cd").Mark(), 9360);
  ASSERT_EQ(par().Lines().size(), 1u);
  // The optional hyphen has index 2. It stands inside the line here, so its left and right edges
  // coincide.
  EXPECT_EQ(Line(0).Positions[3], Line(0).Positions[2]);

  // Room for "xx ab", a visible hyphen and the c, but not for the rest of the word, so the
  // optional hyphen is the last place to break.
  const int32_t width = LayoutToTwipsX(doc, 2 * Advance(u'x') + Advance(u' ') + 2 * Advance(u'a') + Advance(u'-') + Advance(u'c')) + 3;
  Lay(Content(u"xx ab").Token(ttSpecialChar, scOptionalHyphen).Text(u"cdefgh").Mark(), width);
  ASSERT_EQ(LineTexts(par())[0], "xx ab<15>");
  const TLinePositions& x = Line(0).Positions;
  EXPECT_EQ(x[6] - x[5], Advance(u'-'));  // the hyphen shown at the end
}

// ---- Tabs ----------------------------------------------------------------------------------

TEST_F(LineFormatterTest, CentreTabs) {
  SetTabs({{1440, TTabAlign::Center, TTabLeader::None}});
  Lay(Content(u"a").Token(ttSpecialChar, scTab).Text(u"WW").Mark(), 9360);
  const TLinePositions& x = Line(0).Positions;
  // The a has index 0, the tab 1 and the two W's 2 and 3, so x[2] and x[4] are the edges of the
  // centred text. The tolerance of 1 covers halving and rounding.
  EXPECT_NEAR((x[2] + x[4]) / 2, Units(1440), 1);  // centred on the stop

  SetTabs({{1440, TTabAlign::Center, TTabLeader::None}});
  Lay(Content(u"a").Token(ttSpecialChar, scTab).Text(u"WWWWWWWWWWWWWWWWW").Mark(), 9360);
  // Half of seventeen W's is more than the distance from the tab to the stop. Centring would need
  // a start left of the tab, so the tab shrinks to zero width instead.
  EXPECT_EQ(Line(0).Positions[2], Line(0).Positions[1]);  // too wide: stays at the tab
}

TEST_F(LineFormatterTest, DecimalAndRightTabs) {
  LayoutContextOf(doc).SetDecimalSeparator(u'.');
  SetTabs({{2880, TTabAlign::Decimal, TTabLeader::None}});
  Lay(Content(u"a").Token(ttSpecialChar, scTab).Text(u"12.5").Mark(), 9360);
  // Index 4 is the separator, after the a, the tab and two digits.
  EXPECT_EQ(Line(0).Positions[4], Units(2880));  // the separator starts at the stop

  SetTabs({{2880, TTabAlign::Decimal, TTabLeader::None}});
  Lay(Content(u"a").Token(ttSpecialChar, scTab).Text(u"125").Mark(), 9360);
  // Index 5 is the right edge of the last digit, so the whole number ends at the stop.
  EXPECT_EQ(Line(0).Positions[5], Units(2880));  // no separator: a right tab

  // Six W's are wider than the 300 twips up to the stop, so right alignment would have to move
  // them back over the a.
  SetTabs({{300, TTabAlign::Right, TTabLeader::None}});
  Lay(Content(u"a").Token(ttSpecialChar, scTab).Text(u"WWWWWW").Mark(), 9360);
  EXPECT_EQ(Line(0).Positions[2], Line(0).Positions[1]);  // never moved left
}

TEST_F(LineFormatterTest, HangingIndentTabGoesToTheLeftIndent) {
  SetParProp(par().Format(), ppFirstIndent, -720);
  SetParProp(par().Format(), ppLeftIndent, 1440);
  Lay(Content(u"1.").Token(ttSpecialChar, scTab).Text(u"Text").Mark(), 9360);
  // The first line starts at 1440 - 720 = 720 twips. With no stop set, the left indent itself acts
  // as the stop for the tab after "1.".
  EXPECT_EQ(Line(0).Positions[0], Units(720));
  EXPECT_EQ(Line(0).Positions[3], Units(1440));

  // A stop of the paragraph's own before the left indent wins.
  SetTabs({{1080, TTabAlign::Left, TTabLeader::None}});
  Lay(Content(u"1.").Token(ttSpecialChar, scTab).Text(u"Text").Mark(), 9360);
  EXPECT_EQ(Line(0).Positions[3], Units(1080));
}

// ---- Alignment -------------------------------------------------------------------------------

TEST_F(LineFormatterTest, JustifiedLines) {
  // Alignment 3 is justified; the tests below also use 0 for left, 1 for centred and 2 for right.
  SetParProp(par().Format(), ppAlignment, 3);
  const std::u16string text = u"one two three four five six seven eight nine ten eleven twelve thirteen";
  Lay(Content(text).Mark(), 2400);
  ASSERT_GE(par().Lines().size(), 2u);
  const TLine& first = Line(0);
  // The last stretched space ends where the limit less the last character begins.
  int32_t end = first.CharCount;
  while (LineChar(first, end - 1) == u' ') --end;
  // Here end is one past the last character that is not a space, so this is that character's right
  // edge. Trailing spaces do not count towards the justified width.
  EXPECT_EQ(first.Positions[static_cast<size_t>(end)], Units(2400));
  // A copy, because the second Lay below formats the same paragraph again.
  const TLinePositions lastJustified = par().Lines().back()->Positions;

  SetParProp(par().Format(), ppAlignment, 0);
  Lay(Content(text).Mark(), 2400);
  EXPECT_EQ(par().Lines().back()->Positions, lastJustified);  // the last line stays left
}

TEST_F(LineFormatterTest, JustifiedLineEndingInALineBreakFollowsTheOption) {
  SetParProp(par().Format(), ppAlignment, 3);
  const TContentBuilder content = Content(u"a b c").Token(ttSpecialChar, scLineBreak).Text(u"d").Mark();
  Lay(content, 9360);
  EXPECT_EQ(Line(0).Positions[1], Advance(u'a'));
  testsupport::TScopedOptions options(DocumentOptions());
  options->justifyLineBreakLines = true;
  Lay(content, 9360);
  // Position 2 is the end of the first space. With the option set, the short line is stretched to
  // the limit although a line break ends it, which makes this space wider than its normal advance.
  EXPECT_GT(Line(0).Positions[2], Advance(u'a') + Advance(u' '));
}

TEST_F(LineFormatterTest, OnlyTextAfterTheLastTabStretches) {
  SetParProp(par().Format(), ppAlignment, 3);
  Lay(Content(u"a b").Token(ttSpecialChar, scTab).Text(u"c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k").Mark(), 3000);
  const TLinePositions& x = Line(0).Positions;
  // The space before the tab keeps its normal width. Stretching it would move the text in front of
  // the tab.
  EXPECT_EQ(x[2], Advance(u'a') + Advance(u' '));
  // Index 5 is the space after the c, the first one behind the tab, and it does get a share of the
  // free room.
  EXPECT_GT(x[6] - x[5], Advance(u' '));
}

TEST_F(LineFormatterTest, CentredAndRightAlignedLines) {
  for (const int32_t alignment : {1, 2}) {
    SetParProp(par().Format(), ppAlignment, alignment);
    Lay(Content(u"abc  ").Mark(), 1440);
    const TLinePositions& x = Line(0).Positions;
    // The two trailing spaces are left out of the text width, so they do not shift the letters.
    // Centring puts half of the free room in front, right alignment the whole of it.
    const int32_t slack = Units(1440) - (Advance(u'a') + Advance(u'b') + Advance(u'c'));
    EXPECT_EQ(x[0], alignment == 1 ? slack / 2 : slack) << alignment;
  }
}

// ---- Fonts -----------------------------------------------------------------------------------

TEST_F(LineFormatterTest, SmallCapitalsShrinkLowerCaseLettersOnly) {
  Lay(TContentBuilder().Token(cpSmallCaps, 1).Text(u"aA1").Mark(), 9360);
  const TLinePositions& x = Line(0).Positions;
  // A lower-case letter is measured as its capital at 80 % of the size: 384 units become 307. The
  // capital and the digit keep the full size.
  EXPECT_EQ(x[1] - x[0], Advance(u'A', MulDiv(24 * 16, 80, 100)));
  EXPECT_EQ(x[2] - x[1], Advance(u'A'));
  EXPECT_EQ(x[3] - x[2], Advance(u'1'));
}

TEST_F(LineFormatterTest, CapitalsFollowTheTextLanguage) {
  // The same letter under two languages: the first turns i into the dotted capital U+0130, the
  // second into a plain I. The language must therefore be taken from the character's own
  // properties while measuring.
  Lay(TContentBuilder().Token(cpAllCaps, 1).Token(cpLanguage, 0x41F).Text(u"i").Token(cpLanguage, 0x409).Text(u"i").Mark(), 9360);
  const TLinePositions& x = Line(0).Positions;
  EXPECT_EQ(x[1] - x[0], Advance(u'\u0130'));
  EXPECT_EQ(x[2] - x[1], Advance(u'I'));
}

TEST_F(LineFormatterTest, RaisedTextIsNarrowerButKeepsTheLineHeight) {
  Lay(Content(u"W").Token(cpVerticalPosition, 1).Text(u"W").Token(cpSmallCaps, 1).Text(u"w").Mark(), 9360);
  const TLinePositions& x = Line(0).Positions;
  // Raised text is set at 65 % of the size, so 384 units become 250.
  EXPECT_EQ(x[2] - x[1], Advance(u'W', MulDiv(24 * 16, 65, 100)));
  // Both reductions multiply: 80 % of 65 % is 52 %, which makes 200 units. The w is measured as a
  // capital.
  EXPECT_EQ(x[3] - x[2], Advance(u'W', MulDiv(24 * 16, 52, 100)));
  const int32_t ascent = Line(0).Ascent;
  Lay(Content(u"WWw").Mark(), 9360);
  // The same letters without raising give the same ascent, so the smaller font does not lower the
  // line.
  EXPECT_EQ(Line(0).Ascent, ascent);
}

TEST_F(LineFormatterTest, KerningFromTheThresholdSizeOn) {
  Lay(TContentBuilder().Token(cpFont, static_cast<int32_t>(FontManager().DefaultFont().Handle)).Text(u"AV").Mark(), 9360);
  const int32_t plain = Line(0).Positions[1];
  // The kerning value is a size threshold in the same half points as the text size. The text has
  // size 24, so a threshold of 20 turns kerning on and the 30 further down leaves it off.
  Lay(TContentBuilder().Token(cpFont, static_cast<int32_t>(FontManager().DefaultFont().Handle)).Token(cpKerning, 20).Text(u"AV").Mark(), 9360);
  const int32_t kerned = Line(0).Positions[1];
  // The pair adjustment is taken from the advance of the A, so the V starts further left.
  EXPECT_LT(kerned, plain);
  Lay(TContentBuilder().Token(cpFont, static_cast<int32_t>(FontManager().DefaultFont().Handle)).Token(cpKerning, 30).Text(u"AV").Mark(), 9360);
  EXPECT_EQ(Line(0).Positions[1], plain);
}

TEST_F(LineFormatterTest, RulesAndFitPicturesStandAlone) {
  auto* rule = new TShape;
  doc.AddShape(rule);
  rule->Props().SetProp(kShapePropFHorizRule, 1);
  rule->Props().SetProp(kShapePropDxHeightHR, 1);  // below 2: 30 twips
  Lay(Content(u"ab").Token(ttShape, static_cast<int32_t>(rule->Handle())).Text(u"cd").Mark(), 9360);
  // The rule is <10> in the dump. It gets a line to itself even in the middle of a word.
  EXPECT_EQ(LineTexts(par()), (TTexts{"ab", "<10>", "cd¶"}));
  EXPECT_TRUE(Line(1).HasFlag(lfHorizontalRule));
  // The line is 100 twips taller than the rule: 30 + 100 = 130.
  EXPECT_EQ(Line(1).Ascent, TwipsToLayoutY(doc, 130));
  EXPECT_EQ(Line(1).Descent, 0);
  // The formatter writes the size it worked out back into the shape; the rule takes the full width
  // of the line.
  EXPECT_EQ(rule->Props().naturalWidth, 9360);
  // The same 100 twips come on top of a stored height within range: 200 gives 300 and 31680 gives
  // 31780. The value 40000 is too large and falls back to 30, hence 130.
  for (const auto& [stored, height] : {std::pair{200, 300}, std::pair{40000, 130}, std::pair{31680, 31780}}) {
    rule->Props().SetProp(kShapePropDxHeightHR, stored);
    Lay(TContentBuilder().Token(ttShape, static_cast<int32_t>(rule->Handle())).Mark(), 9360);
    EXPECT_EQ(rule->Props().naturalHeight, height) << stored;
  }

  auto* picture = new TShape;
  doc.AddShape(picture);
  // With this flag the picture is treated like a rule as far as breaking goes, and its 20000 twips
  // are scaled down to the 9360 of the line.
  picture->Props().zoomToFitPage = true;
  picture->Props().naturalWidth = 20000;
  picture->Props().naturalHeight = 10000;
  Lay(Content(u"ab").Token(ttShape, static_cast<int32_t>(picture->Handle())).Text(u"cd").Mark(), 9360);
  EXPECT_EQ(LineTexts(par()), (TTexts{"ab", "<10>", "cd¶"}));
  EXPECT_TRUE(Line(1).HasFlag(lfFitPicture));
  EXPECT_LE(LayoutToTwipsX(doc, Line(1).Positions[1] - Line(1).Positions[0]), 9360);
}

TEST_F(LineFormatterTest, AVeryTallPictureKeepsAPositiveHeight) {
  auto* picture = new TShape;
  doc.AddShape(picture);
  picture->Props().naturalWidth = 1440;
  picture->Props().naturalHeight = 40 * 1440;  // 3840 pixels: beyond 16-bit layout units
  Lay(TContentBuilder().Token(ttShape, static_cast<int32_t>(picture->Handle())).Mark(), 9360);
  // 3840 pixels make 61440 layout units, more than 16 bits with a sign can hold. The ascent stops
  // at the largest value instead of wrapping round to a negative one.
  EXPECT_EQ(Line(0).Ascent, INT16_MAX);
  EXPECT_GT(Line(0).Height, 0);
}

// ---- Hard breaks -----------------------------------------------------------------------------

TEST_F(LineFormatterTest, PageBreakBeforeTheMarkKeepsTheMarkInPrintLayout) {
  // A following paragraph is needed, because the last paragraph of a story treats a page break
  // differently, as the second half of this test shows.
  doc.InsertPar(1, NewPar(doc));
  Content(u"end").Mark().Into(doc.Par(1));
  Lay(Content(u"ab").Token(ttSpecialChar, scPageBreak).Mark(), 9360);
  EXPECT_EQ(LineTexts(par()), (TTexts{"ab<8>¶"}));
  // The flag records that the mark stayed on the line although a page break precedes it.
  EXPECT_TRUE(Line(0).HasFlag(lfPageBreakKept));

  // The story's last paragraph breaks after the page break.
  Content(u"ab").Token(ttSpecialChar, scPageBreak).Mark().Into(doc.Par(1));
  RebuildParLines(doc.Par(1), TFormatNow::Yes, 9360);
  // With no paragraph after it, the mark moves to a line of its own behind the break.
  EXPECT_EQ(LineTexts(doc.Par(1)), (TTexts{"ab<8>", "¶"}));
}

TEST_F(LineFormatterTest, DraftViewsPutBreaksOnALineOfTheirOwn) {
  doc.View().SetViewMode(TViewMode::Draft);
  Lay(Content(u"ab").Token(ttSpecialChar, scColumnBreak).Text(u"cd").Mark(), 9360);
  // A column break is taken out of the text line in this view, while the line break below still
  // ends the line it stands on.
  EXPECT_EQ(LineTexts(par()), (TTexts{"ab", "<6>", "cd¶"}));
  Lay(Content(u"ab").Token(ttSpecialChar, scLineBreak).Text(u"cd").Mark(), 9360);
  EXPECT_EQ(LineTexts(par()), (TTexts{"ab<7>", "cd¶"}));
}

TEST_F(LineFormatterTest, BreakMarkWidths) {
  Lay(Content(u"ab").Token(ttSpecialChar, scLineBreak).Text(u"cd").Mark(), 9360);
  // The break mark is given a fixed width of 11 pixels, at 16 layout units to the pixel.
  EXPECT_EQ(Line(0).Positions[3] - Line(0).Positions[2], 11 * 16);

  // Keeps the first paragraph from being the last of the story, where the mark after a break is
  // placed differently.
  doc.InsertPar(1, NewPar(doc));
  Lay(Content(u"ab").Token(ttSpecialChar, scColumnBreak).Mark(), 9360);
  EXPECT_EQ(Line(0).Positions[3], Units(9360));  // left-aligned: up to the limit
  SetParProp(par().Format(), ppAlignment, 1);
  Lay(Content(u"ab").Token(ttSpecialChar, scColumnBreak).Mark(), 9360);
  // A centred line cannot let the mark reach the limit without shifting the text, so it gets a
  // fixed 150 pixels.
  EXPECT_EQ(Line(0).Positions[3] - Line(0).Positions[2], 150 * 16);
}

// ---- Hyphenation -----------------------------------------------------------------------------

namespace {

// Words are runs of letters and apostrophes; hyphenation points every two letters, or as listed.
class TFakeHyphenation : public TLineWordQueries, public THyphenationData {
 public:
  // Works like a word search from any index inside the word, with length 0 when the index is not
  // on a word character. An optional hyphen counts as part of the word, so the formatter receives
  // such a word whole. The caller chooses whether an apostrophe ends it: "it's" is one word of 4
  // characters or, if apostrophes break, "it" and "s".
  TTextSpan GetWordAt(const TPar& par, int32_t index, bool apostrophesBreak) override {
    std::u16string text;
    par.BuildText(text);
    auto isWord = [&](int32_t i) {
      if (i < 0 || i >= static_cast<int32_t>(text.size())) return false;
      const char16_t c = text[static_cast<size_t>(i)];
      return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == scOptionalHyphen || (!apostrophesBreak && c == u'\'');
    };
    if (!isWord(index)) return {par.GetIndex(), index, 0};
    int32_t first = index;
    while (isWord(first - 1)) --first;
    int32_t last = index;
    while (isWord(last + 1)) ++last;
    return {par.GetIndex(), first, last - first + 1};
  }
  bool HasLinkAt(const TPar&, int32_t) override { return false; }
  // Language 0x407 stands for one without data; tests use it to reach the paths where the
  // formatter cannot ask for points.
  bool HasLanguageData(int32_t language) override { return language != 0x407; }
  std::vector<int32_t> GetHyphenPositions(int32_t, std::u16string_view word) override {
    // Keeps the words exactly as the formatter passes them, so tests can see what was stripped or
    // changed beforehand.
    asked.emplace_back(word);
    std::vector<int32_t> points;
    // A word of ten letters gets the points 2, 4, 6 and 8, which leaves at least two letters on
    // either side.
    for (int32_t p = 2; p + 2 <= static_cast<int32_t>(word.size()); p += 2) points.push_back(p);
    return points;
  }
  std::vector<std::u16string> asked;
};

class HyphenationTest : public LineFormatterTest {
 protected:
  // One fake serves both roles. Automatic hyphenation is set on the document, so a test can switch
  // it off again for itself.
  void SetUp() override {
    SetLineWordQueries(&fake);
    SetHyphenationData(&fake);
    doc.layoutState.hyphenation.automatic = true;
  }
  void TearDown() override {
    // The registered pointers refer to a member of this fixture, so they have to go before it
    // does.
    SetLineWordQueries(nullptr);
    SetHyphenationData(nullptr);
  }
  TFakeHyphenation fake;
};

}  // namespace

TEST_F(HyphenationTest, TheLineEndsAtAHyphenationPointWithAHyphen) {
  // Exactly "xx aaaa" and a hyphen, with slack for rounding. Of the points 2, 4, 6 and 8 the one
  // after four letters is the last that fits.
  const int32_t width = LayoutToTwipsX(doc, 2 * Advance(u'x') + Advance(u' ') + 4 * Advance(u'a') + Advance(u'-')) + 3;
  Lay(Content(u"xx aaaaaaaaaa").Mark(), width);
  ASSERT_GE(par().Lines().size(), 2u);
  EXPECT_EQ(LineTexts(par())[0], "xx aaaa");
  EXPECT_TRUE(Line(0).HasFlag(lfHyphenated));
  const TLinePositions& x = Line(0).Positions;
  // The hyphen is not a character of the line, which is why the dump above lacks it. Its width is
  // added to the last letter before the break, index 6.
  EXPECT_EQ(x[7] - x[6], Advance(u'a') + Advance(u'-'));
  EXPECT_EQ(fake.asked.front(), u"aaaaaaaaaa");
}

TEST_F(HyphenationTest, WordsThatAreNeverHyphenated) {
  const int32_t width = LayoutToTwipsX(doc, 2 * Advance(u'x') + Advance(u' ') + 4 * Advance(u'a') + Advance(u'-')) + 3;
  struct TCase {
    const char* name;
    TContentBuilder content;
  };
  // The width would allow a hyphenated break after four letters, so a line without the flag shows
  // that the word was refused. In the last case the line may still end at the optional hyphen,
  // which does not count as automatic hyphenation.
  const TCase cases[] = {
      {"49 letters", Content(u"xx " + std::u16string(49, u'a')).Mark()},
      {"language 1024", TContentBuilder().Token(cpLanguage, 1024).Text(u"xx aaaaaaaaaa").Mark()},
      {"no hyphenation data", TContentBuilder().Token(cpLanguage, 0x407).Text(u"xx aaaaaaaaaa").Mark()},
      {"optional hyphen in it", Content(u"xx aa").Token(ttSpecialChar, scOptionalHyphen).Text(u"aaaaaaaa").Mark()},
  };
  for (const TCase& c : cases) {
    Lay(c.content, width);
    EXPECT_FALSE(Line(0).HasFlag(lfHyphenated)) << c.name;
  }
  doc.layoutState.hyphenation.automatic = false;
  Lay(Content(u"xx aaaaaaaaaa").Mark(), width);
  // With hyphenation off, the whole word moves on and the break falls back to the space.
  EXPECT_EQ(LineTexts(par())[0], "xx ");
}

TEST_F(HyphenationTest, ConsecutiveLineLimitAndPossessives) {
  // Six letters and a hyphen fit, so the word of 24 letters runs over several lines and there is
  // no space to break at instead.
  const int32_t width = LayoutToTwipsX(doc, 6 * Advance(u'a') + Advance(u'-')) + 3;
  Lay(Content(u"aaaaaaaaaaaaaaaaaaaaaaaa").Mark(), width);
  ASSERT_GE(par().Lines().size(), 3u);
  EXPECT_TRUE(Line(0).HasFlag(lfHyphenated));
  EXPECT_TRUE(Line(1).HasFlag(lfHyphenated));

  doc.layoutState.hyphenation.consecutiveLimit = 1;
  Lay(Content(u"aaaaaaaaaaaaaaaaaaaaaaaa").Mark(), width);
  EXPECT_TRUE(Line(0).HasFlag(lfHyphenated));
  // The first line uses up the limit of one. The second has to be cut without a hyphen, like any
  // word too wide for its line.
  EXPECT_FALSE(Line(1).HasFlag(lfHyphenated));

  fake.asked.clear();
  Lay(TContentBuilder().Token(cpLanguage, 0x409).Text(u"xx hyphenation's").Mark(), width);
  ASSERT_FALSE(fake.asked.empty());
  // The possessive ending is removed before the provider is asked, so the points refer to the bare
  // word.
  EXPECT_EQ(fake.asked.front(), u"hyphenation");
  fake.asked.clear();
  Lay(TContentBuilder().Token(cpLanguage, 0x409).Text(u"xx hyphenatin'").Mark(), width);
  ASSERT_FALSE(fake.asked.empty());
  // A final apostrophe after "in" is read as a dropped g, and the provider is asked for the full
  // form.
  EXPECT_EQ(fake.asked.front(), u"hyphenating");
}

// ---- Fields ------------------------------------------------------------------------------------

TEST_F(LineFormatterTest, ASymbolFieldMeasuresOneCharacterInItsFont) {
  auto* symbol = new TField(TFieldKind::Field, kFieldTypeSymbol);
  symbol->text = BuildSymbolField(0x6D, u"DejaVu Sans Mono");
  doc.AddRangeObject(symbol);
  Lay(Content(u"m").Start(symbol->Handle()).Text(u"mm").End(symbol->Handle()).Text(u"m").Mark(), 9360);
  const TLinePositions& x = Line(0).Positions;
  const int32_t times = x[1] - x[0];
  // Index 1 is the first character inside the field and has the width from the symbol's font. The
  // second m in the field and the one after it are measured in the text font again.
  EXPECT_NE(x[2] - x[1], times);
  EXPECT_EQ(x[3] - x[2], times);
  EXPECT_EQ(x[4] - x[3], times);
}

TEST_F(LineFormatterTest, NoteReferencesOnALine) {
  TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* note = CreateFieldOfKind(TFieldKind::NoteText).release();
  TField* endReference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* endNote = CreateFieldOfKind(TFieldKind::NoteText).release();
  // The links are needed both ways: the line finds the note through its reference, and the note
  // shows the number kept in the reference.
  reference->partner = note;
  note->partner = reference;
  reference->noteNumberText = u"12";
  endReference->partner = endNote;
  endNote->partner = endReference;
  // Both ends of the pair need the kind. The first pair keeps its initial kind, which the footnote
  // query below finds.
  endReference->noteKind = endNote->noteKind = TNoteKind::Endnote;
  // Wraps a note number character in the given field. The number itself is not in the text; the
  // formatter looks it up through the field.
  const auto mark = [](TContentBuilder& b, TField* f) -> TContentBuilder& {
    return b.Start(f->Handle()).Token(ttSpecialChar, scNoteNumber).End(f->Handle());
  };
  TContentBuilder main = Content(u"See");
  mark(main, reference).Text(u" and");
  mark(main, endReference).Mark();
  TContentBuilder noteText;
  noteText.Start(note->Handle());
  mark(noteText, reference).Text(u" Note.").Mark().End(note->Handle());
  // The order fixes the paragraph numbers checked below: main text 0, footnote 1, endnote 2.
  FillParagraphs(doc, {{main}, {noteText, TStory::Footnotes},
                       {TContentBuilder().Start(endNote->Handle()).Text(u"End.").Mark().End(endNote->Handle()), TStory::Endnotes}},
                 {reference, note, endReference, endNote});
  RebuildParLines(par(), TFormatNow::Yes, 9360);
  const TLine& line = Line(0);
  EXPECT_EQ(line.FootnoteRef, reference);
  EXPECT_EQ(line.EndnoteRef, endReference);
  EXPECT_EQ(line.Positions[4] - line.Positions[3], Advance(u'1') + Advance(u'2'));  // the number's width
  // Index 8 is the second reference, after "See", a number and " and". It has no number text, so a
  // question mark is measured in its place.
  EXPECT_EQ(line.Positions[9] - line.Positions[8], Advance(u'?'));  // no number yet

  TFragmentPtr notes;
  // The fragment starts empty and is created by the call. Collecting by kind keeps the footnote
  // and the endnote of the same line apart.
  CollectLineNotes(line, TNoteKind::Footnote, notes);
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->GetCount(), 1);
  EXPECT_EQ(notes->Current().start.paragraph, 1);
  TFragmentPtr endnotes;
  CollectLineNotes(line, TNoteKind::Endnote, endnotes);
  ASSERT_TRUE(endnotes);
  EXPECT_EQ(endnotes->Current().start.paragraph, 2);

  TPar& notePar = doc.Par(1);
  RebuildParLines(notePar, TFormatNow::Yes, 9360);
  const TLinePositions& x = notePar.Lines()[0]->Positions;
  EXPECT_EQ(x[1] - x[0], Advance(u'1') + Advance(u'2'));  // in the note: its reference's number
}

TEST_F(HyphenationTest, AManualPassRecordsTheWordAndWhereItWouldBreak) {
  doc.layoutState.hyphenation.automatic = false;
  // A reference into the document's layout state: the formatter reads the target paragraph and
  // line from it and writes its findings back while laying out.
  THyphenationPass& pass = doc.layoutState.hyphenationPass;
  pass = {};
  pass.active = true;
  pass.paragraph = 0;
  pass.line = 0;
  const int32_t width = LayoutToTwipsX(doc, 2 * Advance(u'x') + Advance(u' ') + 4 * Advance(u'a') + Advance(u'-')) + 3;
  // No hyphenation data for the language: the user is asked where to break.
  Lay(TContentBuilder().Token(cpLanguage, 0x407).Text(u"xx aaaaaaaaaa").Mark(), width);
  EXPECT_TRUE(pass.prompt);
  // The word begins after "xx ", at index 3, and its ten letters are recorded whole, not just the
  // part that fits.
  EXPECT_EQ(pass.wordStart, 3);
  EXPECT_EQ(pass.wordLength, 10);
  EXPECT_EQ(pass.language, 0x407);
  EXPECT_EQ(pass.breakPosition, 4);  // four letters and a hyphen fit
  // The pass records the place but does not break there, so the line still ends at the space.
  EXPECT_EQ(LineTexts(par())[0], "xx ");

  // Another paragraph's pass leaves this one alone.
  pass = {};
  pass.active = true;
  // The pass now names a paragraph other than the one being laid out, so its fields must keep
  // their cleared values.
  pass.paragraph = 3;
  pass.line = 0;
  Lay(TContentBuilder().Token(cpLanguage, 0x407).Text(u"xx aaaaaaaaaa").Mark(), width);
  EXPECT_FALSE(pass.prompt);
  EXPECT_EQ(pass.wordLength, 0);
  pass = {};
}
