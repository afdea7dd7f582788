/*
 * Plays a wave source through a circular device buffer. Loading goes through Attach, which resets
 * the cursors and creates the buffer; Play then has SetPosition fill and start it before the
 * notification thread begins. That thread only waits and posts calls, so the cursors and positions
 * change on the main thread alone. When Refill finds the sound finished it signals the end event,
 * the thread leaves its loop and posts NotificationEnded, and Stop joins it.
 */
#include "shell/AudioStream.h"

#include <algorithm>
#include <cstring>

#include "platform/AudioDevice.h"
#include "platform/ui/Application.h"

void TAudioStreamEndEvent::Signal() {
  {
    std::lock_guard lock(m_mutex);
    m_signalled = true;
  }
  m_changed.notify_all();
}

bool TAudioStreamEndEvent::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  // The predicate also catches a signal raised before the wait began and ignores spurious
  // wake-ups.
  if (!m_changed.wait_for(lock, timeout, [this] { return m_signalled; })) return false;
  m_signalled = false;
  return true;
}

TAudioStream::TAudioStream() : m_source(std::make_unique<TWaveStream>()), m_mainThreadContext(std::make_unique<QObject>()) {}

// A std::thread that is still joinable when destroyed ends the program, so the thread is joined
// first.
TAudioStream::~TAudioStream() { Stop(); }

void TAudioStream::LoadFromFile(const std::filesystem::path& path) {
  m_source = std::make_unique<TWaveFileStream>(path);
  Attach();
}

void TAudioStream::LoadFromMemory(const uint8_t* bytes, size_t count) {
  m_source = std::make_unique<TWaveStream>(bytes, count);
  Attach();
}

void TAudioStream::Attach() {
  m_buffer.reset();
  if (!m_source->HasData()) return;
  Stop();
  m_writeCursor = m_lastPlayCursor = 0;
  m_playedTotal = m_position = m_readPosition = 0;
  // At 8000 bytes per second this gives 8000 * 8192 / 1000 = 65536 bytes. The product is 64 bits
  // wide because 32 would overflow from 524288 bytes per second.
  const uint64_t size = static_cast<uint64_t>(m_source->Format().averageBytesPerSecond) * kBufferDuration / 1000;
  // The device refuses byte rates beyond any real sound, so the size stays far below 4 GB.
  m_bufferSize = static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
  m_buffer = platform::AudioDevice().CreateBuffer(m_source->Format(), m_bufferSize);
}

uint64_t TAudioStream::DurationMs() const {
  const uint32_t rate = m_source->Format().averageBytesPerSecond;
  return rate > 0 ? DataSize() * 1000 / rate : 0;
}

bool TAudioStream::Play() {
  if (!m_source->HasData() || !m_buffer) return false;
  // Must be set before SetPosition, which otherwise only stores the position and starts nothing.
  m_playing = true;
  if (!SetPosition(m_position)) return false;
  StartNotification();
  return true;
}

void TAudioStream::Stop() {
  if (m_playing) {
    m_playing = false;
    if (m_buffer) m_buffer->Stop();
  }
  StopNotification();
}

bool TAudioStream::SetPosition(uint64_t position) {
  const uint64_t size = DataSize();
  // Clamped to the last byte, then rounded down to a whole frame: with 1000 bytes and frames of 4,
  // position 5000 becomes 999 and then 996.
  position = size > 0 ? std::min(position, size - 1) : 0;
  const uint16_t blockAlign = std::max<uint16_t>(m_source->Format().blockAlign, 1);
  position -= position % blockAlign;
  m_position = position;
  if (!m_playing) return true;
  m_buffer->Stop();
  m_writeCursor = m_lastPlayCursor = 0;
  m_readPosition = position;
  if (!WriteBlock(m_bufferSize)) {
    Stop();
    return false;
  }
  m_buffer->SetPlayCursor(0);
  m_buffer->Play();
  return true;
}

