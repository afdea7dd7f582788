#pragma once
// The state and rules of the "Sounds" dialog: the scheme, the events with their status, the
// selected event's custom sound, Play, enabling and the typewriter set. It edits the sound
// manager's settings directly and keeps a copy for Cancel.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/SoundSettings.h"

class TSoundManager;

struct TSoundEventItem {
  int32_t eventId = 0;
  std::string name;
};

// The glyph of the shared strip that shows an event's state; none for an enabled event without sound.
enum class TSoundEventGlyph : int {
  None = -1,
  NoSoundDisabled = 5,
  SchemeEnabled = 6,
  SchemeDisabled = 7,
  CustomEnabled = 8,
  CustomDisabled = 9,
};

class TSoundSettingsModel {
 public:
  static constexpr int32_t kKeystrokeEvent = 12000;

  // Keeps a copy of the settings and lists the named events, the keystroke first.
  explicit TSoundSettingsModel(TSoundManager& manager);

  const std::vector<TSoundEventItem>& Events() const { return m_events; }
  int Selected() const { return m_selected; }
  int32_t SelectedEvent() const { return m_events.at(static_cast<size_t>(m_selected)).eventId; }
  // The scheme's path, or empty.
  const std::filesystem::path& SchemePath() const;

  // ---- What the controls show, as of the last refresh.
  std::u16string schemeText;  // the scheme's file name or "(None)"
  bool removeEnabled = false;
  std::vector<std::string> typewriterItems;
  int typewriterIndex = 0;
  bool typewriterEnabled = false;
  std::u16string customSoundText;
  bool customSoundEnabled = false;  // the edit and Clear
  bool playEnabled = false;
  bool eventEnabled = false;  // the "Enabled" box
  // The status glyph of an event; only while a scheme is loaded.
  TSoundEventGlyph GlyphOf(size_t index) const;

  // Loads the settings' scheme and works out what the controls show.
  void Refresh();

  // ---- The handlers.
  void Select(int index);
  void SetScheme(const std::filesystem::path& path);
  void RemoveScheme();
  // Takes the set of the item and plays the selected event.
  void ChooseTypewriter(int index);
  void SetCustomSound(const std::filesystem::path& path);
  void ClearCustomSound();
  // Plays the selected event, enabled or not; tells the user when it cannot.
  void Play();
  void SetEventEnabled(bool enabled);
  void EnableAll();
  void DisableAll();
  // Restores the settings as they were and loads their scheme again.
  void Cancel();

 private:
  TSoundManager& m_manager;
  TSoundSettings& m_settings;
  TSoundSettings m_saved;
  std::vector<TSoundEventItem> m_events;
  int m_selected = 0;
};
