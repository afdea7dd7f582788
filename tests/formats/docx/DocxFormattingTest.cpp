/*
 * Feeds small DOCX fragments and whole parts to the property, numbering and style readers and
 * compares what they store with expected numbers. The fragment tests wrap their text in a property
 * element, parse it with the fixture and read it into a format that starts all unset, so an
 * attribute the reader leaves alone shows up as kUnsetProp. The part tests put XML into a package
 * first, run the numbering or style reader on the fixture's context and then look at the document
 * it fills. That context carries state from one read to the next: ids in a later paragraph or run
 * fragment resolve against lists and styles read before it, so the order of calls matters.
 */
#include "formats/docx/DocxFormatting.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <string>
#include <vector>

#include "base/Colors.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/docx/DocxNumbering.h"
#include "formats/docx/DocxStyles.h"
#include "tests/formats/docx/DocxTestPackage.h"

namespace {

using docxtest::TDocxFixture;
using docxtest::TDocxPackage;
using docxtest::WPart;

// One fragment of paragraph properties, without its w:pPr wrapper, and the attributes it should
// give. Attributes left out of the expected list are not checked, so a case that must prove
// something stays untouched has to list it with kUnsetProp.
struct TParCase {
  std::string pPr;
  std::vector<std::pair<int, int32_t>> expected;  // attribute, value
  // Goes into the context's InStyle flag, which changes what a switched-on property is stored as:
  // w:keepNext gives 1 in a paragraph and 127 in a style.
  bool inStyle = false;
};

// The cases pin down which input wins and how bad input ends. A hanging indent beats a first-line
// one and is stored negative, so 360 with hanging 720 gives -720. An exact line height is negative
// too (-300), "at least" stays positive, and a line of 0 becomes 240 in mode 1. Automatic spacing
// replaces the written 100 with -20. List level 12 is cut to 8, and list 77, which no numbering
// part defines, gives list 0. An alignment the reader doesn't take, or a foreign prefix, leaves
// the attribute unset.
TEST(DocxParagraphProperties, AttributesFromTheElements) {
  const TParCase cases[] = {
      {R"(<w:ind w:firstLine="360" w:hanging="720"/>)", {{ppFirstIndent, -720}}},
      {R"(<w:ind w:left="1440" w:right="720" w:firstLine="360"/>)", {{ppLeftIndent, 1440}, {ppRightIndent, 720}, {ppFirstIndent, 360}}},
      {R"(<w:ind w:start="500" w:end="400"/>)", {{ppLeftIndent, 500}, {ppRightIndent, 400}}},
      {R"(<w:spacing w:line="0"/>)", {{ppLineSpacing, 240}, {ppLineSpacingMode, 1}}},
      {R"(<w:spacing w:line="300" w:lineRule="exact"/>)", {{ppLineSpacing, -300}, {ppLineSpacingMode, 0}}},
      {R"(<w:spacing w:line="300" w:lineRule="atLeast"/>)", {{ppLineSpacing, 300}, {ppLineSpacingMode, 0}}},
      {R"(<w:spacing w:line="360" w:lineRule="auto"/>)", {{ppLineSpacing, 360}, {ppLineSpacingMode, 1}}},
      {R"(<w:spacing w:before="100" w:beforeAutospacing="1" w:after="50"/>)", {{ppSpaceBefore, -20}, {ppSpaceAfter, 50}}},
      {R"(<w:jc w:val="both"/>)", {{ppAlignment, 3}}},
      {R"(<w:jc w:val="right"/>)", {{ppAlignment, 2}}},
      {R"(<w:jc w:val="distribute"/>)", {{ppAlignment, kUnsetProp}}},
      {R"(<w:keepNext/><w:keepLines w:val="0"/><w:pageBreakBefore w:val="true"/>)",
       {{ppKeepWithNext, 1}, {ppKeepLinesTogether, 0}, {ppPageBreakBefore, 1}}},
      // Inside a style an on-value is the toggle marker, widow control excepted.
      {R"(<w:keepNext/><w:widowControl/><w:suppressAutoHyphens w:val="off"/>)",
       {{ppKeepWithNext, 127}, {ppWidowControl, 1}, {ppNoHyphenation, 0}},
       true},
      {R"(<w:outlineLvl w:val="2"/><w:contextualSpacing/><w:suppressLineNumbers/>)",
       {{ppOutlineLevel, 2}, {ppNoSpaceBetweenSameStyle, 1}, {ppNoLineNumbers, 1}}},
      {R"(<w:numPr><w:ilvl w:val="12"/><w:numId w:val="77"/></w:numPr>)", {{ppList, 0}, {ppListLevel, 8}}},
      {R"(<w:numPr><w:ilvl w:val="1"/></w:numPr>)", {{ppList, kUnsetProp}, {ppListLevel, 1}}, true},
      {R"(<w:shd w:val="clear" w:color="auto" w:fill="FFFF00"/>)", {{ppShading, static_cast<int32_t>(RgbColor(255, 255, 0))}}},
      {R"(<w:shd w:val="solid" w:color="0000FF" w:fill="FFFF00"/>)", {{ppShading, static_cast<int32_t>(RgbColor(0, 0, 255))}}},
      {R"(<w:shd w:val="clear"/>)", {{ppShading, kUnsetProp}}},
      {R"(<w:pStyle w:val="NoSuchStyle"/>)", {{ppStyle, 0}}},
      {R"(<ns0:ind w:left="100"/><w:ind ns0:left="100"/>)", {{ppLeftIndent, kUnsetProp}}},
  };
  for (const TParCase& c : cases) {
    // A new fixture for each case keeps the InStyle flag and anything else the context gathers
    // from leaking into the next one.
    TDocxFixture fixture(TDocxPackage{});
    fixture.Context().InStyle = c.inStyle;
    TParFormat format = AllUnsetParFormat();
    ReadDocxParProps(fixture.Context(), format, fixture.Node("<w:pPr>" + c.pPr + "</w:pPr>"), TInheritList::No);
    // A failed expectation doesn't end the loop, so the message carries the fragment and the
    // attribute number to tell the cases apart.
    for (const auto& [attribute, value] : c.expected) EXPECT_EQ(GetParProp(format, attribute), value) << c.pPr << " #" << attribute;
  }
}

// DOCX gives border widths in eighths of a point and distances in points, while the stored values
// are twentieths of a point. The top border's size 12 is 1.5 points and becomes 30; its space of 2
// becomes 40. The w:start border lands on the left side, gets width 10 because it names none, and
// its negative space is cut to 0.
TEST(DocxParagraphProperties, BordersAreInterned) {
  TDocxFixture fixture(TDocxPackage{});
  TParFormat format = AllUnsetParFormat();
  ReadDocxParProps(fixture.Context(), format,
                   fixture.Node(R"(<w:pPr><w:pBdr><w:top w:val="double" w:sz="12" w:space="2" w:color="FF0000"/>)"
                                R"(<w:start w:val="dotted" w:space="-3"/><w:bottom w:val="unknownStyle" w:sz="x"/>)"
                                R"(</w:pBdr></w:pPr>)"),
                   TInheritList::No);
  // The paragraph format holds a single number for all its borders; the set itself has to be
  // fetched through that number.
  const TBorderSet& set = GetBorderSet(GetParProp(format, ppBorderSet));
  EXPECT_EQ(set.borders[bsTop], (TBorder{30, 3, RgbColor(255, 0, 0), 40}));
  EXPECT_EQ(set.borders[bsLeft], (TBorder{10, 6, kColorAuto, 0}));
  // An unknown style keeps the reset one; the width falls back to half a point.
  EXPECT_EQ(set.borders[bsBottom], (TBorder{10, kBorderStyleNone, kColorAuto, 0}));
  // The fragment has no right border, so this side shows what an unmentioned side holds once the
  // set exists.
  EXPECT_EQ(set.borders[bsRight].style, kBorderStyleNone);
}

// One fragment of run properties and the single slot of TCharProps it is checked against; other
// slots may change unnoticed.
struct TRunCase {
  std::string rPr;
  int slot;
  int32_t value;
  bool inStyle = false;
};

// Many cases sit on both sides of a limit: size 2000 is taken and 2001 is dropped, scale 600 is
// taken and 601 is dropped. Text that is no number is treated differently from a number out of
// range, as scale "x" gives 100. Position -5 gives -2, so halving rounds towards zero and not down
// to -3. For a repeated element the last one counts. Highlight "none" stores the automatic colour
// and not kUnsetProp. The program's own values arrive as XML comments, so the reader has to look
// at comment nodes too.
TEST(DocxRunProperties, SlotsFromTheElements) {
  const TRunCase cases[] = {
      {R"(<w:sz w:val="1"/>)", cpSize, kUnsetProp},
      {R"(<w:sz w:val="2000"/>)", cpSize, 2000},
      {R"(<w:sz w:val="2001"/>)", cpSize, kUnsetProp},
      {R"(<w:kern w:val="1"/>)", cpKerning, kUnsetProp},
      {R"(<w:kern w:val="0"/>)", cpKerning, 0},
      {R"(<w:kerning w:val="28"/>)", cpKerning, 28},
      {R"(<w:u w:val="wavyDouble"/>)", cpUnderline, 43},
      {R"(<w:u w:val="dashLongHeavy" w:color="00FF00"/>)", cpUnderlineColor, static_cast<int32_t>(RgbColor(0, 255, 0))},
      {R"(<w:u w:val="zigzag"/>)", cpUnderline, kUnsetProp},
      {R"(<w:highlight w:val="darkYellow"/>)", cpHighlight, static_cast<int32_t>(RgbColor(128, 128, 0))},
      {R"(<w:highlight w:val="none"/>)", cpHighlight, static_cast<int32_t>(kColorAuto)},
      {R"(<w:shd w:val="clear" w:fill="FFFF00"/>)", cpHighlight, static_cast<int32_t>(RgbColor(255, 255, 0))},
      {R"(<!-- qel:hilite=255 -->)", cpHighlight, 255},
      {R"(<w:color w:val="auto"/>)", cpColor, static_cast<int32_t>(kColorAuto)},
      {R"(<w:color w:val="1F3864"/>)", cpColor, static_cast<int32_t>(RgbColor(0x1F, 0x38, 0x64))},
      {R"(<w:color w:val="nothex"/>)", cpColor, static_cast<int32_t>(kColorAuto)},
      {R"(<w:vertAlign w:val="superscript"/>)", cpVerticalPosition, 1},
      {R"(<w:vertAlign w:val="baseline"/>)", cpVerticalPosition, 0},
      {R"(<w:w w:val="600"/>)", cpScale, 600},
      {R"(<w:w w:val="601"/>)", cpScale, kUnsetProp},
      {R"(<w:w w:val="x"/>)", cpScale, 100},
      {R"(<w:position w:val="-5"/>)", cpVerticalOffset, -2},
      {R"(<w:spacing w:val="-20"/>)", cpSpacing, -20},
      {R"(<w:lang w:val="de-DE"/>)", cpLanguage, 1031},
      {R"(<w:lang w:val="1024"/>)", cpLanguage, kUnsetProp},
      {R"(<w:noProof/>)", cpLanguage, 1024},
      {R"(<w:b/><w:b w:val="0"/>)", cpBold, 0},
      {R"(<w:i/>)", cpItalic, 1},
      {R"(<w:caps/>)", cpAllCaps, 129, true},
      {R"(<w:rStyle w:val="Missing"/>)", cpCharStyle, -1},
  };
  for (const TRunCase& c : cases) {
    TDocxFixture fixture(TDocxPackage{});
    // Matters for w:caps, which gives 129 inside a style; this differs from the 127 that paragraph
    // switches get there.
    fixture.Context().InStyle = c.inStyle;
    TCharProps props = AllUnsetCharProps();
    ReadDocxRunProps(fixture.Context(), props, fixture.Node("<w:rPr>" + c.rPr + "</w:rPr>"));
    EXPECT_EQ(props[static_cast<size_t>(c.slot)], c.value) << c.rPr;
  }
}

// A theme font beats a plain name in the same element, and a theme font the context has no name
// for leaves the slot unset. An East Asian name without the hint doesn't touch the slot either.
TEST(DocxRunProperties, FontsByNameThemeAndEastAsianHint) {
  TDocxFixture fixture(TDocxPackage{});
  TDocxReadContext& context = fixture.Context();
  // Just the minor font is given, which is why the majorHAnsi case below expects no font at all.
  context.MinorFont = u"Liberation Sans";
  // Every call goes through the same context on purpose, while the properties start unset each
  // time. What one fragment leaves in the context can therefore be seen by the next.
  auto fontOf = [&](const std::string& rFonts) {
    TCharProps props = AllUnsetCharProps();
    ReadDocxRunProps(context, props, fixture.Node("<w:rPr>" + rFonts + "</w:rPr>"));
    return props[cpFont];
  };
  // Finds the font or adds it, so the comparison works whether or not the reader has registered
  // the name already.
  const auto handle = [](std::u16string_view name) { return static_cast<int32_t>(FontManager().FindOrAddFont(name, kDefaultCharset).Handle); };
  EXPECT_EQ(fontOf(R"(<w:rFonts w:ascii="DejaVu Serif"/>)"), handle(u"DejaVu Serif"));
  EXPECT_EQ(fontOf(R"(<w:rFonts w:ascii="DejaVu Serif" w:asciiTheme="minorHAnsi"/>)"), handle(u"Liberation Sans"));
  EXPECT_EQ(fontOf(R"(<w:rFonts w:asciiTheme="majorHAnsi"/>)"), kUnsetProp);
  EXPECT_EQ(fontOf(R"(<w:rFonts w:eastAsia="Noto Sans CJK JP"/>)"), kUnsetProp);
  // This fragment names "Other", yet the expected font is the one from the fragment read just
  // before it through the same context. Swapping the two lines or giving each its own fixture
  // would change the result.
  EXPECT_EQ(fontOf(R"(<w:rFonts w:ascii="DejaVu Sans" w:eastAsia="Other" w:hint="eastAsia"/>)"), handle(u"Noto Sans CJK JP"));
}

// The style brings stops at 1440 and 9000. The paragraph clears 1440, asks for 3000 with a kind
// the tab reader doesn't know, and adds one at 5. After the merge two stops are left: the one at
// 5, stored as 15, and the inherited one at 9000.
TEST(DocxTabs, ClearedStopsKeepInheritedOnesOutAndUnknownKindsAreSkipped) {
  TDocxFixture fixture(TDocxPackage{});
  TParFormat style = AllUnsetParFormat();
  ReadDocxParProps(fixture.Context(), style,
                   fixture.Node(R"(<w:pPr><w:tabs><w:tab w:val="left" w:pos="1440"/><w:tab w:val="right" w:leader="dot" w:pos="9000"/>)"
                                R"(</w:tabs></w:pPr>)"),
                   TInheritList::No);
  TParFormat own = AllUnsetParFormat();
  ReadDocxParProps(fixture.Context(), own,
                   fixture.Node(R"(<w:pPr><w:tabs><w:tab w:val="clear" w:pos="1440"/><w:tab w:val="start" w:pos="3000"/>)"
                                R"(<w:tab w:val="center" w:leader="hyphen" w:pos="5"/></w:tabs></w:pPr>)"),
                   TInheritList::No);
  // The merge has to come first. The cleared entry at 1440 must still be in the paragraph's table
  // to hold back the style's stop there; once the merge is done the entry has served its purpose
  // and RemoveClearedTabs drops it. In the other order 1440 would come back from the style.
  MergeParProps(own, style);
  RemoveClearedTabs(own);
  const TTabTable& tabs = TabManager().Table(GetParProp(own, ppTabTable));
  // Stops the test on a wrong count, because the next lines index the table.
  ASSERT_EQ(tabs.Count(), 2);
  EXPECT_EQ(tabs[0], PackTabStop(15, TTabAlign::Center, TTabLeader::Hyphens));
  EXPECT_EQ(tabs[1], PackTabStop(9000, TTabAlign::Right, TTabLeader::Dots));
  EXPECT_FALSE(tabs.HasTabStop(1440));
  // "start" is skipped as a tab kind, although the indent reader accepts w:start as another name
  // for the left side.
  EXPECT_FALSE(tabs.HasTabStop(3000));
}

std::string Numbering(std::string_view children) { return WPart("w:numbering", children); }

// Each w:num makes one list of the document, so two abstract lists and three instances give three
// lists, in the order of the instances. The levels of an instance are those of its abstract list,
// changed by its own overrides.
TEST(DocxNumbering, LevelsOfAbstractListsAndOverrides) {
  TDocxPackage package;
  package.parts["word/numbering.xml"] = Numbering(
      R"(<w:abstractNum w:abstractNumId="4"><w:multiLevelType w:val="multilevel"/>)"
      R"(<w:lvl w:ilvl="0"><w:start w:val="3"/><w:numFmt w:val="upperRoman"/><w:lvlText w:val="%1.%2."/>)"
      R"(<w:lvlJc w:val="center"/><w:suff w:val="space"/><w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr>)"
      R"(<w:rPr><w:b/></w:rPr></w:lvl>)"
      R"(<w:lvl w:ilvl="1"><w:numFmt w:val="bullet"/><w:lvlText w:val="%1.%2."/><w:lvlRestart w:val="0"/><w:isLgl/>)"
      R"(<w:suff w:val="nothing"/></w:lvl>)"
      R"(<w:lvl w:ilvl="20"><w:numFmt w:val="cardinalText"/></w:lvl>)"
      R"(<w:lvl w:ilvl="2"><w:numFmt w:val="unknownFormat"/></w:lvl></w:abstractNum>)"
      R"(<w:abstractNum w:abstractNumId="5"><w:multiLevelType w:val="singleLevel"/></w:abstractNum>)"
      R"(<w:num w:numId="1"><w:abstractNumId w:val="4"/></w:num>)"
      R"(<w:num w:numId="2"><w:abstractNumId w:val="4"/><w:lvlOverride w:ilvl="0"><w:lvl w:ilvl="0"><w:start w:val="9"/>)"
      R"(</w:lvl></w:lvlOverride></w:num>)"
      R"(<w:num w:numId="3"><w:abstractNumId w:val="5"/></w:num>)");
  TDocxFixture fixture(package);
  ReadDocxNumbering(fixture.Context());
  const auto& lists = fixture.Doc().AutoLists();
  ASSERT_EQ(lists.size(), 3u);
  const TAutoList& first = *lists[0];
  // The file's w:numId is kept here, apart from the handle by which the program refers to the
  // list.
  EXPECT_EQ(first.fileNumber, 1);
  EXPECT_FALSE(first.IsSingleLevel());
  const TListLevel& level0 = first.levels[0];
  EXPECT_EQ(level0.startNumber, 3);
  EXPECT_EQ(level0.numberFormat, kListFormatUpperRoman);
  // The second placeholder names a deeper level and so level 0's own number.
  EXPECT_EQ(level0.numberText, (std::u16string{u'\0', u'.', u'\0', u'.'}));
  EXPECT_EQ(level0.alignment, 1);
  EXPECT_EQ(level0.follower, TListFollower::Space);
  EXPECT_EQ(GetParProp(level0.parFormat, ppFirstIndent), -360);
  EXPECT_EQ(level0.charProps[cpBold], 1);
  const TListLevel& level1 = first.levels[1];
  // A placeholder is stored as one character whose code is the level counted from zero: %1 becomes
  // code 0 and %2 code 1. The same text on level 0 gives code 0 twice, because a level can't show
  // the number of a deeper one.
  EXPECT_EQ(level1.numberText, (std::u16string{u'\0', u'.', u'\1', u'.'}));
  EXPECT_EQ(level1.numberFormat, kListFormatBullet);
  // The meaning is turned round: w:lvlRestart with 0 says that the level doesn't restart, which
  // sets noRestart to 1.
  EXPECT_EQ(level1.noRestart, 1);
  EXPECT_EQ(level1.legal, 1);
  EXPECT_EQ(level1.follower, TListFollower::Nothing);
  // The file says level 20, which is cut to the last one, 8.
  EXPECT_EQ(first.levels[8].numberFormat, kListFormatCardinalText);
  // A format name the reader doesn't know leaves the level decimal.
  EXPECT_EQ(first.levels[2].numberFormat, kListFormatDecimal);
  // The override holds nothing but a start number, so the start becomes 9 while the upper Roman
  // format still comes from the abstract list.
  EXPECT_EQ(lists[1]->levels[0].startNumber, 9);
  EXPECT_EQ(lists[1]->levels[0].numberFormat, kListFormatUpperRoman);
  EXPECT_TRUE(lists[2]->IsSingleLevel());

  // A paragraph that names list 2 and no level. It can be resolved because the numbering was read
  // into the same context above, and TInheritList::Yes lets the level's indents through to the
  // paragraph.
  TParFormat format = AllUnsetParFormat();
  ReadDocxParProps(fixture.Context(), format, fixture.Node(R"(<w:pPr><w:numPr><w:numId w:val="2"/></w:numPr></w:pPr>)"),
                   TInheritList::Yes);
  // The attribute holds the handle of the second list, not the 2 from the file.
  EXPECT_EQ(GetParProp(format, ppList), static_cast<int32_t>(lists[1]->Handle()));
  // The paragraph takes what its level gives and it leaves unset.
  EXPECT_EQ(GetParProp(format, ppLeftIndent), 720);
}

// Encodes a 4 by 4 red picture in memory, so that the bullet has bytes a PNG reader can decode and
// the test needs no picture file.
std::string PngBytes() {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// Loads the same package twice, differing just in the TargetMode of the picture's relationship.
// The path under test runs from w:lvlPicBulletId to the w:numPicBullet with that id, from its r:id
// to the relationship, and from there to the picture's entry.
TEST(DocxNumbering, PictureBulletsComeFromInsideThePackage) {
  // The argument is pasted into the Relationship element as it is, so it has to be empty or a
  // complete attribute.
  const auto package = [](std::string_view targetMode) {
    TDocxPackage p;
    p.parts["word/numbering.xml"] = Numbering(
        R"(<w:numPicBullet w:numPicBulletId="0"><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml" )"
        R"(style="width:9pt;height:9pt"><v:imagedata r:id="rIdBullet"/></v:shape></w:pict></w:numPicBullet>)"
        R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/>)"
        R"(<w:lvlPicBulletId w:val="0"/></w:lvl></w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)");
    p.parts["word/_rels/numbering.xml.rels"] =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rIdBullet" Type="t" Target="media/bullet.png" )" + std::string(targetMode) + "/></Relationships>";
    // The picture is in the package in both cases. A missing bullet in the external one is
    // therefore due to the target mode and not to a missing entry.
    p.parts["word/media/bullet.png"] = PngBytes();
    return p;
  };
  TDocxFixture internal(package(""));
  ReadDocxNumbering(internal.Context());
  ASSERT_EQ(internal.Doc().AutoLists().size(), 1u);
  EXPECT_NE(internal.Doc().AutoLists()[0]->levels[0].pictureBullet, kNoHandle);

