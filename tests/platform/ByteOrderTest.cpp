/*
 * Writes integers into byte buffers and reads them back, checking the single bytes for
 * little-endian order.
 */
#include "platform/ByteOrder.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ByteOrder, ReadsAndWritesLittleEndianAtEveryOffset) {
  for (int offset = 0; offset < 4; ++offset) {
    uint8_t buffer[12] = {};
    WriteU16LE(buffer + offset, 0xBEEF);
    EXPECT_EQ(buffer[offset], 0xEF);
    EXPECT_EQ(buffer[offset + 1], 0xBE);
    EXPECT_EQ(ReadU16LE(buffer + offset), 0xBEEF);

    // At the largest offset the value ends at byte 10 of 12, inside the buffer.
    WriteU32LE(buffer + offset + 3, 0x12345678u);
    EXPECT_EQ(buffer[offset + 3], 0x78);
    EXPECT_EQ(buffer[offset + 6], 0x12);
    EXPECT_EQ(ReadU32LE(buffer + offset + 3), 0x12345678u);
  }
}

TEST(ByteOrder, SignedReadsExtendTheSign) {
  uint8_t buffer[4];
  WriteI16LE(buffer, -20);
  EXPECT_EQ(ReadI16LE(buffer), -20);
  // The same two bytes read unsigned: 65536 - 20 = 65516, or 0xFFEC.
  EXPECT_EQ(ReadU16LE(buffer), 0xFFEC);
  WriteI32LE(buffer, INT32_MIN);
  EXPECT_EQ(ReadI32LE(buffer), INT32_MIN);
  EXPECT_EQ(buffer[3], 0x80);
  WriteU8(buffer, 0xFF);
  EXPECT_EQ(ReadI8(buffer), -1);
  EXPECT_EQ(ReadU8(buffer), 0xFF);
}
