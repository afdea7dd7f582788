// Pictures and horizontal rules in written DOCX packages: media files shared between shapes,
// metafiles and SVG with their PNG renderings, anchored pictures with their wrapping, and the
// drawing ids other programs check.

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "platform/Bitmap.h"
#include "platform/EmfWriter.h"
#include "platform/PngCodec.h"
#include "tests/formats/docx/DocxLoad.h"
#include "tests/formats/docx/DocxWritten.h"
#include "tests/support/ParagraphDoc.h"

namespace {

using TBytes = std::vector<uint8_t>;

// The same colour gives the same bytes, and another colour gives a different picture, which the
// sharing test relies on.
TBytes SmallPng(uint32_t color = 0x3366CC) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(4, 3, platform::TPixelFormat::Bits24));
  bitmap.Fill(color);
  return platform::EncodePng(bitmap);
}

class DocxPictureWriterTest : public ::testing::Test {
 protected:
  // Tests with several cases put a new document here for each one. That destroys the old one, so
  // shapes from an earlier case must not be used afterwards.
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();

  // The natural size of 1440 by 1080 twips has the same 4:3 shape as the small PNG. It is set by
  // hand, so the written extents do not depend on the pixel size.
  TShape& AddShape(TGraphicKind kind, const TBytes& bytes) {
    auto* shape = new TShape(doc.get());
    shape->Props().naturalWidth = 1440;
    shape->Props().naturalHeight = 1080;
    shape->Graphic().SetKind(kind);
    EXPECT_TRUE(shape->Graphic().SetFile({}, bytes, false));
    doc->AddShape(shape);
    return *shape;
  }

  // One paragraph holding the shapes inline.
  void FillWith(const std::vector<TShape*>& shapes) {
    // A token refers to its shape by handle alone, so the shapes are added to the document before
    // this is called.
    TContentBuilder content;
    content.Text(u"x");
    for (TShape* shape : shapes) content.Token(ttShape, static_cast<int32_t>(shape->Handle()));
    FillParagraphs(*doc, {{content.Mark()}});
  }

  // The relationship targets of the main part by id.
  static std::string TargetOf(const docxtest::TDocxWritten& written, const std::string& id) {
    const std::string& rels = written.Part("word/_rels/document.xml.rels");
    // This relies on Id being the first attribute and Target coming later in the same element;
    // [^>]* keeps the match from running into the next relationship. An unknown id gives an empty
    // string.
    const std::regex relationship("<Relationship Id=\"" + id + "\"[^>]*Target=\"([^\"]*)\"");
    std::smatch match;
    return std::regex_search(rels, match, relationship) ? match[1].str() : std::string();
  }

  // The pattern needs one capture group, and it is the group that is returned, in the order of the
  // text. The regex is a named local because the iterators refer to it throughout the loop.
  static std::vector<std::string> AllOf(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it)
      found.push_back((*it)[1].str());
    return found;
  }

  static std::vector<std::string> MediaEntries(const docxtest::TDocxWritten& written) {
    std::vector<std::string> media;
    for (const std::string& name : written.Names())
      if (name.starts_with("word/media/")) media.push_back(name);
    return media;
  }
};

}  // namespace

