/*
 * Drives TWordPictureWriter and checks its output twice: first the raw bytes at fixed offsets,
 * then what TWordPictureReader makes of the same bytes. For an inline picture, a shape goes
 * through InlinePictureBlock and the block is read into a second document. For floating shapes the
 * writer gathers state: shapes are added per story, then ShapeTable gives the anchors and
 * DrawingData the records, while the pictures go to the end of the stream passed in. These outputs
 * must reach the reader together, since anchors point to shapes by id and the records point to the
 * pictures by stream offset.
 */
#include "formats/word/WordPictureWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/PictureOptions.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Shape.h"
#include "formats/ReaderFrame.h"
#include "formats/word/DrawingRecords.h"
#include "formats/word/WordPictureLayout.h"
#include "formats/word/WordPictures.h"
#include "platform/ByteOrder.h"
#include "platform/EmfWriter.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"

namespace {

using TBytes = std::vector<uint8_t>;

platform::TBitmap SmallBitmap() {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(4, 3, platform::TPixelFormat::Bits24));
  bitmap.Fill(0x3366CC);
  bitmap.SetPixelColor(1, 1, 0x00FF00);
  return bitmap;
}

// The records at the top level of the bytes, in order.
std::vector<TDrawingRecord> TopRecords(std::span<const uint8_t> bytes) {
  std::vector<TDrawingRecord> records;
  // Offsets count from the start of the bytes passed in, so a caller that cuts off a header must
  // add it back, as BlipOffset does. Skip leaves the children of a container out; to list them,
  // pass the container's body in again.
  WalkDrawingRecords(bytes, true, [&](const TDrawingRecord& record, int) {
    records.push_back(record);
    return TDrawingWalk::Skip;
  });
  return records;
}

// Every record of the bytes with its depth, containers entered.
std::vector<std::pair<TDrawingRecord, int>> AllRecords(std::span<const uint8_t> bytes) {
  std::vector<std::pair<TDrawingRecord, int>> records;
  WalkDrawingRecords(bytes, true, [&](const TDrawingRecord& record, int depth) {
    records.emplace_back(record, depth);
    return TDrawingWalk::Enter;
  });
  return records;
}

class WordPictureWriterTest : public ::testing::Test {
 protected:
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();

  // The default size of 1440 by 720 twips is 2:1 while the test bitmap is 4:3, so a size wrongly
  // taken from the pixels shows up in the checks.
  TShape& AddShape(TGraphicKind kind, const TBytes& bytes, int32_t width = 1440, int32_t height = 720) {
    auto* shape = new TShape(doc.get());
    shape->Props().naturalWidth = width;
    shape->Props().naturalHeight = height;
    shape->Graphic().SetKind(kind);
    EXPECT_TRUE(shape->Graphic().SetFile({}, bytes, false));
    doc->AddShape(shape);
    return *shape;
  }

  // The block read back by the reader into a new document: its one shape, or none.
  TShape* ReadBack(const TBytes& block) {
    // Each call starts a new document, so a shape returned by an earlier call must not be used
    // after this point.
    readDoc = CreateWindowlessDocument();
    readContext = std::make_unique<TDocLoadContext>(*readDoc, options);
    // Two foreign bytes come first, so a reader that ignored picturePosition would start in the
    // wrong place. The source is set only once the bytes are complete, because insert may move
    // them.
    data = {9, 9};
    data.insert(data.end(), block.begin(), block.end());
    sources.dataStream = data;
    TWordPictureReader reader(*readContext, sources);
    EXPECT_TRUE(reader.ReadInlinePicture({.picturePosition = 2}));
    return readDoc->Shapes().size() == 1 ? readDoc->Shapes().front() : nullptr;
  }

  // The blip record inside an inline block: its offset in the block.
  static size_t BlipOffset(const TBytes& block) {
    // Adds up the picture header, the entry's offset behind it, the entry's own record header and
    // its fixed part. This holds only for entries without a name, which would lie between the
    // fixed part and the blip.
    for (const TDrawingRecord& record : TopRecords(std::span(block).subspan(kPicfSize)))
      if (record.type == kBlipStoreEntry) return kPicfSize + record.offset + kDrawingRecordHeaderSize + kBlipStoreEntrySize;
    // No blip can start at 0, where the picture header lies, so 0 can stand for none.
    return 0;
  }

