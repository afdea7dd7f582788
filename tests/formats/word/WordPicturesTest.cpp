/*
 * Feeds TWordPictureReader with data built by hand, byte for byte, and checks the shapes, tokens
 * and anchors that end up in the document. The helpers nest from the inside out: a blip goes into
 * a store entry, shape records and properties go into containers, and Picture puts the header of
 * an inline picture in front. For drawn objects SetDrawing lays out linked parts: the anchor table
 * leads from a text position to a shape id, the shape names a blip by number, and the blip's store
 * entry gives an offset in the text stream.
 */
#include "formats/word/WordPictures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "base/PictureOptions.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "formats/ReaderFrame.h"
#include "formats/word/DrawingRecords.h"
#include "platform/BmpCodec.h"
#include "platform/ByteOrder.h"
#include "platform/EmfWriter.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"
#include "platform/WmfWriter.h"
#include "tests/support/ContentBuilder.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Put16 and Put32 write in place, so the buffer must already reach past the last byte written.
// Only Append makes it grow.
void Put16(TBytes& out, size_t at, uint16_t v) { platform::WriteU16LE(out.data() + at, v); }
void Put32(TBytes& out, size_t at, uint32_t v) { platform::WriteU32LE(out.data() + at, v); }
void Append(TBytes& out, const TBytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// The 8-byte header holds the version in the low four bits with the instance above it, then the
// type, then the length of the body without the header. Instance 75 with version 2 gives 75 * 16 +
// 2 = 0x04B2. The instance has room for 12 bits; the cast drops whatever lies above them.
TBytes Record(uint16_t instance, uint16_t version, uint16_t type, const TBytes& body) {
  TBytes out(8, 0);
  Put16(out, 0, static_cast<uint16_t>(instance << 4 | version));
  Put16(out, 2, type);
  Put32(out, 4, static_cast<uint32_t>(body.size()));
  Append(out, body);
  return out;
}

// Version 0x0F marks a record whose body is itself a row of records. The length covers the
// children with their headers, so two empty children give 16.
TBytes Container(uint16_t type, const std::vector<TBytes>& children) {
  TBytes body;
  for (const TBytes& child : children) Append(body, child);
  return Record(0, 0x0F, type, body);
}

// Each property takes 6 bytes, a number and a 32-bit value. The record's instance holds the number
// of properties, which is how a reader knows where the entries end and the complex data begins:
// with two properties, at byte 12 of the body.
TBytes Properties(const std::vector<std::pair<uint16_t, uint32_t>>& properties, const TBytes& complex = {}) {
  TBytes body;
  for (const auto& [id, value] : properties) {
    const size_t at = body.size();
    body.resize(at + 6);
    Put16(body, at, id);
    Put32(body, at + 2, value);
  }
  Append(body, complex);
  return Record(static_cast<uint16_t>(properties.size()), 3, kPropertyTable, body);
}

// The shape type travels in the record's instance, not in the body. The body starts with the id,
// and its last four bytes stay zero.
TBytes ShapeRecord(uint16_t shapeType, uint32_t shapeId) {
  TBytes body(8, 0);
  Put32(body, 0, shapeId);
  return Record(shapeType, 2, kShapeRecord, body);
}

// A blip: its identifiers (one or two), the tag byte where the kind has one, then the data.
TBytes Blip(uint16_t type, uint16_t instance, int ids, const TBytes& data, bool tag = true) {
  // The filler is not zero, so a reader that skips too few bytes gets visible rubbish before the
  // picture. One identifier and the tag make 17 bytes, two identifiers and the tag 33.
  TBytes body(16 * ids + (tag ? 1 : 0), 0x5A);
  Append(body, data);
  return Record(instance, 0, type, body);
}

// A metafile blip with its 34-byte header; deflated when asked.
TBytes MetafileBlip(uint16_t type, uint16_t instance, const TBytes& metafile, bool deflate, uint32_t statedSize = 0) {
  TBytes data = metafile;
  if (deflate) {
    // compressBound gives the largest size the result can take. compress2 then sets size to the
    // bytes it wrote, and the second resize cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(metafile.size()));
    data.resize(size);
    EXPECT_EQ(compress2(data.data(), &size, metafile.data(), static_cast<uLong>(metafile.size()), 9), Z_OK);
    data.resize(size);
  }
  TBytes header(34, 0);
  Put32(header, 0, statedSize != 0 ? statedSize : static_cast<uint32_t>(metafile.size()));
  Put32(header, 28, static_cast<uint32_t>(data.size()));
  header[32] = deflate ? 0x00 : 0xFE;
  Append(header, data);
  return Blip(type, instance, 1, header, false);
}

// A blip store entry; the blip follows it unless it lies elsewhere (delay above 0).
TBytes BlipEntry(const TBytes& blip, uint32_t delay = 0, uint32_t blipSize = 0) {
  TBytes body(36, 0);
  Put32(body, 20, delay != 0 ? blipSize : static_cast<uint32_t>(blip.size()));
  Put32(body, 28, delay);
  // The name pushes an embedded blip from byte 36 of the body to byte 40, so a reader must reckon
  // with the name's length to find it.
  body[33] = 2;  // a name of two characters
  Append(body, {'a', 0, 'b', 0});
  if (delay == 0) Append(body, blip);
  return Record(6, 2, kBlipStoreEntry, body);
}

// The defaults describe a picture of 2880 by 1440 twips at full size, as scales count tenths of a
// percent. Tests name only the fields they change, in the order declared here.
struct TPicf {
  int16_t mappingMode = 100;
  int16_t extentX = 0;
  int16_t extentY = 0;
  int16_t goalWidth = 2880;
  int16_t goalHeight = 1440;
  uint16_t scaleX = 1000;
  uint16_t scaleY = 1000;
};

// The first field counts the header and the body together, the second the 68 bytes of the header.
// Bytes 12 to 27 and 36 to 67 stay zero.
TBytes Picture(const TPicf& picf, const TBytes& body) {
  TBytes out(68, 0);
  Put32(out, 0, static_cast<uint32_t>(68 + body.size()));
  Put16(out, 4, 68);
  Put16(out, 6, static_cast<uint16_t>(picf.mappingMode));
  Put16(out, 8, static_cast<uint16_t>(picf.extentX));
  Put16(out, 10, static_cast<uint16_t>(picf.extentY));
  Put16(out, 28, static_cast<uint16_t>(picf.goalWidth));
  Put16(out, 30, static_cast<uint16_t>(picf.goalHeight));
  Put16(out, 32, picf.scaleX);
  Put16(out, 34, picf.scaleY);
  Append(out, body);
  return out;
}

// The one odd pixel at (1, 1) lets a test see that a decoded picture has the right colours in the
// right places.
platform::TBitmap SmallBitmap() {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(4, 3, platform::TPixelFormat::Bits24));
  bitmap.Fill(0x3366CC);
  bitmap.SetPixelColor(1, 1, 0x00FF00);
  return bitmap;
}

