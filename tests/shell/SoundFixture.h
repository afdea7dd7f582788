#pragma once
// What the sound tests start from: a recording audio device, a clock the test moves, a user
// folder of the test's own and every question answered from a script.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include "base/Folders.h"
#include "platform/ClockAudioDevice.h"
#include "platform/SystemBeep.h"
#include "platform/TickClock.h"
#include "platform/UserPrompt.h"
#include "tests/support/SoundSchemeBytes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaveBytes.h"

namespace testsupport {

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs the event loop until the condition holds (sounds end through their threads' queued calls);
// false when it never did within two seconds.
inline bool WaitUntil(const std::function<bool()>& condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return true;
}

// A short 8-bit mono sound whose sample rate tells which one played.
inline std::vector<uint8_t> TaggedWave(uint32_t rate, uint32_t bytes = 800) { return WaveBytes({1, 8, rate, bytes, false}); }

class TSoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = TempDir() / ("sound-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "User");
    UserFolder = folder / "User";
    ResetProgramFolders();
    auto recording = std::make_unique<platform::TClockAudioDevice>(platform::TClockDeviceKind::Recording);
    device = recording.get();
    m_previousDevice = platform::SetAudioDevice(std::move(recording));
    m_previousTicks = platform::SetTickSource([this] { return now; });
    platform::SetBeepListener([this](int code) { beeps.push_back(code); });
  }
  void TearDown() override {
    platform::SetBeepListener({});
    platform::SetTickSource(m_previousTicks);
    platform::SetAudioDevice(std::move(m_previousDevice));
    UserFolder.clear();
    ResetProgramFolders();
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path WriteScheme(const std::string& name, const std::vector<TSchemeSound>& sounds) {
    const std::filesystem::path path = folder / name;
    WriteBytes(path, SoundSchemeBytes(sounds));
    return path;
  }
  // The sample rate of the newest buffer, the sign of which sound played; 0 when none did.
  uint32_t LastRate() const { return device->Buffers().empty() ? 0 : device->Buffers().back()->Format().samplesPerSecond; }
  size_t BufferCount() const { return device->Buffers().size(); }

  std::filesystem::path folder;
  platform::TClockAudioDevice* device = nullptr;
  uint32_t now = 5000;
  std::vector<int> beeps;
  platform::TScriptedPrompts prompts;

 private:
  std::unique_ptr<platform::TAudioDevice> m_previousDevice;
  platform::TTickSource m_previousTicks;
};

}  // namespace testsupport
