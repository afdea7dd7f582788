/*
 * Does the ring arithmetic of a looping sound buffer: a locked range splits in two at the end, and
 * cursor positions wrap modulo the size.
 */
#include "platform/AudioBuffer.h"

#include <algorithm>

namespace platform {

// At least one byte is kept, so the modulo by Size() never divides by zero.
TAudioBuffer::TAudioBuffer(const TWaveFormat& format, uint32_t size) : m_format(format), m_bytes(std::max(size, 1u)) {}

bool TAudioBuffer::Lock(uint32_t offset, uint32_t count, TAudioRegions& regions) {
  regions = {};
  if (m_locked || offset >= Size() || count > Size()) return false;
  m_locked = true;
  regions.first = m_bytes.data() + offset;
  // In a ring of 100 bytes, offset 80 and count 50 give 20 bytes here and 30 from the start.
  regions.firstSize = std::min(count, Size() - offset);
  if (regions.firstSize < count) {
    regions.second = m_bytes.data();
    regions.secondSize = count - regions.firstSize;
  }
  return true;
}

void TAudioBuffer::Unlock() { m_locked = false; }

void TAudioBuffer::Play() {
  CursorRestarted();
  m_playing = true;
}

void TAudioBuffer::Stop() { m_playing = false; }

void TAudioBuffer::SetPlayCursor(uint32_t position) {
  m_cursor = position % Size();
  CursorRestarted();
}

uint32_t TAudioBuffer::PlayCursor() { return m_cursor.load(); }

void TAudioBuffer::AdvancePlayCursor(uint32_t count) {
  m_cursor = static_cast<uint32_t>((static_cast<uint64_t>(m_cursor.load()) + count) % Size());
}

}  // namespace platform
