// What a web page makes of pictures: horizontal rules as "<hr>", pictures written beside the page
// under names that pass over existing files, glyphs of symbol fonts shared between equal
// characters, the background picture, border groups, and names that must not break the markup.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/HtmlNames.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "formats/WriterFrame.h"
#include "formats/html/HtmlPictures.h"
#include "formats/html/HtmlWriter.h"
#include "formats/html/WebPageExport.h"
#include "platform/Bitmap.h"
#include "platform/FileIo.h"
#include "platform/PngCodec.h"
#include "platform/UserPrompt.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> SmallPng(uint32_t color) {
  // The 8 x 8 pixels are what the sizes expected in the markup below are worked out from.
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(8, 8, platform::TPixelFormat::Bits24));
  bitmap.Fill(color);
  return platform::EncodePng(bitmap);
}

// A PNG picture of 8 x 8 pixels (120 twips) owned by the document.
TShape& AddPicture(TDoc& doc, const std::vector<uint8_t>& png, int32_t scale) {
  auto* shape = new TShape(&doc);
  doc.AddShape(shape);
  shape->Graphic().SetKind(TGraphicKind::Png);
  EXPECT_TRUE(shape->Graphic().SetFile({}, png, false));
  // A pixel is 15 twips here, so 120 twips show as 8 pixels at a scale of 100.
  shape->Props().naturalWidth = shape->Props().naturalHeight = 120;
  shape->Props().scaleX = shape->Props().scaleY = scale;
  return *shape;
}

// Content refers to a shape by its handle, carried as the 32-bit value of a ttShape token.
int32_t ShapeToken(const TShape& shape) { return static_cast<int32_t>(shape.Handle()); }

// Save As Web Page writes through the installed document writer.
class HtmlPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current document files have to be remembered before the writer is installed, because
    // installing replaces them for the whole process.
    m_before = &DocumentFiles();
    InstallDocumentWriter();
    folder = testsupport::TempDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    SetDocumentFiles(m_before);
    // The exports in these tests should run without a question, so a prompt that was answered
    // silently still fails the test and shows its text.
    for (const platform::TPrompt& prompt : prompts.Asked()) ADD_FAILURE() << "asked: " << prompt.text;
  }
  fs::path folder;
  platform::TScriptedPrompts prompts;  // nothing is asked; an answer never blocks

 private:
  // Borrowed, not owned: it is put back in TearDown and not deleted.
  TDocumentFiles* m_before = nullptr;
};

TEST(HtmlPictureMarkup, HorizontalRules) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> props;
    std::string markup;
  };
  const std::string red = HtmlColorName(0x0000FF);
  // PctHR counts tenths of a percent: 500 is 50%, and centring splits the other half into margins
  // of 25% each. Lengths are twips, twenty to a point, so a height of 60 gives 3pt and a width of
  // 1440 gives 72pt. A height that is absent or, like 40000, out of range gives 1.5pt, and a
  // missing width gives 100%.
  const std::vector<Case> cases = {
      {"half the width, centred",
       {{kShapePropPctHR, 500}, {kShapePropDxHeightHR, 60}, {kShapePropAlignHR, 1}},
       "<hr style=\"width:50%;margin-left:25%;margin-right:25%;height:3pt;background:" + red + ";border:0\">"},
      {"an inch, left",
       {{kShapePropDxWidthHR, 1440}, {kShapePropAlignHR, 0}},
       "<hr style=\"width:72pt;height:1.5pt;background:" + red + ";border:0;text-align:left;margin-left:0\">"},
      {"no width, right, height out of range",
       {{kShapePropFHorizRule, 1}, {kShapePropDxHeightHR, 40000}, {kShapePropAlignHR, 2}},
       "<hr style=\"width:100%;height:1.5pt;background:" + red + ";border:0;text-align:right;margin-right:0\">"},
  };
  for (const Case& c : cases) {
    TShape rule;
    for (const auto& [id, value] : c.props) rule.Props().SetProp(id, value);
    rule.Props().SetProp(kShapePropFillColor, 0x0000FF);
    // The first two cases count as rules without the FHorizRule property. The third has no width
    // of its own and sets it.
    ASSERT_TRUE(rule.IsHorizontalRule()) << c.name;
    EXPECT_EQ(HorizontalRuleMarkup(rule), c.markup) << c.name;
  }
}