class WordPicturesTest : public ::testing::Test {
 protected:
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  // Bound to the document made above. A test that replaces doc must make its own context and
  // reader, because ReadInline, and Read in the derived fixture, go on using this one.
  TDocLoadContext context{*doc, options};
  TWordPictureSources sources;
  TBytes data;

  // Reads the picture at the start of the data stream (after 3 bytes of something else).
  bool ReadInline(const TBytes& picture, TWordPictureRun run = {}) {
    data = {1, 2, 3};
    Append(data, picture);
    sources.dataStream = data;
    run.picturePosition = 3;
    TWordPictureReader reader(context, sources);
    return reader.ReadInlinePicture(run);
  }

  std::string Content() const { return DescribeContent(doc->Par(0).Content()); }

  TShape* OnlyShape() {
    EXPECT_EQ(doc->Shapes().size(), 1u);
    return doc->Shapes().empty() ? nullptr : doc->Shapes().front();
  }

  // Spells a token as DescribeContent does, so that the two can be compared: tag 27 with handle 5
  // gives "<27:5>". In these tests 27 is an inline shape, and 28 and 29 are the two ends of a
  // floating shape's anchor.
  static std::string Token(int tag, THandle handle) {
    return "<" + std::to_string(tag) + ":" + std::to_string(static_cast<int32_t>(handle)) + ">";
  }
};

