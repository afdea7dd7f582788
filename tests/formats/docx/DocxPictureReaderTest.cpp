// DOCX pictures read into shapes: DrawingML inline and anchored pictures, VML pictures and
// horizontal rules, the SVG beside its PNG, linked pictures and targets outside the package.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Xml.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "formats/docx/DocxBodyReader.h"
#include "formats/docx/DocxPackage.h"
#include "formats/docx/DocxPictureReader.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "platform/FileIo.h"
#include "tests/formats/docx/DocxTestPackage.h"
#include "tests/formats/docx/DocxWritten.h"
#include "tests/support/PngBytes.h"
#include "tests/support/ContentBuilder.h"

namespace {

using docxtest::TDocxFixture;
using docxtest::TDocxPackage;

// Declarations for the drawing and VML prefixes used in the test bodies. The prefixes w and r are
// used there too but are left to the document text around the body.
constexpr std::string_view kNamespaces =
    R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
    R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" )"
    R"(xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office")";

// A twip is 1/1440 inch, so 635 EMU make one twip; the expected sizes below follow from that.
constexpr int64_t kEmuPerInch = 914400;

// The pixels do not matter, the size does: at 96 pixels to the inch a pixel is 15 twips, so a 96
// pixel picture is 1440 twips wide. EXPECT is used because ASSERT needs a function that returns
// void.
std::string Png(int width, int height) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits24));
  const std::vector<uint8_t> bytes = platform::EncodePng(bitmap);
  return {bytes.begin(), bytes.end()};
}

// A package with a one-inch PNG and a small SVG beside the document, and these relationships.
TDocxPackage PicturePackage(const std::string& body, const std::string& relationships) {
  // rPng is given relative to the word folder and rSvg from the package root, so both ways of
  // writing a target are in use. The caller's relationships are added behind these two and need
  // ids of their own.
  TDocxPackage package;
  package.body = body;
  package.parts["word/media/image1.png"] = Png(96, 96);
  package.parts["word/media/image2.svg"] =
      "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='48'><rect width='96' height='48'/></svg>";
  package.parts["word/_rels/document.xml.rels"] =
      R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rPng" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/image1.png"/>)"
      R"(<Relationship Id="rSvg" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="/word/media/image2.svg"/>)" +
      relationships + "</Relationships>";
  return package;
}

// An empty mode leaves the TargetMode attribute out altogether. The target goes in unescaped, so
// it must already be valid attribute text.
std::string Relationship(const std::string& id, const std::string& target, const std::string& mode = "") {
  return R"(<Relationship Id=")" + id + R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target=")" +
         target + "\"" + (mode.empty() ? "" : " TargetMode=\"" + mode + "\"") + "/>";
}

// The extensions go inside the blip, which is where an SVG beside the PNG is named.
std::string Blip(const std::string& id, const std::string& extensions = "") {
  return "<a:blip r:embed=\"" + id + "\">" + extensions + "</a:blip>";
}

std::string Graphic(const std::string& blip) {
  return "<a:graphic><a:graphicData><pic:pic><pic:blipFill>" + blip + "</pic:blipFill></pic:pic></a:graphicData></a:graphic>";
}

// The extent is in EMU and is the size the picture is shown at; the size stored in the picture
// file is separate, and the scale comes from the two together.
std::string Inline(int64_t cx, int64_t cy, const std::string& blip) {
  return "<w:drawing><wp:inline><wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/>" + Graphic(blip) +
         "</wp:inline></w:drawing>";
}

// Each call makes a paragraph of its own, so several calls in one body give several paragraphs.
std::string InRun(const std::string& content) { return "<w:p><w:r>" + content + "</w:r></w:p>"; }

// Reads the body of the package as the reader does, without the loader around it.
class TPictureRead {
 public:
  // The order counts: the main part is opened first, then made the current part so that
  // relationship ids are looked up in its own relationships, and the note flag is set before the
  // body is read because it decides whether anchors may float.
  explicit TPictureRead(const TDocxPackage& package, bool inNote = false) : m_fixture(package) {
    TDocxReadContext& context = m_fixture.Context();
    context.MainPart = OpenPartByType(context, "wordprocessingml.document.main+xml", TDocxSpace::Keep);
    context.CurrentPart = context.MainPart;
    context.InNote = inNote;
    const TXML* body = context.MainPart.root->FindChild("w:body");
    // The package's namespaces are declared on the body's children by the tests.
    ReadDocxBlock(context, body);
  }
  TDoc& Doc() { return m_fixture.Doc(); }
  std::string Content(int32_t par = 0) { return DescribeContent(Doc().Par(par).Content()); }
  // Entries of the range object list can be null and are passed over. The pointers belong to the
  // document, so they are good as long as this object lives.
  std::vector<const TField*> Fields(TFieldKind kind) {
    std::vector<const TField*> fields;
    for (const TField* field : Doc().RangeObjects())
      if (field != nullptr && field->Kind() == kind) fields.push_back(field);
    return fields;
  }

