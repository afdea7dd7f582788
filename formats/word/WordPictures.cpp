/*
 * Turns the picture references of a Word file's runs into document shapes, by two routes that end
 * alike. ReadInlinePicture takes a block of the data stream and reads a metafile or drawing
 * records from it; ReadDrawnObject goes from a character position to an anchor, from the anchor's
 * shape id to shape records, and from their properties to a blip store entry. Both then fill the
 * shape's graphic through SetPicture and hand the shape to FinishShape, which places it only if it
 * has a picture. Properties, picture and wrapping must therefore be set before FinishShape runs.
 * The index of the drawing data is built on first use and shared by later drawn objects.
 */
#include "formats/word/WordPictures.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/PictureOptions.h"
#include "base/WordLists.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/PictureMemory.h"
#include "document/model/Shape.h"
#include "formats/ReaderFrame.h"
#include "formats/word/DrawingRecords.h"
#include "formats/word/WordPictureLayout.h"
#include "platform/BmpCodec.h"
#include "platform/ByteOrder.h"
#include "platform/PngCodec.h"

namespace {

// The header lies between a metafile blip's ids and its data. Two parts of it are used: the
// unpacked size in its first four bytes and the compression byte at offset 32.
constexpr size_t kMetafileHeaderSize = 34;
constexpr uint8_t kMetafileDeflated = 0;
// Record instances that say one id precedes the picture. PictureFromBlip takes any other instance
// to mean two ids, which moves the start of the picture by one id.
constexpr uint16_t kEmfSingleId = 0x3D4;
constexpr uint16_t kWmfSingleId = 0x216;
constexpr uint16_t kDibSingleId = 0x7A8;
// A compressed metafile is inflated to at most its stated size, and never past this.
constexpr size_t kMaxMetafileBytes = 256u << 20;

// Drawing properties read.
constexpr uint16_t kPropTextId = 128;
constexpr int32_t kShapeTypeTextBox = 202;

// Scales are carried in tenths of a percent, so 1000 is 100%; FinishShape divides by 10 when it
// stores them.
constexpr int32_t kScaleTenthsFull = 1000;

// Decides which properties of an inline picture's shape containers reach the document's shape; the
// others are dropped. The horizontal rule range matters beyond its values, because FinishShape
// asks the shape whether it is a rule and then needs no stored picture.
bool IsInlineKeptProp(uint16_t n) {
  return n == kShapePropLockAspectRatio || n == kShapePropFillColor || n == 443 || n == 508 ||
         (n >= kShapePropPctHR && n <= kShapePropDxWidthHR) || (n >= 946 && n <= kShapePropFHorizRule);
}

// The counterpart for drawn objects: wrap distances, position and layout in cell are kept here,
// while fill and horizontal rule properties are not. The wrap polygon is absent because it is an
// array and goes through ReadWrapPolygonArray.
bool IsFloatingKeptProp(uint16_t n) {
  return n == kShapePropLockAspectRatio || (n >= kShapePropWrapDistLeft && n <= kShapePropWrapDistBottom) ||
         (n >= kShapePropPosH && n <= kShapePropPosRelV) || n == kShapePropLayoutInCell;
}

bool IsPropertyTable(uint16_t type) {
  return type == kPropertyTable || type == kTertiaryPropertyTable || type == kSecondaryPropertyTable;
}

// A lock-flags property with the aspect-ratio bit stands for the aspect-ratio property.
void KeepLockFlags(const TDrawingProperty& property, TShapeProps& props) {
  // The property is only ever set here, never cleared, so a lock-flags value without the bit
  // leaves an earlier aspect-ratio property as it was.
  if (property.Number() == kPropLockFlags && (property.value & kLockAspectRatioBit) != 0) {
    props.SetProp(kShapePropLockAspectRatio, 1);
  }
}

// Wrap points as an array of the drawing format: element count, allocated count and element size
// (8: 32-bit pairs; 4 or 0xFFF0: 16-bit pairs), then the elements.
void ReadWrapPolygonArray(std::span<const uint8_t> data, TShapeProps& props) {
  if (data.size() < 6) return;
  const size_t count = platform::ReadU16LE(data.data());
  const uint16_t elementSize = platform::ReadU16LE(data.data() + 4);
  // An unknown element size gives step 0 and the polygon is ignored, since its elements could not
  // be told apart.
  const size_t step = elementSize == 8 ? 8 : (elementSize == 4 || elementSize == 0xFFF0) ? 4 : 0;
  if (step == 0) return;
  const std::span<const uint8_t> elements = data.subspan(6);
  std::vector<platform::TPoint> points;
  // The stated count is not relied on alone: reading also stops at the last whole element. A count
  // of 5 with 8-byte elements but only 30 bytes of data gives 3 points.
  for (size_t i = 0; i < count && (i + 1) * step <= elements.size(); ++i) {
    const uint8_t* p = elements.data() + i * step;
    if (step == 8) points.push_back({platform::ReadI32LE(p), platform::ReadI32LE(p + 4)});
    else points.push_back({platform::ReadI16LE(p), platform::ReadI16LE(p + 2)});
  }
  // Fewer than three points enclose no area, so the shape's polygon is then left untouched.
  if (points.size() >= 3) WriteWrapPolygon(props.wrapPolygon, points);
}

// The bytes at a position of a stream; none when they lie outside it.
std::optional<std::span<const uint8_t>> StreamBytes(std::span<const uint8_t> stream, uint64_t position, uint64_t size) {
  // The position is tested first so that the subtraction cannot go below zero, and no sum of
  // position and size is formed that could wrap. A size of 0 at the very end of the stream is
  // valid and gives an empty span, not nullopt.
  if (position > stream.size() || stream.size() - position < size) return std::nullopt;
  return stream.subspan(static_cast<size_t>(position), static_cast<size_t>(size));
}

// A shape record of the drawing data with the properties of the tables that follow it.
struct TDrawingShape {
  uint32_t id = 0;
  uint16_t type = 0;
  std::vector<TDrawingProperty> properties;
};

// What the drawing data holds: the blip store entries in order (blip numbers count from 1) and
// the shape records.
struct TDrawingIndex {
  // The records' bodies are views into the drawing data, so the index is usable only as long as
  // those bytes stay in place.
  std::vector<TDrawingRecord> blipEntries;
  std::vector<TDrawingShape> shapes;
};

// Flattens the nested records into two lists in one walk. Containers are entered and other records
// are skipped once read; a property table is credited to the latest shape record, which `current`
// remembers.
TDrawingIndex IndexDrawingData(std::span<const uint8_t> drawingData) {
  TDrawingIndex index;
  TDrawingShape* current = nullptr;
  WalkDrawingRecords(drawingData, true, [&](const TDrawingRecord& record, int) {
    if (record.IsContainer()) {
      // A container closes the property tables of the shape before it.
      if (record.type == kShapeContainer || record.type == kGroupContainer || record.type == kDrawingContainer) {
        // Without this reset, a property table met in the next container before its shape record
        // would be added to the previous shape.
        current = nullptr;
      }
      return TDrawingWalk::Enter;
    }
    if (record.type == kBlipStoreEntry) {
      index.blipEntries.push_back(record);
    } else if (record.type == kShapeRecord) {
      TDrawingShape& shape = index.shapes.emplace_back();
      // A shape record too short to hold an id gets 0, which CandidateShapes never accepts as a
      // lower id.
      shape.id = record.body.size() >= 4 ? platform::ReadU32LE(record.body.data()) : 0;
      shape.type = record.Instance();
      // Adding to the vector can move its elements, so the pointer is taken anew after each
      // emplace_back and never outlives the next one.
      current = &shape;
    } else if (IsPropertyTable(record.type) && current != nullptr) {
      std::vector<TDrawingProperty> properties = ReadDrawingProperties(record.body);
      // A shape can have several property tables; they are joined in file order, so readers of the
      // list meet the later tables' values last.
      current->properties.insert(current->properties.end(), properties.begin(), properties.end());
    }
    return TDrawingWalk::Skip;
  });
  return index;
}

// The picture frames and text boxes a shape anchor may name: those of its own id, then those of
// ids 1024, 2048, ... lower while such ids stay above 0 (shape ids of another drawing numbered on
// from this one's), highest id first.
std::vector<const TDrawingShape*> CandidateShapes(const TDrawingIndex& index, uint32_t anchorId) {
  std::vector<const TDrawingShape*> shapes;
  for (const TDrawingShape& shape : index.shapes) {
    if (shape.type != kShapeTypePictureFrame && shape.type != kShapeTypeTextBox) continue;
    // With an anchor id of 3074, shapes 2050 and 1026 qualify as lower ids. The test that the id
    // is below the anchor's comes before the subtraction because both are unsigned and a higher id
    // would wrap.
    const bool lower = shape.id >= 1 && shape.id < anchorId && (anchorId - shape.id) % kShapeIdStep == 0;
    if (shape.id == anchorId || lower) shapes.push_back(&shape);
  }
  // The stable sort keeps shapes of equal id in file order. ReadDrawnObject relies on equal ids
  // being adjacent, as it stops where the id changes.
  std::stable_sort(shapes.begin(), shapes.end(),
                   [](const TDrawingShape* a, const TDrawingShape* b) { return a->id > b->id; });
  return shapes;
}

// A shape anchor (FSPA).
struct TShapeAnchor {
  int32_t shapeId = 0;
  platform::TRect rect;
  uint16_t flags = 0;