// Pictures go beside the page under the first free numbers, their sizes scaled to pixels; the
// document is as before.
TEST_F(HtmlPictures, PicturesBesideThePage) {
  auto doc = CreateWindowlessDocument();
  // Colours are stored with blue in the high byte and red in the low one, so 0xFF0000 is blue. Two
  // different colours give two different files, which shows below that the pictures are not
  // swapped.
  const std::vector<uint8_t> blue = SmallPng(0xFF0000);
  const std::vector<uint8_t> green = SmallPng(0x00FF00);
  TShape& first = AddPicture(*doc, blue, 100);
  TShape& second = AddPicture(*doc, green, 200);
  FillParagraphs(*doc, {{TContentBuilder().Text(u"a").Token(ttShape, ShapeToken(first)).Mark()},
                        {TContentBuilder().Token(ttShape, ShapeToken(second)).Text(u"b").Mark()}});
  // Taken before the first export and compared after the last, to show that writing the page
  // leaves the content as it was.
  const std::string before = DescribeContent(doc->Par(0).Content()) + DescribeContent(doc->Par(1).Content());

  // Without a separate folder the pictures sit beside the page, passing over the user's file.
  std::ofstream(folder / "Img000001.png") << "mine";
  ASSERT_EQ(SaveWebPage(*doc, folder / "page.htm", {.separateFolder = false, .backgroundColor = kNoPageBackground,
                                                    .backgroundPicture = {}}),
            TSaveResult::Saved);
  std::string page = testsupport::ReadText(folder / "page.htm");
  // The user's file holds number 1, so numbering starts at 2. The size is 120 twips times the
  // scale: 8 pixels at 100 and 16 at 200.
  EXPECT_NE(page.find("a<img alt=\"\" src=\"Img000002.png\" width=\"8\" height=\"8\">"), std::string::npos) << page;
  EXPECT_NE(page.find("<img alt=\"\" src=\"Img000003.png\" width=\"16\" height=\"16\">b"), std::string::npos) << page;
  EXPECT_EQ(testsupport::ReadText(folder / "Img000001.png"), "mine");
  // The PNG data is written out byte for byte and not encoded again.
  EXPECT_EQ(platform::ReadWholeFile(folder / "Img000002.png"), blue);
  EXPECT_EQ(platform::ReadWholeFile(folder / "Img000003.png"), green);

  // In their own folder, numbered from 1 again by a later export.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(SaveWebPage(*doc, folder / "page.htm", {}), TSaveResult::Saved);
    page = testsupport::ReadText(folder / "page.htm");
    EXPECT_NE(page.find("src=\"page_files/Img000001.png\""), std::string::npos) << page;
    EXPECT_NE(page.find("src=\"page_files/Img000002.png\""), std::string::npos) << page;
    EXPECT_FALSE(fs::exists(folder / "page_files" / "Img000003.png")) << "pass " << pass;
  }
  EXPECT_EQ(DescribeContent(doc->Par(0).Content()) + DescribeContent(doc->Par(1).Content()), before);
}

// A page name with quotes and markup gives a pictures folder whose name cannot leave "src".
TEST_F(HtmlPictures, HostilePageNameStaysInTheSource) {
  auto doc = CreateWindowlessDocument();
  TShape& picture = AddPicture(*doc, SmallPng(0), 100);
  FillParagraphs(*doc, {{TContentBuilder().Token(ttShape, ShapeToken(picture)).Mark()}});
  // The name is legal on a POSIX file system, and the pictures folder takes over its stem, which
  // brings the quote and the brackets into the "src" attribute.
  const fs::path page = folder / "q\"><img src=x onerror=alert(1)>.htm";
  ASSERT_EQ(SaveWebPage(*doc, page, {}), TSaveResult::Saved);
  const std::string html = testsupport::ReadText(page);
  // The closing bracket is part of the search text: the words themselves may appear in the encoded
  // address, but the tag must not be able to end there.
  EXPECT_EQ(html.find("onerror=alert(1)>"), std::string::npos) << html;
  EXPECT_NE(html.find("<img alt=\"\" src=\"q%22%3E%3Cimg%20src=x%20onerror=alert(1)%3E_files/Img000001.png\""),
            std::string::npos)
      << html;
  // Encoding concerns the address alone. On disk the folder has the plain name, and a browser that
  // decodes the address arrives at it.
  EXPECT_TRUE(fs::exists(folder / "q\"><img src=x onerror=alert(1)>_files" / "Img000001.png"));
}