 private:
  TDocxFixture m_fixture;
};

// The wrapper is there to carry the namespace declarations. The reader goes through it to the
// paragraphs inside, so the first of them is still paragraph 0 of the document.
std::string Body(const std::string& paragraphs) {
  return "<w:customXml " + std::string(kNamespaces) + ">" + paragraphs + "</w:customXml>";
}

}  // namespace

TEST(DocxPictureReader, InlinePicturesAreScaledToTheirExtent) {
  // The scale is the extent as a percentage of the natural size. Two inches over one inch give 200
  // and half an inch gives 50. Twenty inches would be 2000 and are held at 1000, and a single EMU,
  // which would round to 0, is held at 1.
  const struct {
    int64_t cx;
    int64_t cy;
    int32_t scaleX;
    int32_t scaleY;
  } cases[] = {
      {2 * kEmuPerInch, kEmuPerInch, 200, 100},
      {20 * kEmuPerInch, kEmuPerInch / 2, 1000, 50},
      {1, 1, 1, 1},
      {0, 0, 100, 100},  // no extent: the picture's own size
  };
  for (const auto& c : cases) {
    TPictureRead read(PicturePackage(Body(InRun(Inline(c.cx, c.cy, Blip("rPng")))), ""));
    ASSERT_EQ(read.Doc().Shapes().size(), 1u) << c.cx;
    const TShapeProps& props = read.Doc().Shapes()[0]->Props();
    // The natural width stays that of the file whatever the extent says; the extent goes into the
    // scale alone.
    EXPECT_EQ(props.naturalWidth, 1440);
    EXPECT_EQ(props.scaleX, c.scaleX) << c.cx;
    EXPECT_EQ(props.scaleY, c.scaleY) << c.cy;
    EXPECT_FALSE(read.Doc().Shapes()[0]->IsFloating());
    // An inline shape shows up in the described content as a token beginning with <27:, which a
    // floating shape does not leave there.
    EXPECT_NE(read.Content().find("<27:"), std::string::npos) << read.Content();
  }
}

TEST(DocxPictureReader, TheSvgBesideAPngWins) {
  // The blip itself embeds the PNG, and its extension names the SVG through a second relationship.
  // The two are one picture, so a single shape is expected.
  const std::string svgExtension =
      "<a:extLst><a:ext uri=\"{96DAC541-7B7A-43D3-8B79-37D633B846F1}\">"
      "<asvg:svgBlip xmlns:asvg=\"http://schemas.microsoft.com/office/drawing/2016/SVG/main\" r:embed=\"rSvg\"/></a:ext></a:extLst>";
  TPictureRead read(PicturePackage(Body(InRun(Inline(kEmuPerInch, kEmuPerInch / 2, Blip("rPng", svgExtension)))), ""));
  ASSERT_EQ(read.Doc().Shapes().size(), 1u);
  EXPECT_EQ(read.Doc().Shapes()[0]->Graphic().Kind(), TGraphicKind::Svg);
}

TEST(DocxPictureReader, LinkedPicturesBecomeIncludePictureFieldsAndOutsideTargetsNothing) {
  // Percent escapes are decoded in the field code, so My%20Pictures becomes My Pictures. Two of
  // the last three targets climb out of the package, and the third stays inside but names an entry
  // that does not exist; these give neither field nor shape.
  const struct {
    std::string target;
    std::string mode;
    std::u16string code;  // empty: no field
  } cases[] = {
      {"file:///C:/My%20Pictures/a%20b.png", "External", u"INCLUDEPICTURE \"file:///C:/My Pictures/a b.png\""},
      {"http://example.com/x.png", "External", u"INCLUDEPICTURE \"http://example.com/x.png\""},
      // A scheme makes a link whatever the mode says.
      {"http://example.com/y.png", "", u"INCLUDEPICTURE \"http://example.com/y.png\""},
      {"../../../etc/passwd", "", u""},
      {"/../outside.png", "", u""},
      {"media/missing.png", "", u""},
  };
  for (const auto& c : cases) {
    // The blip uses r:embed even for the links, so it is the relationship and not the attribute
    // that makes a picture a linked one.
    TPictureRead read(PicturePackage(Body(InRun(Inline(kEmuPerInch, kEmuPerInch, Blip("rX")))), Relationship("rX", c.target, c.mode)));
    EXPECT_TRUE(read.Doc().Shapes().empty()) << c.target;
    const std::vector<const TField*> fields = read.Fields(TFieldKind::Field);
    if (c.code.empty()) {
      EXPECT_TRUE(fields.empty()) << c.target;
      continue;
    }
    ASSERT_EQ(fields.size(), 1u) << c.target;
    EXPECT_EQ(fields[0]->text, c.code);
  }
}

