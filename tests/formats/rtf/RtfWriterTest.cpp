// The RTF writer's output for the cases that fix its escaping, formatting words, fields, notes,
// tables, headers, fonts and pictures.

#include <gtest/gtest.h>

#include <string>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/StyleSheet.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Section.h"
#include "formats/WriterFrame.h"
#include "tests/formats/rtf/RtfWriterFixture.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"

namespace {

TContentBuilder Par(std::u16string_view text) { return TContentBuilder().Text(text).Mark(); }

}  // namespace

TEST(RtfWriter, EscapesAndEncodesText) {
  const THandle times = FontManager().FindOrAddFont(u"Times New Roman", 0).Handle;
  const THandle symbol = FontManager().FindOrAddFont(u"Corvanta Test Symbols", kSymbolCharset).Handle;
  struct TCase {
    TContentBuilder content;
    bool compact;
    std::string expected;
  };
  const TCase cases[] = {
      {Par(u"a{b}\\"), false, "a\\{b\\}\\\\"},
      {Par(u"\u00e9"), true, "\xe9"},
      {Par(u"\u00e9"), false, "\\'e9"},
      // Western text in a font that carries it: no font switch, no substitute.
      {Par(u"x\u20ac"), false, "x\\'80"},
      // Not in any of the code pages: a \u word, never a question mark.
      {Par(u"\u4e2d"), false, "\\u20013"},
      {TContentBuilder().Token(cpFont, static_cast<int32_t>(symbol)).Text(u"\uf020").Mark(), false, "\\u-4064"},
      {TContentBuilder().Token(cpFont, static_cast<int32_t>(times)).Text(u"z").Mark(), false, " z\\par"},
  };
  for (const TCase& c : cases) {
    TRtfFixture fixture({{c.content}});
    WriterOptions().compactRtf = c.compact;
    const std::string rtf = fixture.WriteToFileAndRead();
    WriterOptions().compactRtf = false;
    EXPECT_NE(rtf.find(c.expected), std::string::npos) << c.expected << "\n" << rtf;
    EXPECT_EQ(rtf.find('?'), std::string::npos) << rtf;
  }
}

TEST(RtfWriter, NamesWrittenWideUseUnicodeWords) {
  TRtfFixture fixture({{Par(u"x")}});
  fixture.doc->properties.title = u"\u20ac\uf020";
  const std::string rtf = fixture.WriteToMemory();
  EXPECT_NE(rtf.find("{\\*\\ud{\\title \\u8364\\u-4064}}"), std::string::npos) << rtf;
}

TEST(RtfWriter, CharacterFormattingRuns) {
  struct TCase {
    TContentBuilder content;
    std::string expected;
    std::string absent;
  };
  const TCase cases[] = {
      {TContentBuilder().Text(u"one ").Token(cpBold, 1).Text(u"word").Token(cpBold, 0).Text(u" two").Mark(),
       "one {\\b word} two", "\\b0"},
      {TContentBuilder().Token(cpBold, 1).Text(u"bold").Token(cpBold, 0).Text(u" plain").Mark(), "\\b bold\\b0  plain",
       "{\\b"},
  };
  for (const TCase& c : cases) {
    TRtfFixture fixture({{c.content}});
    const std::string rtf = fixture.Body();
    EXPECT_NE(rtf.find(c.expected), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find(c.absent), std::string::npos) << rtf;
  }
}

TEST(RtfWriter, RangeStartingInsideParagraphWritesPropertiesInForce) {
  TRtfFixture fixture({{TContentBuilder().Text(u"ab").Token(cpItalic, 1).Text(u"cd").Mark()}});
  const std::string rtf = fixture.WriteToMemory(RangeOf(0, 3, 0, 4));
  EXPECT_NE(rtf.find("\\i d\r\n}"), std::string::npos) << rtf;
}