  // The flags pack several fields: bits 1-2 and 3-4 are the bases, 5-8 the wrap style, 9-12 the
  // wrap side and 14 the behind-text bit. For example, 0x0062 gives horizontal base 1, vertical
  // base 0, wrap style 3 and wrap side 0.
  int32_t HorizontalBase() const { return flags >> 1 & 0x03; }
  int32_t VerticalBase() const { return flags >> 3 & 0x03; }
  int32_t WrapStyle() const { return flags >> 5 & 0x0F; }
  int32_t WrapSide() const { return flags >> 9 & 0x0F; }
  bool BehindText() const { return (flags & 0x4000) != 0; }
};

// Searches the positions in order and returns the anchor with the same index as the first match.
// The position must match exactly; an anchor near cp is not taken.
std::optional<TShapeAnchor> FindAnchor(std::span<const uint8_t> table, int32_t cp) {
  if (table.size() < 4) return std::nullopt;
  const size_t count = (table.size() - 4) / kAnchorTableEntrySize;
  // The table holds one more position than it has anchors, and the anchors follow all positions.
  // With 2 anchors there are 3 positions, so the anchors begin at byte 12. The extra last position
  // is never compared with cp.
  const size_t anchorsAt = 4 * (count + 1);
  for (size_t i = 0; i < count; ++i) {
    if (platform::ReadI32LE(table.data() + 4 * i) != cp) continue;
    const uint8_t* p = table.data() + anchorsAt + kAnchorSize * i;
    TShapeAnchor anchor;
    anchor.shapeId = platform::ReadI32LE(p);
    anchor.rect = {platform::ReadI32LE(p + 4), platform::ReadI32LE(p + 8), platform::ReadI32LE(p + 12),
                   platform::ReadI32LE(p + 16)};
    anchor.flags = platform::ReadU16LE(p + 20);
    return anchor;
  }
  return std::nullopt;
}

// What a finished shape takes besides its picture.
struct TShapeGeometry {
  // Kept in 64 bits because the difference of two 32-bit anchor edges may not fit in 32;
  // FinishShape clamps it.
  int64_t width = 0;  // twips
  int64_t height = 0;
  int32_t scaleX = kScaleTenthsFull;  // tenths of a percent
  int32_t scaleY = kScaleTenthsFull;
};

}  // namespace

