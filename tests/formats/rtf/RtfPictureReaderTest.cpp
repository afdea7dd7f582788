// Pictures and shapes read from RTF: kinds, sizes and scales, hex and binary data, the JPEG and
// SVG companions, damaged pictures, floating shapes and text boxes.

#include "formats/rtf/RtfPictureReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "base/OptionRecords.h"
#include "document/model/DocGraphic.h"
#include "document/model/Field.h"
#include "document/model/Shape.h"
#include "formats/rtf/RtfInput.h"
#include "platform/Bitmap.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/formats/rtf/RtfReadFixture.h"
#include "tests/formats/rtf/RtfWriterFixture.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/PngBytes.h"
#include "tests/support/ScopedOptions.h"

namespace {

// No pixel is set: the tests need only a picture that decodes and whose size they know.
std::vector<uint8_t> Png(int width, int height) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits24));
  return platform::EncodePng(bitmap);
}

// Two lower case digits for each byte, the high half first, so 0x4f becomes "4f".
std::string Hex(const std::vector<uint8_t>& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const uint8_t b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// Gives a zlib stream. compressBound is the most it can need; compress then sets size to what it
// used, and the vector is cut to that.
std::vector<uint8_t> Compressed(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::vector<uint8_t> packed(size);
  EXPECT_EQ(compress(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size()), Z_OK);
  packed.resize(size);
  return packed;
}

// Its 10 by 20 pixels become 150 by 300 twips, at 15 twips to the pixel.
const std::string kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"20\"><rect width=\"10\" height=\"20\"/></svg>";

// Joins the paragraphs with nothing between them. Each starts from a fresh string, so nothing is
// left over from the one before.
std::u16string TextOf(const TDoc& doc) {
  std::u16string text;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    std::u16string par;
    doc.Par(i).BuildText(par);
    text += par;
  }
  return text;
}

}  // namespace

TEST(RtfPictureReader, KindsSizesAndScales) {
  const std::string png = Hex(Png(4, 2));
  const struct {
    // Put directly behind the "\pict" word, so it has to begin with a backslash or a brace.
    std::string pict;
    TGraphicKind kind;
    // Sizes are in twips and scales in percent. Without a goal size, 4 by 2 pixels give 60 by 30
    // and the scale in the file is not used. Otherwise scales are held between 1 and 1000, so 0
    // reads as 1 and 5000 as 1000.
    int32_t width, height, scaleX, scaleY;
  } cases[] = {
      {"\\pngblip\\picwgoal1440\\pichgoal720 " + png, TGraphicKind::Png, 1440, 720, 100, 100},
      // Without a goal size: the pixels at 15 twips, at 100 %.
      {"\\pngblip\\picscalex50 " + png, TGraphicKind::Png, 60, 30, 100, 100},
      {"\\pngblip\\picwgoal100\\pichgoal100\\picscalex0\\picscaley5000 " + png, TGraphicKind::Png, 100, 100, 1, 1000},
      // Hex broken by line ends decodes as if unbroken.
      {"\\pngblip\\picwgoal10\\pichgoal10 " + png.substr(0, 7) + "\r\n" + png.substr(7, 30) + "\n" + png.substr(37),
       TGraphicKind::Png, 10, 10, 100, 100},
      {"{\\*\\svgdata " + Hex(Compressed(kSvg)) + "}\\pngblip " + png, TGraphicKind::Svg, 150, 300, 100, 100},
  };
  for (const auto& c : cases) {
    TRtfRead read("{\\rtf1 a{\\pict" + c.pict + "}b}");
    // Has to be an ASSERT, as the next line takes the first shape.
    ASSERT_EQ(read.doc->Shapes().size(), 1u) << c.pict;
    const TShape& shape = *read.doc->Shapes()[0];
    EXPECT_EQ(shape.Graphic().Kind(), c.kind) << c.pict;
    EXPECT_EQ(shape.Props().naturalWidth, c.width) << c.pict;
    EXPECT_EQ(shape.Props().naturalHeight, c.height) << c.pict;
    EXPECT_EQ(shape.Props().scaleX, c.scaleX) << c.pict;
    EXPECT_EQ(shape.Props().scaleY, c.scaleY) << c.pict;
    EXPECT_FALSE(shape.IsFloating());
    // An inline picture is one 27 token that carries the shape's handle, in its place between the
    // letters around it.
    EXPECT_EQ(read.Dump(), "0|a<27:" + std::to_string(shape.Handle()) + ">b\n") << c.pict;
  }
}

