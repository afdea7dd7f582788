/*
 * Assembles integers from single bytes with shifts, so results depend on neither the host's byte
 * order nor alignment. Signed variants convert through the unsigned ones, and callers must ensure
 * that enough bytes lie behind the pointer.
 */
#pragma once
// Little-endian reads and writes of fixed byte layouts at any offset, odd ones included.
// Layouts are never read by casting structs over buffers.

#include <cstdint>

namespace platform {

inline uint8_t ReadU8(const uint8_t* p) { return p[0]; }

inline uint16_t ReadU16LE(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t ReadU32LE(const uint8_t* p) {
  // Widening before the shift matters: a byte of 0x80 or more promoted to int would reach the sign
  // bit when shifted by 24.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline int8_t ReadI8(const uint8_t* p) { return static_cast<int8_t>(p[0]); }
// The bit pattern is kept, so the bytes FF FF read as -1.
inline int16_t ReadI16LE(const uint8_t* p) { return static_cast<int16_t>(ReadU16LE(p)); }
inline int32_t ReadI32LE(const uint8_t* p) { return static_cast<int32_t>(ReadU32LE(p)); }

inline void WriteU8(uint8_t* p, uint8_t v) { p[0] = v; }

inline void WriteU16LE(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void WriteU32LE(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline void WriteI16LE(uint8_t* p, int16_t v) { WriteU16LE(p, static_cast<uint16_t>(v)); }
inline void WriteI32LE(uint8_t* p, int32_t v) { WriteU32LE(p, static_cast<uint32_t>(v)); }

}  // namespace platform
