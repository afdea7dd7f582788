/*
 * Turns the document's pictures, horizontal rules and floating shapes into the binary blocks a
 * Word file keeps for them. An inline shape is written at once, as a picture header followed by
 * its own shape container and, unless it is a rule, its blip. Floating shapes are first collected
 * per group with a finished anchor; the anchors then go out as a position table, and the drawing
 * data is built from the same list. The shape id in an anchor ties the two together, so both must
 * come from the same set of added shapes. Building the drawing data also appends the picture bytes
 * to the caller's "WordDocument" stream and records their offsets there.
 */
#include "formats/word/WordPictureWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "base/Memory.h"
#include "document/model/DocGraphic.h"
#include "document/model/PictureMemory.h"
#include "document/model/Shape.h"
#include "formats/word/DrawingRecords.h"
#include "formats/word/EscherRecord.h"
#include "formats/word/WordPictureLayout.h"
#include "platform/ByteOrder.h"
#include "platform/SvgImage.h"

namespace {

constexpr uint8_t kBlipTypeJpeg = 5;
constexpr uint8_t kBlipTypePng = 6;
// A JPEG gives 0xF018 + 5 = 0xF01D and a PNG 0xF018 + 6 = 0xF01E.
constexpr uint16_t kBlipStoreEntryType = 0xF018;  // plus the blip type: the blip's record type
constexpr uint16_t kMappingModeBitmap = 100;
constexpr size_t kPicfUniformScale = 44;
constexpr int32_t kDefaultRuleHeight = 30;
// A rule height below this, or above the largest picture size, is replaced by the default height
// rather than clamped to the nearer bound.
constexpr int32_t kMinRuleHeight = 2;
// The model keeps scales in whole percent and the header in tenths: 100 becomes 1000.
constexpr int32_t kScaleTenthsPerPercent = 10;

// The low four bits of a record's first word hold the version and the upper twelve the instance;
// 0x0F in the low bits marks a record that holds other records.
constexpr uint16_t kVersion2 = 2;
constexpr uint16_t kContainer = 0x0F;
// Shape type 75 in the instance bits with version 2: 75 << 4 | 2 = 0x04B2. The rectangle below is
// 1 << 4 | 2 = 0x0012.
constexpr uint16_t kShapeRecordPictureFrame = 0x04B2;
constexpr uint16_t kShapeRecordRectangle = 0x0012;
constexpr uint32_t kShapeFlagsWithAnchor = 0x0A00;     // has an anchor, has a shape type
constexpr uint32_t kShapeFlagsGroupPatriarch = 0x0005;
constexpr uint32_t kShapeFlagsBackground = 0x0E00;
constexpr uint32_t kInlineRuleAnchor = 0x80000000;
constexpr uint16_t kShapeTypeFrameInstance = 75;
constexpr uint16_t kShapeTypeRectangleInstance = 1;
constexpr uint32_t kMainGroupShapeId = 1024;
constexpr uint32_t kMaxShapeId = 4096;

// Drawing properties written.
constexpr uint16_t kPropBlip = 0x4104;
constexpr uint16_t kPropFillColor = 0x0181;
constexpr uint16_t kPropFillFlags = 0x01BF;
constexpr uint16_t kPropFillShape = 0x01CB;
constexpr uint16_t kPropLineFlags = 0x01FF;
constexpr uint16_t kPropPictureFlags = 0x0106;
constexpr uint16_t kPropShadowType = 0x0304;
constexpr uint16_t kPropShapeFlags = 0x033F;
constexpr uint16_t kPropGroupFlags = 0x03BF;
// Set on a property id whose value is the byte length of data stored after the table's fixed
// entries, not the value itself.
constexpr uint16_t kPropComplexFlag = 0x8000;
// The properties from here to kLastRuleProp are copied to an inline shape's tertiary table when
// set, for pictures as well as rules.
constexpr uint16_t kFirstRuleProp = 0x0393;
constexpr uint16_t kLastRuleProp = 0x0396;
constexpr uint16_t kPropPosRelH = 0x0390;
constexpr uint16_t kPropPosRelV = 0x0392;
// Not copied as a property of its own: a floating shape expresses it in bit 14 of the anchor flags
// and in the group flags.
constexpr uint16_t kPropBehindText = 0x03BA;
constexpr uint16_t kPropDropped = 0x03B0;
constexpr uint32_t kLockFlagsValue = 0x00E10000;
constexpr uint32_t kNoLine = 0x00080000;
constexpr uint32_t kRuleFilled = 0x00100010;
constexpr uint32_t kRuleGroupFlags = 0x38003800;
constexpr uint32_t kBehindText = 0x00200020;
constexpr uint32_t kInFrontOfText = 0x00600000;

// A picture as a blip: the PNG or JPEG bytes and the blip type.
struct TBlip {
  std::vector<uint8_t> bytes;
  uint8_t type = kBlipTypePng;
};

// Metafiles and SVG images are stored as PNG renderings, JPEG files unchanged; any other kind has
// its file bytes stored under the PNG type.
TBlip PictureBlip(TDocGraphic& graphic) {
  switch (graphic.Kind()) {
    case TGraphicKind::Metafile: return {graphic.MakePngCopy(), kBlipTypePng};
    case TGraphicKind::Svg: {
      // Without an SVG image the blip is empty but still written, so the store keeps one entry per
      // floating shape and the blip numbers stay aligned.
      platform::TSVGImage* svg = graphic.GetSvg();
      return {svg != nullptr ? svg->GetPngStream() : std::vector<uint8_t>{}, kBlipTypePng};
    }
    case TGraphicKind::Jpeg: return {graphic.FileBytes(), kBlipTypeJpeg};
    default: return {graphic.FileBytes(), kBlipTypePng};
  }
}

// The picture goes when decoded pictures hold much memory; it loads again when shown.
void ReleasePicture(TDocGraphic& graphic) {
  // Call it only once the picture's bytes have been copied into a blip.
  if (IsPictureMemoryHigh()) graphic.SetUnloaded(true);
}

// The blip record: header, id and tag, then the picture. Its length counts the id and tag.
void AppendBlipRecord(const TBlip& blip, TMemory& out) {
  // The instance fills the upper twelve bits and the version stays 0: 0x46A0 for JPEG, 0x6E00 for
  // PNG. These instances announce a single 16-byte id, which is why one prefix of 17 bytes
  // follows; an instance with two ids would need a longer one.
  out.AppendWord(blip.type == kBlipTypeJpeg ? static_cast<uint16_t>(kJpegSingleId << 4) : static_cast<uint16_t>(kPngSingleId << 4));
  out.AppendWord(static_cast<uint16_t>(kBlipStoreEntryType + blip.type));
  out.AppendInt(static_cast<int32_t>(blip.bytes.size() + kBlipPrefixSize));
  // The id and the tag byte are written as zeros, so equal pictures cannot be recognised by their
  // ids.
  std::fill_n(out.Extend(static_cast<int32_t>(kBlipPrefixSize)), kBlipPrefixSize, 0);
  out.Append(blip.bytes.data(), static_cast<int32_t>(blip.bytes.size()));
}

// The whole record including its header, unlike the length field inside it, which leaves the
// header out. For a picture of 1000 bytes the field says 1017, and this size is larger by the
// header.
uint32_t BlipRecordSize(const TBlip& blip) {
  return static_cast<uint32_t>(kDrawingRecordHeaderSize + kBlipPrefixSize + blip.bytes.size());
}

// The instance of a store entry repeats the blip type: 0x62 for PNG, 0x52 for JPEG.
uint16_t BlipEntryVersionInstance(const TBlip& blip) { return static_cast<uint16_t>(blip.type << 4 | kVersion2); }

// A blip store entry's 36 bytes; delay is where the blip lies in "WordDocument" (0: it follows).
void FillBlipEntry(TEscherRecord& entry, const TBlip& blip, uint32_t references, uint32_t delay) {
  uint8_t* bytes = entry.Data().Extend(static_cast<int32_t>(kBlipStoreEntrySize));
  std::fill_n(bytes, kBlipStoreEntrySize, 0);
  bytes[0] = blip.type;
  bytes[1] = blip.type;
  platform::WriteU32LE(bytes + 20, BlipRecordSize(blip));
  platform::WriteU32LE(bytes + 24, references);
  platform::WriteU32LE(bytes + 28, delay);
}

void AddShapeRecord(TEscherRecord& parent, uint16_t versionInstance, uint32_t id, uint32_t flags) {
  TEscherRecord& record = parent.AddChild(versionInstance, kShapeRecord);
  record.Data().AppendInt(static_cast<int32_t>(id));
  record.Data().AppendInt(static_cast<int32_t>(flags));
}

void AddValueRecord(TEscherRecord& parent, uint16_t type, uint32_t value) {
  parent.AddChild(kVersion2, type).Data().AppendInt(static_cast<int32_t>(value));
}

uint32_t LockFlags(const TShapeProps& props) {
  return kLockFlagsValue | (props.GetProp(kShapePropLockAspectRatio) > 0 ? kLockAspectRatioBit : 0);
}

// An unset property gives 0 and so adds no bits to the anchor flags.
int32_t PropOrZero(const TShapeProps& props, int32_t id) { return props.FindProp(id).value_or(0); }

// The picture header's size and scales (tenths of a percent).
struct TPictureExtent {
  int32_t width = 0;
  int32_t height = 0;
  int32_t scaleX = 0;
  int32_t scaleY = 0;
  bool uniform = false;
};

// Rounds first, then limits to 0..65535, so an oversized value such as 70000 becomes 65535 instead
// of wrapping to 4464.
uint16_t ClampToWord(double value) {
  return static_cast<uint16_t>(std::clamp(std::lround(value), 0L, static_cast<long>(std::numeric_limits<uint16_t>::max())));
}

TPictureExtent PictureExtent(const TShape& shape) {
  const TShapeProps& props = shape.Props();
  TPictureExtent extent{props.naturalWidth, props.naturalHeight, props.scaleX * kScaleTenthsPerPercent,
                        props.scaleY * kScaleTenthsPerPercent};
  // A rule keeps its natural width and its scales and takes its height from its own property. It
  // returns early, so neither the size limit nor the page fit below applies to it.
  if (shape.IsHorizontalRule()) {
    const int32_t height = props.GetProp(kShapePropDxHeightHR);
    extent.height = height >= kMinRuleHeight && height <= kWordMaxPictureTwips ? height : kDefaultRuleHeight;
    return extent;
  }
  // Both sides shrink by the factor of the larger one, which keeps the proportions. A picture
  // twice the limit gets factor 0.5, and its scale of 1000 (100 percent) becomes 2000.
  const int32_t larger = std::max(extent.width, extent.height);
  if (larger > kWordMaxPictureTwips) {
    // Described smaller, shown as large as before.
    const double factor = static_cast<double>(kWordMaxPictureTwips) / larger;
    extent.width = static_cast<int32_t>(std::lround(extent.width * factor));
    extent.height = static_cast<int32_t>(std::lround(extent.height * factor));
    extent.scaleX = ClampToWord(extent.scaleX / factor);
    extent.scaleY = ClampToWord(extent.scaleY / factor);
  }
  // The fit scale replaces both scales, whatever was computed before, and the uniform mark goes
  // into the header with it.
  if (props.zoomToFitPage && props.zoomToFitScale != 0) {
    extent.scaleX = extent.scaleY = props.zoomToFitScale * kScaleTenthsPerPercent;
    extent.uniform = true;
  }
  return extent;
}

// Expects the block to hold just its four-byte length word. That word counts as part of the
// 68-byte header, so only 64 bytes are added here; fields not set below stay zero.
void AppendPictureHeader(const TPictureExtent& extent, TMemory& block) {
  uint8_t* picf = block.Extend(static_cast<int32_t>(kPicfSize - 4));
  std::fill_n(picf, kPicfSize - 4, 0);
  uint8_t* at = picf - 4;  // offsets count from the block's length word
  platform::WriteU16LE(at + 4, static_cast<uint16_t>(kPicfSize));
  platform::WriteU16LE(at + kPicfMappingMode, kMappingModeBitmap);
  platform::WriteU16LE(at + kPicfGoalWidth, ClampToWord(extent.width));
  platform::WriteU16LE(at + kPicfGoalHeight, ClampToWord(extent.height));
  platform::WriteU16LE(at + kPicfScaleX, ClampToWord(extent.scaleX));
  platform::WriteU16LE(at + kPicfScaleY, ClampToWord(extent.scaleY));
  at[kPicfUniformScale] = extent.uniform ? 1 : 0;
}

// The shape container of an inline picture or rule.
void AddInlineShape(TEscherRecord& container, const TShape& shape, uint32_t id) {
  const TShapeProps& props = shape.Props();
  const bool rule = shape.IsHorizontalRule();
  AddShapeRecord(container, rule ? kShapeRecordRectangle : kShapeRecordPictureFrame, id, kShapeFlagsWithAnchor);
  TEscherRecord& properties = container.AddChild(0, kPropertyTable);
  const std::optional<int32_t> fill = props.FindProp(kShapePropFillColor);
  if (rule) {
    if (fill) properties.AddProperty(kPropFillColor, static_cast<uint32_t>(*fill));
    properties.AddProperty(kPropFillFlags, kRuleFilled);
    properties.AddProperty(kPropLineFlags, kNoLine);
  } else {
    properties.AddProperty(kPropLockFlags, LockFlags(props));
    properties.AddProperty(kPropBlip, 1);
    properties.AddProperty(kPropLineFlags, kNoLine);
    if (fill) properties.AddProperty(kPropFillColor, static_cast<uint32_t>(*fill));
  }
  // Collected first so that the tertiary table is created only when it has entries. A rule has one
  // in any case, since its group flags are added below.
  std::vector<std::pair<uint16_t, uint32_t>> tertiary;
  for (uint16_t id = kFirstRuleProp; id <= kLastRuleProp; ++id)
    if (const std::optional<int32_t> value = props.FindProp(id)) tertiary.emplace_back(id, static_cast<uint32_t>(*value));
  if (rule) tertiary.emplace_back(kPropGroupFlags, kRuleGroupFlags);
  if (!tertiary.empty()) {
    TEscherRecord& table = container.AddChild(0, kTertiaryPropertyTable);
    for (const auto& [id, value] : tertiary) table.AddProperty(id, value);
  }
  // The anchor value differs by kind: a rule carries the inline rule mark, a picture 0.
  AddValueRecord(container, kClientAnchor, rule ? kInlineRuleAnchor : 0);
}

// The shape is borrowed, not owned: it must stay alive until DrawingData has run, which reads its
// properties and graphic again. The anchor is fixed when the shape is added, so later changes of
// position or wrapping do not reach it.
struct TFloatingShape {
  TShape* shape = nullptr;
  int32_t cp = 0;
  std::array<uint8_t, kAnchorSize> anchor{};
};

struct TShapeGroupState {
  std::vector<TFloatingShape> shapes;
};

// The properties of a floating shape in the drawing; blipNumber is its place in the store.
void AddFloatingProperties(TEscherRecord& properties, const TShape& shape, uint32_t blipNumber) {
  const TShapeProps& props = shape.Props();
  properties.AddProperty(kPropLockFlags, LockFlags(props));
  properties.AddProperty(kPropBlip, blipNumber);
  properties.AddProperty(kPropPictureFlags, 2);
  std::vector<uint8_t> polygon;
  std::vector<std::pair<int32_t, int32_t>> pairs = props.Pairs();
  // The polygon is kept apart from the plain properties, so a placeholder pair with value 0 is
  // sorted in to have its entry written at the right place among the ids.
  if (props.HasWrapPolygon()) {
    pairs.emplace_back(kPropWrapPolygon, 0);
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  for (const auto& [id, value] : pairs) {
    if (id <= kPropPictureFlags || id == kPropDropped || id == kPropBehindText) continue;
    if (id != kPropWrapPolygon) {
      properties.AddProperty(static_cast<uint16_t>(id), static_cast<uint32_t>(value));
      continue;
    }
    // The placeholder may meet a pair with the same id already in the list; the filled buffer
    // makes sure the polygon is written once.
    if (!props.HasWrapPolygon() || !polygon.empty()) continue;
    std::vector<platform::TPoint> points = ReadWrapPolygon(props.wrapPolygon);
    // The first point is repeated at the end to close the outline. Four points become five, giving
    // 6 + 8 * 5 = 46 bytes: the count twice, the size of an element (8), then x and y of each
    // point.
    points.push_back(points.front());
    const uint16_t count = static_cast<uint16_t>(points.size());
    polygon.resize(6 + 8 * points.size());
    platform::WriteU16LE(polygon.data(), count);
    platform::WriteU16LE(polygon.data() + 2, count);
    platform::WriteU16LE(polygon.data() + 4, 8);
    for (size_t i = 0; i < points.size(); ++i) {
      platform::WriteI32LE(polygon.data() + 6 + 8 * i, points[i].x);
      platform::WriteI32LE(polygon.data() + 10 + 8 * i, points[i].y);
    }
    // This entry holds only the length; the bytes themselves are appended at the end of the
    // function. An entry added after them would be read as part of the data.
    properties.AddProperty(kPropWrapPolygon | kPropComplexFlag, static_cast<uint32_t>(polygon.size()));
  }
  // A shape that wraps text in any way gets the same flags as one behind the text. Only a shape
  // without wrapping and without the behind-text property gets the in-front value.
  const bool behind = props.wrapKind != swNone || PropOrZero(props, kPropBehindText) != 0;
  properties.AddProperty(kPropGroupFlags, behind ? kBehindText : kInFrontOfText);
  properties.Data().Append(polygon.data(), static_cast<int32_t>(polygon.size()));
}

}  // namespace

struct TWordPictureWriter::TState {
  std::array<TShapeGroupState, 2> groups;
  // Inline shapes are numbered as Word numbers them; other readers size a shape of id 0 by its
  // picture's pixels.
  uint32_t nextInlineShapeId = kWordMainShapeIdBase;