// The reader's constructor fills this by position in a braced list, so the order of the fields
// must match that list.
struct TWordPictureReader::TState {
  TDocLoadContext& context;
  TWordPictureSources sources;
  std::optional<TDrawingIndex> drawingIndex;

  const TDrawingIndex& Drawings() {
    // Files without drawn objects never pay for the index. Once built it is not replaced, so
    // pointers to its shapes and blip entries stay good for the reader's lifetime.
    if (!drawingIndex) drawingIndex = IndexDrawingData(sources.drawingData);
    return *drawingIndex;
  }

  // The picture of a blip store entry into the shape's picture; false when there is none that
  // decodes. A drawn object's blip may lie in the "WordDocument" stream at the entry's delay
  // position.
  bool PictureFromBlipEntry(const TDrawingRecord& entry, bool drawnObject, int32_t extentX, int32_t extentY,
                            TShape& shape) {
    // This one test covers the fixed-offset reads below, which all lie in the entry's fixed part.
    if (entry.body.size() < kBlipStoreEntrySize) return false;
    const uint32_t size = platform::ReadU32LE(entry.body.data() + 20);
    const uint32_t delay = platform::ReadU32LE(entry.body.data() + 28);
    const size_t nameLength = entry.body[33];
    std::span<const uint8_t> blip;
    // An inline picture's entry carries its blip itself, so the delay position is heeded only for
    // drawn objects. A drawn object's entry with delay 0 is read like an inline one.
    if (drawnObject && delay > 0) {
      const std::optional<std::span<const uint8_t>> bytes = StreamBytes(sources.wordStream, delay, size);
      if (!bytes) return false;
      blip = *bytes;
    } else {
      const size_t at = kBlipStoreEntrySize + 2 * nameLength;
      if (at > entry.body.size()) return false;
      blip = entry.body.subspan(at);
    }
    TDrawingRecord record;
    if (!ReadDrawingRecord(blip, 0, record)) return false;
    // Files of this program's earlier versions state a PNG or JPEG blip's length without the
    // id and tag before the picture; the entry's size then covers them too.
    const bool shortLength = record.type == kBlipPng || record.type == kBlipJpeg;
    // A PNG of 1000 bytes stored with a length of 1000 has 1000 plus kBlipPrefixSize bytes after
    // its record header. Only that exact difference widens the body to everything after the
    // header; otherwise PictureFromBlip, which skips the prefix, would lose the end of the
    // picture.
    if (shortLength && blip.size() >= kDrawingRecordHeaderSize &&
        blip.size() - kDrawingRecordHeaderSize == uint64_t{record.length} + kBlipPrefixSize) {
      record.body = blip.subspan(kDrawingRecordHeaderSize);
    }
    return PictureFromBlip(record, extentX, extentY, shape);
  }