TEST(DocxPictureReader, AnchoredPicturesFloatWithTheirPositionAndWrapping) {
  const std::string anchor =
      "<w:drawing><wp:anchor behindDoc=\"1\" layoutInCell=\"0\" relativeHeight=\"7\" distL=\"11\" distT=\"12\" distR=\"13\" distB=\"14\">"
      "<wp:positionH relativeFrom=\"page\"><wp:posOffset>914400</wp:posOffset></wp:positionH>"
      "<wp:positionV relativeFrom=\"paragraph\"><wp:align>center</wp:align></wp:positionV>"
      "<wp:extent cx=\"914400\" cy=\"457200\"/><wp:wrapTight wrapText=\"left\"><wp:wrapPolygon><wp:start x=\"0\" y=\"0\"/>"
      "<wp:lineTo x=\"0\" y=\"21600\"/><wp:lineTo x=\"21600\" y=\"x\"/><wp:lineTo x=\"21600\" y=\"0\"/></wp:wrapPolygon></wp:wrapTight>" +
      Graphic(Blip("rPng")) + "</wp:anchor></w:drawing>";
  TPictureRead read(PicturePackage(Body(InRun(anchor)), ""));
  ASSERT_EQ(read.Doc().Shapes().size(), 1u);
  const TShapeProps& props = read.Doc().Shapes()[0]->Props();
  // The offset of 914400 EMU is 1440 twips, and the extent of one inch puts the right edge at
  // 2880. The vertical position is an alignment without an offset, so the top stays 0 and the
  // bottom is the height, 457200 / 635 = 720.
  EXPECT_EQ(props.position.left, 1440);
  EXPECT_EQ(props.position.right, 2880);
  EXPECT_EQ(props.position.top, 0);
  EXPECT_EQ(props.position.bottom, 720);
  EXPECT_EQ(props.GetProp(kShapePropPosRelH), srPage);
  EXPECT_EQ(props.GetProp(kShapePropPosV), saCentre);
  // A vertical position relative to the paragraph is stored as srColumn.
  EXPECT_EQ(props.GetProp(kShapePropPosRelV), srColumn);
  EXPECT_EQ(props.GetProp(kShapePropBehindDocument), 1);
  EXPECT_EQ(props.GetProp(kShapePropLayoutInCell), 0);
  // The wrap distances keep the numbers of the file and are not turned into twips.
  EXPECT_EQ(props.GetProp(kShapePropWrapDistLeft), 11);
  EXPECT_EQ(props.GetProp(kShapePropWrapDistBottom), 14);
  EXPECT_EQ(props.wrapKind, swTight);
  EXPECT_EQ(props.wrapSide, 1);
  EXPECT_EQ(props.zOrder, 7);
  // The third point has x for its y, and reading stops there: the two points before it are kept,
  // and the good point after it is dropped as well.
  EXPECT_EQ(ReadWrapPolygon(props.wrapPolygon).size(), 2u);
  const std::vector<const TField*> anchors = read.Fields(TFieldKind::ShapeAnchor);
  ASSERT_EQ(anchors.size(), 1u);
  // The anchor field and the shape are tied by handle, and the content holds no inline token for a
  // floating shape.
  EXPECT_EQ(anchors[0]->AnchoredShape(), read.Doc().Shapes()[0]->Handle());
  EXPECT_EQ(read.Content().find("<27:"), std::string::npos);

  // The same anchor in a note is an inline picture.
  TPictureRead inNote(PicturePackage(Body(InRun(anchor)), ""), true);
  ASSERT_EQ(inNote.Doc().Shapes().size(), 1u);
  EXPECT_TRUE(inNote.Fields(TFieldKind::ShapeAnchor).empty());
  EXPECT_NE(inNote.Content().find("<27:"), std::string::npos);
}