TEST_F(DocxPictureWriterTest, ShapesOfOnePictureShareOneMediaFileAndId) {
  // The first two shapes are given the same bytes in separate calls, so the writer has to
  // recognise the picture by its content. The third differs in colour and must get a file of its
  // own.
  const TBytes png = SmallPng();
  TShape& first = AddShape(TGraphicKind::Png, png);
  TShape& second = AddShape(TGraphicKind::Png, png);
  TShape& other = AddShape(TGraphicKind::Png, SmallPng(0x00FF00));
  FillWith({&first, &second, &other});
  const docxtest::TDocxWritten written = docxtest::TDocxWritten(docxtest::SaveDocx(*doc));
  const std::string& xml = written.Part("word/document.xml");
  const std::vector<std::string> embeds = AllOf(xml, "r:embed=\"([^\"]*)\"");
  ASSERT_EQ(embeds.size(), 3u) << xml;
  EXPECT_EQ(embeds[0], embeds[1]);
  EXPECT_NE(embeds[0], embeds[2]);
  EXPECT_EQ(MediaEntries(written), (std::vector<std::string>{"word/media/image1.png", "word/media/image2.png"}));
  // The PNG goes into the package byte for byte and is not encoded again.
  EXPECT_EQ(written.Part("word/media/image1.png"), std::string(png.begin(), png.end()));
  // Other programs report repeated drawing ids as damage.
  EXPECT_EQ(AllOf(xml, "<wp:docPr id=\"([0-9]+)\""), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(DocxPictureWriterTest, MetafilesAndSvgAreStoredAsPng) {
  platform::TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(4, 3, platform::TPixelFormat::Bits24));
  bitmap.Fill(0x3366CC);
  const TBytes emf = platform::WriteBitmapEmf(bitmap);
  const std::string svgText =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3"><rect width="4" height="3" fill="red"/></svg>)";
  const TBytes svg(svgText.begin(), svgText.end());
  const struct {
    TGraphicKind kind;
    TBytes bytes;
    std::vector<std::string> media;
  } cases[] = {
      {TGraphicKind::Metafile, emf, {"word/media/image1.png"}},
      // The PNG rendering comes first, the SVG itself has the next number.
      {TGraphicKind::Svg, svg, {"word/media/image1.png", "word/media/image2.svg"}},
  };
  for (const auto& c : cases) {
    // A new document starts the media numbers and the shapes from nothing for each case.
    doc = CreateWindowlessDocument();
    FillWith({&AddShape(c.kind, c.bytes)});
    const docxtest::TDocxWritten written = docxtest::TDocxWritten(docxtest::SaveDocx(*doc));
    EXPECT_EQ(MediaEntries(written), c.media);
    // The metafile itself is not kept in the package; its PNG rendering takes its place. P is no
    // hex digit, so the escape \x89 ends before it.
    EXPECT_TRUE(written.Part("word/media/image1.png").starts_with("\x89PNG")) << static_cast<int>(c.kind);
    const std::string& xml = written.Part("word/document.xml");
    const std::vector<std::string> embeds = AllOf(xml, "r:embed=\"([^\"]*)\"");
    // There is one embed for each media file: the blip names the PNG, and for an SVG the extension
    // inside the blip names the second file.
    ASSERT_EQ(embeds.size(), c.media.size()) << xml;
    EXPECT_EQ(TargetOf(written, embeds[0]), "media/image1.png");
    if (c.kind != TGraphicKind::Svg) continue;
    EXPECT_EQ(TargetOf(written, embeds[1]), "media/image2.svg");
    EXPECT_EQ(written.Part("word/media/image2.svg"), svgText);
    EXPECT_NE(xml.find(R"(<a:ext uri="{96DAC541-7B7A-43D3-8B79-37D633B846F1}"><asvg:svgBlip)"), std::string::npos) << xml;
    // The package has to declare the content type of the svg extension, or the entry would have no
    // type.
    EXPECT_NE(written.Part("[Content_Types].xml").find(R"(Extension="svg")"), std::string::npos);
  }
}

TEST_F(DocxPictureWriterTest, TightWrapWithoutPolygonWritesTheDefaultSquare) {
  // The shape wraps tightly but is given no polygon. Its size in twips times 635 gives the extent
  // checked below: 1440 becomes 914400 and 1080 becomes 685800.
  const TFloatingShape floating = AddFloatingShape(*doc, 1440, 1080, swTight);
  floating.shape->Graphic().SetKind(TGraphicKind::Png);
  ASSERT_TRUE(floating.shape->Graphic().SetFile({}, SmallPng(), false));
  FillParagraphs(*doc, {{TContentBuilder().Start(floating.anchor->Handle()).End(floating.anchor->Handle()).Text(u"x").Mark()}},
                 {floating.anchor});
  const docxtest::TDocxWritten written = docxtest::TDocxWritten(docxtest::SaveDocx(*doc));
  const std::string& xml = written.Part("word/document.xml");
  // Polygon coordinates run from 0 to 21600 across the picture whatever its size, so this is the
  // full rectangle, closed by a last line back to the start.
  EXPECT_NE(xml.find(R"(<wp:wrapTight wrapText="bothSides"><wp:wrapPolygon edited="0">)"
                     R"(<wp:start x="0" y="0"/><wp:lineTo x="21600" y="0"/><wp:lineTo x="21600" y="21600"/>)"
                     R"(<wp:lineTo x="0" y="21600"/><wp:lineTo x="0" y="0"/></wp:wrapPolygon></wp:wrapTight>)"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find(R"(<wp:extent cx="914400" cy="685800"/>)"), std::string::npos) << xml;
}

TEST_F(DocxPictureWriterTest, LockedAspectRatioIsWrittenAndReadBack) {
  TShape& shape = AddShape(TGraphicKind::Png, SmallPng());
  shape.Props().SetProp(kShapePropLockAspectRatio, 1);
  FillWith({&shape});
  const docxtest::TDocxWritten written = docxtest::TDocxWritten(docxtest::SaveDocx(*doc));
  EXPECT_NE(written.Part("word/document.xml").find(R"(noChangeAspect="1")"), std::string::npos);
  // Reading the written bytes back shows that writer and reader agree on the attribute, which the
  // text search alone would not.
  const std::unique_ptr<TDoc> read = docxtest::LoadDocxBytes(written.Bytes(), "locked-aspect.docx");
  ASSERT_EQ(read->Shapes().size(), 1u);
  EXPECT_EQ(read->Shapes().front()->Props().GetProp(kShapePropLockAspectRatio), 1);
}

TEST_F(DocxPictureWriterTest, HorizontalRuleOfAutomaticColourGetsARealColour) {
  // The automatic colour is written as black. The other fill has red in its lowest byte, so
  // 0x0000FF becomes #ff0000.
  const struct {
    std::optional<int32_t> fill;
    const char* written;
  } cases[] = {
      {static_cast<int32_t>(kColorAuto), R"(fillcolor="#000000")"},
      {0x0000FF, R"(fillcolor="#ff0000")"},
  };
  for (const auto& c : cases) {
    doc = CreateWindowlessDocument();
    auto* rule = new TShape(doc.get());
    InitHorizontalLineProps(rule->Props());
    // 30 twips are the 1.5pt looked for in the written height.
    rule->Props().SetProp(kShapePropDxHeightHR, 30);
    if (c.fill) rule->Props().SetProp(kShapePropFillColor, *c.fill);
    ASSERT_TRUE(rule->MakeFillColorPicture());
    doc->AddShape(rule);
    FillWith({rule});
    const docxtest::TDocxWritten written = docxtest::TDocxWritten(docxtest::SaveDocx(*doc));
    const std::string& xml = written.Part("word/document.xml");
    EXPECT_NE(xml.find(c.written), std::string::npos) << xml;
    EXPECT_EQ(xml.find("#auto"), std::string::npos);
    EXPECT_NE(xml.find(R"(o:hr="t")"), std::string::npos);
    EXPECT_NE(xml.find(R"(height:1.5pt)"), std::string::npos) << xml;
    // The rule was given a picture made from its fill colour, but it is written as a VML rule with
    // a colour, so no media file may appear.
    EXPECT_TRUE(MediaEntries(written).empty());
  }
}