  // Finds where the picture starts from the blip's type and instance, unpacks or converts it where
  // needed and passes the bytes to SetPicture. The extents are used only for metafiles.
  bool PictureFromBlip(const TDrawingRecord& blip, int32_t extentX, int32_t extentY, TShape& shape) {
    const uint16_t instance = blip.Instance();
    TDocGraphic& graphic = shape.Graphic();
    switch (blip.type) {
      case kBlipEmf:
      case kBlipWmf: {
        const bool wmf = blip.type == kBlipWmf;
        const size_t at = (instance == (wmf ? kWmfSingleId : kEmfSingleId) ? 1 : 2) * kBlipIdSize;
        if (blip.body.size() < at + kMetafileHeaderSize) return false;
        const std::span<const uint8_t> header = blip.body.subspan(at, kMetafileHeaderSize);
        const std::span<const uint8_t> data = blip.body.subspan(at + kMetafileHeaderSize);
        std::vector<uint8_t> bytes;
        if (header[32] == kMetafileDeflated) {
          // The stated size comes from the file, so it is capped before it serves as the limit for
          // inflating.
          const size_t statedSize = std::min<size_t>(platform::ReadU32LE(header.data()), kMaxMetafileBytes);
          const std::optional<std::string> inflated = InflateZlibStream(data, statedSize);
          if (!inflated) return false;
          bytes.assign(inflated->begin(), inflated->end());
        } else {
          bytes.assign(data.begin(), data.end());
        }
        // EMF and WMF are stored under the same graphic kind, so this flag is what keeps them
        // apart afterwards.
        graphic.FromWindowsMetafile = wmf;
        graphic.MetafileMappingMode = 8;
        graphic.SourceWidth = extentX;
        graphic.SourceHeight = extentY;
        return SetPicture(graphic, TGraphicKind::Metafile, bytes);
      }
      case kBlipJpeg:
      case kBlipPng: {
        const bool jpeg = blip.type == kBlipJpeg;
        // One tag byte stands between the ids and the picture, hence the 1 added here and for
        // bitmaps; metafiles have their header there instead.
        const size_t at = (instance == (jpeg ? kJpegSingleId : kPngSingleId) ? 1 : 2) * kBlipIdSize + 1;
        if (blip.body.size() <= at) return false;
        return SetPicture(graphic, jpeg ? TGraphicKind::Jpeg : TGraphicKind::Png, blip.body.subspan(at));
      }
      case kBlipDib: {
        const size_t at = (instance == kDibSingleId ? 1 : 2) * kBlipIdSize + 1;
        if (blip.body.size() <= at) return false;
        platform::TBitmap bitmap;
        if (platform::DecodePackedDib(blip.body.subspan(at), PictureDecodeLimits(), bitmap) != platform::TDecodeStatus::Ok) {
          return false;
        }
        // The graphic is given no bitmap kind: the bitmap is decoded within the picture limits and
        // stored again as PNG.
        return SetPicture(graphic, TGraphicKind::Png, platform::EncodePng(bitmap));
      }
      default: return false;
    }
  }