// Writes exactly count bytes at the write cursor: data while there is some, then silence, so old
// sound is not heard again when the buffer loops.
bool TAudioStream::WriteBlock(uint32_t count) {
  const uint64_t size = DataSize();
  const uint64_t remaining = size > m_readPosition ? size - m_readPosition : 0;
  if (remaining == 0) return WriteSilence(count);
  if (remaining < count) {
    const auto data = static_cast<uint32_t>(remaining);
    return WriteData(data) && WriteSilence(count - data);
  }
  return WriteData(count);
}

bool TAudioStream::WriteData(uint32_t count) {
  platform::TAudioRegions regions;
  if (!m_buffer->Lock(m_writeCursor, count, regions)) return false;
  m_source->Seek(static_cast<int64_t>(m_readPosition), 0);
  // Eight-bit wave samples are unsigned with their midpoint at 128; wider ones are signed around
  // 0.
  const uint8_t silence = m_source->Format().bitsPerSample == 8 ? 128 : 0;
  size_t read = 0;
  // The locked range comes in two parts when it runs past the buffer's end and continues at its
  // start.
  for (auto [area, length] : {std::pair{regions.first, regions.firstSize}, std::pair{regions.second, regions.secondSize}}) {
    if (length == 0) continue;
    const size_t got = m_source->Read(area, length);
    // A source that shrank since it was opened ends in silence, not in what played before.
    std::memset(area + got, silence, length - got);
    read += got;
  }
  m_readPosition += read;
  m_writeCursor = (m_writeCursor + regions.firstSize + regions.secondSize) % m_bufferSize;
  m_buffer->Unlock();
  return true;
}

bool TAudioStream::WriteSilence(uint32_t count) {
  platform::TAudioRegions regions;
  if (!m_buffer->Lock(m_writeCursor, count, regions)) return false;
  const uint8_t silence = m_source->Format().bitsPerSample == 8 ? 128 : 0;
  std::memset(regions.first, silence, regions.firstSize);
  if (regions.second) std::memset(regions.second, silence, regions.secondSize);
  m_buffer->Unlock();
  m_writeCursor = (m_writeCursor + count) % m_bufferSize;
  m_readPosition += count;
  return true;
}

void TAudioStream::Refill() {
  if (!m_playing) {
    m_endEvent.Signal();
    return;
  }
  const uint32_t playCursor = m_buffer->PlayCursor();
  // Adding the buffer size handles the wrap: in a buffer of 1000, moving from 900 to 100 counts as
  // 200 bytes.
  m_playedTotal += (playCursor + m_bufferSize - m_lastPlayCursor) % m_bufferSize;
  m_lastPlayCursor = playCursor;
  if (m_position >= DataSize()) {
    m_endEvent.Signal();  // the last data byte has played
    return;
  }
  const uint32_t free = (playCursor + m_bufferSize - m_writeCursor) % m_bufferSize;
  if (free == 0) return;
  if (!WriteBlock(free)) {
    m_endEvent.Signal();
    return;
  }
  // Advances by what was played and refilled, so it trails the read position by about one buffer
  // and reaches the data's end only when the data has been heard.
  m_position = std::min(m_position + free, DataSize());
}

void TAudioStream::StartNotification() {
  StopNotification();
  (void)m_endEvent.Wait(std::chrono::milliseconds(0));  // a stale signal would end the new thread at once
  m_terminateNotify = false;
  const uint64_t generation = ++m_notifyGeneration;
  QObject* context = m_mainThreadContext.get();
  m_notify = std::thread([this, context, generation] {
    while (!m_terminateNotify && !m_endEvent.Wait(std::chrono::milliseconds(kNotifyWaitTime)))
      platform::ui::PostCall(context, [this] { RefillAudioStreamSync(*this); });
    platform::ui::PostCall(context, [this, generation] { NotificationEnded(generation); });
  });
}

void TAudioStream::StopNotification() {
  if (!m_notify.joinable()) return;
  m_terminateNotify = true;
  // Wakes the thread from its wait, so the join need not last a full interval.
  m_endEvent.Signal();
  m_notify.join();
}

void TAudioStream::NotificationEnded(uint64_t generation) {
  // The call was queued, so a new Play may have started another thread before it runs; stopping
  // then would cut off the new sound.
  if (generation != m_notifyGeneration) return;
  Stop();
}

void RefillAudioStreamSync(TAudioStream& stream) { stream.Refill(); }
