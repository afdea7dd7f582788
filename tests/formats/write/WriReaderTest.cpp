// Write files made by the test builder, read into the document: text, fonts and their code
// pages, character and paragraph properties, tab stops, pictures, the parts that are left out,
// and files whose header or run pages cannot be right.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/TabTable.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocGraphic.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "formats/write/WriFontTable.h"
#include "platform/Bitmap.h"
#include "platform/UserPrompt.h"
#include "platform/WmfWriter.h"
#include "tests/formats/write/WriFileBuilder.h"
#include "tests/formats/write/WriLoad.h"
#include "tests/support/PlainTextFile.h"
#include "tests/support/TestSupport.h"

namespace {

using writest::TWriCharFormat;
using writest::TWriFileBuilder;
using writest::TWriParFormat;

// The index counts characters of the paragraph, not bytes of the file.
int32_t FontAt(const TPar& par, int32_t i) {
  TCharProps props;
  CharPropsAt(par, i, props);
  return props[cpFont];
}

// The program's record of a font name: a name with a code-page ending shares the record of the
// name without it when there is one.
int32_t FontRecord(std::u16string_view name) {
  return static_cast<int32_t>(FontManager().FindOrAddFont(name, kDefaultCharset).Handle);
}

std::vector<uint8_t> SmallWmf() {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(8, 4, platform::TPixelFormat::Bits24));
  return platform::WriteBitmapWmf(bitmap);
}

}  // namespace

// MainParagraphs leaves out control characters other than tabs and page breaks, so what the second
// paragraph shows is that a lone line feed does not split it, not how it is stored.
TEST(WriReader, TextParagraphsTabsAndPageBreaks) {
  TWriFileBuilder file;
  file.AddParagraph("Name\tValue");
  // A line feed of its own is a control character, not a line end.
  file.AddParagraph("lone\nfeed, form\fbreak\x01");
  file.AddParagraph("");
  file.AddParagraph("last");
  bool loaded = false;
  auto doc = LoadWriBytes(file.Build(), &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MainParagraphs(*doc), (std::vector<std::string>{"Name\tValue", "lonefeed, form\fbreak", "", "last"}));
  // The final line end closes the fourth paragraph and does not open an empty fifth one.
  EXPECT_EQ(doc->Par(3).GetLastChar(), scParagraphMark);
}

// The ending counts in either case, but it must be a word of its own after a name: "ArialCE" has
// no space and "CE" has no name before it, so both stay Western.
TEST(WriReader, FontNameEndingsChooseTheCodePage) {
  const struct {
    const char* name;
    int codePage;
  } cases[] = {{"Arial CE", 1250},
               {"ARIAL ce", 1250},
               {"Courier New Cyr", 1251},
               {"Times Greek", 1253},
               {"Times New Roman Tur", 1254},
               {"Arial Baltic", 1257},
               {"Arial", 1252},
               {"ArialCE", 1252},
               {"CE", 1252}};
  for (const auto& c : cases) EXPECT_EQ(WriFontCodePage(c.name), c.codePage) << c.name;
}

TEST(WriReader, RunsDecodeTheirBytesInTheCodePageOfTheirFont) {
  TWriFileBuilder file;
  file.AddFont("Times New Roman");
  file.AddFont("Arial CE");
  file.AddFont("Courier New Cyr");
  TWriCharFormat western{.font = 0};
  TWriCharFormat central{.font = 1};
  TWriCharFormat cyrillic{.font = 2};
  // A font the table lacks keeps the code page of the run before and the default font.
  TWriCharFormat missing{.font = 9};
  // The byte B9 appears under fonts 1 and 9 on purpose: it is "ą" in code page 1250 but "¹" in
  // 1252, so the second "ą" proves that the code page was carried over.
  file.AddParagraph(TWriParFormat{},
                    {{western, "caf\xE9 "}, {central, "\xB9\x9A "}, {missing, "\xB9 "}, {cyrillic, "\xC4\xE0"}});
  // A run without properties does not carry the Cyrillic code page on: E9 would be "й" in 1251 and
  // is expected as "é".
  file.AddParagraph(TWriParFormat{}, {{TWriCharFormat{}, "\xE9"}});
  bool loaded = false;
  auto doc = LoadWriBytes(file.Build(), &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MainParagraphs(*doc), (std::vector<std::string>{"café ąš ą Да", "é"}));
  // The runs start at characters 0 ("café "), 5 ("ąš "), 8 ("ą ") and 10 ("Да").
  const TPar& par = doc->Par(0);
  EXPECT_EQ(FontAt(par, 0), FontRecord(u"Times New Roman"));
  EXPECT_EQ(FontAt(par, 5), FontRecord(u"Arial CE"));
  EXPECT_EQ(FontAt(par, 8), DefaultCharProps()[cpFont]);
  EXPECT_EQ(FontAt(par, 10), FontRecord(u"Courier New Cyr"));
  // Had both names ended up in one record, the comparisons above could pass without telling the
  // fonts apart.
  EXPECT_NE(FontAt(par, 10), FontAt(par, 5));
}