  // The bytes become the picture, in a temporary file of its own, kept only when they decode.
  static bool SetPicture(TDocGraphic& graphic, TGraphicKind kind, std::span<const uint8_t> bytes) {
    if (bytes.empty()) return false;
    graphic.SetKind(kind);
    if (graphic.SetFile({}, bytes, false)) {
      graphic.SetUnloaded(false);
      // Clearing the unloaded state makes the graphic load its picture, so one that is still
      // unloaded did not decode. A picture that passes is unloaded again when picture memory is
      // high, having been proved readable.
      if (!graphic.IsUnloaded()) {
        if (IsPictureMemoryHigh()) graphic.SetUnloaded(true);
        return true;
      }
    }
    // FinishShape recognizes a missing picture by this kind, which is why callers may ignore the
    // result of this method.
    graphic.SetKind(TGraphicKind::None);
    return false;
  }

  // The drawing records after an inline picture's header: the properties of its shape
  // containers, then the picture of the first blip store entry.
  void ReadInlineDrawing(std::span<const uint8_t> records, int32_t extentX, int32_t extentY, TShape& shape) {
    WalkDrawingRecords(records, false, [&](const TDrawingRecord& record, int) {
      if (record.type == kShapeContainer) {
        WalkDrawingRecords(record.body, false, [&](const TDrawingRecord& child, int) {
          if (IsPropertyTable(child.type)) {
            for (const TDrawingProperty& property : ReadDrawingProperties(child.body)) {
              if (IsInlineKeptProp(property.Number())) shape.Props().SetProp(property.Number(), static_cast<int32_t>(property.value));
              KeepLockFlags(property, shape.Props());
            }
          }
          return TDrawingWalk::Skip;
        });
        return TDrawingWalk::Skip;
      }
      if (record.type == kBlipStoreEntry) PictureFromBlipEntry(record, false, extentX, extentY, shape);
      // The first record that is not a shape container ends the walk, whether or not it gave a
      // picture. A blip store entry therefore counts only when it directly follows the shape
      // containers.
      return TDrawingWalk::Stop;
    });
  }

  // Places a shape whose picture was read, or drops it.
  bool FinishShape(std::unique_ptr<TShape> shape, const TShapeGeometry& geometry) {
    // A horizontal rule gets its picture made from its fill colour, so this must come before the
    // test for a missing picture.
    if (shape->IsHorizontalRule()) {
      InitHorizontalLineProps(shape->Props());
      if (!shape->MakeFillColorPicture()) return false;
    }
    if (shape->Graphic().Kind() == TGraphicKind::None) return false;
    TShapeProps& props = shape->Props();
    props.naturalWidth = static_cast<int32_t>(std::clamp<int64_t>(geometry.width, 1, INT32_MAX));
    props.naturalHeight = static_cast<int32_t>(std::clamp<int64_t>(geometry.height, 1, INT32_MAX));
    // Tenths of a percent become whole percents from 1 to 1000: 1000 gives 100, 5 gives 0 and is
    // raised to 1, and 20000 gives 2000 and is cut to 1000.
    props.scaleX = std::clamp(geometry.scaleX / 10, 1, 1000);
    props.scaleY = std::clamp(geometry.scaleY / 10, 1, 1000);
    // Up to here an early return frees the shape; from here on the document holds it. Its handle
    // is read only after it has been added.
    TShape* added = shape.release();
    TDoc& doc = context.Doc;
    doc.AddShape(added);
    if (!added->IsFloating()) {
      context.CurPar->AppendToken(ttShape, static_cast<int32_t>(added->Handle()));
      return true;
    }
    std::unique_ptr<TField> anchor = CreateFieldOfKind(TFieldKind::ShapeAnchor);
    anchor->SetAnchoredShape(added->Handle());
    TField* field = anchor.release();
    doc.AddRangeObject(field);
    // The anchor takes up no text: its start and end tokens carry the same field handle and stand
    // next to each other.
    context.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(field->Handle()));
    context.CurPar->AppendToken(ttFieldEnd, static_cast<int32_t>(field->Handle()));
    return true;
  }
};

