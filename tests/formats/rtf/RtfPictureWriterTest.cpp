// Pictures and shapes in RTF: the picture forms and encodings, JPEG and SVG companions, wrap
// polygons and horizontal rules.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Memory.h"
#include "base/WordLists.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "formats/OutputBuffer.h"
#include "formats/WriterFrame.h"
#include "formats/rtf/RtfWriter.h"
#include "platform/Bitmap.h"
#include "platform/FileIo.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"
#include "platform/UserPrompt.h"
#include "tests/formats/rtf/RtfWriterFixture.h"
#include "tests/support/ScopedOptions.h"

namespace {

// Byte x of row y becomes x * 7 + y modulo 256, so byte 40 of row 2 is 282 - 256 = 26. The pixels
// are the same on each run.
platform::TBitmap Filled(int width, int height) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits24));
  for (int y = 0; y < height; ++y)
    for (size_t x = 0; x < bitmap.RowBytes(); ++x) bitmap.ScanLine(y)[x] = static_cast<uint8_t>(x * 7 + y);
  return bitmap;
}

// A document whose one paragraph holds the shape inline; the document owns the shape.
struct TPictureDoc {
  // The natural size is in twips: 1440 by 720 is one inch by half an inch, which the tests meet
  // again as \picw2540\pich1270 in hundredths of a millimetre.
  TPictureDoc(TGraphicKind kind, std::vector<uint8_t> bytes) : fixture({}) {
    shape = new TShape(fixture.doc.get());
    shape->Props().naturalWidth = 1440;
    shape->Props().naturalHeight = 720;
    shape->Graphic().SetKind(kind);
    EXPECT_TRUE(shape->Graphic().SetFile({}, bytes, false));
    fixture.doc->AddShape(shape);
    // The text refers to the shape only by its handle, carried as the value of the ttShape token.
    FillParagraphs(*fixture.doc, {{TContentBuilder().Text(u"p").Token(ttShape, static_cast<int32_t>(shape->Handle())).Mark()}});
  }
  TRtfFixture fixture;
  // Borrowed: valid only as long as fixture, whose document holds the shape.
  TShape* shape = nullptr;
};

// Gives at most n bytes as lower-case hex, high half first, so 0x4D becomes 4d.
std::string Hex(const std::vector<uint8_t>& bytes, size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < std::min(n, bytes.size()); ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  return out;
}

}  // namespace

TEST(RtfPictureWriter, PngCompactAsHexOrBinary) {
  const std::vector<uint8_t> png = platform::EncodePng(Filled(4, 3));
  TPictureDoc picture(TGraphicKind::Png, png);
  testsupport::TScopedOptions options(WriterOptions());
  options->compactRtf = true;
  const std::string hex = picture.fixture.WriteToFileAndRead();
  // The needle starts with the end of the shape's last property, so the picture must follow
  // directly; the closing brace proves that nothing comes after the PNG bytes.
  EXPECT_NE(hex.find("{\\sv 75}}}\\pngblip\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 " + Hex(png, png.size()) + "}"),
            std::string::npos)
      << hex;
  options->binaryPictures = true;
  const std::string binary = picture.fixture.WriteToFileAndRead();
  const std::string raw(png.begin(), png.end());
  // \bin takes the byte count and one space, then the raw bytes. raw is built from iterators, so
  // zero bytes inside the PNG do not cut the comparison short.
  EXPECT_NE(binary.find("\\pichgoal720\\bin" + std::to_string(png.size()) + " " + raw + "}"), std::string::npos);
  EXPECT_EQ(BinaryPictures(), 0);
}

TEST(RtfPictureWriter, NonCompactWritesWindowsMetafile) {
  TPictureDoc picture(TGraphicKind::Png, platform::EncodePng(Filled(4, 3)));
  const std::string rtf = picture.fixture.WriteToFileAndRead();
  const size_t pict = rtf.find("{\\sv 75}}}\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 ");
  ASSERT_NE(pict, std::string::npos) << rtf;
  // A Windows metafile in memory: type 1, header of 9 words, version 3.
  EXPECT_EQ(rtf.substr(rtf.find("pichgoal720 ", pict) + 12, 12), "010009000003");
}

TEST(RtfPictureWriter, JpegIntoMemoryCarriesItsBytes) {
  const std::vector<uint8_t> jpeg = platform::EncodeJpeg(Filled(8, 8), 90);
  TPictureDoc picture(TGraphicKind::Jpeg, jpeg);
  const std::string rtf = picture.fixture.WriteToMemory();
  const size_t data = rtf.find("{\\*\\jpegdata " + Hex(jpeg, jpeg.size()) + "}");
  ASSERT_NE(data, std::string::npos) << rtf;
  // A missing metafile fails here too, since find then returns npos, the largest size_t.
  EXPECT_LT(rtf.find("\\wmetafile8"), data);
}