TEST_F(WordPicturesTest, Word6MetafileShowsAtItsGoalSize) {
  sources.version = TWordVersion::Word6;
  const TBytes wmf = platform::WriteBitmapWmf(SmallBitmap());
  // In this version the metafile follows the header directly, without any drawing records. The
  // natural size must come from the goal, 1000 by 700, and not from the extents 400 by 300, which
  // are kept as the metafile's source size.
  ASSERT_TRUE(ReadInline(Picture({.mappingMode = 8, .extentX = 400, .extentY = 300, .goalWidth = 1000, .goalHeight = 700}, wmf)));
  TShape* shape = OnlyShape();
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(Content(), Token(27, shape->Handle()));
  const TDocGraphic& graphic = shape->Graphic();
  EXPECT_EQ(graphic.Kind(), TGraphicKind::Metafile);
  EXPECT_TRUE(graphic.FromWindowsMetafile);
  EXPECT_EQ(graphic.MetafileMappingMode, 8);
  EXPECT_EQ(graphic.SourceWidth, 400);
  EXPECT_EQ(graphic.FileBytes(), wmf);
  EXPECT_EQ(shape->Props().naturalWidth, 1000);
  EXPECT_EQ(shape->Props().naturalHeight, 700);
  EXPECT_EQ(shape->Props().scaleX, 100);
  EXPECT_FALSE(shape->IsFloating());
}

TEST_F(WordPicturesTest, InlineBlipsOfEveryKind) {
  const platform::TBitmap bitmap = SmallBitmap();
  const TBytes png = platform::EncodePng(bitmap);
  const TBytes jpeg = platform::EncodeJpeg(bitmap, 90);
  const TBytes emf = platform::WriteBitmapEmf(bitmap);
  const TBytes wmf = platform::WriteBitmapWmf(bitmap);
  TBytes dib = platform::EncodeDibHeader(bitmap);
  Append(dib, platform::EncodeDibPixels(bitmap));
  struct TCase {
    const char* name;
    TBytes blip;
    TGraphicKind kind;
    TBytes expected;  // the picture's bytes; empty: not compared
  };
  // The two-id rows differ from their neighbours in the instance as well, 0x6E1 against 0x6E0 and
  // 0x46B against 0x46A. The DIB has no expected bytes because it is turned into PNG; its decoded
  // pixel is checked instead.
  const std::vector<TCase> cases = {
      {"png", Blip(kBlipPng, 0x6E0, 1, png), TGraphicKind::Png, png},
      {"png, two ids", Blip(kBlipPng, 0x6E1, 2, png), TGraphicKind::Png, png},
      {"jpeg", Blip(kBlipJpeg, 0x46A, 1, jpeg), TGraphicKind::Jpeg, jpeg},
      {"jpeg, two ids", Blip(kBlipJpeg, 0x46B, 2, jpeg), TGraphicKind::Jpeg, jpeg},
      {"emf, deflated", MetafileBlip(kBlipEmf, 0x3D4, emf, true), TGraphicKind::Metafile, emf},
      {"emf, stored", MetafileBlip(kBlipEmf, 0x3D4, emf, false), TGraphicKind::Metafile, emf},
      {"wmf, deflated", MetafileBlip(kBlipWmf, 0x216, wmf, true), TGraphicKind::Metafile, wmf},
      {"dib", Blip(kBlipDib, 0x7A8, 1, dib), TGraphicKind::Png, {}},
  };
  for (const TCase& test : cases) {
    doc = CreateWindowlessDocument();
    TDocLoadContext caseContext{*doc, options};
    TBytes records = Container(kShapeContainer, {ShapeRecord(75, 1025)});
    // The store entry follows the shape container as a neighbour, not as a child.
    Append(records, BlipEntry(test.blip));
    data = Picture({}, records);
    sources.dataStream = data;
    TWordPictureReader reader(caseContext, sources);
    ASSERT_TRUE(reader.ReadInlinePicture({.picturePosition = 0})) << test.name;
    ASSERT_EQ(doc->Shapes().size(), 1u) << test.name;
    const TDocGraphic& graphic = doc->Shapes().front()->Graphic();
    EXPECT_EQ(graphic.Kind(), test.kind) << test.name;
    if (!test.expected.empty()) {
      EXPECT_EQ(graphic.FileBytes(), test.expected) << test.name;
    }
    // Row 6 is the WMF, the only one that may set the flag; the EMF rows share its graphic kind
    // but must not. A row added before it shifts this index.
    EXPECT_EQ(graphic.FromWindowsMetafile, test.blip == cases[6].blip) << test.name;
    if (test.kind == TGraphicKind::Png) {
      platform::TBitmap decoded;
      ASSERT_EQ(platform::DecodePng(graphic.FileBytes(), PictureDecodeLimits(), decoded), platform::TDecodeStatus::Ok) << test.name;
      EXPECT_EQ(decoded.PixelColor(1, 1), 0x00FF00u) << test.name;
    }
  }
}

