#pragma once
// A device without sound hardware: its buffers' play cursors move with the tick clock at the
// format's byte rate, so that an injected clock decides what has played. The recording kind
// keeps every byte that passed each cursor, for tests to read back.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioDevice.h"

namespace platform {

class TClockAudioBuffer final : public TAudioBuffer {
 public:
  TClockAudioBuffer(const TWaveFormat& format, uint32_t size, bool recording);
  uint32_t PlayCursor() override;
  // What passed the play cursor, in order (recording only).
  const std::vector<uint8_t>& Played() const { return m_played; }

 private:
  void CursorRestarted() override;

  bool m_recording;
  uint32_t m_startTick = 0;
  uint64_t m_bytesAdvanced = 0;  // since the start tick
  std::vector<uint8_t> m_played;
};

enum class TClockDeviceKind { Silent, Recording };

class TClockAudioDevice final : public TAudioDevice {
 public:
  explicit TClockAudioDevice(TClockDeviceKind kind) : m_kind(kind) {}
  std::shared_ptr<TAudioBuffer> CreateBuffer(const TWaveFormat& format, uint32_t size) override;
  // Every buffer made so far (recording only), oldest first.
  const std::vector<std::shared_ptr<TClockAudioBuffer>>& Buffers() const { return m_buffers; }

 private:
  TClockDeviceKind m_kind;
  std::vector<std::shared_ptr<TClockAudioBuffer>> m_buffers;
};

}  // namespace platform
