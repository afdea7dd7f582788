/*
 * Checks the walk over drawing records and the reading of property tables on byte vectors built by
 * hand. Children are serialised before their container, so a container's length field is the true
 * size of its children unless a test writes the header itself. Walk turns a traversal into one
 * string, so types, depths, order and cut marks are compared together.
 */
#include "formats/word/DrawingRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ByteOrder.h"

namespace {

// Appends the 8-byte little-endian header: version and instance, type, then body length. The
// length is not checked against what follows, so a test can claim 0xFFFFFFF0 bytes.
void Header(std::vector<uint8_t>& out, uint16_t versionInstance, uint16_t type, uint32_t length) {
  const size_t at = out.size();
  out.resize(at + 8);
  platform::WriteU16LE(out.data() + at, versionInstance);
  platform::WriteU16LE(out.data() + at + 2, type);
  platform::WriteU32LE(out.data() + at + 4, length);
}

std::vector<uint8_t> Record(uint16_t versionInstance, uint16_t type, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out;
  Header(out, versionInstance, type, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> Container(uint16_t type, const std::vector<std::vector<uint8_t>>& children) {
  std::vector<uint8_t> body;
  for (const auto& child : children) body.insert(body.end(), child.begin(), child.end());
  return Record(0x000F, type, body);
}

// "type@depth" of every record visited, entering every container.
std::string Walk(const std::vector<uint8_t>& bytes, bool stepOver) {
  std::string seen;
  WalkDrawingRecords(bytes, stepOver, [&](const TDrawingRecord& record, int depth) {
    char text[32];
    std::snprintf(text, sizeof text, "%X@%d%s ", record.type, depth, record.IsCut() ? "cut" : "");
    seen += text;
    return TDrawingWalk::Enter;
  });
  return seen;
}

TEST(DrawingRecords, WalksNestedContainersInOrder) {
  const std::vector<uint8_t> bytes = Container(
      kDrawingContainer, {Record(0x0010, 0xF008, {1, 0, 0, 0, 2, 0, 0, 0}),
                          Container(kGroupContainer, {Container(kShapeContainer, {Record(0x04B2, kShapeRecord, {1, 4, 0, 0})})}),
                          Record(0, 0xF011, {})});
  EXPECT_EQ(Walk(bytes, false), "F002@0 F008@1 F003@1 F004@2 F00A@3 F011@1 ");

  // Stopping ends the whole walk, skipping leaves a container's children out.
  std::string seen;
  // The group is visited as 3 but its shape, 4, is not; 0xF011 prints as 17 (0x11) and ends the
  // walk.
  WalkDrawingRecords(bytes, false, [&](const TDrawingRecord& record, int) {
    seen += std::to_string(record.type & 0xFF) + " ";
    if (record.type == kGroupContainer) return TDrawingWalk::Skip;
    return record.type == 0xF011 ? TDrawingWalk::Stop : TDrawingWalk::Enter;
  });
  EXPECT_EQ(seen, "2 8 3 17 ");
}

TEST(DrawingRecords, HostileLengthsStayInsideTheirContainer) {
  // A child claims far more than its container holds, the container more than the bytes.
  std::vector<uint8_t> inner;
  Header(inner, 0x0000, 0xF00B, 0xFFFFFFF0);
  inner.insert(inner.end(), {1, 2, 3, 4});
  std::vector<uint8_t> bytes;
  Header(bytes, 0x000F, kShapeContainer, static_cast<uint32_t>(inner.size()));
  bytes.insert(bytes.end(), inner.begin(), inner.end());
  bytes.insert(bytes.end(), {0x00, 0x00, 0x0A, 0xF0});  // a header cut after 4 bytes
  EXPECT_EQ(Walk(bytes, false), "F004@0 F00B@1cut ");

  size_t childBody = 0;
  WalkDrawingRecords(bytes, false, [&](const TDrawingRecord& record, int depth) {
    if (depth == 1) childBody = record.body.size();
    return TDrawingWalk::Enter;
  });
  // The child's body is clipped to the 4 bytes left in its container and does not reach the bytes
  // after it.
  EXPECT_EQ(childBody, 4u);
  TDrawingRecord record;
  // Only 4 bytes remain at this offset, fewer than a header needs; the next offset lies beyond the
  // end.
  EXPECT_FALSE(ReadDrawingRecord(bytes, bytes.size() - 4, record));
  EXPECT_FALSE(ReadDrawingRecord(bytes, bytes.size() + 100, record));
}

TEST(DrawingRecords, DeepNestingIsPassedOver) {
  std::vector<uint8_t> bytes = Record(0, kShapeRecord, {});
  // Makes 101 levels of one record each, so the visit count equals the number of levels entered.
  for (int i = 0; i < 100; ++i) bytes = Container(kGroupContainer, {bytes});
  int deepest = 0;
  size_t visited = 0;
  WalkDrawingRecords(bytes, false, [&](const TDrawingRecord&, int depth) {
    deepest = std::max(deepest, depth);
    ++visited;
    return TDrawingWalk::Enter;
  });
  EXPECT_EQ(deepest, kMaxDrawingRecordDepth - 1);
  EXPECT_EQ(visited, static_cast<size_t>(kMaxDrawingRecordDepth));
}

TEST(DrawingRecords, BytesThatStartNoRecordAreSteppedOverOrEndTheLevel) {
  std::vector<uint8_t> bytes = {0x00, 0x00, 0x00};
  const std::vector<uint8_t> record = Record(0x0010, 0xF008, {1, 2, 3, 4});
  bytes.insert(bytes.end(), record.begin(), record.end());
  // Read at offset 0, the type field would be 0x1000. Stepping over goes on to the real record at
  // offset 3; without it the level ends with nothing visited.
  EXPECT_EQ(Walk(bytes, true), "F008@0 ");
  EXPECT_EQ(Walk(bytes, false), "");
}

TEST(DrawingRecords, PropertyTablesCarryComplexDataAtTheirEnd) {
  struct TCase {
    const char* name;
    std::vector<uint8_t> body;
    std::string expected;  // "number=value[complex bytes]" per property
  };
  // An entry takes 6 bytes: 16 bits of number and flags, then a 32-bit value. In 0x8383 the top
  // bit means complex and 0x383 is 899, so its value 3 is the length of the data stored after the
  // last entry. In 0x4104 bit 14 means a blip and leaves 260. A complex length the body cannot
  // hold, 65535 here, yields no properties, not even the plain one.
  const std::vector<TCase> cases = {
      {"simple", {0x04, 0x01, 7, 0, 0, 0, 0x7F, 0x00, 0x80, 0, 0, 0}, "260=7 127=128 "},
      {"blip and complex",
       {0x04, 0x41, 2, 0, 0, 0, 0x83, 0x83, 3, 0, 0, 0, 0x80, 0x00, 1, 0, 0, 0, 0xA, 0xB, 0xC},
       "260b=2 899c=3[10 11 12] 128=1 "},
      {"complex data past the end", {0x83, 0x83, 0xFF, 0xFF, 0, 0, 0x80, 0x00, 1, 0, 0, 0}, ""},
      {"trailing bytes", {0x80, 0x00, 1, 0, 0, 0, 9, 9, 9}, "128=1 "},
  };
  for (const TCase& test : cases) {
    std::string seen;
    for (const TDrawingProperty& p : ReadDrawingProperties(test.body)) {
      seen += std::to_string(p.Number()) + (p.IsBlipId() ? "b" : "") + (p.IsComplex() ? "c" : "") + "=" +
              std::to_string(p.value);
      if (p.IsComplex()) {
        seen += "[";
        for (size_t i = 0; i < p.complexData.size(); ++i) seen += (i ? " " : "") + std::to_string(p.complexData[i]);
        seen += "]";
      }
      seen += " ";
    }
    EXPECT_EQ(seen, test.expected) << test.name;
  }
}

}  // namespace