TEST_F(WordPicturesTest, PngAtScale500ShowsAtHalfSize) {
  const TBytes png = platform::EncodePng(SmallBitmap());
  // Property 127 must come back as a locked aspect ratio, while 443 must be kept under its own
  // number and value.
  TBytes records = Container(kShapeContainer, {ShapeRecord(75, 1025), Properties({{127, 0x00800080}, {443, 5}})});
  Append(records, BlipEntry(Blip(kBlipPng, 0x6E0, 1, png)));
  ASSERT_TRUE(ReadInline(Picture({.scaleX = 500, .scaleY = 500}, records)));
  TShape* shape = OnlyShape();
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Props().scaleX, 50);
  EXPECT_EQ(shape->Props().scaleY, 50);
  // The scale is kept apart from the size: the natural width stays 2880 and is not halved.
  EXPECT_EQ(shape->Props().naturalWidth, 2880);
  EXPECT_EQ(shape->Props().FindProp(kShapePropLockAspectRatio), 1);
  EXPECT_EQ(shape->Props().FindProp(443), 5);

  // The piece's scale modifier wins; scales stay within 1 and 1000 percent.
  doc = CreateWindowlessDocument();
  TDocLoadContext again{*doc, options};
  TWordPictureReader reader(again, sources);
  // The header in the stream still says 500 for both scales. The run's 20000 means 2000 percent
  // and is capped at 1000; its 5 means half a percent and is raised to 1.
  ASSERT_TRUE(reader.ReadInlinePicture({.picturePosition = 3, .scaleX = 20000, .scaleY = 5}));
  EXPECT_EQ(doc->Shapes().front()->Props().scaleX, 1000);
  EXPECT_EQ(doc->Shapes().front()->Props().scaleY, 1);
}

// The reader must return true in each of these cases: the picture is left out, but the reading of
// the text can go on. All rows share one document, so a row that did insert a shape would make the
// rows after it fail too.
TEST_F(WordPicturesTest, PicturesThatCannotBeShownInsertNothing) {
  const TBytes png = platform::EncodePng(SmallBitmap());
  // Twenty bytes hold the PNG signature and only a part of the first chunk, so the kind is
  // recognisable but nothing can be decoded.
  TBytes truncatedPng(png.begin(), png.begin() + 20);
  const TBytes emf = platform::WriteBitmapEmf(SmallBitmap());
  struct TCase {
    const char* name;
    TBytes picture;
    TWordPictureRun run;
  };
  TBytes unknownBlip = Container(kShapeContainer, {});
  Append(unknownBlip, BlipEntry(Blip(0xF020, 0x6E0, 1, png)));
  TBytes undecodable = Container(kShapeContainer, {});
  Append(undecodable, BlipEntry(Blip(kBlipPng, 0x6E0, 1, truncatedPng)));
  // A metafile that inflates past its stated size is refused.
  TBytes overlong = Container(kShapeContainer, {});
  Append(overlong, BlipEntry(MetafileBlip(kBlipEmf, 0x3D4, emf, true, 100)));
  // The blip behind this record is a good one, so the order alone makes the reader give up the
  // picture.
  TBytes otherRecordFirst = Record(0, 0, 0xF010, {});
  Append(otherRecordFirst, BlipEntry(Blip(kBlipPng, 0x6E0, 1, png)));
  const std::vector<TCase> cases = {
      {"embedded object", Picture({.mappingMode = 8}, platform::WriteBitmapWmf(SmallBitmap())), {.oleObject = true}},
      {"mapping mode 98", Picture({.mappingMode = 98}, platform::WriteBitmapWmf(SmallBitmap())), {}},
      {"unknown blip", Picture({}, unknownBlip), {}},
      {"undecodable", Picture({}, undecodable), {}},
      {"overlong metafile", Picture({}, overlong), {}},
      {"other record first", Picture({}, otherRecordFirst), {}},
      {"no records", Picture({}, {}), {}},
      {"header longer than picture", [] {
         TBytes p = Picture({}, {});
         // The block is 68 bytes long, so a header of 200 bytes would reach past its end.
         Put16(p, 4, 200);
         return p;
       }(), {}},
  };
  for (const TCase& test : cases) {
    ASSERT_TRUE(ReadInline(test.picture, test.run)) << test.name;
    EXPECT_TRUE(doc->Shapes().empty()) << test.name;
    EXPECT_EQ(Content(), "") << test.name;
  }
}