TWordPictureReader::TWordPictureReader(TDocLoadContext& context, const TWordPictureSources& sources)
    : m_state(std::make_unique<TState>(TState{context, sources, std::nullopt})) {}

// Defined here because TState is complete only in this file, and destroying the unique_ptr needs
// the complete type.
TWordPictureReader::~TWordPictureReader() = default;

bool TWordPictureReader::ReadInlinePicture(const TWordPictureRun& run) {
  TState& state = *m_state;
  const std::span<const uint8_t> data = state.sources.dataStream;
  // Without a data stream there is nothing to read the picture from: it is left out.
  if (run.oleObject || data.empty() || run.picturePosition < 0) return true;
  const std::optional<std::span<const uint8_t>> lengthBytes = StreamBytes(data, static_cast<uint64_t>(run.picturePosition), 4);
  if (!lengthBytes) return false;
  // The block begins with its own total length, header included, so the second StreamBytes call
  // starts at the same position as the first.
  const uint32_t total = platform::ReadU32LE(lengthBytes->data());
  const std::optional<std::span<const uint8_t>> picture = StreamBytes(data, static_cast<uint64_t>(run.picturePosition), total);
  if (!picture) return false;
  if (total < kPicfSize) return true;
  // The header's fields, zero where a short header leaves them out.
  std::vector<uint8_t> header(kPicfSize, 0);
  std::copy_n(picture->begin(), std::min(picture->size(), kPicfSize), header.begin());
  const uint16_t headerLength = platform::ReadU16LE(header.data() + 4);
  const int16_t mappingMode = platform::ReadI16LE(header.data() + kPicfMappingMode);
  const int16_t extentX = platform::ReadI16LE(header.data() + kPicfExtentX);
  const int16_t extentY = platform::ReadI16LE(header.data() + kPicfExtentY);
  TShapeGeometry geometry;
  geometry.width = platform::ReadI16LE(header.data() + kPicfGoalWidth);
  geometry.height = platform::ReadI16LE(header.data() + kPicfGoalHeight);
  // A scale given by the run replaces the header's scale and is not multiplied with it: 500 in the
  // run and 2000 in the header give 50%.
  geometry.scaleX = run.scaleX != 0 ? run.scaleX : platform::ReadU16LE(header.data() + kPicfScaleX);
  geometry.scaleY = run.scaleY != 0 ? run.scaleY : platform::ReadU16LE(header.data() + kPicfScaleY);
  if (headerLength > picture->size()) return true;
  const std::span<const uint8_t> body = picture->subspan(headerLength);

  auto shape = std::make_unique<TShape>(&state.context.Doc);
  // For modes 1 to 8 the bytes after the header are the metafile itself. Modes 98 and 99 have
  // nothing read for them, and drawing records are looked for only in Word 97 files.
  if (mappingMode >= 1 && mappingMode <= 8) {
    TDocGraphic& graphic = shape->Graphic();
    graphic.FromWindowsMetafile = true;
    graphic.MetafileMappingMode = mappingMode;
    graphic.SourceWidth = extentX;
    graphic.SourceHeight = extentY;
    TState::SetPicture(graphic, TGraphicKind::Metafile, body);
  } else if (mappingMode != 98 && mappingMode != 99 && state.sources.version == TWordVersion::Word97) {
    state.ReadInlineDrawing(body, extentX, extentY, *shape);
  }
  // The result is ignored on purpose: a picture that cannot be placed is no reading error, and the
  // caller would stop the load on false.
  state.FinishShape(std::move(shape), geometry);
  return true;
}

