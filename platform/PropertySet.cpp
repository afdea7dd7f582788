/*
 * Converts between property-set streams and maps of typed values. Reading goes from the stream
 * header to the table of sets, then to each set's table of ids and offsets, where ReadValue
 * decodes one value at a time. Writing runs the other way: values are laid out first, because the
 * tables before them need their offsets and total size. Strings stay raw bytes in the map until
 * PropertyText decodes them, so a caller passes the code page of the set they came from.
 */
#include "platform/PropertySet.h"

#include <algorithm>
#include <utility>

#include "platform/ByteOrder.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace platform {

const TFormatId kSummaryInformationId = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                         0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
const TFormatId kDocSummaryInformationId = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                            0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};
const TFormatId kUserDefinedPropertiesId = {0x05, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                            0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

namespace {

constexpr uint32_t kCodePageProperty = 1;
constexpr int kCodePageUtf16 = 1200;

// Reads one value at offset within the set's bytes; false for a type not read or one that runs
// past the set.
bool ReadValue(const uint8_t* set, size_t setSize, size_t offset, TPropertyValue& value) {
  // A value takes at least 8 bytes, four for the type and four for its content. The offset is
  // compared first so that the subtraction cannot wrap.
  if (offset > setSize || setSize - offset < 8) return false;
  const uint8_t* p = set + offset;
  // Counts the bytes after the type field; the check above makes it at least 4, so left - 4 below
  // cannot wrap either.
  const size_t left = setSize - offset - 4;
  // Only the low two bytes of the four-byte field are the type; the upper two are skipped unread.
  const uint16_t type = ReadU16LE(p);
  p += 4;
  switch (type) {
    case static_cast<uint16_t>(TPropertyType::I2):
    case static_cast<uint16_t>(TPropertyType::Bool):
      value.integer = ReadI16LE(p);
      break;
    case static_cast<uint16_t>(TPropertyType::I4):
      value.integer = ReadI32LE(p);
      break;
    case static_cast<uint16_t>(TPropertyType::FileTime): {
      if (left < 8) return false;
      value.fileTime = ReadU32LE(p) | static_cast<uint64_t>(ReadU32LE(p + 4)) << 32;
      break;
    }
    case static_cast<uint16_t>(TPropertyType::Lpstr): {
      const uint32_t count = ReadU32LE(p);
      if (count > left - 4) return false;
      value.bytes.assign(reinterpret_cast<const char*>(p + 4), count);
      while (!value.bytes.empty() && value.bytes.back() == '\0') value.bytes.pop_back();
      break;
    }
    case static_cast<uint16_t>(TPropertyType::Lpwstr): {
      const uint32_t count = ReadU32LE(p);
      // The count is in 16-bit units. Halving the space instead of doubling the count avoids
      // overflow: with left at 14, up to 5 units fit.
      if (count > (left - 4) / 2) return false;
      for (uint32_t i = 0; i < count; ++i) value.text.push_back(ReadU16LE(p + 4 + 2 * i));
      while (!value.text.empty() && value.text.back() == u'\0') value.text.pop_back();
      break;
    }
    default:
      return false;
  }
  value.type = static_cast<TPropertyType>(type);
  return true;
}

}  // namespace

bool ReadPropertySets(const std::vector<uint8_t>& stream, std::vector<TPropertySet>& sets) {
  sets.clear();
  // The stream header takes 28 bytes, the last four of them the number of sets.
  if (stream.size() < 28 || ReadU16LE(stream.data()) != 0xFFFE) return false;
  const uint32_t setCount = ReadU32LE(stream.data() + 24);
  // Each table entry takes 20 bytes, a 16-byte format id and a four-byte offset, so a 68-byte
  // stream has room for (68 - 28) / 20 = 2. Dividing keeps a huge count from overflowing.
  if (setCount > (stream.size() - 28) / 20) return false;
  for (uint32_t s = 0; s < setCount; ++s) {
    const uint8_t* entry = stream.data() + 28 + 20 * s;
    TPropertySet set;
    std::copy(entry, entry + 16, set.formatId.begin());
    const uint32_t offset = ReadU32LE(entry + 16);
    // Offsets of sets count from the start of the stream, those of values from the start of their
    // set. The 8 bytes asked for hold the set's size and property count.
    if (offset > stream.size() || stream.size() - offset < 8) return false;
    const uint8_t* data = stream.data() + offset;
    // A set that states more bytes than the stream holds is read up to the stream's end.
    const size_t setSize = std::min<size_t>(ReadU32LE(data), stream.size() - offset);
    const uint32_t propertyCount = ReadU32LE(data + 4);
    if (setSize < 8 || propertyCount > (setSize - 8) / 8) return false;
    for (uint32_t i = 0; i < propertyCount; ++i) {
      const uint32_t id = ReadU32LE(data + 8 + 8 * i);
      TPropertyValue value;
      // An unreadable value costs only itself; a damaged table ends the whole read, with the sets
      // finished before it still in sets.
      if (!ReadValue(data, setSize, ReadU32LE(data + 12 + 8 * i), value)) continue;
      if (id == kCodePageProperty && value.type == TPropertyType::I2) {
        // I2 is signed, so code page 65001 is read as -535; the cast brings 65001 back.
        set.codePage = static_cast<uint16_t>(value.integer);
      }
      // When an id occurs twice, the later value replaces the earlier one.
      set.values[id] = std::move(value);
    }
    sets.push_back(std::move(set));
  }
  return true;
}

namespace {

void Append32(std::vector<uint8_t>& out, uint32_t v) {
  const size_t at = out.size();
  out.resize(at + 4);
  WriteU32LE(out.data() + at, v);
}

// The value's type and bytes, padded to a multiple of 4; false for a type not written.
bool AppendValue(std::vector<uint8_t>& out, const TPropertyValue& value) {
  switch (value.type) {
    case TPropertyType::I2:
      Append32(out, static_cast<uint32_t>(TPropertyType::I2));
      // Going through 16 bits keeps the sign out of the padding: -535 is written as 0x0000FDE9,
      // not 0xFFFFFDE9.
      Append32(out, static_cast<uint16_t>(value.integer));
      return true;
    case TPropertyType::I4:
      Append32(out, static_cast<uint32_t>(TPropertyType::I4));
      Append32(out, static_cast<uint32_t>(value.integer));
      return true;
    case TPropertyType::Lpstr:
      Append32(out, static_cast<uint32_t>(TPropertyType::Lpstr));
      // The count includes the terminator but not the padding: "abcd" states 5 and takes 8 bytes
      // after the count.
      Append32(out, static_cast<uint32_t>(value.bytes.size() + 1));
      out.insert(out.end(), value.bytes.begin(), value.bytes.end());
      out.push_back(0);
      out.resize((out.size() + 3) / 4 * 4, 0);
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<uint8_t> WritePropertySetStream(const TPropertySet& set) {
  std::vector<uint8_t> values;
  std::vector<std::pair<uint32_t, uint32_t>> index;  // id, offset of the value in values
  for (const auto& [id, value] : set.values) {
    const size_t at = values.size();
    // A type that is not written adds no bytes, so leaving it out of the index leaves no gap.
    if (AppendValue(values, value)) index.emplace_back(id, static_cast<uint32_t>(at));
  }
  // Size and count take 8 bytes and each index entry 8 more. With two values the header is 24
  // bytes, so the first value's offset is 24.
  const uint32_t headerSize = static_cast<uint32_t>(8 + 8 * index.size());
  std::vector<uint8_t> section;
  Append32(section, static_cast<uint32_t>(headerSize + values.size()));
  Append32(section, static_cast<uint32_t>(index.size()));
  for (const auto& [id, offset] : index) {
    Append32(section, id);
    Append32(section, headerSize + offset);
  }
  section.insert(section.end(), values.begin(), values.end());

  // Byte order mark, version 0, system identifier (Windows 5.1), class id, one set.
  std::vector<uint8_t> stream = {0xFE, 0xFF, 0, 0, 0x05, 0x01, 0x02, 0x00};
  stream.insert(stream.end(), set.formatId.begin(), set.formatId.end());
  Append32(stream, 1);
  stream.insert(stream.end(), set.formatId.begin(), set.formatId.end());
  // The size is taken before these four bytes are added: 8 + 16 + 4 + 16 = 44, and 4 more give 48,
  // where the section begins.
  Append32(stream, static_cast<uint32_t>(stream.size() + 4));
  stream.insert(stream.end(), section.begin(), section.end());
  return stream;
}

// A wide string ignores the code page, and a value that is no string gives an empty text.
std::u16string PropertyText(const TPropertyValue& value, int codePage) {
  if (value.type == TPropertyType::Lpwstr) return value.text;
  if (value.type != TPropertyType::Lpstr) return {};
  if (codePage == kCodePageUtf16) {
    std::u16string text;
    for (size_t i = 0; i + 1 < value.bytes.size(); i += 2) {
      text.push_back(static_cast<char16_t>(static_cast<uint8_t>(value.bytes[i]) |
                                           static_cast<uint8_t>(value.bytes[i + 1]) << 8));
    }
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    return text;
  }
  if (codePage == kCodePageUtf8) return Utf8ToUtf16(value.bytes);
  // 0 stands for a set that names no code page, so the default ANSI one is used.
  return DecodeCodePage(value.bytes, codePage == 0 ? kCodePageDefaultAnsi : codePage);
}

}  // namespace platform