  TDocOpeningOptions options;
  std::unique_ptr<TDoc> readDoc;
  std::unique_ptr<TDocLoadContext> readContext;
  TWordPictureSources sources;
  TBytes data;
};

// PNG and JPEG files must be stored byte for byte. A metafile and an SVG are turned into PNG, so
// for them the test can compare only kind, size and whether the result decodes.
TEST_F(WordPictureWriterTest, InlinePicturesAreStoredAsPngOrJpegAndReadBack) {
  const platform::TBitmap bitmap = SmallBitmap();
  const TBytes png = platform::EncodePng(bitmap);
  const TBytes jpeg = platform::EncodeJpeg(bitmap, 90);
  const TBytes emf = platform::WriteBitmapEmf(bitmap);
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"3\"><rect width=\"4\" height=\"3\"/></svg>";
  struct TCase {
    const char* name;
    TGraphicKind kind;
    TBytes bytes;
    uint16_t blipType;
    TGraphicKind readKind;
    bool sameBytes;
  };
  const std::vector<TCase> cases = {
      {"png", TGraphicKind::Png, png, kBlipPng, TGraphicKind::Png, true},
      {"jpeg keeps its bytes", TGraphicKind::Jpeg, jpeg, kBlipJpeg, TGraphicKind::Jpeg, true},
      {"metafile becomes png", TGraphicKind::Metafile, emf, kBlipPng, TGraphicKind::Png, false},
      {"svg becomes png", TGraphicKind::Svg, TBytes(svg.begin(), svg.end()), kBlipPng, TGraphicKind::Png, false},
  };
  TWordPictureWriter writer;
  // One writer serves the whole table, so its ids run on from case to case: 1025 for the first
  // picture, 1028 for the fourth.
  uint32_t shapeId = 1025;
  for (const TCase& test : cases) {
    TShape& shape = AddShape(test.kind, test.bytes);
    const TBytes block = writer.InlinePictureBlock(shape);
    ASSERT_GE(block.size(), kPicfSize) << test.name;
    // The first field counts the whole block with its header, the second the header alone.
    EXPECT_EQ(platform::ReadU32LE(block.data()), block.size()) << test.name;
    EXPECT_EQ(platform::ReadU16LE(block.data() + 4), kPicfSize) << test.name;
    EXPECT_EQ(platform::ReadU16LE(block.data() + kPicfMappingMode), 100) << test.name;

    // Inline shapes are numbered: other readers size a shape of id 0 by its pixels.
    const std::vector<TDrawingRecord> shapeRecords = TopRecords(TopRecords(std::span(block).subspan(kPicfSize))[0].body);
    // The first record behind the picture header is the shape container; its first child is the
    // shape record, whose body starts with the id.
    EXPECT_EQ(platform::ReadU32LE(shapeRecords[0].body.data()), shapeId++) << test.name;
    const size_t blipAt = BlipOffset(block);
    ASSERT_GT(blipAt, 0u) << test.name;
    TDrawingRecord blip;
    ASSERT_TRUE(ReadDrawingRecord(block, blipAt, blip)) << test.name;
    EXPECT_EQ(blip.type, test.blipType) << test.name;
    // Works because the blip is the last thing in the block: what remains after its header and
    // prefix is the picture.
    const size_t pictureSize = block.size() - blipAt - kDrawingRecordHeaderSize - kBlipPrefixSize;
    // The stated length counts the id and tag before the picture.
    EXPECT_EQ(blip.length, pictureSize + kBlipPrefixSize) << test.name;
    if (test.sameBytes) {
      EXPECT_EQ(TBytes(block.end() - static_cast<ptrdiff_t>(pictureSize), block.end()), test.bytes) << test.name;
    }

    const TShape* read = ReadBack(block);
    ASSERT_NE(read, nullptr) << test.name;
    EXPECT_EQ(read->Graphic().Kind(), test.readKind) << test.name;
    EXPECT_EQ(read->Props().naturalWidth, 1440) << test.name;
    EXPECT_EQ(read->Props().naturalHeight, 720) << test.name;
    if (test.sameBytes) {
      EXPECT_EQ(read->Graphic().FileBytes(), test.bytes) << test.name;
    }
    if (test.readKind == TGraphicKind::Png) {
      platform::TBitmap decoded;
      EXPECT_EQ(platform::DecodePng(read->Graphic().FileBytes(), PictureDecodeLimits(), decoded), platform::TDecodeStatus::Ok)
          << test.name;
    }
  }
}

