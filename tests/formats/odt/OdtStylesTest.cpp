// Styles and lists of an ODT package: inheritance with percentage sizes, paragraph properties,
// the automatic styles of the two parts kept apart, list continuation and numbering levels, and
// tab stops relative to the indent, list item indents and headings numbered by the outline.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "tests/formats/odt/OdtPackageLoad.h"

namespace {

using odttest::LoadOdtParts;
using odttest::OdtReaderTest;
using odttest::TOdtParts;

// Gives the first style of that name, or nullptr when there is none. The pointer leads into the
// style list itself, so it must not outlive the document.
const TStyle* StyleNamed(const TDoc& doc, std::u16string_view name) {
  const TStyleList& styles = doc.Styles();
  for (int i = 0; i < styles.Count(); ++i)
    if (styles[i].Name == name) return &styles[i];
  return nullptr;
}

// The character property the paragraph's content sets before its first character; unset when none.
int32_t PropAtStart(const TPar& par, int slot) {
  const TMemory& content = par.Content();
  int32_t value = kUnsetProp;
  // Only the unbroken run of tokens at the front is read: the first unit that is not zero is text
  // and ends the loop. When a slot is set twice in that run, the later token wins, as it would for
  // the first character. A paragraph that begins with text, or is shorter than one token, gives
  // kUnsetProp.
  for (int32_t offset = 0; offset + kTokenSize <= content.Length() && content.Data()[offset] == 0 && content.Data()[offset + 1] == 0;
       offset += kTokenSize) {
    const TContentToken token = ReadContentToken(content.Data() + offset);
    if (token.tag == slot) value = token.value;
  }
  return value;
}

// Gives percentages something to count from in a style without a parent: Base115 below is 115% of
// these 12 points.
constexpr std::string_view kTwelvePointDefault =
    "<style:default-style style:family=\"paragraph\"><style:text-properties fo:font-size=\"12pt\"/></style:default-style>";

TEST_F(OdtReaderTest, StylesResolveSizesAndParagraphProperties) {
  TOdtParts parts;
  parts.body = "<text:p>x</text:p>";
  parts.styles = std::string(kTwelvePointDefault) +
                 "<style:style style:name=\"Base12\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"12pt\"/></style:style>"
                 "<style:style style:name=\"Over12\" style:family=\"paragraph\" style:parent-style-name=\"Base12\">"
                 "<style:text-properties fo:font-size=\"130%\"/></style:style>"
                 "<style:style style:name=\"Base115\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"115%\"/></style:style>"
                 "<style:style style:name=\"Over115\" style:family=\"paragraph\" style:parent-style-name=\"Base115\">"
                 "<style:text-properties fo:font-size=\"130%\"/></style:style>"
                 "<style:style style:name=\"Multiple\" style:family=\"paragraph\"><style:paragraph-properties fo:line-height=\"150%\""
                 " fo:text-align=\"start\"/><style:text-properties fo:background-color=\"transparent\""
                 " style:text-position=\"33% 80%\"/></style:style>"
                 "<style:style style:name=\"Exact\" style:family=\"paragraph\"><style:paragraph-properties fo:line-height=\"0.5cm\""
                 " fo:text-align=\"end\"/><style:text-properties style:text-position=\"super 58%\"/></style:style>";
  auto doc = LoadOdtParts(parts);
  ASSERT_TRUE(doc);
  // One table covers both kinds of property. Paragraph attributes are moved up by 100 so that a
  // single number tells which kind is meant.
  struct TCase {
    const char16_t* style;
    int prop;  // a character slot, or 100 + a paragraph attribute
    int32_t expected;
  };
  // Sizes are in half points and are rounded: 130% of 12pt is 15.6pt, or 31.2 half points, hence
  // 31. 115% of 12pt is 27.6, hence 28, and 130% on top of that gives 36. Line spacing of 150% is
  // 360, with 240 for a single line, in mode 1. An exact height is negative in mode 0: 0.5cm is
  // 283.46 twips, hence -283. The cast is needed because 0xFF000000 does not fit a signed 32-bit
  // value.
  const std::vector<TCase> cases = {
      {u"Base12", cpSize, 24},
      {u"Over12", cpSize, 31},
      {u"Base115", cpSize, 28},
      {u"Over115", cpSize, 36},
      {u"Multiple", 100 + ppLineSpacing, 360},
      {u"Multiple", 100 + ppLineSpacingMode, 1},
      {u"Multiple", 100 + ppAlignment, 0},
      {u"Multiple", cpHighlight, static_cast<int32_t>(0xFF000000)},
      {u"Multiple", cpVerticalPosition, 0},
      {u"Exact", 100 + ppLineSpacing, -283},
      {u"Exact", 100 + ppLineSpacingMode, 0},
      {u"Exact", 100 + ppAlignment, 2},
      {u"Exact", cpVerticalPosition, 1},
  };
  for (const TCase& c : cases) {
    const TStyle* style = StyleNamed(*doc, c.style);
    ASSERT_TRUE(style) << platform::Utf16ToUtf8(c.style);
    // Undoes the shift by 100. This holds only while the character slots used in the table stay
    // below 100.
    const int32_t value = c.prop >= 100 ? GetParProp(style->ParFormat, c.prop - 100) : style->CharProps[static_cast<size_t>(c.prop)];
    EXPECT_EQ(value, c.expected) << platform::Utf16ToUtf8(c.style) << " " << c.prop;
  }
}

// Both parts define an automatic style P1, bold in the content and italic in the styles. If the
// two shared one table, one definition would replace the other, and the body or the header would
// show the wrong property. That is why each paragraph is checked for the property it must have and
// for the one it must not.
TEST_F(OdtReaderTest, AutomaticStylesOfTheTwoPartsStayApart) {
  TOdtParts parts;
  parts.body = "<text:p text:style-name=\"P1\">body</text:p>";
  parts.contentAutomatic =
      "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:text-properties fo:font-weight=\"bold\"/></style:style>";
  parts.stylesAutomatic =
      "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
      "<style:page-layout style:name=\"pm1\"/>";
  // The header stands in the styles part, so its P1 has to be the italic one. The master page
  // names the layout pm1, which is defined above among the same part's automatic styles.
  parts.masterStyles = "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"><style:header>"
                       "<text:p text:style-name=\"P1\">head</text:p></style:header></style:master-page>";
  auto doc = LoadOdtParts(parts);
  ASSERT_TRUE(doc);
  const TPar& body = doc->Par(0);
  EXPECT_EQ(PropAtStart(body, cpBold), 1);
  EXPECT_EQ(PropAtStart(body, cpItalic), kUnsetProp);
  ASSERT_EQ(doc->StoryParCount(TStory::HeadersFooters), 1);
  // Paragraphs of all stories are reached through the same Par(), so the header's index comes from
  // the start of its story and not from 0.
  const TPar& header = doc->Par(doc->StoryFirstPar(TStory::HeadersFooters));
  // The \x02 is the paragraph's end, which ParText returns along with the text.
  EXPECT_EQ(odttest::ParText(header), "head\x02");
  EXPECT_EQ(PropAtStart(header, cpItalic), 1);
  EXPECT_EQ(PropAtStart(header, cpBold), kUnsetProp);
}

// Style names are looked up through an index: of styles of one name, the last one counts, for
// paragraphs, spans and the bases of common styles alike.
TEST_F(OdtReaderTest, ARepeatedStyleNameMeansItsLastStyle) {
  TOdtParts parts;
  // One paragraph for each way to reach a style: a common style by name, a base through its child,
  // an automatic paragraph style, and a span's text style.
  parts.body = "<text:p text:style-name=\"Twin\">a</text:p><text:p text:style-name=\"Child\">b</text:p>"
               "<text:p text:style-name=\"P1\">c</text:p><text:p><text:span text:style-name=\"T1\">d</text:span></text:p>";
  // Child stands between the two Twins on purpose. A reader that looked up the base while reading
  // Child would find only the italic Twin, but the last one, which is bold, must count.
  parts.styles =
      "<style:style style:name=\"Twin\" style:family=\"paragraph\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
      "<style:style style:name=\"Child\" style:family=\"paragraph\" style:parent-style-name=\"Twin\"/>"
      "<style:style style:name=\"Twin\" style:family=\"paragraph\"><style:text-properties fo:font-weight=\"bold\"/></style:style>";
  parts.contentAutomatic =
      "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
      "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:text-properties fo:font-weight=\"bold\"/></style:style>"
      "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
      "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/></style:style>";
  auto doc = LoadOdtParts(parts);
  ASSERT_TRUE(doc);
  // Stops the test before the loop asks for paragraphs that are not there.
  ASSERT_GE(doc->ParCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // In each pair the first definition is italic and the last is bold. Taking the first would
    // fail both checks, and merging the two would fail the second.
    EXPECT_EQ(PropAtStart(doc->Par(i), cpBold), 1);
    EXPECT_EQ(PropAtStart(doc->Par(i), cpItalic), kUnsetProp);
  }
}

TEST_F(OdtReaderTest, ListsContinueAndShowTheirLevels) {
  TOdtParts parts;
  // L1 leaves level 2 undefined, while level 3 shows three levels. Its label therefore has to
  // refer to a level that the style does not describe.
  parts.contentAutomatic =
      "<text:list-style style:name=\"L1\"><text:list-level-style-number text:level=\"1\" style:num-format=\"1\" style:num-suffix=\".\"/>"
      "<text:list-level-style-number text:level=\"3\" style:num-format=\"1\" text:display-levels=\"3\"/></text:list-style>"
      "<text:list-style style:name=\"L2\"><text:list-level-style-bullet text:level=\"1\" text:bullet-char=\"*\"/></text:list-style>";
  // The paragraphs count from 0: "one", "bullet", "between", "two", "three". The fourth list names
  // no style and so goes on with the bullet list just before it, not with the numbered one. The
  // last list names L1 and reaches back over the bullets to the first.
  parts.body = "<text:list text:style-name=\"L1\"><text:list-item><text:p>one</text:p></text:list-item></text:list>"
               "<text:list text:style-name=\"L2\"><text:list-item><text:p>bullet</text:p></text:list-item></text:list>"
               "<text:p>between</text:p>"
               "<text:list text:continue-numbering=\"true\"><text:list-item><text:p>two</text:p></text:list-item></text:list>"
               "<text:list text:style-name=\"L1\" text:continue-numbering=\"true\"><text:list-item><text:p>three</text:p>"
               "</text:list-item></text:list>";
  auto doc = LoadOdtParts(parts);
  ASSERT_TRUE(doc);
  // Two paragraphs are in the same list exactly when their ppList values are equal; 0 stands for
  // no list.
  auto listOf = [&](int par) { return GetParProp(doc->Par(par).Format(), ppList); };
  EXPECT_NE(listOf(0), listOf(1));
  EXPECT_EQ(listOf(3), listOf(1)) << "no style name: the nearest earlier list goes on";
  EXPECT_EQ(listOf(4), listOf(0)) << "the nearest earlier list of that style goes on";
  EXPECT_EQ(GetParProp(doc->Par(2).Format(), ppList), 0);
  const TAutoList* numbered = nullptr;
  // The paragraph property holds the list's handle, so the list object is found by comparing
  // handles. The cast brings the handle to the property's type.
  for (const auto& list : doc->AutoLists())
    if (static_cast<int32_t>(list->Handle()) == listOf(0)) numbered = list.get();
  ASSERT_TRUE(numbered);
  // In numberText a character with the value 0, 1 or 2 marks the place of that level's number, and
  // the rest is literal text. The explicit length is needed because a string made from the bare
  // literal would end at the zero character.
  EXPECT_EQ(numbered->levels[0].numberText, std::u16string(u"\x00", 1) + u".");
  // The level array counts from 0, so text:level 3 is levels[2]. Its five units are three level
  // marks with two dots between them.
  EXPECT_EQ(numbered->levels[2].numberText, std::u16string(u"\x00.\x01.\x02", 5));
}

// An item takes the indents its level gives and keeps its style's where the level gives none.
TEST_F(OdtReaderTest, ListItemsTakeOnlyTheIndentsTheirLevelGives) {
  // The first level gives only a label width and no indent, so the paragraph keeps its own zeros.
  // The second gives both indents in inches, which become twips: 0.5in is 720 and -0.25in is -360.
  const struct {
    const char* levelProperties;
    int32_t left;
    int32_t first;
  } cases[] = {
      {"<style:list-level-properties text:min-label-width=\"0.25in\"/>", 0, 0},
      {"<style:list-level-properties text:list-level-position-and-space-mode=\"label-alignment\">"
       "<style:list-level-label-alignment fo:margin-left=\"0.5in\" fo:text-indent=\"-0.25in\"/></style:list-level-properties>",
       720, -360},
  };
  for (const auto& c : cases) {
    TOdtParts parts;
    parts.contentAutomatic = "<text:list-style style:name=\"L1\"><text:list-level-style-bullet text:level=\"1\" text:bullet-char=\"*\">" +
                             std::string(c.levelProperties) + "</text:list-level-style-bullet></text:list-style>";
    parts.body = "<text:list text:style-name=\"L1\"><text:list-item><text:p>item</text:p></text:list-item></text:list>";
    auto doc = LoadOdtParts(parts);
    ASSERT_TRUE(doc);
    EXPECT_EQ(GetParProp(doc->Par(0).Format(), ppLeftIndent), c.left) << c.levelProperties;
    EXPECT_EQ(GetParProp(doc->Par(0).Format(), ppFirstIndent), c.first) << c.levelProperties;
  }
}

TEST_F(OdtReaderTest, TabStopsMoveByTheIndentWhenRelative) {
  TOdtParts parts;
  parts.styles = "<style:style style:name=\"Indented\" style:family=\"paragraph\"><style:paragraph-properties fo:margin-left=\"0.5in\">"
                 "<style:tab-stops><style:tab-stop style:position=\"1in\" style:type=\"right\" style:leader-text=\".\"/>"
                 "</style:tab-stops></style:paragraph-properties></style:style>";
  parts.body = "<text:p text:style-name=\"Indented\">a<text:tab/>b</text:p>";
  // The order matters: parts is shared by both rounds and the setting is never taken out again.
  // The round without it has to run first, as it shows what holds when the document says nothing.
  for (const bool relative : {true, false}) {
    if (!relative)
      parts.settings = "<config:config-item-set config:name=\"ooo:configuration-settings\">"
                       "<config:config-item config:name=\"TabsRelativeToIndent\" config:type=\"boolean\">false</config:config-item>"
                       "</config:config-item-set>";
    auto doc = LoadOdtParts(parts);
    ASSERT_TRUE(doc);
    // The paragraph keeps only a reference to its tab table. The stops themselves come from the
    // tab manager.
    const TTabTable& table = TabManager().Table(GetParProp(doc->Par(0).Format(), ppTabTable));
    ASSERT_EQ(table.Count(), 1);
    const TTabStop stop = UnpackTabStop(table[0]);
    // The stop is at 1in and the indent is 0.5in. Relative to the indent that makes 1440 + 720 =
    // 2160 twips, otherwise it stays at 1440.
    EXPECT_EQ(stop.position, relative ? 2160 : 1440);
    EXPECT_EQ(stop.alignment, TTabAlign::Right);
    EXPECT_EQ(stop.leader, TTabLeader::Dots);
  }
}

}  // namespace