  // The list has to survive: an external picture costs the level its bullet picture and nothing
  // more.
  TDocxFixture external(package(R"(TargetMode="External")"));
  ReadDocxNumbering(external.Context());
  ASSERT_EQ(external.Doc().AutoLists().size(), 1u);
  EXPECT_EQ(external.Doc().AutoLists()[0]->levels[0].pictureBullet, kNoHandle);
  // Reading the bullet must not leave characters behind in the document's text.
  EXPECT_EQ(external.Doc().Par(0).CharCount(), 0);
}

std::string Styles(std::string_view children) { return WPart("w:styles", children); }

// Seven styles go in and five paragraph styles come out in the document's list. The table style is
// left out, and the character style is looked up in a list of its own, where it has index 0. A
// base that doesn't exist counts as no base.
TEST(DocxStyles, BaseChainsDefaultsAndKinds) {
  TDocxPackage package;
  package.parts["word/styles.xml"] = Styles(
      R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault>)"
      R"(<w:pPrDefault><w:pPr><w:spacing w:after="160"/></w:pPr></w:pPrDefault><!-- qel:defLang=1031 --></w:docDefaults>)"
      R"(<w:style w:type="paragraph" w:styleId="Normal"><w:name w:val="Normal"/><w:rPr><w:b/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Quote"><w:name w:val="Quote"/><w:basedOn w:val="Normal"/>)"
      R"(<w:next w:val="Normal"/><w:pPr><w:jc w:val="center"/><w:tabs><w:tab w:val="left" w:pos="1440"/></w:tabs></w:pPr>)"
      R"(<w:rPr><w:b/><w:i/></w:rPr><!-- qel:hotKey=1234 --></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Orphan"><w:name w:val="Orphan"/><w:basedOn w:val="Missing"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="LoopA"><w:name w:val="LoopA"/><w:basedOn w:val="LoopB"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="LoopB"><w:name w:val="LoopB"/><w:basedOn w:val="LoopA"/></w:style>)"
      R"(<w:style w:type="table" w:styleId="Grid"><w:name w:val="Table Grid"/></w:style>)"
      R"(<w:style w:type="character" w:styleId="Strong"><w:name w:val="Strong"/><w:rPr><w:b/></w:rPr></w:style>)");
  TDocxFixture fixture(package);
  ReadDocxStyles(fixture.Context());
  const TStyleList& styles = fixture.Doc().Styles();
  ASSERT_EQ(styles.Count(), 5);
  EXPECT_EQ(styles.IndexOfName(u"Table Grid"), -1);
  const int normal = styles.IndexOfName(u"Normal");
  const int quote = styles.IndexOfName(u"Quote");
  const TStyle& quoteStyle = styles[quote];
  // Base and next style are stored as indexes into the document's list, while the file names them
  // by w:styleId.
  EXPECT_EQ(quoteStyle.BaseIndex, normal);
  EXPECT_EQ(quoteStyle.NextIndex, normal);
  EXPECT_EQ(quoteStyle.HotKey, 1234u);
  // Bold in both: the toggle turns the base's bold off; size and spacing come from the defaults.
  EXPECT_EQ(quoteStyle.CharProps[cpBold], 0);
  EXPECT_EQ(quoteStyle.CharProps[cpItalic], 1);
  // Neither Quote nor Normal sets a size, so 22 can come from nowhere but the document defaults.
  EXPECT_EQ(quoteStyle.CharProps[cpSize], 22);
  EXPECT_EQ(GetParProp(quoteStyle.ParFormat, ppSpaceAfter), 160);
  // No style and no default in the part mentions widow control; it is on unless the file turns it
  // off.
  EXPECT_EQ(GetParProp(quoteStyle.ParFormat, ppWidowControl), 1);
  EXPECT_EQ(GetParProp(quoteStyle.ParFormat, ppAlignment), 1);
  EXPECT_EQ(styles[normal].CharProps[cpBold], 1);
  EXPECT_EQ(styles[styles.IndexOfName(u"Orphan")].BaseIndex, -1);
  // A loop of base styles is cut where it repeats.
  const int loopA = styles.IndexOfName(u"LoopA");
  const int loopB = styles.IndexOfName(u"LoopB");
  // Either end of the loop may be the one that loses its base, so the test doesn't depend on the
  // order in which the styles are resolved.
  EXPECT_TRUE(styles[loopA].BaseIndex == -1 || styles[loopB].BaseIndex == -1);
  // The language is taken from the XML comment inside w:docDefaults.
  EXPECT_EQ(fixture.Doc().defaultLanguage, 1031);
  EXPECT_EQ(FindStyleById(*fixture.Load().SourceStyles, "Strong"), 0);

  // With the styles loaded, the id resolves to the index in the character style list. An unknown
  // id gives -1 in this slot, as the run property cases show.
  TCharProps run = AllUnsetCharProps();
  ReadDocxRunProps(fixture.Context(), run, fixture.Node(R"(<w:rPr><w:rStyle w:val="Strong"/></w:rPr>)"));
  EXPECT_EQ(run[cpCharStyle], 0);
  // Paragraph styles use the other list: the value is the index of Quote among the document's
  // styles.
  TParFormat par = AllUnsetParFormat();
  ReadDocxParProps(fixture.Context(), par, fixture.Node(R"(<w:pPr><w:pStyle w:val="Quote"/></w:pPr>)"), TInheritList::No);
  EXPECT_EQ(GetParProp(par, ppStyle), quote);
}