TEST_F(WordPictureWriterTest, BlipsStatedWithoutTheirIdAreReadWhole) {
  // Files of earlier versions state the picture's bytes alone.
  const TBytes png = platform::EncodePng(SmallBitmap());
  TBytes block = TWordPictureWriter().InlinePictureBlock(AddShape(TGraphicKind::Png, png));
  const size_t blipAt = BlipOffset(block);
  ASSERT_GT(blipAt, 0u);
  // The length lies 4 bytes into the record header. With the picture's size alone in it, the
  // record seems to end kBlipPrefixSize bytes before the picture does, and a reader that relied on
  // it would lose the tail of the PNG.
  platform::WriteU32LE(block.data() + blipAt + 4, static_cast<uint32_t>(png.size()));
  const TShape* read = ReadBack(block);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Graphic().FileBytes(), png);
}

TEST_F(WordPictureWriterTest, PictureSizesAndScales) {
  const TBytes png = platform::EncodePng(SmallBitmap());
  struct TCase {
    const char* name;
    int32_t width, height, scaleX, scaleY;
    bool zoomToFit;
    uint16_t goalWidth, goalHeight, picfScaleX, picfScaleY;
    uint8_t uniform;
  };
  // Scales are stored in tenths of a percent, so 50 becomes 500. For the width 40000 both sides
  // shrink by 31680 / 40000, which makes the height 15840, and the scale grows to 100 * 40000 /
  // 31680 = 126.26 percent, rounded to 1263. For the height 63360 the factor is one half: the
  // width 1000 becomes 500, and the scales 100 and 50 become 200 and 100 percent.
  const std::vector<TCase> cases = {
      {"as it is", 2880, 1440, 50, 75, false, 2880, 1440, 500, 750, 0},
      // Too large: described at most 31680 twips, the scales raised to keep the shown size.
      {"too wide", 40000, 20000, 100, 100, false, 31680, 15840, 1263, 1263, 0},
      {"too high", 1000, 63360, 100, 50, false, 500, 31680, 2000, 1000, 0},
      {"zoomed to fit", 2880, 1440, 100, 100, true, 2880, 1440, 400, 400, 1},
  };
  for (const TCase& test : cases) {
    TShape& shape = AddShape(TGraphicKind::Png, png, test.width, test.height);
    shape.Props().scaleX = test.scaleX;
    shape.Props().scaleY = test.scaleY;
    shape.Props().zoomToFitPage = test.zoomToFit;
    // Set in every row, but it may replace the two scales only where zoomToFitPage is on: 400 in
    // the last row, while the first row must still give 500 and 750.
    shape.Props().zoomToFitScale = 40;
    const TBytes block = TWordPictureWriter().InlinePictureBlock(shape);
    EXPECT_EQ(platform::ReadU16LE(block.data() + kPicfGoalWidth), test.goalWidth) << test.name;
    EXPECT_EQ(platform::ReadU16LE(block.data() + kPicfGoalHeight), test.goalHeight) << test.name;
    EXPECT_EQ(platform::ReadU16LE(block.data() + kPicfScaleX), test.picfScaleX) << test.name;
    EXPECT_EQ(platform::ReadU16LE(block.data() + kPicfScaleY), test.picfScaleY) << test.name;
    EXPECT_EQ(block[44], test.uniform) << test.name;
  }
}