// Characters of a symbol font become pictures of themselves; equal ones share a file.
TEST_F(HtmlPictures, SymbolGlyphsAreSharedPngs) {
  auto doc = CreateWindowlessDocument();
  const auto symbol = static_cast<int32_t>(FontManager().SymbolFont().Handle);
  // If this machine supplied an ordinary font the letters would stay text, and the counts below
  // would say nothing.
  ASSERT_TRUE(IsSymbolFont(static_cast<THandle>(symbol)));
  // The x stands before the font token and remains text. The three characters after it are written
  // as pictures.
  FillParagraphs(*doc, {{TContentBuilder().Text(u"x").Token(cpFont, symbol).Text(u"aba").Mark()}});
  ASSERT_EQ(SaveWebPage(*doc, folder / "glyphs.htm", {}), TSaveResult::Saved);
  const std::string page = testsupport::ReadText(folder / "glyphs.htm");
  std::vector<std::string> sources;
  // The increment moves past the start of the match just handled, otherwise find would return the
  // same tag forever.
  for (size_t at = 0; (at = page.find("<img alt=\"\" src=\"", at)) != std::string::npos; ++at) {
    // The text searched for has 17 characters, so this is the first one of the address, which runs
    // up to the next quote.
    const size_t start = at + 17;
    sources.push_back(page.substr(start, page.find('"', start) - start));
  }
  ASSERT_EQ(sources.size(), 3u) << page;
  EXPECT_EQ(sources[0], sources[2]) << "both a's share a glyph";
  EXPECT_NE(sources[0], sources[1]);
  EXPECT_TRUE(sources[0].starts_with("glyphs_files/symbol")) << sources[0];
  EXPECT_NE(page.find("x"), std::string::npos);

  // Addresses are relative to the page, so joined to the page's folder they name the file on disk.
  const std::vector<uint8_t> png = platform::ReadWholeFile(folder / sources[1]);
  platform::TBitmap glyph;
  ASSERT_EQ(platform::DecodePng(png, {1u << 24}, glyph), platform::TDecodeStatus::Ok);
  bool inked = false;
  // Stops at the first pixel that is not white. The mask drops the high byte, which is no part of
  // the colour.
  for (int y = 0; y < glyph.Height() && !inked; ++y)
    for (int x = 0; x < glyph.Width() && !inked; ++x) inked = (glyph.PixelColor(x, y) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_TRUE(inked) << "the glyph is drawn on white";
}

// The background picture is the export's first picture; a missing one leaves the attribute out.
TEST_F(HtmlPictures, BackgroundPicture) {
  auto doc = CreateWindowlessDocument();
  FillParagraphs(*doc, {{TContentBuilder().Text(u"text").Mark()}});
  // The upper-case extension is deliberate input: the copy is expected under the export's own
  // numbering with ".png" in lower case.
  const fs::path picture = folder / "Tile.PNG";
  const std::vector<uint8_t> png = SmallPng(0x00FFFF);
  platform::WriteFileAtomically(picture, png.data(), png.size());
  // The values are, in order, the separate folder, the background colour and the background
  // picture. 0x00FFFF has full green and red, so the page is yellow.
  ASSERT_EQ(SaveWebPage(*doc, folder / "page.htm", {true, 0x00FFFF, picture}), TSaveResult::Saved);
  std::string page = testsupport::ReadText(folder / "page.htm");
  EXPECT_NE(page.find("<body bgcolor=" + HtmlColorName(0x00FFFF) + " background=\"page_files/Img000001.png\">"),
            std::string::npos)
      << page;
  EXPECT_EQ(platform::ReadWholeFile(folder / "page_files" / "Img000001.png"), png);

  // A picture file that does not exist is no failure: the page is still saved, and with no colour
  // either the body tag has no attributes at all.
  ASSERT_EQ(SaveWebPage(*doc, folder / "page.htm", {true, kNoPageBackground, folder / "gone.png"}), TSaveResult::Saved);
  page = testsupport::ReadText(folder / "page.htm");
  EXPECT_NE(page.find("<body>"), std::string::npos) << page;
  // The first export was given a colour of its own, which must not have found its way into the
  // program's settings.
  EXPECT_EQ(WebPageSettings().background, kNoPageBackground) << "the settings are the export's only";
}

// Paragraphs sharing a border set sit in one framed div, with a line between them.
TEST_F(HtmlPictures, BorderGroups) {
  auto doc = CreateWindowlessDocument();
  TBorderSet set;
  InitBorderSet(set);
  // In twips, 10 is the 0.5pt line and 20 the 1pt padding expected in the markup.
  for (TBorder& border : set.borders) border = {10, 1, 0, 20};
  // Paragraphs store the index of a border set and not the set itself, so the two paragraphs that
  // share this index can be recognised as one group.
  const int32_t index = InternBorderSet(set);
  FillParagraphs(*doc, {{TContentBuilder().Text(u"one").Mark()},
                        {TContentBuilder().Text(u"two").Mark()},
                        {TContentBuilder().Text(u"after").Mark()}});
  // The third paragraph has no borders, so the frame has to be closed before it.
  for (int32_t p = 0; p < 2; ++p) SetParProp(doc->Par(p).Format(), ppBorderSet, index);
  ASSERT_EQ(SaveWebPage(*doc, folder / "page.htm", {}), TSaveResult::Saved);
  const std::string page = testsupport::ReadText(folder / "page.htm");
  // The line between the paragraphs is an empty div with a top border, so the outer div can keep
  // one frame around the whole group.
  EXPECT_NE(page.find("<div style=\"border:0.5pt solid black;padding:1pt;\">\r\n<p>one</p>\r\n"
                      "<div style=\"border-top:0.5pt solid black;padding-bottom:1pt\"></div>\r\n<p>two</p>\r\n"
                      "</div>\r\n<p>after</p>"),
            std::string::npos)
      << page;
}

// Floating pictures keep their place as a block or a float with the wrap distances as margins;
// their size is the placed rectangle's.
TEST(HtmlPictureMarkup, FloatingPictures) {
  struct Case {
    const char* name;
    int32_t wrap;
    int32_t align;
    std::string style;
  };
  // The margins are in the order top, right, bottom, left. A float has no margin on the side where
  // it touches the page edge, so the right one uses the left distance of 3pt and the left one the
  // right distance of 4pt. Blocks are placed by auto margins instead of the side distances.
  const Case cases[] = {
      {"top and bottom, left", swTopAndBottom, saLeft, "display:block;margin:1pt auto 2pt 0"},
      {"top and bottom, centred", swTopAndBottom, saCentre, "display:block;margin:1pt auto 2pt auto"},
      {"square, right", swSquare, saRight, "float:right;margin:1pt 0 2pt 3pt"},
      {"tight, left", swTight, saLeft, "float:left;margin:1pt 4pt 2pt 0"},
  };
  // One writer serves the whole table, so the file name may differ from case to case. The
  // comparison therefore starts at the extension.
  THtmlPictureWriter pictures({});
  for (const Case& c : cases) {
    TShape shape;
    shape.Graphic().SetKind(TGraphicKind::Jpeg);
    TShapeProps& props = shape.Props();
    props.wrapKind = c.wrap;
    props.SetProp(kShapePropPosH, c.align);
    // Wrap distances are in EMU, 635 to a twip. 20 * 635 is 20 twips or 1pt, and the others give
    // 2pt, 3pt and 4pt.
    props.SetProp(kShapePropWrapDistTop, 20 * 635);
    props.SetProp(kShapePropWrapDistBottom, 40 * 635);
    props.SetProp(kShapePropWrapDistLeft, 60 * 635);
    props.SetProp(kShapePropWrapDistRight, 80 * 635);
    // 1500 by 750 twips at 15 twips a pixel give the expected 100 by 50.
    props.position = {0, 0, 1500, 750};
    const std::string markup = pictures.ShapeMarkup(shape, {});
    EXPECT_NE(markup.find(".jpg\" style=\"" + c.style + "\" width=\"100\" height=\"50\">"), std::string::npos)
        << c.name << ": " << markup;
  }
}

// Other programs read a page with pictures, a rule, glyphs, borders and a background.
TEST_F(HtmlPictures, PeersReadThePage) {
  auto doc = CreateWindowlessDocument();
  TShape& picture = AddPicture(*doc, SmallPng(0x808080), 100);
  // The document takes the shape over with AddShape, as it does with the pictures.
  auto* rule = new TShape(doc.get());
  doc->AddShape(rule);
  InitHorizontalLineProps(rule->Props());
  const auto symbol = static_cast<int32_t>(FontManager().SymbolFont().Handle);
  TBorderSet set;
  InitBorderSet(set);
  for (TBorder& border : set.borders) border = {10, 1, 0, 20};
  // One paragraph for each thing that gets markup of its own. The plain words in them are what
  // pandoc's text is searched for at the end.
  FillParagraphs(*doc, {{TContentBuilder().Text(u"Before picture ").Token(ttShape, ShapeToken(picture)).Mark()},
                        {TContentBuilder().Token(ttShape, ShapeToken(*rule)).Mark()},
                        {TContentBuilder().Text(u"Sign ").Token(cpFont, symbol).Text(u"ab").Mark()},
                        {TContentBuilder().Text(u"Framed").Mark()}});
  SetParProp(doc->Par(3).Format(), ppBorderSet, InternBorderSet(set));
  const fs::path tile = folder / "tile.png";
  const std::vector<uint8_t> png = SmallPng(0xEEEEEE);
  platform::WriteFileAtomically(tile, png.data(), png.size());
  const fs::path page = folder / "peer pictures.htm";
  ASSERT_EQ(SaveWebPage(*doc, page, {true, 0xFFFFFF, tile}), TSaveResult::Saved);

  bool ranAny = false;
  // "command -v" succeeds when the shell can find the program, so each of the three is used where
  // it is installed.
  if (testsupport::RunQuietly("command -v tidy")) {
    // Called directly because the exit status matters: tidy returns 1 for warnings, which are
    // accepted, and 2 for errors, which are not.
    const int status = std::system(("tidy -e -q " + testsupport::Quoted(page) + " >/dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << testsupport::ReadText(page);
    ranAny = true;
  }
  if (testsupport::RunQuietly("command -v xmllint")) {
    EXPECT_TRUE(testsupport::RunQuietly("xmllint --html --noout " + testsupport::Quoted(page)));
    ranAny = true;
  }
  if (testsupport::RunQuietly("command -v pandoc")) {
    const fs::path text = folder / "peer pictures.txt";
    ASSERT_TRUE(testsupport::RunQuietly("pandoc -f html -t plain -o " + testsupport::Quoted(text) + " " +
                                        testsupport::Quoted(page)));
    const std::string read = testsupport::ReadText(text);
    // Words are looked for and not whole lines, since the way pandoc lays out the rule, the frame
    // and the pictures is not what is tested.
    for (const char* part : {"Before picture", "Sign", "Framed"}) {
      EXPECT_NE(read.find(part), std::string::npos) << part << "\n" << read;
    }
    ranAny = true;
  }
  // One installed program is enough for the test to count. The export itself has been checked by
  // this point, whichever programs are present.
  if (!ranAny) GTEST_SKIP() << "none of tidy, xmllint and pandoc is installed (scripts/install-deps.sh --test-peers)";
}

// A picture that cannot be written fails the write: the good page it would replace stays, and
// the document, its note numbering and collapsed headings are as before.
TEST(HtmlPictureFailure, FailedPictureLeavesPageAndDocument) {
  // There is no fixture here to put the document files back, so up to the restoring call the
  // checks are EXPECTs: an ASSERT would return early and leave the writer installed for later
  // tests.
  TDocumentFiles* before = &DocumentFiles();
  InstallDocumentWriter();
  const fs::path folder = testsupport::TempDir() / "picture-failure";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "page.htm") << "good page";
  // A plain file under the folder's name blocks the folder whatever rights the user running the
  // test has, which a read-only directory would not.
  std::ofstream(folder / "page_files") << "a file where the pictures folder would go";
  auto doc = CreateWindowlessDocument();
  TShape& picture = AddPicture(*doc, SmallPng(0), 100);
  FillParagraphs(*doc, {{TContentBuilder().Text(u"text").Token(ttShape, ShapeToken(picture)).Mark()},
                        {TContentBuilder().Text(u"note").Mark(), TStory::Footnotes}});
  // A value to recognise afterwards: if the export changed the note numbering for its own use and
  // gave up halfway, the comparison at the end would show it.
  for (TSection* section : doc->Sections()) section->footnotes.restart = 1;
  const std::string content = DescribeContent(doc->Par(0).Content());
  // Answers in place of the user should the failure be announced, so the test cannot hang on a
  // message.
  platform::TScriptedPrompts prompts;
  EXPECT_EQ(SaveWebPage(*doc, folder / "page.htm", {}), TSaveResult::Error);
  SetDocumentFiles(before);
  EXPECT_EQ(testsupport::ReadText(folder / "page.htm"), "good page");
  EXPECT_EQ(DescribeContent(doc->Par(0).Content()), content);
  EXPECT_EQ(doc->Sections().front()->footnotes.restart, 1);
  // A failed save must not leave the document looking changed.
  EXPECT_FALSE(doc->IsModified());
}

}  // namespace
