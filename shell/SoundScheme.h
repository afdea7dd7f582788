#pragma once
// Sound schemes: ".csn" data plug-ins of zlib-packed WAVE sounds named by event keywords or by
// typewriter keywords ("TW_%d_KEY_%.2d", "TW_%d_SPACE", "TW_%d_RET", "TW_%d_BELL").

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/DataPlugin.h"

constexpr uint32_t kSoundSchemeSignature = 0xAFE54C04;
// A sample that unpacks to more than this is damaged or hostile, and plays nothing.
constexpr size_t kLargestSoundSample = 16u << 20;

class TSoundSample {
 public:
  std::string keyword;
  int32_t eventId = -1;  // -1 for a typewriter sound and a sample without "WAVE"
  const TDPElement* wave = nullptr;

  // The WAVE bytes, unpacked on first use and kept; empty when they cannot be unpacked.
  const std::vector<uint8_t>& Bytes();

 private:
  std::vector<uint8_t> m_bytes;
  bool m_unpacked = false;
};

class TSoundScheme {
 public:
  // The empty scheme: loaded, without sounds.
  TSoundScheme() = default;
  // Opens the scheme at the path (or the file of that name in the user folder); shows the
  // plug-in reader's message when it does not open. An empty path gives the empty scheme.
  TSoundScheme(const std::filesystem::path& path, const std::filesystem::path& userFolder);

  bool Loaded() const { return m_loaded; }
  // The samples in file order.
  const std::vector<std::unique_ptr<TSoundSample>>& Samples() const { return m_samples; }
  int TypewriterSets() const { return static_cast<int>(m_keysOfSet.size()); }
  // The keys of set 1 to TypewriterSets().
  int KeysOfSet(int set) const { return set >= 1 && set <= TypewriterSets() ? m_keysOfSet[static_cast<size_t>(set - 1)] : 0; }
  TSoundSample* FindSample(std::string_view keyword) const;
  // The last sample of the event.
  TSoundSample* SampleForEvent(int32_t eventId) const;

 private:
  void CountTypewriterSets();

  TDataPlugin m_plugin;
  std::vector<std::unique_ptr<TDPElementList>> m_sampleElements;
  std::vector<std::unique_ptr<TSoundSample>> m_samples;  // file order
  std::map<std::string, TSoundSample*, std::less<>> m_byKeyword;
  std::vector<int> m_keysOfSet;
  bool m_loaded = true;
};

// "TW_%d_KEY_%.2d" and its kin.
std::string TypewriterKeyKeyword(int set, int key);
std::string TypewriterKeyword(int set, std::string_view what);