TEST_F(WordPicturesTest, PictureOutsideTheDataStreamEndsTheReading) {
  TBytes picture = Picture({}, {});
  // The picture claims 5000 bytes, but the stream has 71: three foreign bytes and a header of 68.
  // Unlike a picture that merely cannot be shown, a block that runs out of the stream makes the
  // reader return false.
  Put32(picture, 0, 5000);
  EXPECT_FALSE(ReadInline(picture));
  TWordPictureReader reader(context, sources);
  EXPECT_FALSE(reader.ReadInlinePicture({.picturePosition = 1 << 30}));
  // Without a data stream the picture is only left out.
  sources.dataStream = {};
  // No stream at all is told apart from a bad position in a stream: the result is true again, with
  // nothing inserted.
  TWordPictureReader withoutData(context, sources);
  EXPECT_TRUE(withoutData.ReadInlinePicture({.picturePosition = 3}));
  EXPECT_TRUE(doc->Shapes().empty());
}

TEST_F(WordPicturesTest, HorizontalRuleTakesItsFillColour) {
  // The rule's picture stands in for other readers; it is drawn in its fill colour.
  const TBytes png = platform::EncodePng(SmallBitmap());
  TBytes records = Container(kShapeContainer, {ShapeRecord(75, 1025), Properties({{385, 0x0000FF}, {948, 1}})});
  Append(records, BlipEntry(Blip(kBlipPng, 0x6E0, 1, png)));
  ASSERT_TRUE(ReadInline(Picture({}, records)));
  TShape* shape = OnlyShape();
  ASSERT_NE(shape, nullptr);
  EXPECT_TRUE(shape->IsHorizontalRule());
  EXPECT_EQ(shape->Graphic().Kind(), TGraphicKind::Png);
  platform::TBitmap decoded;
  ASSERT_EQ(platform::DecodePng(shape->Graphic().FileBytes(), PictureDecodeLimits(), decoded), platform::TDecodeStatus::Ok);
  // The stored PNG is 4 pixels wide, so a width of 1 shows that the reader has put a picture of
  // its own in its place.
  EXPECT_EQ(decoded.Width(), 1);
  EXPECT_EQ(decoded.PixelColor(0, 0), 0x0000FFu);
}

// ---- Drawn objects.

struct TAnchor {
  int32_t cp = 7;
  uint32_t shapeId = 1026;
  platform::TRect rect{1000, 2000, 3880, 3440};
  uint16_t flags = 2 << 5;  // square wrapping
};