// Word's own spelling of built-in names makes them the built-in styles, with the names the
// interface shows; other names stay the user's.
TEST(DocxStyles, BuiltInNamesGiveTheBuiltInStyles) {
  TDocxPackage package;
  package.parts["word/styles.xml"] = Styles(
      R"(<w:style w:type="paragraph" w:styleId="Normal"><w:name w:val="normal"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="KeyPoint"><w:name w:val="Key Point"/></w:style>)");
  TDocxFixture fixture(package);
  ReadDocxStyles(fixture.Context());
  const TStyleList& styles = fixture.Doc().Styles();
  // The fixed indexes below rely on the styles keeping the order of the file.
  ASSERT_EQ(styles.Count(), 3);
  EXPECT_EQ(styles[0].BuiltInId, 0);
  EXPECT_EQ(styles[0].DisplayName, u"Normal");
  // "heading 2" maps to id 2 and also brings outline level 1, counted from zero, although the file
  // gives the style no w:outlineLvl.
  EXPECT_EQ(styles[1].BuiltInId, 2);
  EXPECT_EQ(styles[1].DisplayName, u"Heading 2");
  EXPECT_EQ(GetParProp(styles[1].ParFormat, ppOutlineLevel), 1);
  // A name that is not built in keeps its spelling and gets the id -1.
  EXPECT_EQ(styles[2].BuiltInId, -1);
  EXPECT_EQ(styles[2].DisplayName, u"Key Point");
}

