#pragma once
// Property-set streams built byte by byte for the readers' tests.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/PropertySet.h"

namespace testsupport {

// One property: its id, its type and the raw bytes of its value.
struct TRawProperty {
  uint32_t id;
  uint16_t type;
  std::vector<uint8_t> value;
};

inline void Append32(std::vector<uint8_t>& out, uint32_t v) {
  const size_t at = out.size();
  out.resize(at + 4);
  platform::WriteU32LE(out.data() + at, v);
}

inline std::vector<uint8_t> Lpstr(const std::string& text) {
  std::vector<uint8_t> value;
  Append32(value, static_cast<uint32_t>(text.size() + 1));
  value.insert(value.end(), text.begin(), text.end());
  value.push_back(0);
  value.resize((value.size() + 3) / 4 * 4, 0);
  return value;
}

inline std::vector<uint8_t> I2(int16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), 0, 0}; }

inline std::vector<uint8_t> I4(int32_t v) {
  std::vector<uint8_t> value;
  Append32(value, static_cast<uint32_t>(v));
  return value;
}

// A property-set stream holding one set of the properties in the order given.
inline std::vector<uint8_t> PropertySetStream(const platform::TFormatId& id, const std::vector<TRawProperty>& properties) {
  std::vector<uint8_t> set;
  Append32(set, 0);  // size, filled in below
  Append32(set, static_cast<uint32_t>(properties.size()));
  std::vector<uint8_t> values;
  const size_t valuesStart = 8 + 8 * properties.size();
  for (const TRawProperty& p : properties) {
    Append32(set, p.id);
    Append32(set, static_cast<uint32_t>(valuesStart + values.size()));
    Append32(values, p.type);
    values.insert(values.end(), p.value.begin(), p.value.end());
  }
  set.insert(set.end(), values.begin(), values.end());
  platform::WriteU32LE(set.data(), static_cast<uint32_t>(set.size()));

  std::vector<uint8_t> stream = {0xFE, 0xFF, 0, 0, 0x05, 0x01, 0x02, 0x00};
  stream.resize(24, 0);
  Append32(stream, 1);
  stream.insert(stream.end(), id.begin(), id.end());
  Append32(stream, 48);
  stream.insert(stream.end(), set.begin(), set.end());
  return stream;
}

}  // namespace testsupport