TEST(DocxPictureReader, VmlPicturesAndHorizontalRules) {
  TPictureRead read(PicturePackage(
      Body(InRun("<w:pict><v:shape style=\"width:2in;height:72pt\"><v:imagedata r:id=\"rPng\"/><o:lock aspectratio=\"t\"/></v:shape></w:pict>") +
           InRun("<w:pict><v:rect style=\"width:300pt;height:1.5pt\" o:hr=\"t\" o:hrpct=\"500\" o:hralign=\"center\" fillcolor=\"#FF0000\"/></w:pict>") +
           InRun("<w:pict><v:rect o:hr=\"t\" fillcolor=\"Navy\"/></w:pict>") +
           InRun("<w:pict><v:rect style=\"width:10pt\"/></w:pict>")),
      ""));
  // Four rectangles and shapes go in and three come out: the last v:rect has neither a picture nor
  // o:hr and is left out.
  ASSERT_EQ(read.Doc().Shapes().size(), 3u);
  const TShapeProps& picture = read.Doc().Shapes()[0]->Props();
  // Two inches over the natural inch give 200, and 72pt is one inch, so the height gives 100.
  EXPECT_EQ(picture.scaleX, 200);
  EXPECT_EQ(picture.scaleY, 100);
  EXPECT_EQ(picture.GetProp(kShapePropLockAspectRatio), 1);
  const TShape& rule = *read.Doc().Shapes()[1];
  EXPECT_TRUE(rule.IsHorizontalRule());
  // o:hrpct is in tenths of a percent, so 500 is half the width. The sizes are in twips, 20 to the
  // point: 300pt gives 6000 and 1.5pt gives 30.
  EXPECT_EQ(rule.Props().GetProp(kShapePropPctHR), 500);
  EXPECT_EQ(rule.Props().GetProp(kShapePropAlignHR), 1);
  EXPECT_EQ(rule.Props().GetProp(kShapePropDxWidthHR), 6000);
  EXPECT_EQ(rule.Props().GetProp(kShapePropDxHeightHR), 30);
  // Colours are stored with red in the lowest byte, so #FF0000 becomes 0x0000FF.
  EXPECT_EQ(rule.Props().GetProp(kShapePropFillColor), 0x0000FF);
  const TShape& navy = *read.Doc().Shapes()[2];
  // Without o:hrpct the rule takes the full width, 1000 tenths of a percent. Navy is #000080,
  // which is 0x800000 with blue in the highest byte.
  EXPECT_EQ(navy.Props().GetProp(kShapePropPctHR), 1000);
  EXPECT_EQ(navy.Props().GetProp(kShapePropFillColor), 0x800000);
}

// An SVG whose root gives a size below one pixel is taken as giving none: 100 x 100 pixels, scaled
// to the extent, never a division by zero.
TEST(DocxPictureReader, APictureWithoutANaturalSizeIsNoDivisionByZero) {
  TDocxPackage package = PicturePackage(
      Body(InRun(Inline(2 * kEmuPerInch, kEmuPerInch, Blip("rZero"))) +
           InRun("<w:pict><v:shape style=\"width:2in;height:1in\"><v:imagedata r:id=\"rZero\"/></v:shape></w:pict>")),
      Relationship("rZero", "media/zero.svg"));
  package.parts["word/media/zero.svg"] = "<svg xmlns='http://www.w3.org/2000/svg' width='0.4' height='0.4'><rect width='1' height='1'/></svg>";
  TPictureRead read(package);
  ASSERT_EQ(read.Doc().Shapes().size(), 2u);
  for (const TShape* shape : read.Doc().Shapes()) {
    // 100 pixels at 15 twips are 1500. Two inches are 2880 twips, 192 percent of that, and one
    // inch gives 96. The DrawingML and the VML picture have to come to the same numbers.
    EXPECT_EQ(shape->Props().naturalWidth, 1500);
    EXPECT_EQ(shape->Props().scaleX, 192);
    EXPECT_EQ(shape->Props().scaleY, 96);
  }
}

// A PNG that cannot be read, whatever is wrong with it, never stops the document from opening: the
// text around it is all there.
TEST(DocxPictureReader, UnreadablePngPicturesLeaveTheDocumentOpening) {
  // This goes through the whole loader and not through TPictureRead, since the point is that
  // opening succeeds. The three runs share one paragraph, so paragraph 0 must hold the text from
  // both sides of the picture.
  for (const auto& [name, png] : testsupport::DamagedPngFiles()) {
    SCOPED_TRACE(name);
    TDocxPackage package;
    package.body = "<w:p><w:r><w:t>before</w:t></w:r><w:r " + std::string(kNamespaces) + ">" +
                   Inline(kEmuPerInch, kEmuPerInch, Blip("rBad")) + "</w:r><w:r><w:t>after</w:t></w:r></w:p>";
    package.parts["word/media/bad.png"] = std::string(png.begin(), png.end());
    package.parts["word/_rels/document.xml.rels"] =
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
        Relationship("rBad", "media/bad.png") + "</Relationships>";
    const std::unique_ptr<TDoc> doc = docxtest::LoadDocxBytes(platform::ReadWholeFile(package.Write("damaged-png.docx")), "damaged-png.docx");
    std::u16string text;
    doc->Par(0).BuildText(text);
    EXPECT_NE(text.find(u"before"), std::u16string::npos);
    EXPECT_NE(text.find(u"after"), std::u16string::npos);
    // The test leaves open whether a shape is made for the damaged file; if there is one, it has
    // no raster image.
    for (TShape* shape : doc->Shapes()) EXPECT_EQ(shape->Graphic().GetRasterImage(), nullptr);
  }
}
