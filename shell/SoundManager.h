#pragma once
// The sound manager turns program events into sounds: the user's file for the event, a typewriter
// sound of the scheme for keystrokes, the scheme's sound for the event, or the desktop's bell for
// the message boxes. At most six sounds play at once, besides a few that always may.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "shell/AudioStream.h"
#include "shell/SoundEvents.h"
#include "shell/SoundScheme.h"
#include "shell/SoundSettings.h"

class TSettingsStorage;

class TSoundManager final : public TEventPlayer {
 public:
  static constexpr size_t kMostSounds = 6;

  // Reads the settings; no scheme is loaded yet.
  explicit TSoundManager(TSettingsStorage& store);
  ~TSoundManager() override;
  TSoundManager(const TSoundManager&) = delete;
  TSoundManager& operator=(const TSoundManager&) = delete;

  TSoundSettings& Settings() { return m_settings; }
  const TSoundSettings& Settings() const { return m_settings; }

  // Whether a sound was started (a custom sound answers false either way).
  bool PlayEvent(int32_t eventId) override;
  void SetRepeatGuard(int32_t eventId) override { m_repeatGuard = eventId; }
  bool HasEventSound(int32_t eventId) const override;
  bool IsTypingSoundEnabled() const override;

  // Opens the scheme of the settings; one that fails asks whether to keep it, and an empty
  // scheme is used meanwhile.
  void LoadScheme();
  void Unload();
  bool Loaded() const { return m_loaded; }
  // The scheme path the loaded scheme came from (empty for none).
  const std::filesystem::path& LoadedPath() const { return m_loadedPath; }
  // The loaded scheme (the empty one before loading).
  TSoundScheme& Scheme() { return *m_scheme; }
  // The loaded scheme sounds for the event: its own sample, or for keystrokes, breaks and the
  // margin bell a typewriter sound.
  bool SchemeHasEvent(int32_t eventId) const;

  bool PlayWave(const std::filesystem::path& path, int32_t eventId);
  bool PlayWave(const std::vector<uint8_t>& bytes, int32_t eventId);

  // The character typed before a keystroke event; it chooses the typewriter key.
  void SetLastTypedChar(char16_t ch) { m_lastTypedChar = ch; }
  // Off: a sound plays to its end before PlayWave returns (the exit sound).
  void SetUseAsync(bool on) { m_useAsync = on; }
  // The streams still playing.
  size_t PlayingCount();

 private:
  template <typename TLoad>
  bool PlayStream(int32_t eventId, TLoad load);
  TSoundSample* TypewriterSample(int32_t eventId) const;
  void FreeFinishedStreams();

  TSoundSettings m_settings;
  std::unique_ptr<TSoundScheme> m_scheme;
  std::vector<std::unique_ptr<TAudioStream>> m_streams;
  bool m_loaded = false;
  std::filesystem::path m_loadedPath;
  bool m_useAsync = true;
  char16_t m_lastTypedChar = 0;
  int32_t m_repeatGuard = 0;
};

// The program's manager: made at start-up after the settings store opens and installed as the
// player of events; null before and after.
TSoundManager* SoundManager();
void CreateSoundManager(TSettingsStorage& store);
void FreeSoundManager();

// Offers to download the "Standard" scheme into the user folder when it is not there and the
// build names a vendor site; on success it becomes the scheme.
void OfferStandardSoundScheme();