TEST(RtfPictureReader, JpegBesideAMetafileWins) {
  platform::TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(8, 8, platform::TPixelFormat::Bits24));
  const std::string jpeg = Hex(platform::EncodeJpeg(bitmap, 90));
  // The JPEG sits in a group of its own inside the metafile picture, and the hex behind that group
  // belongs to the metafile. The two must not be mixed.
  TRtfRead read("{\\rtf1{\\pict\\wmetafile8\\picwgoal120\\pichgoal120{\\*\\jpegdata " + jpeg + "} 0100090000}}");
  ASSERT_EQ(read.doc->Shapes().size(), 1u);
  EXPECT_EQ(read.doc->Shapes()[0]->Graphic().Kind(), TGraphicKind::Jpeg);
}

TEST(RtfPictureReader, BinaryDataIsTakenWhateverItHolds) {
  const std::string rtf = "{\\pict\\pngblip\\bin5 a}\\{b ";
  // Skips the six characters of "{\pict", because the picture reader starts behind that word.
  std::vector<uint8_t> bytes(rtf.begin() + 6, rtf.end());
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, bytes.data(), static_cast<int32_t>(bytes.size()));
  TDocLoadContext context(*doc, options);
  StartInputWindow(context);
  TRtfInput input(context);
  TRtfPicture picture;
  ReadRtfPicture(input, picture, [] {});
  // The count alone decides: the five bytes hold a closing brace, a backslash and an opening
  // brace, and none of them may act as RTF.
  EXPECT_EQ(std::string(picture.data.begin(), picture.data.end()), "a}\\{b");
  EXPECT_EQ(picture.kind, TRtfPictureKind::Png);
  EXPECT_EQ(input.Available(), 0u);  // the group's "}" after the bytes ended it

  // A whole picture as "\bin", and the text after it.
  const std::vector<uint8_t> png = Png(3, 3);
  // The bytes are copied as a range and not as a C string, since a PNG holds zero bytes.
  TRtfRead read("{\\rtf1{\\pict\\pngblip\\bin" + std::to_string(png.size()) + " " + std::string(png.begin(), png.end()) + "}x}");
  ASSERT_EQ(read.doc->Shapes().size(), 1u);
  // Three pixels at 15 twips each.
  EXPECT_EQ(read.doc->Shapes()[0]->Props().naturalWidth, 45);
  EXPECT_EQ(TextOf(*read.doc).back(), u'x');
}

TEST(RtfPictureReader, DamagedPicturesLeaveNoShapeAndTheRestLoads) {
  // 65 << 20 is 68157440 spaces, which shrink to a small stream. The file stays short, and only
  // inflating it shows the size.
  const std::string bomb = Hex(Compressed(std::string(65u << 20, ' ')));
  for (const std::string& pict : std::vector<std::string>{
           "\\pngblip\\picwgoal100\\pichgoal100 89504e470d0a1a0a0000",  // corrupt data
           "\\pngblip\\bin999999999 89504e47",                         // more than the file holds
           "\\picwgoal100\\pichgoal100 89504e47",                      // no kind
           "\\pngblip\\picwgoal100\\pichgoal100",                      // no data
           "{\\*\\svgdata " + bomb + "}\\pngblip 00",                  // inflates past the bound
       }) {
    TRtfRead read("{\\rtf1 a{\\pict" + pict + "}b\\par c}");
    EXPECT_TRUE(read.doc->Shapes().empty()) << pict.substr(0, 60);
    // The letters on both sides of the picture meet, and the next paragraph follows, so the reader
    // found the end of the group in spite of the damage.
    EXPECT_EQ(read.Dump(), "0|ab<mark>\n0|c\n") << pict.substr(0, 60);
  }
}