TBytes AnchorTable(const std::vector<TAnchor>& anchors) {
  // One position more than there are anchors, then 26 bytes for each anchor. A single anchor gives
  // 8 + 26 = 34 bytes and starts at byte 8. The last four bytes of each anchor stay zero.
  TBytes out(4 * (anchors.size() + 1) + 26 * anchors.size(), 0);
  for (size_t i = 0; i < anchors.size(); ++i) {
    Put32(out, 4 * i, static_cast<uint32_t>(anchors[i].cp));
    const size_t at = 4 * (anchors.size() + 1) + 26 * i;
    Put32(out, at, anchors[i].shapeId);
    Put32(out, at + 4, static_cast<uint32_t>(anchors[i].rect.left));
    Put32(out, at + 8, static_cast<uint32_t>(anchors[i].rect.top));
    Put32(out, at + 12, static_cast<uint32_t>(anchors[i].rect.right));
    Put32(out, at + 16, static_cast<uint32_t>(anchors[i].rect.bottom));
    Put16(out, at + 20, anchors[i].flags);
  }
  // The closing position ends the last range and has no anchor of its own.
  Put32(out, 4 * anchors.size(), 1000);
  return out;
}

class WordDrawnObjectTest : public WordPicturesTest {
 protected:
  TBytes png = platform::EncodePng(SmallBitmap());
  TBytes wordStream;
  TBytes drawing;
  TBytes anchors;

  // Drawing data of one blip, kept in the "WordDocument" stream, and the given shapes.
  void SetDrawing(const std::vector<TBytes>& shapes, const std::vector<TAnchor>& anchorList = {TAnchor{}}) {
    const TBytes blip = Blip(kBlipPng, 0x6E0, 1, png);
    // The filler keeps the blip away from offset 0, since a delay of 0 means that the blip lies
    // inside the entry. Here the delay is 64.
    wordStream.assign(64, 0);
    const uint32_t delay = static_cast<uint32_t>(wordStream.size());
    Append(wordStream, blip);
    // Some bytes before the group and between the containers are no records.
    drawing = {0, 0};
    Append(drawing, Container(kDrawingGroupContainer,
                              {Record(0, 0, 0xF006, TBytes(16, 0)),
                               Container(kBlipStoreContainer, {BlipEntry(blip, delay, static_cast<uint32_t>(blip.size()))})}));
    drawing.push_back(0);
    std::vector<TBytes> children = {Record(0, 0, 0xF008, TBytes(8, 0))};
    children.push_back(Container(kGroupContainer, shapes));
    Append(drawing, Container(kDrawingContainer, children));
    anchors = AnchorTable(anchorList);
    sources.wordStream = wordStream;
    sources.drawingData = drawing;
    sources.mainAnchors = anchors;
    // Both stories get the same table, so position 7 can be looked up in either of them.
    sources.headerAnchors = anchors;
  }

  // Uses the fixture's context, so repeated calls insert into the same document.
  TWordDrawnObject Read(int32_t cp = 7, TWordAnchorStory story = TWordAnchorStory::Main, bool floatingAllowed = true,
                        TWordPictureRun run = {}) {
    TWordPictureReader reader(context, sources);
    return reader.ReadDrawnObject(run, cp, story, floatingAllowed);
  }

  static TBytes PictureShape(uint32_t id, std::vector<std::pair<uint16_t, uint32_t>> properties, const TBytes& complex = {}) {
    // Property 0x4104 holds the number of the blip in the store, counted from 1. SetDrawing stores
    // a single blip, so 1 is the only number that finds a picture.
    properties.insert(properties.begin(), {0x4104, 1});
    return Container(kShapeContainer, {ShapeRecord(75, id), Properties(properties, complex)});
  }
};

