#pragma once
// One WAVE sound played as a stream: a looping buffer of 8192 ms on the audio device is filled
// from the sound, and a notification thread asks the main thread every 50 ms to refill the part
// that has played, until the whole sound has played. Silence follows the data.

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/AudioBuffer.h"
#include "shell/WaveStream.h"

// An auto-reset event shared by a stream and its notification thread.
class TAudioStreamEndEvent {
 public:
  void Signal();
  // True when signalled within the time (and resets it); false on a time-out.
  bool Wait(std::chrono::milliseconds timeout);

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_signalled = false;
};

class TAudioStream {
 public:
  static constexpr uint32_t kBufferDuration = 8192;  // ms
  static constexpr uint32_t kNotifyWaitTime = 50;    // ms

  TAudioStream();
  ~TAudioStream();
  TAudioStream(const TAudioStream&) = delete;
  TAudioStream& operator=(const TAudioStream&) = delete;

  // Make the source; on any failure the source has no data. The bytes are not copied.
  void LoadFromFile(const std::filesystem::path& path);
  void LoadFromMemory(const uint8_t* bytes, size_t count);

  // The device made a buffer for the sound (false also when the sound has no data).
  bool HasBuffer() const { return m_buffer != nullptr; }
  uint64_t DataSize() const { return m_source->Size(); }
  uint32_t BufferSize() const { return m_bufferSize; }
  // How long the data plays.
  uint64_t DurationMs() const;
  // The data position: where the sound started, advanced by every refill.
  uint64_t Position() const { return m_position; }
  uint64_t PlayedTotal() const { return m_playedTotal; }
  bool Playing() const { return m_playing; }
  int32_t EventId() const { return m_eventId; }
  void SetEventId(int32_t id) { m_eventId = id; }

  // Starts the sound at the current position; false when it has no data or the buffer failed.
  bool Play();
  void Stop();
  // Moves to the byte position (whole frames); while playing the buffer is filled again from there.
  [[nodiscard]] bool SetPosition(uint64_t position);

  // One refill step, run on the main thread at the notification thread's request.
  void Refill();

 private:
  void Attach();
  [[nodiscard]] bool WriteBlock(uint32_t count);
  [[nodiscard]] bool WriteData(uint32_t count);
  [[nodiscard]] bool WriteSilence(uint32_t count);
  void StartNotification();
  void StopNotification();
  void NotificationEnded(uint64_t generation);

  std::shared_ptr<platform::TAudioBuffer> m_buffer;
  uint32_t m_bufferSize = 0;
  uint32_t m_writeCursor = 0;
  uint32_t m_lastPlayCursor = 0;
  uint64_t m_playedTotal = 0;
  uint64_t m_position = 0;
  uint64_t m_readPosition = 0;
  std::unique_ptr<TWaveStream> m_source;
  TAudioStreamEndEvent m_endEvent;
  std::thread m_notify;
  std::atomic<bool> m_terminateNotify{false};
  // Counts notification threads, so that the end of an old one leaves a newer one alone.
  uint64_t m_notifyGeneration = 0;
  bool m_playing = false;
  int32_t m_eventId = 0;
  // The receiver of the thread's queued calls; a stream that is gone receives none.
  std::unique_ptr<QObject> m_mainThreadContext;
};

// The refill step that a notification thread asks for.
void RefillAudioStreamSync(TAudioStream& stream);