TEST(RtfPictureWriter, SvgCarriesItsCompressedText) {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\"/></svg>";
  TPictureDoc picture(TGraphicKind::Svg, std::vector<uint8_t>(svg.begin(), svg.end()));
  testsupport::TScopedOptions options(WriterOptions());
  options->compactRtf = true;
  const std::string rtf = picture.fixture.WriteToFileAndRead();
  // The SVG text as a zlib stream, followed by the PNG rendering.
  TDocGraphic& graphic = picture.shape->Graphic();
  const std::vector<uint8_t>& stream = graphic.SvgZlibStream();
  EXPECT_EQ(InflateZlibStream(stream), svg);
  const size_t data = rtf.find("{\\sv 75}}}{\\*\\svgdata " + Hex(stream, stream.size()) + "}");
  ASSERT_NE(data, std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\pngblip", data), std::string::npos);
  // Made once and kept with the picture, also while it is unloaded.
  graphic.SetUnloaded(true);
  EXPECT_EQ(&graphic.SvgZlibStream(), &stream);
  EXPECT_EQ(InflateZlibStream(graphic.SvgZlibStream()), svg);
}

TEST(RtfPictureWriter, CancelledWriteInsideSvgTextLeavesBinaryPicturesAlone) {
  // Random text defeats compression: the SVG's zlib text fills more than one output block.
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><!-- ";
  // A fixed seed and arithmetic modulo 2^32 give the same letters on each run. One of 26 even
  // choices carries about 4.7 bits, so 100000 letters stay near 58,750 bytes when compressed,
  // twice that as hex.
  uint32_t seed = 12345;
  for (int i = 0; i < 100000; ++i) {
    seed = seed * 1103515245 + 12345;
    svg += static_cast<char>('a' + (seed >> 16) % 26);
  }
  svg += " --></svg>";
  TPictureDoc picture(TGraphicKind::Svg, std::vector<uint8_t>(svg.begin(), svg.end()));
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Cancel");
  // Each block handed over fails, and the scripted Cancel answers the question that follows. One
  // prompt in all means that the writer stops instead of asking again for later blocks.
  TOutputBuffer output([](const uint8_t*, size_t) { throw platform::EFileError(platform::TFileErrorKind::WriteFailed, "x", 28); },
                       u"x", false, 0);
  TDocSavingOptions options;
  TDocWriteContext context(*picture.fixture.doc, options, output);
  CollectDocumentResources(context);
  EXPECT_EQ(WriteRtf(context), 2);
  EXPECT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(BinaryPictures(), 0);
}

TEST(RtfPictureWriter, WrapPolygonAndHorizontalRule) {
  TPictureDoc picture(TGraphicKind::Png, platform::EncodePng(Filled(2, 2)));
  TShape& shape = *picture.shape;
  WriteWrapPolygon(shape.Props().wrapPolygon, {{0, 0}, {21600, 0}, {21600, 10000}, {0, 21600}});
  shape.Props().wrapKind = swTight;
  // Left, top, right, bottom: 1540 - 100 and 920 - 200 give back the natural size of 1440 by 720.
  shape.Props().position = {100, 200, 1540, 920};
  TMemory target;
  TDocSavingOptions options;
  options.target = &target;
  options.flags = sfSelectedShapes;
  picture.fixture.doc->selectedShapes = {&shape};
  ASSERT_TRUE(WriteDocument(*picture.fixture.doc, options).Ok());
  const std::string rtf(reinterpret_cast<const char*>(target.Data()), static_cast<size_t>(target.Length()));
  EXPECT_NE(rtf.find("{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright1540\\shpbottom920"), std::string::npos) << rtf;
  // Four points went in and five come out, because the writer closes the polygon by repeating the
  // first one.
  EXPECT_NE(rtf.find("{\\sv 8;5;(0,0);(21600,0);(21600,10000);(0,21600);(0,0)}"), std::string::npos) << rtf;

  TPictureDoc rule(TGraphicKind::Png, platform::EncodePng(Filled(1, 1)));
  rule.shape->Props().SetProp(kShapePropPctHR, 100);
  // A rule without a height of its own is written 30 twips high, while the width stays 1440.
  rule.shape->Props().naturalHeight = 0;
  EXPECT_NE(rule.fixture.WriteToMemory().find("\\picwgoal1440\\pichgoal30 "), std::string::npos);
}