// Although the shape has a PNG, the block must hold nothing but the shape container.
TEST_F(WordPictureWriterTest, HorizontalRuleHasNoBlip) {
  TShape& rule = AddShape(TGraphicKind::Png, platform::EncodePng(SmallBitmap()), 5000, 20);
  InitHorizontalLineProps(rule.Props());
  rule.Props().SetProp(kShapePropDxHeightHR, 40000);  // out of range: the default height
  rule.Props().SetProp(kShapePropFillColor, 0x0000FF);
  // If the shape did not count as a rule, the checks below would say nothing about how rules are
  // written.
  ASSERT_TRUE(rule.IsHorizontalRule());
  const TBytes block = TWordPictureWriter().InlinePictureBlock(rule);
  EXPECT_EQ(platform::ReadU16LE(block.data() + kPicfGoalWidth), 5000);
  // Neither the natural height of 20 nor the 40000 of the property may come through.
  EXPECT_EQ(platform::ReadU16LE(block.data() + kPicfGoalHeight), 30);
  const std::vector<TDrawingRecord> top = TopRecords(std::span(block).subspan(kPicfSize));
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].type, kShapeContainer);
  const std::vector<TDrawingRecord> inside = TopRecords(top[0].body);
  ASSERT_GE(inside.size(), 3u);
  EXPECT_EQ(inside[0].type, kShapeRecord);
  // This is version 2 in the low four bits and shape type 1 above them.
  EXPECT_EQ(inside[0].versionInstance, 0x0012);
  EXPECT_EQ(inside.back().type, kClientAnchor);
  EXPECT_EQ(platform::ReadU32LE(inside.back().body.data()), 0x80000000u);
  bool tertiary = false;
  // The place of this table among the records is left open, so all of them are looked through.
  for (const TDrawingRecord& record : inside) tertiary |= record.type == kTertiaryPropertyTable;
  EXPECT_TRUE(tertiary);

  const TShape* read = ReadBack(block);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->IsHorizontalRule());
  EXPECT_EQ(read->Props().GetProp(kShapePropFillColor), 0x0000FF);
}

class WordFloatingShapeWriterTest : public WordPictureWriterTest {
 protected:
  // The position measures 1440 by 720 twips, the natural size set by AddShape. Only the left edge
  // differs from shape to shape, which lets the test tell which one the reader has found.
  TShape& Floating(int32_t left) {
    TShape& shape = AddShape(TGraphicKind::Png, platform::EncodePng(SmallBitmap()));
    TShapeProps& props = shape.Props();
    props.wrapKind = swSquare;
    props.wrapSide = 2;
    props.position = {left, 200, left + 1440, 920};
    props.SetProp(kShapePropPosRelH, srPage);
    props.SetProp(kShapePropWrapDistLeft, 90);
    return shape;
  }
};

