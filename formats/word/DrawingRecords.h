#pragma once
// Reading Office Drawing records: record headers, walks over nested containers and property
// tables. Every record is cut to the container that holds it and nesting is bounded, so hostile
// lengths and deep nesting never lead a reader outside its bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Record types the readers and writers act on.
constexpr uint16_t kDrawingGroupContainer = 0xF000;
constexpr uint16_t kBlipStoreContainer = 0xF001;
constexpr uint16_t kDrawingContainer = 0xF002;
constexpr uint16_t kGroupContainer = 0xF003;
constexpr uint16_t kShapeContainer = 0xF004;
constexpr uint16_t kBlipStoreEntry = 0xF007;
constexpr uint16_t kShapeRecord = 0xF00A;
constexpr uint16_t kPropertyTable = 0xF00B;
constexpr uint16_t kSecondaryPropertyTable = 0xF121;
constexpr uint16_t kTertiaryPropertyTable = 0xF122;
constexpr uint16_t kDrawingGroupRecord = 0xF006;
constexpr uint16_t kDrawingRecordType = 0xF008;
constexpr uint16_t kGroupShapeRecord = 0xF009;
constexpr uint16_t kClientAnchor = 0xF010;
constexpr uint16_t kClientData = 0xF011;
constexpr uint16_t kBlipEmf = 0xF01A;
constexpr uint16_t kBlipWmf = 0xF01B;
constexpr uint16_t kBlipJpeg = 0xF01D;
constexpr uint16_t kBlipPng = 0xF01E;
constexpr uint16_t kBlipDib = 0xF01F;
constexpr size_t kDrawingRecordHeaderSize = 8;
// The lowest record type; bytes that start a lower one are no record.
constexpr uint16_t kFirstDrawingRecordType = 0xF000;
// Containers nested deeper than this are passed over.
constexpr int kMaxDrawingRecordDepth = 16;

struct TDrawingRecord {
  uint16_t versionInstance = 0;
  uint16_t type = 0;
  uint32_t length = 0;  // as stated
  size_t offset = 0;    // of the header within the bytes walked
  // The record's bytes after its header, cut to the bytes that hold it.
  std::span<const uint8_t> body;

  uint16_t Version() const { return versionInstance & 0x0F; }
  uint16_t Instance() const { return versionInstance >> 4; }
  bool IsContainer() const { return Version() == 0x0F; }
  // The stated length reaches past the bytes that hold the record.
  bool IsCut() const { return body.size() < length; }
};

// The record whose header starts at offset; false when fewer than 8 bytes remain.
[[nodiscard]] bool ReadDrawingRecord(std::span<const uint8_t> bytes, size_t offset, TDrawingRecord& record);

enum class TDrawingWalk : uint8_t {
  Enter,  // a container: walk its children next
  Skip,   // go on after the record
  Stop,   // end the whole walk
};

// Visits the records of the bytes in order with their nesting depth (0 at the top), entering
// containers as the visitor asks. With stepOverNonRecords, bytes that do not begin a record of
// type 0xF000 or above are stepped over one by one; without it such a record ends its level.
void WalkDrawingRecords(std::span<const uint8_t> bytes, bool stepOverNonRecords,
                        const std::function<TDrawingWalk(const TDrawingRecord& record, int depth)>& visit);

struct TDrawingProperty {
  uint16_t id = 0;  // with its flag bits: 0x4000 a blip id, 0x8000 complex data
  uint32_t value = 0;
  std::span<const uint8_t> complexData;  // of a complex property; cut when the table ends early

  uint16_t Number() const { return id & 0x3FFF; }
  bool IsBlipId() const { return (id & 0x4000) != 0; }
  bool IsComplex() const { return (id & 0x8000) != 0; }
};

// The 6-byte properties of a property table's body; the complex data of properties with bit 15
// set lies after them in their order, its length (the value) taken off the property part.
std::vector<TDrawingProperty> ReadDrawingProperties(std::span<const uint8_t> body);
