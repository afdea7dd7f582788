/*
 * Simulates playback from the tick clock. Nothing runs in the background: a buffer's cursor
 * catches up with the elapsed time when PlayCursor is called, and a recording buffer copies the
 * bytes it passes.
 */
#include "platform/ClockAudioDevice.h"

#include "platform/TickClock.h"

namespace platform {

TClockAudioBuffer::TClockAudioBuffer(const TWaveFormat& format, uint32_t size, bool recording)
    : TAudioBuffer(format, size), m_recording(recording) {}

void TClockAudioBuffer::CursorRestarted() {
  m_startTick = TickCount();
  m_bytesAdvanced = 0;
}

uint32_t TClockAudioBuffer::PlayCursor() {
  if (!Playing()) return TAudioBuffer::PlayCursor();
  const uint64_t elapsed = TickDiff(TickCount(), m_startTick);
  // Counted from the start tick, so rounding does not add up over calls. At 22050 bytes per
  // second, 33 ms give 727 bytes, cut to 726 for two-byte blocks.
  uint64_t due = elapsed * Format().averageBytesPerSecond / 1000;
  if (Format().blockAlign > 0) due -= due % Format().blockAlign;
  if (due <= m_bytesAdvanced) return TAudioBuffer::PlayCursor();
  uint64_t step = due - m_bytesAdvanced;
  m_bytesAdvanced = due;
  while (step > 0) {
    // A jump of more than the ring replays it; the writer has lost that part anyway.
    const auto chunk = static_cast<uint32_t>(std::min<uint64_t>(step, Size()));
    if (m_recording) {
      const uint32_t cursor = TAudioBuffer::PlayCursor();
      // Copied before the cursor moves on.
      for (uint32_t i = 0; i < chunk; ++i) m_played.push_back(ByteAt(cursor + i));
    }
    AdvancePlayCursor(chunk);
    step -= chunk;
  }
  return TAudioBuffer::PlayCursor();
}

std::shared_ptr<TAudioBuffer> TClockAudioDevice::CreateBuffer(const TWaveFormat& format, uint32_t size) {
  // A ring of size zero would have PlayCursor loop forever on empty chunks.
  if (!IsPlayableFormat(format) || size == 0) return nullptr;
  auto buffer = std::make_shared<TClockAudioBuffer>(format, size, m_kind == TClockDeviceKind::Recording);
  if (m_kind == TClockDeviceKind::Recording) m_buffers.push_back(buffer);
  return buffer;
}

}  // namespace platform