// A PNG that cannot be read, whatever is wrong with it, never stops the document from opening.
TEST(RtfPictureReader, UnreadablePngPicturesLeaveTheDocumentOpening) {
  for (const auto& [name, png] : testsupport::DamagedPngFiles()) {
    // The goal size is given, so the shape has to be dropped for its data and not for want of a
    // size.
    TRtfRead read("{\\rtf1 a{\\pict\\pngblip\\picwgoal100\\pichgoal100 " + Hex(png) + "}b\\par c}");
    EXPECT_TRUE(read.doc->Shapes().empty()) << name;
    EXPECT_EQ(read.Dump(), "0|ab<mark>\n0|c\n") << name;
  }
}

TEST(RtfPictureReader, FloatingShapesTextBoxesAndRules) {
  const std::string png = Hex(Png(2, 2));
  // Holds the picture twice: in the shape itself, and in the "\shprslt" group for readers that do
  // not know shapes. Only the first may count, hence the single shape expected below. The property
  // with an unknown name must be passed over without harm to those after it.
  TRtfRead floating("{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright1540\\shpbottom920\\shpwr4\\shpz3"
                    "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn posh}{\\sv 2}}{\\sp{\\sn unknownName}{\\sv 9}}"
                    "{\\sp{\\sn pWrapPolygonVertices}{\\sv 8;4;(0,0);(21600,0);(0,21600);(0,0)}}"
                    "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picwgoal300\\pichgoal300 " + png + "}}}}"
                    "{\\shprslt{\\pict\\pngblip " + png + "}}}b}");
  ASSERT_EQ(floating.doc->Shapes().size(), 1u);
  const TShape& shape = *floating.doc->Shapes()[0];
  EXPECT_EQ(shape.Props().wrapKind, swTight);
  EXPECT_EQ(shape.Props().zOrder, 3);
  // Left, top, right and bottom, as the four position words give them.
  EXPECT_EQ(shape.Props().position, (platform::TRect{100, 200, 1540, 920}));
  EXPECT_EQ(shape.Props().GetProp(kShapePropPosH), 2);
  EXPECT_EQ(ReadWrapPolygon(shape.Props().wrapPolygon).size(), 3u);  // the closing point is the first
  EXPECT_EQ(shape.Props().naturalWidth, 300);
  ASSERT_EQ(floating.doc->RangeObjects().size(), 1u);
  const TField& anchor = *floating.doc->RangeObjects()[0];
  EXPECT_EQ(anchor.Kind(), TFieldKind::ShapeAnchor);
  EXPECT_EQ(anchor.AnchoredShape(), shape.Handle());
  const std::string handle = std::to_string(anchor.Handle());
  // A floating shape puts no 27 token in the text. The 28 and 29 tokens open and close its anchor
  // and carry the handle of the anchor field, which in turn leads to the shape.
  EXPECT_EQ(floating.Dump(), "0|a<28:" + handle + "><29:" + handle + ">b\n");

  // A text box gives its text to the flow and no shape.
  TRtfRead textBox("{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt in\\par box}}}b}");
  EXPECT_TRUE(textBox.doc->Shapes().empty());
  // The text starts in the paragraph that holds "a" and ends in the one that goes on with "b"; the
  // "\par" inside the box splits them.
  EXPECT_EQ(textBox.Dump(), "0|ain<mark>\n0|boxb\n");
  // A shape without a picture is dropped.
  TRtfRead empty("{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 0000}}}}}b}");
  EXPECT_TRUE(empty.doc->Shapes().empty());
  EXPECT_EQ(empty.Dump(), "0|ab\n");

  // A rule is drawn in its colour whatever picture it carries.
  TRtfRead rule("{\\rtf1{\\pict{\\*\\picprop{\\sp{\\sn fHorizRule}{\\sv 1}}}\\wmetafile8 0000}}");
  ASSERT_EQ(rule.doc->Shapes().size(), 1u);
  EXPECT_TRUE(rule.doc->Shapes()[0]->IsHorizontalRule());
  EXPECT_EQ(rule.doc->Shapes()[0]->Graphic().Kind(), TGraphicKind::Png);
}