// This test and the next stand outside the unnamed namespace, but the names it brings in, such as
// OdtReaderTest and LoadOdtParts, can still be used here.
TEST_F(OdtReaderTest, HeadingsShowTheOutlineNumbering) {
  TOdtParts parts;
  // Style names cannot hold a space, so it is written as _20_, and paragraphs refer to that form
  // and not to the display name. The numbering comes from the outline style, since no list appears
  // in the body.
  parts.styles =
      "<style:style style:name=\"Heading_20_1\" style:display-name=\"Heading 1\" style:family=\"paragraph\" "
      "style:default-outline-level=\"1\"/>"
      "<text:outline-style style:name=\"Outline\"><text:outline-level-style text:level=\"1\" style:num-format=\"1\" "
      "style:num-suffix=\".\"/></text:outline-style>";
  // The second heading has an automatic style of its own, as a heading with direct formatting has.
  parts.contentAutomatic =
      "<style:style style:name=\"P1\" style:family=\"paragraph\" style:parent-style-name=\"Heading_20_1\">"
      "<style:text-properties fo:font-style=\"italic\"/></style:style>";
  parts.body = "<text:h text:style-name=\"Heading_20_1\" text:outline-level=\"1\">Intro</text:h><text:p>body</text:p>"
               "<text:h text:style-name=\"P1\" text:outline-level=\"1\">Table and Chart</text:h>";
  auto doc = LoadOdtParts(parts);
  ASSERT_TRUE(doc);
  std::vector<std::u16string> labels;
  // A paragraph without a label is entered as "-", so one comparison shows which paragraphs are
  // numbered and with what. The label text is asked for only where there is a label.
  for (int32_t i = 0; i < 3; ++i) labels.push_back(doc->Par(i).ListLabel() ? GetListLabelText(doc->Par(i)) : u"-");
  // The plain paragraph in between does not restart the count. The label ends in a space, although
  // the suffix in the outline style is only a dot.
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"1. ", u"-", u"2. "}));
}

