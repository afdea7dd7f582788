/*
 * Builds metafile bytes in memory, so that a test can state a picture as a list of records. Both
 * builders collect finished records through chained calls, and Bytes() then puts a header before
 * them and a closing record after them. The header holds sizes that depend on the records, which
 * is why it is made last. Bytes() leaves the builder unchanged, so one builder can give its bytes
 * more than once.
 */
#pragma once
// Enhanced and Windows metafiles built record by record for the tests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"

namespace testmetafile {

inline void Put32(std::vector<uint8_t>& out, uint32_t value) {
  // The old size is kept as an offset and the address is taken after the resize, which may move
  // the bytes.
  const size_t at = out.size();
  out.resize(at + 4);
  platform::WriteU32LE(&out[at], value);
}

inline void Put16(std::vector<uint8_t>& out, uint16_t value) {
  const size_t at = out.size();
  out.resize(at + 2);
  platform::WriteU16LE(&out[at], value);
}

// Records after a header whose frame is given in 0.01 mm, for a 96-pixels-per-inch device.
class TEmfBuilder {
 public:
  TEmfBuilder(int32_t frameRight, int32_t frameBottom) : m_frameRight(frameRight), m_frameBottom(frameBottom) {}

  // A record of 32-bit fields.
  TEmfBuilder& Record(uint32_t type, std::initializer_list<int32_t> fields) {
    std::vector<uint8_t> body;
    for (int32_t field : fields) Put32(body, static_cast<uint32_t>(field));
    return Raw(type, body);
  }
  // A record with its body given as bytes (padded to whole 32-bit words).
  TEmfBuilder& Raw(uint32_t type, std::vector<uint8_t> body) {
    while (body.size() % 4) body.push_back(0);
    Put32(m_records, type);
    // The size includes the type and size fields and is taken after the padding: four fields give
    // 8 + 16 = 24 bytes.
    Put32(m_records, static_cast<uint32_t>(8 + body.size()));
    m_records.insert(m_records.end(), body.begin(), body.end());
    ++m_count;
    return *this;
  }

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    Put32(out, 1);
    Put32(out, 88);
    for (int32_t v : {0, 0, 100, 100, 0, 0, m_frameRight, m_frameBottom}) Put32(out, static_cast<uint32_t>(v));
    Put32(out, 0x464D4520);
    Put32(out, 0x10000);
    // Header, records and the closing record of 20 bytes: two rectangles of 24 bytes each give 88
    // + 48 + 20 = 156. The count on the next line adds 2 for the header and the closing record.
    Put32(out, static_cast<uint32_t>(88 + m_records.size() + 20));
    Put32(out, static_cast<uint32_t>(m_count + 2));
    Put32(out, 8);  // handles
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    // 960 pixels over 254 mm, which is ten inches, make 96 pixels per inch.
    for (int32_t v : {960, 960, 254, 254}) Put32(out, static_cast<uint32_t>(v));
    out.insert(out.end(), m_records.begin(), m_records.end());
    for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(out, v);
    return out;
  }

 private:
  int32_t m_frameRight;
  int32_t m_frameBottom;
  std::vector<uint8_t> m_records;
  int m_count = 0;
};

// A Windows metafile with the placeable header (box in units of 1/1440 inch unless given).
class TWmfBuilder {
 public:
  TWmfBuilder& Record(uint16_t function, std::initializer_list<int16_t> parameters) {
    std::vector<uint8_t> body;
    for (int16_t parameter : parameters) Put16(body, static_cast<uint16_t>(parameter));
    return Raw(function, body);
  }
  TWmfBuilder& Raw(uint16_t function, std::vector<uint8_t> body) {
    if (body.size() % 2) body.push_back(0);
    // Windows records are measured in 16-bit words, with their own 6 bytes included: two
    // parameters give (6 + 4) / 2 = 5.
    Put32(m_records, static_cast<uint32_t>((6 + body.size()) / 2));
    Put16(m_records, function);
    m_records.insert(m_records.end(), body.begin(), body.end());
    return *this;
  }

  std::vector<uint8_t> Bytes(bool placeable, int16_t boxRight = 1440, int16_t boxBottom = 1440) const {
    std::vector<uint8_t> out;
    if (placeable) {
      Put32(out, 0x9AC6CDD7);
      Put16(out, 0);
      for (int16_t v : {int16_t(0), int16_t(0), boxRight, boxBottom}) Put16(out, static_cast<uint16_t>(v));
      Put16(out, 1440);
      Put32(out, 0);
      Put16(out, 0);
    }
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    // The 18 bytes of this header, the records and the 6 bytes of the closing record, in words.
    // The placeable header in front is not counted.
    Put32(out, static_cast<uint32_t>((18 + m_records.size() + 6) / 2));
    Put16(out, 4);  // objects
    Put32(out, 0);
    Put16(out, 0);
    out.insert(out.end(), m_records.begin(), m_records.end());
    Put32(out, 3);
    Put16(out, 0);
    return out;
  }

 private:
  std::vector<uint8_t> m_records;
};

}  // namespace testmetafile