// Some writers leave the header's page count 0: such a file is still found to be a Write file,
// as long as the rest of its header fits the file, and its font table is read.
TEST(WriReader, AFileWithoutAPageCountIsFoundAndReadWhole) {
  TWriFileBuilder file;
  file.AddFont("Arial CE");
  file.AddParagraph(TWriParFormat{}, {{TWriCharFormat{.font = 0}, "\xB9\x9A"}});
  std::vector<uint8_t> bytes = file.Build();
  writest::Put16(bytes, 96, 0);
  // Copied after the page count was cleared, so the two files differ in the text end alone.
  std::vector<uint8_t> impostor = bytes;
  writest::Put32(impostor, 14, static_cast<uint32_t>(impostor.size() + 1));  // text beyond the file
  // The expected text is "ąš" in UTF-8. Read as Western, the first byte would come out as "¹", so
  // a match also proves that the font table was used.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    TDocFormat format;
    std::string text;
  } cases[] = {
      {"zero-pages.wri", bytes, TDocFormat::Write, "\xC4\x85\xC5\xA1"},
      // A binary file that no check places is refused, never shown as its bytes.
      {"zero-pages-impostor.wri", impostor, TDocFormat::Unknown, ""},
  };
  const testsupport::TInstalledLoader loader;
  for (const auto& c : cases) {
    platform::TScriptedPrompts prompts;
    const std::filesystem::path path = testsupport::TempDir() / c.name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    bool loaded = false;
    // Unlike LoadWriBytes, this call names no format, so the loader has to recognise the file by
    // its content.
    auto doc = testsupport::LoadDetected(path, &loaded);
    ASSERT_EQ(loaded, c.format != TDocFormat::Unknown) << c.name;
    if (!loaded) continue;
    EXPECT_EQ(doc->fileFormat, c.format) << c.name;
    if (c.format == TDocFormat::Write) {
      EXPECT_EQ(MainParagraphs(*doc).front(), c.text) << c.name << ": the font table gives the code page";
    }
  }
}