// Follows a link through both parts: list 2 uses abstract list 2, which has no levels and points
// to the style OutlineList; that style names list 1, whose abstract list numbers with lower-case
// letters. So list 2 must end up with that format too.
TEST(DocxStyles, ListsTakeTheFormatOfTheirNumberingStyle) {
  TDocxPackage package;
  package.parts["word/numbering.xml"] = Numbering(
      R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:numFmt w:val="lowerLetter"/></w:lvl></w:abstractNum>)"
      R"(<w:abstractNum w:abstractNumId="2"><w:numStyleLink w:val="OutlineList"/></w:abstractNum>)"
      R"(<w:num w:numId="1"><w:abstractNumId w:val="1"/></w:num><w:num w:numId="2"><w:abstractNumId w:val="2"/></w:num>)");
  package.parts["word/styles.xml"] = Styles(
      R"(<w:style w:type="numbering" w:styleId="OutlineList"><w:name w:val="Outline List"/>)"
      R"(<w:pPr><w:numPr><w:numId w:val="1"/></w:numPr></w:pPr></w:style>)");
  TDocxFixture fixture(package);
  // Numbering styles need this list, which the test creates before anything is read. They are kept
  // out of the document's own styles, which is why the count at the end is 0.
  fixture.Context().NumberingStyles = std::make_unique<TStyleList>(TStyleListContents::Empty, &fixture.Doc());
  // Numbering first, then styles: the numbering style refers to list 1 by its number, so the list
  // has to be there when the style is read.
  ReadDocxNumbering(fixture.Context());
  ReadDocxStyles(fixture.Context());
  const auto& lists = fixture.Doc().AutoLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[1]->levels[0].numberFormat, kListFormatLowerLetter);
  EXPECT_EQ(fixture.Doc().Styles().Count(), 0);
}

}  // namespace
