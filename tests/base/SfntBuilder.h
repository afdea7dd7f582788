/*
 * Lays out font bytes in file order through one chaining big-endian writer. The table builders
 * return plain byte vectors, and Font takes such vectors keyed by tag and puts a directory in
 * front of them. Lengths and offsets are computed from element counts before the data they
 * describe is written, so a field added to a layout must be added to that arithmetic too.
 * Checksums and search hints stay zero.
 */
#pragma once
// Builds small OpenType files and tables byte by byte for the font tests.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sfnt {

// Big-endian bytes appended in order.
class TWriter {
 public:
  // Keeps the low 16 bits of v, so a larger size or offset wraps.
  TWriter& U16(uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  // Negative values go out in two's complement: -1 becomes FF FF.
  TWriter& I16(int v) { return U16(static_cast<uint16_t>(v)); }
  TWriter& U32(uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
  TWriter& Tag(std::string_view tag) {
    for (char c : tag) bytes.push_back(static_cast<uint8_t>(c));
    return *this;
  }
  TWriter& Append(const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  size_t Size() const { return bytes.size(); }
  std::vector<uint8_t> bytes;
};

// A cmap with one format-4 subtable of the platform and encoding (glyph ids are not needed).
inline std::vector<uint8_t> Cmap(const std::vector<std::pair<uint16_t, uint16_t>>& segments, uint16_t platformId = 3,
                                 uint16_t encodingId = 1) {
  TWriter w;
  // The header takes 4 bytes and the one encoding record 8, hence the subtable offset 12.
  w.U16(0).U16(1).U16(platformId).U16(encodingId).U32(12);
  const size_t segCountX2 = 2 * segments.size();
  // Length is 14 bytes of fields, 2 of padding and four arrays of segCountX2 bytes: two segments
  // give 16 + 4 * 4 = 32.
  w.U16(4).U16(static_cast<uint32_t>(16 + 4 * segCountX2)).U16(0).U16(static_cast<uint32_t>(segCountX2)).U16(0).U16(0).U16(0);
  // End codes precede start codes. Segments go out as given, so the caller supplies their order
  // and any closing 0xFFFF segment.
  for (const auto& segment : segments) w.U16(segment.second);
  w.U16(0);
  for (const auto& segment : segments) w.U16(segment.first);
  for (size_t i = 0; i < segments.size(); ++i) w.U16(0);
  for (size_t i = 0; i < segments.size(); ++i) w.U16(0);
  return w.bytes;
}

// A head table with the units per em and macStyle.
inline std::vector<uint8_t> Head(uint16_t unitsPerEm, uint16_t macStyle) {
  TWriter w;
  // This makes 20 bytes with the units per em at offset 18; zeros then lead to macStyle at 44.
  w.U32(0x00010000).U32(0).U32(0).U32(0x5F0F3CF5).U16(0).U16(unitsPerEm);
  while (w.Size() < 44) w.U16(0);
  w.U16(macStyle);
  while (w.Size() < 54) w.U16(0);
  return w.bytes;
}

struct TNameRecord {
  uint16_t platformId;
  uint16_t encodingId;
  uint16_t nameId;
  std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> Utf16Be(std::u16string_view text) {
  TWriter w;
  for (char16_t c : text) w.U16(c);
  return w.bytes;
}

inline std::vector<uint8_t> Name(const std::vector<TNameRecord>& records) {
  TWriter w;
  w.U16(0).U16(static_cast<uint32_t>(records.size())).U16(static_cast<uint32_t>(6 + 12 * records.size()));
  std::vector<uint8_t> strings;
  for (const TNameRecord& record : records) {
    w.U16(record.platformId).U16(record.encodingId).U16(0).U16(record.nameId);
    // String offsets count from the end of the records: strings of 4 and 6 bytes get offsets 0 and
    // 4.
    w.U16(static_cast<uint32_t>(record.bytes.size())).U16(static_cast<uint32_t>(strings.size()));
    strings.insert(strings.end(), record.bytes.begin(), record.bytes.end());
  }
  return w.Append(strings).bytes;
}

// A font file (version 0x00010000) holding the tables.
inline std::vector<uint8_t> Font(const std::map<std::string, std::vector<uint8_t>>& tables) {
  TWriter w;
  w.U32(0x00010000).U16(static_cast<uint32_t>(tables.size())).U16(0).U16(0).U16(0);
  size_t offset = 12 + 16 * tables.size();
  for (const auto& [tag, bytes] : tables) {
    // Both loops walk the map in the same tag order, which keeps offsets and data in step. Tables
    // of 54 and 40 bytes start at 44 and 98.
    w.Tag(tag).U32(0).U32(static_cast<uint32_t>(offset)).U32(static_cast<uint32_t>(bytes.size()));
    offset += bytes.size();
  }
  for (const auto& entry : tables) w.Append(entry.second);
  return w.bytes;
}

}  // namespace sfnt
