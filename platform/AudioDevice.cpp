#include "platform/AudioDevice.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ClockAudioDevice.h"

namespace platform {
namespace {

constexpr unsigned kOutputRate = 44100;
constexpr unsigned kOutputChannels = 2;
constexpr snd_pcm_uframes_t kPeriodFrames = 1024;
constexpr unsigned kLatencyMicroseconds = 100000;
constexpr uint32_t kHighestRate = 192000;

// Sample n (0 or 1) of the frame at the ring position, as a signed 16-bit value.
int32_t SampleAt(const TAudioBuffer& buffer, uint32_t frame, unsigned channel) {
  const TWaveFormat& format = buffer.Format();
  const unsigned source = std::min<unsigned>(channel, format.channels - 1u);
  if (format.bitsPerSample == 8) return (static_cast<int32_t>(buffer.ByteAt(frame + source)) - 128) << 8;
  const uint32_t at = frame + source * 2;
  return static_cast<int16_t>(static_cast<uint16_t>(buffer.ByteAt(at) | (buffer.ByteAt(at + 1) << 8)));
}

// One buffer's share of the mix, with where it stands between two of its frames.
struct TMixedBuffer {
  std::weak_ptr<TAudioBuffer> buffer;
  uint32_t fraction = 0;  // in units of the output rate
};

// The desktop's default output, fed by a thread that mixes every playing buffer, converted to
// 16-bit stereo at 44.1 kHz by picking the nearest frame.
class TAlsaAudioDevice final : public TAudioDevice {
 public:
  explicit TAlsaAudioDevice(snd_pcm_t* pcm) : m_pcm(pcm), m_thread([this] { Run(); }) {}
  ~TAlsaAudioDevice() override {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    snd_pcm_drop(m_pcm);
    snd_pcm_close(m_pcm);
  }

  std::shared_ptr<TAudioBuffer> CreateBuffer(const TWaveFormat& format, uint32_t size) override {
    if (!IsPlayableFormat(format) || size == 0) return nullptr;
    auto buffer = std::make_shared<TAudioBuffer>(format, size);
    {
      std::lock_guard lock(m_mutex);
      m_buffers.push_back({buffer, 0});
    }
    m_wake.notify_all();
    return buffer;
  }

 private:
  // Mixes one period; false when nothing plays.
  bool MixPeriod(std::array<int16_t, kPeriodFrames * kOutputChannels>& out) {
    std::array<int32_t, kPeriodFrames * kOutputChannels> sum{};
    bool any = false;
    std::lock_guard lock(m_mutex);
    std::erase_if(m_buffers, [](const TMixedBuffer& mixed) { return mixed.buffer.expired(); });
    for (TMixedBuffer& mixed : m_buffers) {
      const std::shared_ptr<TAudioBuffer> buffer = mixed.buffer.lock();
      if (!buffer || !buffer->Playing()) continue;
      any = true;
      const TWaveFormat& format = buffer->Format();
      for (snd_pcm_uframes_t frame = 0; frame < kPeriodFrames; ++frame) {
        const uint32_t cursor = buffer->PlayCursor();
        for (unsigned channel = 0; channel < kOutputChannels; ++channel)
          sum[frame * kOutputChannels + channel] += SampleAt(*buffer, cursor, channel);
        mixed.fraction += format.samplesPerSecond;
        while (mixed.fraction >= kOutputRate) {
          mixed.fraction -= kOutputRate;
          buffer->AdvancePlayCursor(format.blockAlign);
        }
      }
    }
    for (size_t i = 0; i < sum.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
    return any;
  }

  bool AnyPlaying() {
    return std::ranges::any_of(m_buffers, [](const TMixedBuffer& mixed) {
      const std::shared_ptr<TAudioBuffer> buffer = mixed.buffer.lock();
      return buffer && buffer->Playing();
    });
  }

  void Run() {
    std::array<int16_t, kPeriodFrames * kOutputChannels> period{};
    for (;;) {
      {
        std::unique_lock lock(m_mutex);
        // Buffers start playing without telling the device: look again every period's time.
        m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stopping || AnyPlaying(); });
        if (m_stopping) return;
      }
      if (!MixPeriod(period)) continue;
      snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, period.data(), kPeriodFrames);
      if (written < 0) written = snd_pcm_recover(m_pcm, static_cast<int>(written), 1);
      if (written < 0) return;  // the output went away: the buffers stop moving, nothing sounds
    }
  }

  snd_pcm_t* m_pcm;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<TMixedBuffer> m_buffers;
  bool m_stopping = false;
  std::thread m_thread;
};

void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

std::unique_ptr<TAudioDevice> OpenDesktopDevice() {
  // A machine without sound hardware is normal; the library's own complaints stay out of stderr.
  snd_lib_error_set_handler(QuietAlsaErrors);
  snd_pcm_t* pcm = nullptr;
  // Opened without waiting, so that an output another program holds does not hang the first
  // sound; the mixing thread then writes blocking, a period at a time.
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0) {
    if (snd_pcm_nonblock(pcm, 0) == 0 &&
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, kOutputChannels, kOutputRate, 1,
                           kLatencyMicroseconds) == 0)
      return std::make_unique<TAlsaAudioDevice>(pcm);
    snd_pcm_close(pcm);
  }
  return std::make_unique<TClockAudioDevice>(TClockDeviceKind::Silent);
}

std::unique_ptr<TAudioDevice>& Device() {
  static std::unique_ptr<TAudioDevice> device;
  return device;
}

}  // namespace

bool IsPlayableFormat(const TWaveFormat& format) {
  const bool sampleBits = format.bitsPerSample == 8 || format.bitsPerSample == 16;
  const bool channels = format.channels == 1 || format.channels == 2;
  return format.formatTag == kWaveFormatPcm && sampleBits && channels && format.samplesPerSecond > 0 &&
         format.samplesPerSecond <= kHighestRate && format.blockAlign == format.channels * format.bitsPerSample / 8 &&
         format.averageBytesPerSecond > 0 && format.averageBytesPerSecond <= kHighestRate * format.blockAlign;
}

TAudioDevice& AudioDevice() {
  if (!Device()) Device() = OpenDesktopDevice();
  return *Device();
}

std::unique_ptr<TAudioDevice> SetAudioDevice(std::unique_ptr<TAudioDevice> device) {
  return std::exchange(Device(), std::move(device));
}

}  // namespace platform