// Collects properties from the candidate shapes first and decides afterwards. With a blip entry
// the object is a picture; without one, the result only carries the number of a text box, or -1.
TWordDrawnObject TWordPictureReader::ReadDrawnObject(const TWordPictureRun& run, int32_t cp, TWordAnchorStory story,
                                                     bool floatingAllowed) {
  TState& state = *m_state;
  TWordDrawnObject result;
  if (state.sources.version != TWordVersion::Word97 || story == TWordAnchorStory::Other) return result;
  const std::optional<TShapeAnchor> anchor =
      FindAnchor(story == TWordAnchorStory::Main ? state.sources.mainAnchors : state.sources.headerAnchors, cp);
  if (!anchor) return result;

  const TDrawingIndex& drawings = state.Drawings();
  TShapeProps props;
  props.SetProp(kShapePropShapeType, kShapeTypePictureFrame);
  const TDrawingRecord* blipEntry = nullptr;
  int32_t textBoxNumber = -1;
  // All shapes of an id are read; the next lower id only while no picture was found.
  std::optional<uint32_t> idRead;
  for (const TDrawingShape* shape : CandidateShapes(drawings, static_cast<uint32_t>(anchor->shapeId))) {
    // Shapes sharing an id may split the picture and its properties between them, so the loop ends
    // only where the id changes. Properties gathered from higher ids without a picture stay in
    // props.
    if (blipEntry != nullptr && shape->id != idRead) break;
    idRead = shape->id;
    for (const TDrawingProperty& property : shape->properties) {
      const uint16_t n = property.Number();
      // Blip numbers count from 1, so value 3 names blipEntries[2]; 0 and numbers past the end are
      // ignored. If several properties name a blip, the last one read wins.
      if (property.IsBlipId() && property.value >= 1 && property.value <= drawings.blipEntries.size()) {
        blipEntry = &drawings.blipEntries[property.value - 1];
      }
      if (IsFloatingKeptProp(n)) props.SetProp(n, static_cast<int32_t>(property.value));
      KeepLockFlags(property, props);
      // The number is in the upper 16 bits and counts from 1: 0x00030000 gives 2, and a value
      // below 65536 gives -1, meaning no text box.
      if (n == kPropTextId) textBoxNumber = static_cast<int32_t>(property.value / 65536) - 1;
      if (n == kPropWrapPolygon && property.IsComplex()) ReadWrapPolygonArray(property.complexData, props);
    }
  }
  if (blipEntry == nullptr) {
    result.textBoxNumber = std::max(textBoxNumber, -1);
    return result;
  }
  // Tested only after the text box case, so a run marked as an embedded object can still report a
  // text box number.
  if (run.oleObject) return result;

  auto shape = std::make_unique<TShape>(&state.context.Doc);
  shape->Props().Assign(props);
  TShapeGeometry geometry;
  // The left operand is widened first; subtracting as 32-bit values could overflow with extreme
  // edges.
  geometry.width = int64_t{anchor->rect.right} - anchor->rect.left;
  geometry.height = int64_t{anchor->rect.bottom} - anchor->rect.top;
  if (run.scaleX != 0) geometry.scaleX = run.scaleX;
  if (run.scaleY != 0) geometry.scaleY = run.scaleY;
  // If any of these conditions fails, the anchor's wrapping and position are not applied, but the
  // picture is still read and handed to FinishShape.
  if (floatingAllowed && !IsInShapeField(state.context) && anchor->WrapStyle() != swInline) {
    TShapeProps& shapeProps = shape->Props();
    shapeProps.wrapKind = anchor->WrapStyle();
    shapeProps.wrapSide = anchor->WrapSide();
    shapeProps.position = anchor->rect;
    shapeProps.SetProp(kShapePropPosRelH, anchor->HorizontalBase());
    shapeProps.SetProp(kShapePropPosRelV, anchor->VerticalBase());
    if (anchor->BehindText()) shapeProps.SetProp(kShapePropBehindDocument, 1);
  }
  // An anchor has no metafile extents, so zeros are passed. The result needs no check, as
  // FinishShape drops a shape without a picture and `inserted` then stays false.
  state.PictureFromBlipEntry(*blipEntry, true, 0, 0, *shape);
  result.inserted = state.FinishShape(std::move(shape), geometry);
  return result;
}