TEST_F(WordFloatingShapeWriterTest, MainAndHeaderShapesGetTheirIdsAndPictures) {
  TWordPictureWriter writer;
  EXPECT_FALSE(writer.HasFloatingShapes());
  TBytes wordStream(1536, 0);
  // With nothing added, the results are empty rather than a group or a table without shapes.
  EXPECT_TRUE(writer.DrawingData(wordStream).empty());
  EXPECT_TRUE(writer.ShapeTable(TWordShapeGroup::Main, 10).empty());

  writer.AddFloatingShape(Floating(100), TWordShapeGroup::Main, 3);
  writer.AddFloatingShape(Floating(300), TWordShapeGroup::Main, 5);
  writer.AddFloatingShape(Floating(500), TWordShapeGroup::Header, 1);
  const TBytes mainTable = writer.ShapeTable(TWordShapeGroup::Main, 12);
  const TBytes headerTable = writer.ShapeTable(TWordShapeGroup::Header, 4);
  // A table of n shapes holds n + 1 positions of 4 bytes, then n anchors. Two shapes therefore put
  // the first anchor at byte 12, one shape puts it at byte 8.
  ASSERT_EQ(mainTable.size(), 3 * 4 + 2 * kAnchorSize);
  ASSERT_EQ(headerTable.size(), 2 * 4 + kAnchorSize);
  // Positions, the closing position, then the anchors: 1025 is the background shape.
  EXPECT_EQ(platform::ReadU32LE(mainTable.data()), 3u);
  EXPECT_EQ(platform::ReadU32LE(mainTable.data() + 8), 12u);
  EXPECT_EQ(platform::ReadU32LE(mainTable.data() + 12), 1026u);
  EXPECT_EQ(platform::ReadU32LE(mainTable.data() + 12 + kAnchorSize), 1027u);
  // The header drawing has its own range of ids: 2048 goes to its group shape, so its first
  // picture gets 2049.
  EXPECT_EQ(platform::ReadU32LE(headerTable.data() + 8), 2049u);
  // The flags at byte 20 of the anchor pack what Floating has set: the page as horizontal origin
  // from bit 1, the wrap kind from bit 5 and the wrap side from bit 9.
  EXPECT_EQ(platform::ReadU16LE(mainTable.data() + 12 + 20), 1 << 1 | swSquare << 5 | 2 << 9);

  // DrawingData appends the pictures to wordStream, so the old end must be noted before the call.
  const size_t textEnd = wordStream.size();
  const TBytes drawing = writer.DrawingData(wordStream);
  EXPECT_GT(wordStream.size(), textEnd);
  // The drawing group, then the main drawing and the header drawing, each after a byte.
  const std::vector<TDrawingRecord> top = TopRecords(drawing);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].type, kDrawingGroupContainer);
  EXPECT_EQ(top[1].type, kDrawingContainer);
  EXPECT_EQ(top[2].type, kDrawingContainer);
  // The byte before a drawing belongs to no record and tells its story: 0 for the main text, 1 for
  // the headers.
  EXPECT_EQ(drawing[top[1].offset - 1], 0);
  EXPECT_EQ(drawing[top[2].offset - 1], 1);
  std::vector<uint32_t> shapeIds;
  std::vector<uint32_t> delays;
  for (const auto& [record, depth] : AllRecords(drawing)) {
    if (record.type == kShapeRecord) shapeIds.push_back(platform::ReadU32LE(record.body.data()));
    if (record.type == kBlipStoreEntry) delays.push_back(platform::ReadU32LE(record.body.data() + 28));
    if (record.type == kDrawingGroupRecord) {
      EXPECT_EQ(platform::ReadU32LE(record.body.data()), 4096u);
      EXPECT_EQ(platform::ReadU32LE(record.body.data() + 4), 3u);   // clusters + 1
      // The group shapes 1024 and 2048 and the three pictures make 5; the background shape 1025 is
      // not counted.
      EXPECT_EQ(platform::ReadU32LE(record.body.data() + 8), 5u);   // shapes and group shapes
      EXPECT_EQ(platform::ReadU32LE(record.body.data() + 16), 2u);  // main drawing id
    }
  }
  EXPECT_EQ(shapeIds, (std::vector<uint32_t>{1024, 1026, 1027, 1025, 2048, 2049}));
  // The three shapes hold equal pictures, yet each has its own store entry.
  ASSERT_EQ(delays.size(), 3u);
  EXPECT_EQ(delays[0], textEnd);

  // The reader finds each shape with its picture and anchor.
  sources.wordStream = wordStream;
  sources.drawingData = drawing;
  sources.mainAnchors = mainTable;
  sources.headerAnchors = headerTable;
  struct TCase {
    int32_t cp;
    TWordAnchorStory story;
    int32_t left;
  };
  for (const TCase& test : {TCase{3, TWordAnchorStory::Main, 100}, TCase{5, TWordAnchorStory::Main, 300},
                            TCase{1, TWordAnchorStory::Header, 500}}) {
    // A new document per case makes the count of one prove that this read inserted just this
    // shape.
    readDoc = CreateWindowlessDocument();
    TDocLoadContext context{*readDoc, options};
    TWordPictureReader reader(context, sources);
    EXPECT_TRUE(reader.ReadDrawnObject({}, test.cp, test.story, true).inserted) << test.left;
    ASSERT_EQ(readDoc->Shapes().size(), 1u) << test.left;
    const TShape& read = *readDoc->Shapes().front();
    EXPECT_EQ(read.Props().position.left, test.left);
    EXPECT_EQ(read.Props().wrapKind, swSquare);
    EXPECT_EQ(read.Props().GetProp(kShapePropWrapDistLeft), 90);
    EXPECT_EQ(read.Graphic().Kind(), TGraphicKind::Png);
  }
}

}  // namespace