// Notes hold no floating shapes: a shape there is read as the note's text, its picture inline.
TEST(RtfPictureReader, AShapeInANoteIsItsTextAndAnInlinePicture) {
  const std::string png = Hex(Png(2, 2));
  bool loaded = false;
  const std::unique_ptr<TDoc> doc =
      LoadRtfBytes("{\\rtf1 a\\chftn{\\footnote n{\\shp{\\*\\shpinst\\shpwr2{\\sp{\\sn posh}{\\sv 2}}"
                   "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + png + "}}}}}}b\\par}",
                   &loaded);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(doc->Shapes().size(), 1u);
  const TShape& shape = *doc->Shapes()[0];
  EXPECT_EQ(shape.Props().wrapKind, swInline);
  // The position is given in the RTF but has no meaning for an inline picture, so it must not be
  // kept.
  EXPECT_FALSE(shape.Props().HasProp(kShapePropPosH));
  const std::string dump = DumpDocumentModel(*doc);
  // The picture's 27 token stands inside the note, between its text and its closing mark.
  EXPECT_NE(dump.find("1|<28:F1>n<27:P0><mark><29:F1>\n"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("kind 7"), std::string::npos) << dump;
}

TEST(RtfPictureReader, WhatTheWriterWritesReadsBackEqual) {
  const std::vector<uint8_t> png = Png(5, 3);
  // Pictures can be written as hex digits or as raw bytes, and both ways must read back the same.
  for (const bool binary : {false, true}) {
    TRtfFixture fixture({});
    auto* shape = new TShape(fixture.doc.get());
    // Far from the 75 by 45 twips that 5 by 3 pixels would give, and with two different scales, so
    // a lost size or swapped values would show.
    shape->Props().naturalWidth = 1500;
    shape->Props().naturalHeight = 900;
    shape->Props().scaleX = 50;
    shape->Props().scaleY = 70;
    shape->Props().SetProp(kShapePropPosH, 2);
    shape->Graphic().SetKind(TGraphicKind::Png);
    ASSERT_TRUE(shape->Graphic().SetFile({}, png, false));
    fixture.doc->AddShape(shape);
    // The text refers to the shape by its handle, which is taken once the shape is in the
    // document.
    FillParagraphs(*fixture.doc, {{TContentBuilder().Text(u"p").Token(ttShape, static_cast<int32_t>(shape->Handle())).Mark()}});
    testsupport::TScopedOptions options(WriterOptions());
    options->compactRtf = true;
    options->binaryPictures = binary;
    TRtfRead read(fixture.WriteToFileAndRead());
    ASSERT_EQ(read.doc->Shapes().size(), 1u) << binary;
    const TShape& back = *read.doc->Shapes()[0];
    EXPECT_EQ(back.Graphic().Kind(), TGraphicKind::Png);
    // The very same bytes: the picture is stored as it was and not encoded again.
    EXPECT_EQ(back.Graphic().FileBytes(), png);
    EXPECT_TRUE(back.Props().SameAs(shape->Props())) << binary;
  }
}

TEST(RtfPictureReader, InsideAShapeFieldTheShapeIsInlineAndTheResultPictureGoes) {
  const std::string png = Hex(Png(2, 2));
  const std::string rtf = "{\\rtf1{\\shp{\\*\\shpinst\\shpwr2{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + png +
                          "}}}}}{\\pict\\pngblip " + png + "}}";
  std::vector<uint8_t> bytes(rtf.begin(), rtf.end());
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, bytes.data(), static_cast<int32_t>(bytes.size()));
  TDocLoadContext context(*doc, options);
  StartInputWindow(context);
  // The reader is inside the result of a SHAPE field.
  ASSERT_NE(NewFieldFromCode(context, u"SHAPE  \\* MERGEFORMAT", kFieldTypeShape, false), nullptr);
  ASSERT_TRUE(ReadRtfFile(context));
  ASSERT_EQ(doc->Shapes().size(), 1u);
  const TShape& shape = *doc->Shapes()[0];
  EXPECT_FALSE(shape.IsFloating());
  std::string text = DumpDocument(*doc);
  // The shape is in the text as an inline token, not through an anchor.
  EXPECT_NE(text.find("<27:" + std::to_string(shape.Handle()) + ">"), std::string::npos) << text;
}
