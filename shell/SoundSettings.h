#pragma once
// The user's sound choices: the sound scheme, the typewriter set, the events that never sound
// and the sound files chosen for events. Kept in the sections below "Sounds\".

#include <cstdint>
#include <filesystem>
#include <vector>

class TSettingsStorage;

struct TCustomSound {
  std::filesystem::path path;
  int32_t eventId = 0;
  bool operator==(const TCustomSound&) const = default;
};

class TSoundSettings {
 public:
  std::filesystem::path schemePath;  // empty: none
  int32_t typewriterSet = 0;         // 1 to 9; 0 reads as 1
  std::vector<int32_t> disabledEvents;
  std::vector<TCustomSound> customSounds;

  bool operator==(const TSoundSettings&) const = default;

  void Load(TSettingsStorage& store);
  void Save(TSettingsStorage& store) const;

  // The sound file of the event: keystrokes use the keystroke entry, the double click the click's.
  std::filesystem::path GetCustomSound(int32_t eventId) const;
  void SetCustomSound(int32_t eventId, const std::filesystem::path& path);
  void RemoveCustomSound(int32_t eventId);
  bool IsDisabled(int32_t eventId) const;
  void SetDisabled(int32_t eventId, bool disabled);
};

// The settings' path segment, so the options holder knows whose sections these are.
inline constexpr char kSoundSettingsPath[] = "Sounds\\";
