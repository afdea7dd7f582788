#pragma once
// A looping sound buffer that the audio device plays: a ring of bytes in one PCM format, a play
// cursor that the device moves while it plays, and one lock at a time for writing into it.
// Writers fill the part behind the play cursor, so the device never reads what is being written.

#include <atomic>
#include <cstdint>
#include <vector>

namespace platform {

// The fields of a stored "fmt " block that playing needs.
struct TWaveFormat {
  uint16_t formatTag = 0;  // 1: PCM
  uint16_t channels = 0;
  uint32_t samplesPerSecond = 0;
  uint32_t averageBytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};
constexpr uint16_t kWaveFormatPcm = 1;

// The one or two parts of a locked range; the second is where the range wraps to the start.
struct TAudioRegions {
  uint8_t* first = nullptr;
  uint32_t firstSize = 0;
  uint8_t* second = nullptr;
  uint32_t secondSize = 0;
};

class TAudioBuffer {
 public:
  TAudioBuffer(const TWaveFormat& format, uint32_t size);
  virtual ~TAudioBuffer() = default;
  TAudioBuffer(const TAudioBuffer&) = delete;
  TAudioBuffer& operator=(const TAudioBuffer&) = delete;

  const TWaveFormat& Format() const { return m_format; }
  uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }

  // The range of count bytes from the offset; false while a lock is held or when the range
  // does not fit the buffer.
  [[nodiscard]] bool Lock(uint32_t offset, uint32_t count, TAudioRegions& regions);
  void Unlock();

  // Plays from the play cursor round and round until stopped.
  void Play();
  void Stop();
  bool Playing() const { return m_playing.load(); }
  void SetPlayCursor(uint32_t position);
  // Where the device reads now.
  virtual uint32_t PlayCursor();

  // The byte at the ring position (the device's read side).
  uint8_t ByteAt(uint32_t position) const { return m_bytes[position % m_bytes.size()]; }
  // Moves the play cursor on by count bytes (the device's side).
  void AdvancePlayCursor(uint32_t count);

 protected:
  // Called once playing starts or the cursor is set, for devices that time the cursor.
  virtual void CursorRestarted() {}

 private:
  TWaveFormat m_format;
  std::vector<uint8_t> m_bytes;
  std::atomic<uint32_t> m_cursor{0};
  std::atomic<bool> m_playing{false};
  bool m_locked = false;
};

}  // namespace platform
