/*
 * Reads drawing records and property tables in place: each body and each block of complex data is
 * a span into the caller's bytes, which must outlive the results. WalkDrawingRecords starts
 * WalkLevel at depth 0, and this calls itself for the containers the visitor enters.
 */
#include "formats/word/DrawingRecords.h"

#include <algorithm>

#include "platform/ByteOrder.h"

namespace {

constexpr size_t kRecordHeaderSize = 8;
constexpr size_t kPropertySize = 6;

// Walks the records of one level; false once the visitor stopped the walk.
bool WalkLevel(std::span<const uint8_t> bytes, bool stepOverNonRecords, int depth,
               const std::function<TDrawingWalk(const TDrawingRecord&, int)>& visit) {
  size_t offset = 0;
  TDrawingRecord record;
  while (ReadDrawingRecord(bytes, offset, record)) {
    if (record.type < kFirstDrawingRecordType) {
      if (!stepOverNonRecords) return true;
      // One byte only, as a record may start at any offset after bytes that are none.
      ++offset;
      continue;
    }
    const TDrawingWalk action = visit(record, depth);
    // False passes up through all the levels and ends the walk, while a level that merely runs out
    // returns true and its parent goes on.
    if (action == TDrawingWalk::Stop) return false;
    if (action == TDrawingWalk::Enter && record.IsContainer() && depth + 1 < kMaxDrawingRecordDepth) {
      if (!WalkLevel(record.body, stepOverNonRecords, depth + 1, visit)) return false;
    }
    // Steps by the cut body, not the stated length: in 20 bytes a record stating 100 has a body of
    // 12, so the next offset is 20 and the read there fails.
    offset += kRecordHeaderSize + record.body.size();
  }
  return true;
}

}  // namespace

bool ReadDrawingRecord(std::span<const uint8_t> bytes, size_t offset, TDrawingRecord& record) {
  if (offset > bytes.size() || bytes.size() - offset < kRecordHeaderSize) return false;
  const uint8_t* p = bytes.data() + offset;
  record.versionInstance = platform::ReadU16LE(p);
  record.type = platform::ReadU16LE(p + 2);
  record.length = platform::ReadU32LE(p + 4);
  record.offset = offset;
  const size_t available = bytes.size() - offset - kRecordHeaderSize;
  record.body = bytes.subspan(offset + kRecordHeaderSize, std::min<size_t>(record.length, available));
  return true;
}

void WalkDrawingRecords(std::span<const uint8_t> bytes, bool stepOverNonRecords,
                        const std::function<TDrawingWalk(const TDrawingRecord&, int)>& visit) {
  WalkLevel(bytes, stepOverNonRecords, 0, visit);
}

std::vector<TDrawingProperty> ReadDrawingProperties(std::span<const uint8_t> body) {
  std::vector<TDrawingProperty> properties;
  // The property part shrinks as complex lengths come off its end. In a body of 22 bytes whose
  // first property is complex with value 10, the end drops to 12, a second property is read at 6,
  // and the complex data runs from 12 to 22.
  size_t propertyEnd = body.size();
  size_t offset = 0;
  while (offset + kPropertySize <= propertyEnd) {
    TDrawingProperty property;
    property.id = platform::ReadU16LE(body.data() + offset);
    property.value = platform::ReadU32LE(body.data() + offset + 2);
    offset += kPropertySize;
    if (property.IsComplex()) {
      // Complex data claiming more than the table holds ends the table.
      if (property.value > propertyEnd - offset) break;
      propertyEnd -= property.value;
    }
    properties.push_back(property);
  }
  size_t complexAt = propertyEnd;
  for (TDrawingProperty& property : properties) {
    if (!property.IsComplex()) continue;
    const size_t length = std::min<size_t>(property.value, body.size() - complexAt);
    property.complexData = body.subspan(complexAt, length);
    complexAt += length;
  }
  return properties;
}
