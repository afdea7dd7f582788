#pragma once
// The sound output: buffers made on it play at once, mixed into one stream. The program's device
// is the desktop's default ALSA output, or a silent one that times its buffers by the tick clock
// when no output opens (as on build machines). Tests install a recording device.

#include <memory>

#include "platform/AudioBuffer.h"

namespace platform {

class TAudioDevice {
 public:
  virtual ~TAudioDevice() = default;
  // A buffer of the size in the format; null when the device cannot play that format.
  virtual std::shared_ptr<TAudioBuffer> CreateBuffer(const TWaveFormat& format, uint32_t size) = 0;
};

// The formats every device plays: PCM of 8 or 16 bits, one or two channels.
bool IsPlayableFormat(const TWaveFormat& format);

// The program's device, opened on first use.
TAudioDevice& AudioDevice();
// A test seam whose default is the real behaviour; it registers no hook.
// Installs a device (null: the next use opens the desktop's again) and returns the previous one.
std::unique_ptr<TAudioDevice> SetAudioDevice(std::unique_ptr<TAudioDevice> device);

}  // namespace platform