TEST_F(WordDrawnObjectTest, FloatingPictureTakesItsAnchor) {
  // Wrap points: an array of three 8-byte points.
  TBytes polygon = {3, 0, 3, 0, 8, 0};
  for (const int32_t v : {0, 0, 21600, 0, 10800, 21600}) {
    const size_t at = polygon.size();
    polygon.resize(at + 4);
    Put32(polygon, at, static_cast<uint32_t>(v));
  }
  // A shape without properties stands first, so the reader has to go by the id and not by the
  // place in the group. The anchor's flags give, from the low bits up, the horizontal origin
  // (page), the vertical origin (column), tight wrapping and wrap side 2.
  SetDrawing({Container(kShapeContainer, {ShapeRecord(75, 1025)}),
              PictureShape(1026, {{900, 90}, {911, 2}, {0x8383, static_cast<uint32_t>(polygon.size())}, {385, 7}}, polygon)},
             {TAnchor{.flags = static_cast<uint16_t>(1 << 1 | 2 << 3 | 4 << 5 | 2 << 9)}});
  const TWordDrawnObject result = Read();
  EXPECT_TRUE(result.inserted);
  EXPECT_EQ(result.textBoxNumber, -1);
  TShape* shape = OnlyShape();
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(doc->RangeObjects().size(), 1u);
  TField* anchor = doc->RangeObjects().front();
  EXPECT_EQ(anchor->Kind(), TFieldKind::ShapeAnchor);
  EXPECT_EQ(anchor->AnchoredShape(), shape->Handle());
  // A floating shape leaves no token 27 in the text. The text holds the two ends of the anchor
  // field, and the field leads to the shape.
  EXPECT_EQ(Content(), Token(28, anchor->Handle()) + Token(29, anchor->Handle()));
  const TShapeProps& props = shape->Props();
  EXPECT_EQ(props.wrapKind, swTight);
  EXPECT_EQ(props.wrapSide, 2);
  EXPECT_EQ(props.position.left, 1000);
  EXPECT_EQ(props.position.bottom, 3440);
  // The natural size comes from the anchor's rectangle, 3880 - 1000 and 3440 - 2000, which is why
  // the scale stays at 100.
  EXPECT_EQ(props.naturalWidth, 2880);
  EXPECT_EQ(props.naturalHeight, 1440);
  EXPECT_EQ(props.scaleX, 100);
  EXPECT_EQ(props.GetProp(kShapePropPosRelH), srPage);
  EXPECT_EQ(props.GetProp(kShapePropPosRelV), srColumn);
  EXPECT_EQ(props.GetProp(kShapePropWrapDistLeft), 90);
  EXPECT_EQ(props.GetProp(kShapePropPosH), saCentre);
  EXPECT_FALSE(props.HasProp(kShapePropFillColor));  // not one a floating picture keeps
  EXPECT_FALSE(props.HasProp(kShapePropBehindDocument));
  const std::vector<platform::TPoint> points = ReadWrapPolygon(props.wrapPolygon);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[2].x, 10800);
  EXPECT_EQ(points[2].y, 21600);
  EXPECT_EQ(shape->Graphic().Kind(), TGraphicKind::Png);
  EXPECT_EQ(shape->Graphic().FileBytes(), png);
}

TEST_F(WordDrawnObjectTest, WhereThePictureFloatsOrStaysInline) {
  struct TCase {
    const char* name;
    uint16_t flags;
    TWordAnchorStory story;
    bool floatingAllowed;
    bool inShapeField;
    int32_t wrapKind;  // swInline: a shape token in the text
    bool behind;
  };
  const TCase cases[] = {
      {"square", 2 << 5, TWordAnchorStory::Main, true, false, swSquare, false},
      {"wrap style 0", 0, TWordAnchorStory::Main, true, false, swInline, false},
      {"behind the text", 3 << 5 | 0x4000, TWordAnchorStory::Main, true, false, swNone, true},
      {"header", 1 << 5, TWordAnchorStory::Header, true, false, swTopAndBottom, false},
      {"paste into a note", 2 << 5, TWordAnchorStory::Main, false, false, swInline, false},
      {"inside a SHAPE field", 2 << 5, TWordAnchorStory::Main, true, true, swInline, false},
  };
  for (const TCase& test : cases) {
    doc = CreateWindowlessDocument();
    TDocLoadContext caseContext{*doc, options};
    SetDrawing({PictureShape(1026, {})}, {TAnchor{.flags = test.flags}});
    if (test.inShapeField) {
      // The field is opened in the same context that the reader gets, and before the reading, so
      // that the reader finds itself inside it.
      ASSERT_NE(NewFieldFromCode(caseContext, u"SHAPE  \\* MERGEFORMAT", kFieldTypeShape, false), nullptr);
    }
    TWordPictureReader reader(caseContext, sources);
    EXPECT_TRUE(reader.ReadDrawnObject({}, 7, test.story, test.floatingAllowed).inserted) << test.name;
    ASSERT_FALSE(doc->Shapes().empty()) << test.name;
    TShape* shape = doc->Shapes().back();
    EXPECT_EQ(shape->Props().wrapKind, test.wrapKind) << test.name;
    EXPECT_EQ(shape->Props().GetProp(kShapePropBehindDocument), test.behind ? 1 : 0) << test.name;
    const std::string content = DescribeContent(doc->Par(0).Content());
    // Token 27 must be there exactly when the picture is inline; a floating one must not leave it
    // behind.
    EXPECT_EQ(content.find(Token(27, shape->Handle())) != std::string::npos, test.wrapKind == swInline) << test.name;
    if (test.wrapKind == swInline) {
      // An inline picture drops the anchor's rectangle, although the table held one.
      EXPECT_EQ(shape->Props().position.left, kUnsetRectValue) << test.name;
    }
  }
}

