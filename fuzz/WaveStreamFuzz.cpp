// WAVE sounds come from sound schemes and from files the user picks: any bytes must play or be
// refused without a read outside them, a division by zero or a buffer sized by a hostile header.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ClockAudioDevice.h"
#include "platform/TickClock.h"
#include "shell/AudioStream.h"
#include "shell/WaveStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static uint32_t now = 0;
  static const bool installed = [] {
    (void)platform::SetAudioDevice(std::make_unique<platform::TClockAudioDevice>(platform::TClockDeviceKind::Silent));
    (void)platform::SetTickSource([] { return now; });
    return true;
  }();
  (void)installed;

  TWaveStream wave(data, size);
  if (wave.Size() > size) __builtin_trap();
  std::vector<uint8_t> buffer(4096);
  while (wave.Read(buffer.data(), buffer.size()) > 0) {
  }
  if (wave.Position() != wave.Size()) __builtin_trap();
  if (wave.Seek(-1, 1) > wave.Size() || wave.Seek(INT64_MAX, 1) != wave.Size() || wave.Seek(INT64_MIN, 2) != 0) __builtin_trap();

  TAudioStream stream;
  stream.LoadFromMemory(data, size);
  if (!stream.Play()) return 0;
  // Long enough for any sound a seed holds to play out; the buffer keeps going in silence.
  for (int step = 0; step < 8 && stream.Playing(); ++step) {
    now += 250;
    stream.Refill();
  }
  stream.Stop();
  return 0;
}