TEST(RtfWriter, SpaceBeforeAutomaticAndBack) {
  TRtfFixture fixture({{Par(u"a")}, {Par(u"b")}});
  SetParProp(fixture.doc->Par(0).Format(), ppSpaceBefore, -20);
  SetParProp(fixture.doc->Par(1).Format(), ppSpaceBefore, 120);
  const std::string rtf = fixture.Body();
  EXPECT_NE(rtf.find("\\sb280\\sbauto1"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\sb120\\sbauto0"), std::string::npos) << rtf;
}

TEST(RtfWriter, StyleHotKey) {
  TRtfFixture fixture({{Par(u"a")}});
  fixture.doc->Styles()[0].HotKey = 1 | 4 | (0x74 << 8);  // Ctrl+Shift+F5
  const std::string rtf = fixture.WriteToMemory();
  EXPECT_NE(rtf.find("{\\*\\keycode \\shift\\ctrl \\fn5}"), std::string::npos) << rtf;
}

TEST(RtfWriter, LonePageFieldAndSymbolField) {
  TField* page = CreateField(kFieldTypePage).release();
  page->text = u"PAGE";
  TField* symbol = CreateField(kFieldTypeSymbol).release();
  symbol->text = u"SYMBOL 183 \\f \"Symbol\"";
  TRtfFixture fixture({{TContentBuilder().Start(page->Handle()).Text(u"1").End(page->Handle()).Mark()},
                       {TContentBuilder().Start(symbol->Handle()).Text(u"Q").End(symbol->Handle()).Mark()}},
                      {page, symbol});
  const std::string rtf = fixture.Body();
  const std::string font = "\\f" + std::to_string(fixture.DefaultFontNumber());
  EXPECT_NE(rtf.find("{{\\field{\\*\\fldinst{" + font + "  PAGE }}{\\fldrslt{" + font + " 1}}}}"), std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("SYMBOL 183"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find(" Q"), std::string::npos) << rtf;
}

TEST(RtfWriter, FootnoteFollowsItsMark) {
  TField* reference = new TField(TFieldKind::NoteReference);
  TField* text = new TField(TFieldKind::NoteText);
  reference->partner = text;
  text->partner = reference;
  TRtfFixture fixture(
      {{TContentBuilder().Text(u"a").Start(reference->Handle()).Token(ttSpecialChar, scNoteNumber).End(reference->Handle()).Text(u"b").Mark()},
       {TContentBuilder().Start(text->Handle()).Text(u"note").Mark().End(text->Handle()), TStory::Footnotes}},
      {reference, text});
  const std::string rtf = fixture.Body();
  EXPECT_NE(rtf.find("\\chftn{\\footnote\\pard\\plain"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find(" note\r\n}"), std::string::npos) << rtf;
}

TEST(RtfWriter, FontTableEntriesPerCharset) {
  const THandle arial = FontManager().FindOrAddFont(u"Arial", 0).Handle;
  const THandle symbol = FontManager().FindOrAddFont(u"Corvanta Test Symbols", kSymbolCharset).Handle;
  TRtfFixture fixture({{TContentBuilder().Token(cpFont, static_cast<int32_t>(arial)).Text(u"a\u00e9\u0416\u03a9").Mark()},
                       {TContentBuilder().Token(cpFont, static_cast<int32_t>(symbol)).Text(u"\uf0b7").Mark()}});
  const std::string rtf = fixture.WriteToMemory();
  const std::string table = rtf.substr(rtf.find("{\\fonttbl"), rtf.find("{\\colortbl") - rtf.find("{\\fonttbl"));
  // Three consecutive entries for Arial, one for the symbol font.
  const size_t first = table.find("\\fcharset204 Arial;}");
  ASSERT_NE(first, std::string::npos) << table;
  const int n = std::stoi(table.substr(table.rfind("{\\f", first) + 3));
  EXPECT_NE(table.find("{\\f" + std::to_string(n + 1) + "\\fcharset0 Arial;}"), std::string::npos) << table;
  EXPECT_NE(table.find("{\\f" + std::to_string(n + 2) + "\\fcharset161 Arial;}"), std::string::npos) << table;
  const size_t symbolEntry = table.find("\\fcharset2 Corvanta Test Symbols;");
  EXPECT_NE(symbolEntry, std::string::npos) << table;
  EXPECT_EQ(table.find("Symbols;", symbolEntry + 40), std::string::npos) << table;
}

TEST(RtfWriter, RangeEndingInRowsLastCell) {
  struct TCase {
    uint32_t flags;
    std::string expected;
    std::string absent;
  };
  const TCase cases[] = {{0, "b\\cell\\row\\pard\\par", ""}, {sfKeepRowOpen, "b\\cell", "\\row"}};
  for (const TCase& c : cases) {
    TRtfFixture fixture({});
    TTableBuilder(*fixture.doc).Text(u"before").Grid("a|b").Text(u"after");
    // From "before" to the end of the row's last cell.
    const std::string rtf = fixture.WriteToMemory(RangeOf(0, 0, 2, 2), c.flags);
    EXPECT_NE(rtf.find(c.expected), std::string::npos) << rtf;
    if (!c.absent.empty()) {
      EXPECT_EQ(rtf.find(c.absent), std::string::npos) << rtf;
    }
  }
}

TEST(RtfWriter, EmptyEvenPageHeaderOnlyInFirstSection) {
  TRtfFixture fixture({});
  TDoc& doc = *fixture.doc;
  auto* first = new TSection(doc);
  first->SetDefaults();
  TField* even[2] = {new TField(TFieldKind::HeaderFooter), new TField(TFieldKind::HeaderFooter)};
  TField* odd[2] = {new TField(TFieldKind::HeaderFooter), new TField(TFieldKind::HeaderFooter)};
  std::vector<TParDescription> pars = {
      {TContentBuilder().Text(u"one").Token(ttSectionBreak, static_cast<int32_t>(first->Handle()))},
      {TContentBuilder().Text(u"two").Mark()}};
  for (int s = 0; s < 2; ++s) {
    pars.push_back({TContentBuilder().Start(even[s]->Handle()).Mark().End(even[s]->Handle()), TStory::HeadersFooters});
    pars.push_back({TContentBuilder().Start(odd[s]->Handle()).Text(u"head").Mark().End(odd[s]->Handle()),
                    TStory::HeadersFooters});
  }
  FillParagraphs(doc, pars, {even[0], odd[0], even[1], odd[1]});
  doc.AddSectionFront(first);
  doc.UpdateSectionRanges();
  for (int s = 0; s < 2; ++s) {
    doc.Sections()[static_cast<size_t>(s)]->headers[hlEvenHeader] = even[s];
    doc.Sections()[static_cast<size_t>(s)]->headers[hlHeader] = odd[s];
  }
  const std::string rtf = fixture.WriteToMemory();
  const size_t sect = rtf.find("\\sect\\sectd");
  ASSERT_NE(sect, std::string::npos) << rtf;
  const std::string firstPart = rtf.substr(0, sect);
  const std::string laterPart = rtf.substr(sect);
  EXPECT_NE(firstPart.find("{\\header\\pard\\plain"), std::string::npos) << firstPart;
  EXPECT_EQ(firstPart.find("\\headerl"), std::string::npos) << firstPart;
  EXPECT_NE(laterPart.find("{\\headerr\\pard\\plain"), std::string::npos) << laterPart;
  EXPECT_NE(laterPart.find("{\\headerl\\pard\\plain"), std::string::npos) << laterPart;
}