// Repeats the check above on a file the builder did not make, again without telling the loader the
// format.
TEST(WriReader, TheCorpusFileWithoutAPageCountOpensAsWrite) {
  const std::filesystem::path path = testsupport::CorpusDir() / "wri" / "testWindowsWrite.wri";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "the shared corpus is not beside the project: " << path;
  const testsupport::TInstalledLoader loader;
  platform::TScriptedPrompts prompts;
  bool loaded = false;
  auto doc = testsupport::LoadDetected(path, &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(doc->fileFormat, TDocFormat::Write);
  // The text as LibreOffice reads it, after an empty first paragraph.
  EXPECT_TRUE(MainParagraphs(*doc).at(1).starts_with("Sluwe Sjaantje sloeg de slome slager.")) << MainParagraphs(*doc).at(1);
}

TEST(WriReader, WithoutAFontTableEveryByteIsWindowsWestern) {
  TWriFileBuilder file;
  // Font 1 points into a table that is not there, since the builder writes none without AddFont.
  // The bytes are "¹š€" in code page 1252.
  file.AddParagraph(TWriParFormat{}, {{TWriCharFormat{.font = 1, .bold = true}, "\xB9\x9A\x80"}});
  bool loaded = false;
  auto doc = LoadWriBytes(file.Build(), &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MainParagraphs(*doc), std::vector<std::string>{"¹š€"});
  TCharProps defaults;
  GetDefaultCharProps(defaults);
  TCharProps props;
  CharPropsAt(doc->Par(0), 0, props);
  EXPECT_EQ(props[cpFont], defaults[cpFont]);
  // The missing font does not cost the run its other properties.
  EXPECT_EQ(props[cpBold], 1);
}

TEST(WriReader, CharacterRunsSetSizeStylesAndRaising) {
  struct Case {
    TWriCharFormat format;
    // The values expected of the document; position is 0 for normal, 1 for raised and 2 for
    // lowered text.
    int size, bold, italic, underline, position;
  };
  // Several of these are written in few bytes: bold alone takes two and leaves the size to the
  // defaults, which is why 24 is expected there. The last case returns to the defaults after a
  // lowered run, to show that nothing is carried over.
  const Case cases[] = {
      {TWriCharFormat{}, 24, 0, 0, 0, 0},
      {TWriCharFormat{.font = 0, .bold = true}, 24, 1, 0, 0, 0},
      {TWriCharFormat{.font = 0, .italic = true}, 24, 0, 1, 0, 0},
      {TWriCharFormat{.font = 0, .underline = true}, 24, 0, 0, 1, 0},
      {TWriCharFormat{.font = 0, .halfPoints = 36, .bold = true, .italic = true}, 36, 1, 1, 0, 0},
      {TWriCharFormat{.font = 0, .raise = 6}, 24, 0, 0, 0, 1},
      {TWriCharFormat{.font = 0, .halfPoints = 16, .raise = -6}, 16, 0, 0, 0, 2},
      {TWriCharFormat{}, 24, 0, 0, 0, 0},
  };
  TWriFileBuilder file;
  file.AddFont("Arial");
  std::vector<writest::TRun> runs;
  // One character per run makes character i belong to case i. Neighbouring cases must differ, or
  // the builder would merge their runs.
  for (const Case& c : cases) runs.push_back({c.format, "x"});
  file.AddParagraph(TWriParFormat{}, runs);
  bool loaded = false;
  auto doc = LoadWriBytes(file.Build(), &loaded);
  ASSERT_TRUE(loaded);
  for (size_t i = 0; i < std::size(cases); ++i) {
    TCharProps props;
    CharPropsAt(doc->Par(0), static_cast<int32_t>(i), props);
    const Case& c = cases[i];
    EXPECT_EQ((std::vector<int32_t>{props[cpSize], props[cpBold], props[cpItalic], props[cpUnderline],
                                    props[cpVerticalPosition]}),
              (std::vector<int32_t>{c.size, c.bold, c.italic, c.underline, c.position}))
        << "run " << i;
  }
}

TEST(WriReader, ParagraphRunsSetAlignmentIndentsSpacingAndTabStops) {
  TWriParFormat centred{
      .alignment = 1, .rightIndent = 720, .leftIndent = 1440, .firstIndent = -360, .lineSpacing = 480};
  TWriParFormat tabbed{.alignment = 3};
  // Given in descending order on purpose: the table is expected sorted by position, with the
  // decimal stop at 1440 first.
  tabbed.tabs = {{2880}, {1440, true}};
  TWriParFormat manyTabs;
  // Two more than the format can hold; the builder writes the first 14, at 360 to 5040 twips.
  for (uint16_t i = 1; i <= 16; ++i) manyTabs.tabs.push_back({static_cast<uint16_t>(i * 360)});
  TWriFileBuilder file;
  file.AddParagraph(centred, {{TWriCharFormat{}, "centred"}});
  file.AddParagraph(tabbed, {{TWriCharFormat{}, "a\tb\tc"}});
  file.AddParagraph(manyTabs, {{TWriCharFormat{}, "many"}});
  file.AddParagraph("plain");
  bool loaded = false;
  auto doc = LoadWriBytes(file.Build(), &loaded);
  ASSERT_TRUE(loaded);
  const ::TParFormat& first = doc->Par(0).Format();
  EXPECT_EQ(GetParProp(first, ppAlignment), 1);
  EXPECT_EQ(GetParProp(first, ppRightIndent), 720);
  EXPECT_EQ(GetParProp(first, ppLeftIndent), 1440);
  EXPECT_EQ(GetParProp(first, ppFirstIndent), -360);
  EXPECT_EQ(GetParProp(first, ppLineSpacing), 480);
  // A spacing of 480 changes the value alone; the mode stays as in the default format.
  EXPECT_EQ(GetParProp(first, ppLineSpacingMode), GetParProp(DefaultParFormat(), ppLineSpacingMode));
  // Table 0 stands for a paragraph without tab stops of its own.
  EXPECT_EQ(GetParProp(first, ppTabTable), 0);

  const ::TParFormat& second = doc->Par(1).Format();
  EXPECT_EQ(GetParProp(second, ppAlignment), 3);
  const TTabTable& tabs = TabManager().Table(GetParProp(second, ppTabTable));
  ASSERT_EQ(tabs.Count(), 2);
  EXPECT_EQ(UnpackTabStop(tabs[0]).position, 1440);
  EXPECT_EQ(UnpackTabStop(tabs[0]).alignment, TTabAlign::Decimal);
  EXPECT_EQ(UnpackTabStop(tabs[1]).position, 2880);
  EXPECT_EQ(UnpackTabStop(tabs[1]).alignment, TTabAlign::Left);

  // Paragraph properties hold fourteen stops.
  const TTabTable& many = TabManager().Table(GetParProp(doc->Par(2).Format(), ppTabTable));
  ASSERT_EQ(many.Count(), 14);
  EXPECT_EQ(UnpackTabStop(many[13]).position, 14 * 360);
  // Comes right after the paragraph with many stops, so it also shows that properties do not leak
  // into the next paragraph.
  EXPECT_TRUE(SameParProps(doc->Par(3).Format(), DefaultParFormat()));
}

// The kinds of paragraph are mixed with body text, so a part left out by mistake, or kept by
// mistake, changes the list of paragraphs. The one shape counted is the metafile; the object must
// not add a second.
TEST(WriReader, PicturesStayAndHeadersFootersAndObjectsAreLeftOut) {
  TWriFileBuilder file;
  file.AddParagraph(TWriParFormat{.kind = writest::kHeaderParagraph}, {{TWriCharFormat{}, "Running head"}});
  file.AddParagraph(TWriParFormat{.kind = writest::kFooterParagraph}, {{TWriCharFormat{}, "Running foot"}});
  file.AddParagraph("Before");
  // The scales are thousandths in the file and percent in the document: 500 becomes 50 and 2000
  // becomes 200. The natural size stays as given, unscaled.
  file.AddPicture(SmallWmf(), 1440, 720, 500, 2000);
  file.AddParagraph("After");
  file.AddPicture(std::vector<uint8_t>(64, 0x55), 1440, 720, 1000, 1000, 0xE3);
  file.AddParagraph("End");
  bool loaded = false;
  auto doc = LoadWriBytes(file.Build(), &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MainParagraphs(*doc), (std::vector<std::string>{"Before", "After", "End"}));
  // The running head and foot are dropped altogether, not moved into the story for headers and
  // footers.
  EXPECT_EQ(doc->StoryParCount(TStory::HeadersFooters), 0);
  ASSERT_EQ(doc->Shapes().size(), 1u);
  const TShape& shape = *doc->Shapes()[0];
  EXPECT_EQ(shape.Props().naturalWidth, 1440);
  EXPECT_EQ(shape.Props().naturalHeight, 720);
  EXPECT_EQ(shape.Props().scaleX, 50);
  EXPECT_EQ(shape.Props().scaleY, 200);
  EXPECT_EQ(shape.Graphic().Kind(), TGraphicKind::Metafile);
  EXPECT_TRUE(shape.Graphic().FromWindowsMetafile);
  // The picture goes with the paragraph after it.
  std::u16string after;
  doc->Par(1).BuildText(after);
  // Index 1, because one character that stands for the picture comes first; MainParagraphs filters
  // it out of the list above.
  EXPECT_EQ(after.find(u"After"), 1u);
}

// Writers may give several paragraphs one run and leave runs of no length; each paragraph takes
// the run that holds it.
TEST(WriReader, AParagraphTakesTheRunThatHoldsIt) {
  // Three paragraphs of three bytes end at 131, 134 and 137, and the builder gives each an entry
  // of its own.
  TWriFileBuilder file;
  file.AddParagraph(TWriParFormat{.alignment = 1}, {{TWriCharFormat{}, "a"}});
  file.AddParagraph("b");
  file.AddParagraph("c");
  std::vector<uint8_t> bytes = file.Build();
  // The first run now ends where the second did, which is left with no length.
  const size_t first = file.ParaPage() * writest::kPage + 4;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(first + 6), 4,
              bytes.begin() + static_cast<std::ptrdiff_t>(first));
  bool loaded = false;
  auto doc = LoadWriBytes(bytes, &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MainParagraphs(*doc), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(GetParProp(doc->Par(0).Format(), ppAlignment), 1);
  // The second paragraph takes the centring of the first run, not the properties of its own entry,
  // which now covers nothing.
  EXPECT_EQ(GetParProp(doc->Par(1).Format(), ppAlignment), 1);
  EXPECT_EQ(GetParProp(doc->Par(2).Format(), ppAlignment), 0);
}

// A file preview asks only for document information, which Write files do not hold.
TEST(WriReader, LoadingForPropertiesOnlyReadsNothing) {
  TWriFileBuilder file;
  file.AddParagraph("text");
  auto preview = CreateWindowlessDocument();
  // The flag has to be on the document before it is loaded, which is why the test passes in a
  // document of its own.
  preview->Flags().Set(TDocFlag::PropertiesOnly);
  bool loaded = false;
  auto doc = LoadWriBytes(file.Build(), &loaded, std::move(preview));
  ASSERT_TRUE(loaded);
  // Loading succeeds, but the text is not read: what remains is the single empty paragraph of a
  // new document.
  EXPECT_EQ(MainParagraphs(*doc), std::vector<std::string>{""});
}