TEST_F(WordDrawnObjectTest, ShapesAreFoundByIdOrAThousandTwentyFourLower) {
  struct TCase {
    const char* name;
    std::vector<TBytes> shapes;
    TAnchor anchor;
    int32_t cp;
    bool inserted;
    int32_t textBox;
  };
  // An id that is not found is lowered by 1024 and tried again, if need be more than once: 3074
  // becomes 2050 and then 1026. The last row shows the limit, since 1024 would become 0 and match
  // the shape, but must not be lowered. The text box inserts no picture and only reports its
  // number: 2 in the upper half of property 128 comes out as 1, and -1 means there is none.
  const std::vector<TCase> cases = {
      {"own id", {PictureShape(1026, {})}, {}, 7, true, -1},
      {"id 1024 lower", {PictureShape(1026, {})}, {.shapeId = 1026 + 2048}, 7, true, -1},
      {"no anchor at the position", {PictureShape(1026, {})}, {}, 8, false, -1},
      {"other shape type", {Container(kShapeContainer, {ShapeRecord(1, 1026), Properties({{0x4104, 1}})})}, {}, 7, false, -1},
      {"blip number past the store", {Container(kShapeContainer, {ShapeRecord(75, 1026), Properties({{0x4104, 2}})})}, {}, 7, false, -1},
      {"text box", {Container(kShapeContainer, {ShapeRecord(202, 1026), Properties({{128, 0x00020000}})})}, {}, 7, false, 1},
      {"id 1026 is lowered to 2", {PictureShape(2, {})}, {.shapeId = 1026}, 7, true, -1},
      {"id below 1025 is not lowered", {PictureShape(0, {})}, {.shapeId = 1024}, 7, false, -1},
  };
  for (const TCase& test : cases) {
    doc = CreateWindowlessDocument();
    TDocLoadContext caseContext{*doc, options};
    SetDrawing(test.shapes, {test.anchor});
    TWordPictureReader reader(caseContext, sources);
    const TWordDrawnObject result = reader.ReadDrawnObject({}, test.cp, TWordAnchorStory::Main, true);
    EXPECT_EQ(result.inserted, test.inserted) << test.name;
    EXPECT_EQ(result.textBoxNumber, test.textBox) << test.name;
    EXPECT_EQ(doc->Shapes().size(), test.inserted ? 1u : 0u) << test.name;
  }
}

TEST_F(WordDrawnObjectTest, NothingFromWord6OtherStoriesOrEmbeddedObjects) {
  SetDrawing({PictureShape(1026, {})});
  // Each call departs in one point from a read that succeeds, so that point alone accounts for the
  // refusal.
  EXPECT_FALSE(Read(7, TWordAnchorStory::Other).inserted);
  EXPECT_FALSE(Read(7, TWordAnchorStory::Main, true, {.oleObject = true}).inserted);
  sources.version = TWordVersion::Word6;
  EXPECT_FALSE(Read().inserted);
  EXPECT_TRUE(doc->Shapes().empty());
  // A blip whose delayed place lies outside the stream gives no picture.
  sources.version = TWordVersion::Word97;
  // The blip starts at 64, so only 6 of the 8 bytes of its record header are left. The version is
  // set back first, or the refusal would prove nothing about the blip.
  wordStream.resize(70);
  sources.wordStream = wordStream;
  EXPECT_FALSE(Read().inserted);
}

}  // namespace