  // The enum value is the array index, so the groups must be numbered 0 and 1; another group needs
  // a larger array.
  TShapeGroupState& Group(TWordShapeGroup group) { return groups[static_cast<size_t>(group)]; }
  const TShapeGroupState& Group(TWordShapeGroup group) const { return groups[static_cast<size_t>(group)]; }
};

TWordPictureWriter::TWordPictureWriter() : m_state(std::make_unique<TState>()) {}
// Defined here because destroying the state needs the complete TState, which only this source
// knows.
TWordPictureWriter::~TWordPictureWriter() = default;

// The block is: length word, picture header, shape container, then for a picture a store entry
// with the blip inside. Each call uses up one inline shape id, for rules too.
std::vector<uint8_t> TWordPictureWriter::InlinePictureBlock(TShape& shape) {
  TMemory block;
  // Reserves the length word, filled in at the end when the size of the block is known.
  block.AppendInt(0);
  AppendPictureHeader(PictureExtent(shape), block);

  TEscherRecord container(kContainer, kShapeContainer);
  AddInlineShape(container, shape, m_state->nextInlineShapeId++);
  container.SaveTo(block);
  if (!shape.IsHorizontalRule()) {
    TDocGraphic& graphic = shape.Graphic();
    const TBlip blip = PictureBlip(graphic);
    TEscherRecord entry(BlipEntryVersionInstance(blip), kBlipStoreEntry);
    FillBlipEntry(entry, blip, 0, 0);
    // Appended to the entry's own data, so the entry's record length covers both its 36 bytes and
    // the blip. The offset 0 given above says that the blip follows directly.
    AppendBlipRecord(blip, entry.Data());
    entry.SaveTo(block);
    ReleasePicture(graphic);
  }
  platform::WriteI32LE(block.Data(), block.Length());
  return {block.Data(), block.Data() + block.Length()};
}

// Shapes keep the order in which they are added, and ShapeTable writes their positions in that
// order. Since such a table lists ascending positions, shapes of a group must be added in text
// order.
void TWordPictureWriter::AddFloatingShape(TShape& shape, TWordShapeGroup group, int32_t cp) {
  TShapeGroupState& state = m_state->Group(group);
  const uint32_t base = group == TWordShapeGroup::Main ? kWordMainShapeIdBase : kWordHeaderShapeIdBase;
  const TShapeProps& props = shape.Props();
  TFloatingShape& added = state.shapes.emplace_back();
  added.shape = &shape;
  added.cp = cp;
  uint8_t* a = added.anchor.data();
  // The new shape is already counted, so the first id is base + 1. The base itself is taken by the
  // background shape in the main drawing and by the group shape in the header drawing.
  platform::WriteU32LE(a, base + static_cast<uint32_t>(state.shapes.size()));
  platform::WriteI32LE(a + 4, props.position.left);
  platform::WriteI32LE(a + 8, props.position.top);
  platform::WriteI32LE(a + 12, props.position.right);
  platform::WriteI32LE(a + 16, props.position.bottom);
  // Bits 1-2 hold the horizontal reference, 3-4 the vertical one, 5-8 the wrap kind, 9-12 the wrap
  // side and bit 14 behind-text. References 1 and 2 with wrap kind 2 give 2 | 16 | 64 = 0x52. The
  // parts are not masked, so each value must fit its bits.
  const uint32_t flags = static_cast<uint32_t>(PropOrZero(props, kPropPosRelH)) << 1 |
                         static_cast<uint32_t>(PropOrZero(props, kPropPosRelV)) << 3 |
                         static_cast<uint32_t>(props.wrapKind) << 5 | static_cast<uint32_t>(props.wrapSide) << 9 |
                         static_cast<uint32_t>(PropOrZero(props, kPropBehindText)) << 14;
  // The anchor's last four bytes keep the zeros they were created with.
  platform::WriteU16LE(a + 20, static_cast<uint16_t>(flags));
}

bool TWordPictureWriter::HasFloatingShapes() const {
  return std::any_of(m_state->groups.begin(), m_state->groups.end(), [](const TShapeGroupState& g) { return !g.shapes.empty(); });
}

// One position per shape, then totalCp as the closing position, then the anchors in the same
// order. Three shapes take 4 * 4 + 3 * 26 = 94 bytes. An empty group gives an empty table, without
// the closing position.
std::vector<uint8_t> TWordPictureWriter::ShapeTable(TWordShapeGroup group, int32_t totalCp) const {
  const TShapeGroupState& state = m_state->Group(group);
  if (state.shapes.empty()) return {};
  TMemory table;
  for (const TFloatingShape& shape : state.shapes) table.AppendInt(shape.cp);
  table.AppendInt(totalCp);
  for (const TFloatingShape& shape : state.shapes) table.Append(shape.anchor.data(), static_cast<int32_t>(kAnchorSize));
  return {table.Data(), table.Data() + table.Length()};
}

// Call it once, after all shapes are added: each call appends every blip to wordStream again. The
// recorded offsets count from the start of that stream, so nothing may later be inserted ahead of
// the blips. Without floating shapes the stream is left alone.
std::vector<uint8_t> TWordPictureWriter::DrawingData(std::vector<uint8_t>& wordStream) {
  if (!HasFloatingShapes()) return {};
  const TShapeGroupState& main = m_state->Group(TWordShapeGroup::Main);
  const TShapeGroupState& header = m_state->Group(TWordShapeGroup::Header);
  const bool hasHeader = !header.shapes.empty();
  const uint32_t groupCount = hasHeader ? 2 : 1;
  const uint32_t mainCount = static_cast<uint32_t>(main.shapes.size());
  const uint32_t headerCount = static_cast<uint32_t>(header.shapes.size());

  TEscherRecord drawingGroup(kContainer, kDrawingGroupContainer);
  TMemory& ids = drawingGroup.AddChild(0, kDrawingGroupRecord).Data();
  // The shape total counts one group shape per drawing besides the pictures, and the last two
  // values are the main drawing's number and its id count. With 3 main and 2 header shapes the
  // record reads 4096, 3, 7, 2, 2, 5, followed by the header drawing's 1 and 3.
  for (const uint32_t value : {kMaxShapeId, groupCount + 1, mainCount + headerCount + groupCount, groupCount, groupCount,
                               mainCount + 2})
    ids.AppendInt(static_cast<int32_t>(value));
  if (hasHeader) {
    ids.AppendInt(1);
    ids.AppendInt(static_cast<int32_t>(headerCount + 1));
  }
  // The instance announces the number of entries, 5 shapes giving 0x5F, and must equal what the
  // loop below adds: one entry per shape, even when two shapes show the same picture.
  TEscherRecord& store =
      drawingGroup.AddChild(static_cast<uint16_t>((mainCount + headerCount) << 4 | kContainer), kBlipStoreContainer);

  // Held back until the end because the drawing group comes first in the output and its store is
  // complete only after both groups have been walked.
  std::vector<std::unique_ptr<TEscherRecord>> drawings;
  for (const TWordShapeGroup group : {TWordShapeGroup::Main, TWordShapeGroup::Header}) {
    const TShapeGroupState& state = m_state->Group(group);
    if (state.shapes.empty()) continue;
    const bool isMain = group == TWordShapeGroup::Main;
    const uint32_t count = static_cast<uint32_t>(state.shapes.size());
    // The header drawing is number 1 and the main drawing moves to 2 when both exist; the numbers
    // must match those in the drawing group's id list.
    const uint32_t drawingId = isMain ? groupCount : 1;
    const uint32_t groupShapeId = isMain ? kMainGroupShapeId : kWordHeaderShapeIdBase;
    auto drawing = std::make_unique<TEscherRecord>(kContainer, kDrawingContainer);
    TMemory& record = drawing->AddChild(static_cast<uint16_t>(drawingId << 4), kDrawingRecordType).Data();
    // The count includes the group shape; the second value is the last id given to a shape of this
    // group, base + count.
    record.AppendInt(static_cast<int32_t>(count + 1));
    record.AppendInt(static_cast<int32_t>(count + (isMain ? kWordMainShapeIdBase : kWordHeaderShapeIdBase)));

    TEscherRecord& groupContainer = drawing->AddChild(kContainer, kGroupContainer);
    TEscherRecord& groupShape = groupContainer.AddChild(kContainer, kShapeContainer);
    std::fill_n(groupShape.AddChild(1, kGroupShapeRecord).Data().Extend(16), 16, 0);
    AddShapeRecord(groupShape, kVersion2, groupShapeId, kShapeFlagsGroupPatriarch);

    // Shapes placed while a header was edited first, then from the lowest z-order up.
    std::vector<const TFloatingShape*> ordered;
    // Pointers are sorted, not the shapes, because ShapeTable relies on the stored order. Shapes
    // that compare equal, such as two placed in a header or two of the same z-order, stay in the
    // order they were added.
    for (const TFloatingShape& shape : state.shapes) ordered.push_back(&shape);
    std::stable_sort(ordered.begin(), ordered.end(), [](const TFloatingShape* a, const TFloatingShape* b) {
      const bool aFirst = a->shape->placementKind == 3;
      const bool bFirst = b->shape->placementKind == 3;
      if (aFirst != bFirst) return aFirst;
      return !aFirst && a->shape->Props().zOrder < b->shape->Props().zOrder;
    });
    for (size_t index = 0; index < ordered.size(); ++index) {
      TShape& shape = *ordered[index]->shape;
      TDocGraphic& graphic = shape.Graphic();
      const TBlip blip = PictureBlip(graphic);
      // The offset is the stream's size before the blip is appended, so this must come before the
      // insert below. With 5000 bytes in the stream the blip starts at 5000, and the next shape's
      // offset lies one whole blip record further on.
      FillBlipEntry(store.AddChild(BlipEntryVersionInstance(blip), kBlipStoreEntry), blip, 1,
                    static_cast<uint32_t>(wordStream.size()));
      TMemory blipRecord;
      AppendBlipRecord(blip, blipRecord);
      wordStream.insert(wordStream.end(), blipRecord.Data(), blipRecord.Data() + blipRecord.Length());
      ReleasePicture(graphic);

      TEscherRecord& container = groupContainer.AddChild(kContainer, kShapeContainer);
      // The id is read back from the anchor instead of being counted again, since the sorted index
      // no longer tells the order of adding. A different id would leave the anchor without its
      // shape.
      AddShapeRecord(container, static_cast<uint16_t>(kShapeTypeFrameInstance << 4 | kVersion2),
                     platform::ReadU32LE(ordered[index]->anchor.data()), kShapeFlagsWithAnchor);
      // Numbers start at 1 and follow the order of the store, where the header's entries come
      // after all the main ones. With 3 main shapes the header's second shape uses blip 3 + 1 + 1
      // = 5.
      const uint32_t blipNumber = mainCount * (isMain ? 0 : 1) + static_cast<uint32_t>(index) + 1;
      AddFloatingProperties(container.AddChild(0, kPropertyTable), shape, blipNumber);
      AddValueRecord(container, kClientAnchor, 0);
      AddValueRecord(container, kClientData, 1);
    }
    // Only the main drawing has a background shape. It sits beside the group container, not in it,
    // and takes the id that the numbering of floating shapes leaves free.
    if (isMain) {
      TEscherRecord& background = drawing->AddChild(kContainer, kShapeContainer);
      AddShapeRecord(background, static_cast<uint16_t>(kShapeTypeRectangleInstance << 4 | kVersion2),
                     kWordMainShapeIdBase, kShapeFlagsBackground);
      TEscherRecord& properties = background.AddChild(0, kPropertyTable);
      properties.AddProperty(kPropFillFlags, 0x00100000);
      properties.AddProperty(kPropFillShape, 0);
      properties.AddProperty(kPropLineFlags, kNoLine);
      properties.AddProperty(kPropShadowType, 9);
      properties.AddProperty(kPropShapeFlags, 0x00010001);
      AddValueRecord(background, kClientData, 1);
    }
    drawings.push_back(std::move(drawing));
  }

  TMemory data;
  drawingGroup.SaveTo(data);
  for (size_t i = 0; i < drawings.size(); ++i) {
    // A single byte precedes each drawing: with both groups present, 0 for the main text and 1 for
    // the headers.
    data.AppendByte(static_cast<uint8_t>(i));
    drawings[i]->SaveTo(data);
  }
  return {data.Data(), data.Data() + data.Length()};
}
