// The header tables of RTF: fonts and their names in their own code pages, the style sheet with
// Normal, based-on styles, character styles and hot keys.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/FontManager.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Paragraph.h"
#include "formats/PostLoadFixups.h"
#include "formats/ReaderFrame.h"
#include "tests/formats/rtf/RtfReadFixture.h"
#include "tests/formats/rtf/RtfWriterFixture.h"

namespace {

// The name of the font of character i of the first paragraph.
std::u16string FontNameAt(const TRtfRead& read, int32_t i) {
  TCharProps props{};
  CharPropsAt(read.doc->Par(0), i, props);
  const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(props[cpFont]));
  return font != nullptr ? font->Name : u"?";
}

// A bulleted single-level list 5 whose second level (kept, though unused) numbers from 3.
constexpr std::string_view kListTable =
    "{\\*\\listtable{\\list\\listsimple{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
    "\\fi-360\\li720\\b\\par x}{\\listlevel\\levelstartat3{\\leveltext\\'02\\'01.;}}\\listid5{\\listname L;}}}";

}  // namespace

TEST(RtfHeaderTables, FontsAndStyles) {
  const struct {
    std::string rtf;
    std::function<void(const TRtfRead&)> check;
  } cases[] = {
      {"{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss Arial;}}\\f1 a\\plain b\\f7 c",
       [](const TRtfRead& read) {
         EXPECT_EQ(FontNameAt(read, 0), u"Arial");
         EXPECT_EQ(FontNameAt(read, 1), u"Times New Roman");
         EXPECT_EQ(FontNameAt(read, 2), u"Times New Roman");
       }},
      // Names in their entry's code page, also without braces; "\u" adds its character.
      {"{\\fonttbl{\\f0\\fcharset161 \\'c1\\'e8;}\\f1\\fcharset204 \\'c0\\'e1;{\\f2 Caf\\u233?;}{\\f3\\uc0 N\\u257 me;}}"
       "\\f0 a\\f1 b\\f2 c\\f3 d",
       [](const TRtfRead& read) {
         EXPECT_EQ(FontNameAt(read, 0), u"\u0391\u03b8");
         EXPECT_EQ(FontNameAt(read, 1), u"\u0410\u0431");
         EXPECT_EQ(FontNameAt(read, 2), u"Caf\u00e9");
         EXPECT_EQ(FontNameAt(read, 3), u"N\u0101me");
       }},
      {"{\\stylesheet{\\ql\\fs28 Normal;}{\\s1\\sbasedon0\\snext0\\b Heading 1;}{\\s2\\sbasedon222 Own;}{\\s4 Plain;}{\\ds Section;}"
       "{Unnumbered;}{\\*\\cs10 \\additive Default Paragraph Font;}}x",
       [](const TRtfRead& read) {
         const TStyleList& styles = read.doc->Styles();
         ASSERT_EQ(styles.Count(), 4);
         EXPECT_EQ(styles[0].CharProps[cpSize], 28);
         EXPECT_EQ(styles[1].Name, u"Heading 1");
         EXPECT_TRUE(styles[1].IsHeading());
         EXPECT_EQ(styles[1].BaseIndex, 0);
         EXPECT_EQ(styles[1].NextIndex, 0);
         EXPECT_EQ(styles[1].CharProps[cpBold], 1);
         EXPECT_EQ(styles[2].BaseIndex, -1);
         EXPECT_EQ(styles[3].BaseIndex, -1);  // without "\\sbasedon" too
         EXPECT_FALSE(read.context->StylesAreFull);
         ASSERT_EQ(read.context->SourceStyles->Count(), 1);
         EXPECT_EQ((*read.context->SourceStyles)[0].Name, u"Default Paragraph Font");
         EXPECT_EQ((*read.context->SourceStyles)[0].FileNumber, 10);
         EXPECT_EQ(read.Dump(), "0|x\n");  // the style words leave nothing in the text
       }},
      {"{\\stylesheet{\\s1{\\*\\keycode \\shift\\ctrl F} Mine;}{\\s2{\\*\\keycode \\fn3} Other;}"
       "{\\s3\\b{\\*\\stloverrides\\i} Own;}}",
       [](const TRtfRead& read) {
         const TStyleList& styles = read.doc->Styles();
         ASSERT_EQ(styles.Count(), 4);
         EXPECT_EQ(styles[1].HotKey, 5u | 'F' << 8);
         EXPECT_EQ(styles[2].HotKey, 114u << 8);
         EXPECT_EQ(styles[3].CharProps[cpItalic], 1);
         EXPECT_EQ(styles[3].CharProps[cpBold], kUnsetProp);
         // Only the entry with overrides is full; the others keep what differs from the defaults.
         EXPECT_FALSE(read.context->StylesAreFull);
         EXPECT_EQ(styles[3].ReaderValue1, kStyleReadInFull);
         EXPECT_NE(styles[1].ReaderValue1, kStyleReadInFull);
       }},
      // Overrides of one list without a start of their own share it.
      {std::string(kListTable) + "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}"
       "{\\listoverride\\listid5\\ls2}{\\listoverride\\listid9\\ls3}}\\ls1 a\\par\\ls2\\ilvl12 b\\par\\pard\\ls3 c",
       [](const TRtfRead& read) {
         ASSERT_EQ(read.doc->AutoLists().size(), 1u);
         const TAutoList& list = *read.doc->AutoLists()[0];
         EXPECT_TRUE(list.IsSingleLevel());
         EXPECT_EQ(list.overrideNumbers, (std::vector<int32_t>{1, 2}));
         EXPECT_EQ(list.levels[0].numberFormat, kListFormatBullet);
         EXPECT_EQ(list.levels[0].numberText, u"\u2022");
         EXPECT_EQ(GetParProp(list.levels[0].parFormat, ppLeftIndent), 720);
         EXPECT_EQ(GetParProp(list.levels[0].parFormat, ppFirstIndent), -360);
         EXPECT_EQ(list.levels[1].numberText, std::u16string(u"\u0001.", 2));
         EXPECT_EQ(list.levels[1].startNumber, 3);
         for (int32_t par : {0, 1}) EXPECT_EQ(GetParProp(read.doc->Par(par).Format(), ppList), static_cast<int32_t>(list.Handle()));
         EXPECT_EQ(GetParProp(read.doc->Par(1).Format(), ppListLevel), 8);
         EXPECT_EQ(GetParProp(read.doc->Par(2).Format(), ppList), 0);  // no list of that id
         EXPECT_EQ(read.Dump().substr(0, 3), "0|a");  // the level formats leave no tokens in the text
       }},
      // A start of its own gives the override a list of its own.
      {std::string(kListTable) + "{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}{\\listoverride\\listid5"
       "\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat4}\\ls2}}",
       [](const TRtfRead& read) {
         ASSERT_EQ(read.doc->AutoLists().size(), 2u);
         EXPECT_EQ(read.doc->AutoLists()[0]->levels[0].startNumber, 1);
         EXPECT_EQ(read.doc->AutoLists()[1]->levels[0].startNumber, 4);
         EXPECT_EQ(read.doc->AutoLists()[1]->levels[0].numberText, u"\u2022");
         EXPECT_EQ(read.doc->AutoLists()[1]->overrideNumbers, (std::vector<int32_t>{2}));
       }},
      // Old-style numbering: a simple list of its own, in a paragraph or a style.
      {"{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\stylesheet{\\s1{\\*\\pn\\pnlvlblt{\\pntxtb -}} Dash;}}"
       "\\li720\\fi-360{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}}x\\par\\pard{\\*\\pn\\pnlvl1\\pnstart3{\\pntxta .}}y",
       [](const TRtfRead& read) {
         const auto& lists = read.doc->AutoLists();
         ASSERT_EQ(lists.size(), 3u);
         EXPECT_EQ(GetParProp(read.doc->Styles()[1].ParFormat, ppList), static_cast<int32_t>(lists[0]->Handle()));
         EXPECT_EQ(lists[0]->levels[0].numberText, u"-");
         const TAutoList& bullets = *lists[1];
         EXPECT_TRUE(bullets.IsSingleLevel());
         EXPECT_EQ(bullets.levels[0].numberFormat, kListFormatBullet);
         EXPECT_EQ(bullets.levels[0].numberText, u"\u00b7");
         EXPECT_EQ(GetParProp(bullets.levels[0].parFormat, ppLeftIndent), 720);
         EXPECT_EQ(GetParProp(bullets.levels[0].parFormat, ppFirstIndent), -360);
         EXPECT_EQ(TFontManager::FontOfHandle(static_cast<THandle>(bullets.levels[0].charProps[cpFont]))->Name, u"Symbol");
         EXPECT_EQ(GetParProp(read.doc->Par(0).Format(), ppList), static_cast<int32_t>(bullets.Handle()));
         // A number stands between the texts.
         EXPECT_EQ(lists[2]->levels[0].numberText, std::u16string(u"\u0000.", 2));
         EXPECT_EQ(lists[2]->levels[0].startNumber, 3);
         EXPECT_EQ(GetParProp(read.doc->Par(1).Format(), ppList), static_cast<int32_t>(lists[2]->Handle()));
       }},
      // A numbered body paragraph shows its number without texts around it; it starts at 1
      // unless told otherwise.
      {"{\\*\\pn\\pnlvlbody\\pnstart2\\pnlcrm}x\\par\\pard{\\*\\pn\\pnlvlbody\\pnucltr}y\\par\\pard{\\*\\pn\\pnlvlblt}z",
       [](const TRtfRead& read) {
         const auto& lists = read.doc->AutoLists();
         ASSERT_EQ(lists.size(), 2u) << "a bullet without a text shows nothing";
         EXPECT_EQ(lists[0]->levels[0].numberFormat, kListFormatLowerRoman);
         EXPECT_EQ(lists[0]->levels[0].numberText, std::u16string(1, u'\0'));
         EXPECT_EQ(lists[0]->levels[0].startNumber, 2);
         EXPECT_EQ(lists[1]->levels[0].numberFormat, kListFormatUpperLetter);
         EXPECT_EQ(lists[1]->levels[0].startNumber, 1);
         for (int32_t par : {0, 1})
           EXPECT_EQ(GetParProp(read.doc->Par(par).Format(), ppList), static_cast<int32_t>(lists[static_cast<size_t>(par)]->Handle()));
       }},
      // A paragraph that goes on in the list above shows no number, though its group names a
      // number format.
      {"{\\*\\pn\\pnlvlbody\\pnucrm{\\pntxta .}}I\\par\\pard{\\*\\pn\\pnlvlcont\\ilvl0\\ls0\\pnrnot0\\pndec}text\\par",
       [](const TRtfRead& read) {
         ASSERT_EQ(read.doc->AutoLists().size(), 1u);
         EXPECT_NE(GetParProp(read.doc->Par(0).Format(), ppList), 0);
         EXPECT_EQ(GetParProp(read.doc->Par(1).Format(), ppList), kParListSwitchedOff) << "in no list, not even its style's";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    TRtfRead read("{\\rtf1" + c.rtf + "}");
    ASSERT_TRUE(read.ok);
    c.check(read);
  }
}

TEST(RtfHeaderTables, WhatTheWriterWritesReadsBackEqual) {
  TRtfFixture fixture({{TContentBuilder().Text(u"item").Mark()}, {TContentBuilder().Text(u"next").Mark()}});
  TDoc& doc = *fixture.doc;
  std::unique_ptr<TAutoList> owned = CreateAutoList();
  TAutoList& list = *owned;
  list.levels[0].numberFormat = kListFormatBullet;
  list.levels[0].numberText = u"\u2022";
  SetParProp(list.levels[0].parFormat, ppLeftIndent, 720);
  list.levels[1].numberText = std::u16string(u"\u0000.\u0001)", 4);
  list.levels[1].startNumber = 5;
  doc.AutoLists().push_back(std::move(owned));
  for (int32_t par : {0, 1}) SetParProp(doc.Par(par).Format(), ppList, static_cast<int32_t>(list.Handle()));
  SetParProp(doc.Par(1).Format(), ppListLevel, 1);
  TStyle& style = doc.Styles()[1];
  style.HotKey = 5 | 'K' << 8;
  style.CharProps[cpItalic] = 1;
  const std::u16string name = style.Name;

  TRtfRead read(fixture.WriteToMemory());
  ASSERT_EQ(read.doc->AutoLists().size(), 1u);
  const TAutoList& back = *read.doc->AutoLists()[0];
  EXPECT_TRUE(back.SameFormat(list));
  EXPECT_EQ(back.levels[1].numberText, list.levels[1].numberText);
  for (int32_t par : {0, 1}) EXPECT_EQ(GetParProp(read.doc->Par(par).Format(), ppList), static_cast<int32_t>(back.Handle()));
  EXPECT_EQ(GetParProp(read.doc->Par(1).Format(), ppListLevel), 1);
  const TStyleList& styles = read.doc->Styles();
  ASSERT_EQ(styles.Count(), doc.Styles().Count());
  // Built-in names come in the writer's lower case; the loader gives them their own spelling.
  EXPECT_EQ(styles.IndexOfName(name), 1);
  EXPECT_EQ(styles[1].HotKey, style.HotKey);
  EXPECT_EQ(styles[1].CharProps[cpItalic], 1);
}