// A paragraph style's drop cap becomes the drop cap of its paragraphs' first characters, sized as
// those of the other readers are.
TEST_F(OdtReaderTest, DropCapsOfParagraphStylesCoverTheFirstCharacters) {
  const std::string dropCapStyles =
      "<style:style style:name=\"Three\" style:family=\"paragraph\"><style:paragraph-properties>"
      "<style:drop-cap style:length=\"2\" style:lines=\"3\" style:distance=\"0.1in\"/></style:paragraph-properties></style:style>"
      "<style:style style:name=\"Word\" style:family=\"paragraph\"><style:paragraph-properties>"
      "<style:drop-cap style:length=\"word\" style:lines=\"2\"/></style:paragraph-properties></style:style>"
      "<style:style style:name=\"OneLine\" style:family=\"paragraph\"><style:paragraph-properties>"
      "<style:drop-cap style:lines=\"1\"/></style:paragraph-properties></style:style>";
  // A length of 2 covers "On", and the length "word" covers the four letters of "Once". The
  // distance of 0.1in is 144 twips, and it is 0 where the style gives none. A drop cap of one line
  // is no drop cap, and neither is one that would take up the whole paragraph.
  const struct {
    const char* body;
    int32_t characters;  // under the drop cap; 0 for none
    int lines;
    int32_t distance;
  } cases[] = {
      {"<text:p text:style-name=\"Three\">Once upon a time</text:p>", 2, 3, 144},
      {"<text:p text:style-name=\"Auto\">Once upon a time</text:p>", 2, 3, 144},  // through the parent
      {"<text:p text:style-name=\"Word\">Once upon a time</text:p>", 4, 2, 0},
      {"<text:p text:style-name=\"OneLine\">Once upon a time</text:p>", 0, 0, 0},
      {"<text:p text:style-name=\"Three\">O</text:p>", 0, 0, 0},  // nothing after it
  };
  for (const auto& c : cases) {
    TOdtParts parts;
    parts.styles = dropCapStyles;
    // Auto sets nothing itself, so its drop cap can come only from Three.
    parts.contentAutomatic = "<style:style style:name=\"Auto\" style:family=\"paragraph\" style:parent-style-name=\"Three\"/>";
    parts.body = c.body;
    const auto doc = LoadOdtParts(parts);
    ASSERT_NE(doc, nullptr) << c.body;
    TField* cap = DropCapOfPar(doc->Par(0));
    if (c.characters == 0) {
      EXPECT_EQ(cap, nullptr) << c.body;
      // The checks below read through cap, which is null in these cases.
      continue;
    }
    ASSERT_NE(cap, nullptr) << c.body;
    // The end is the position after the last covered character, so it equals the number of
    // characters under the drop cap.
    const TTextRange range = FieldRange(*doc, *cap);
    EXPECT_EQ(range.start.character, 0) << c.body;
    EXPECT_EQ(range.end.character, c.characters) << c.body;
    EXPECT_EQ(cap->dropCap.type, 1) << c.body;
    EXPECT_EQ(cap->dropCap.lines, c.lines) << c.body;
    EXPECT_EQ(cap->dropCap.distance, c.distance) << c.body;
    // Only a positive height is asked for, while the lines and the distance are compared exactly.
    EXPECT_GT(cap->dropCap.height, 0) << c.body;
    // Making the drop cap must not lose or move any text. The sentence is 16 characters long, so
    // the cut leaves off what follows it, such as the paragraph's end mark.
    EXPECT_EQ(odttest::ParText(doc->Par(0)).substr(0, 16), "Once upon a time") << c.body;
  }
}
