/*
 * Holds the user's sound choices and moves them to and from the settings store. Load and Save
 * share one layout: lists are entries numbered from 0, and a custom sound is an id under its
 * number with the file under "Wav" and the same number. Lookups of custom files first map related
 * events to one shared entry, while the disabled list works with exact ids.
 */
#include "shell/SoundSettings.h"

#include <algorithm>
#include <string>

#include "base/SettingsStorage.h"

namespace {

constexpr int32_t kKeystrokeEvent = 12000;
constexpr int32_t kLastKeystrokeEvent = 12450;
constexpr int32_t kClickEvent = 13000;
constexpr int32_t kDoubleClickEvent = 13100;

// The entry of the dialog that serves the event.
int32_t CustomSoundEntry(int32_t eventId) {
  // Letters, space and line break share one file: 12104 and 12400 both give 12000. The warnings
  // 12470 and 12500 lie above the range and keep entries of their own.
  if (eventId >= kKeystrokeEvent && eventId <= kLastKeystrokeEvent) return kKeystrokeEvent;
  return eventId == kDoubleClickEvent ? kClickEvent : eventId;
}

}  // namespace

void TSoundSettings::Load(TSettingsStorage& store) {
  store.PushPath(kSoundSettingsPath);
  store.OpenSection("General Settings");
  schemePath = store.ReadPath("SoundScheme");
  typewriterSet = store.ReadInteger("TW", 0);
  disabledEvents.clear();
  store.OpenSection("Disabled Events");
  // The first missing or negative number ends the list, so entries behind a gap are not read.
  for (int n = 0;; ++n) {
    const int32_t id = store.ReadInteger(std::to_string(n), -1);
    if (id < 0) break;
    disabledEvents.push_back(id);
  }
  customSounds.clear();
  store.OpenSection("Overrides");
  for (int n = 0;; ++n) {
    const int32_t id = store.ReadInteger(std::to_string(n), -1);
    if (id < 0) break;
    std::filesystem::path path = store.ReadPath("Wav" + std::to_string(n));
    // An id without a file is skipped, but the numbering goes on, so later entries still load.
    if (!path.empty()) customSounds.push_back({std::move(path), id});
  }
  // Matches PushPath above and leaves the store at the path the caller had.
  store.PopPath();
}

void TSoundSettings::Save(TSettingsStorage& store) const {
  store.PushPath(kSoundSettingsPath);
  store.OpenSection("General Settings");
  store.WritePath("SoundScheme", schemePath);
  if (typewriterSet > 1) store.WriteInteger("TW", typewriterSet);
  store.OpenSection("Disabled Events");
  // Numbered without gaps, as Load stops at the first missing number.
  for (size_t n = 0; n < disabledEvents.size(); ++n) store.WriteInteger(std::to_string(n), disabledEvents[n]);
  store.OpenSection("Overrides");
  for (size_t n = 0; n < customSounds.size(); ++n) {
    store.WriteInteger(std::to_string(n), customSounds[n].eventId);
    store.WritePath("Wav" + std::to_string(n), customSounds[n].path);
  }
  store.PopPath();
}

std::filesystem::path TSoundSettings::GetCustomSound(int32_t eventId) const {
  const int32_t entry = CustomSoundEntry(eventId);
  const auto it = std::ranges::find(customSounds, entry, &TCustomSound::eventId);
  return it != customSounds.end() ? it->path : std::filesystem::path();
}

void TSoundSettings::SetCustomSound(int32_t eventId, const std::filesystem::path& path) {
  // Takes the id as given, unlike GetCustomSound. Callers pass the shared entry, such as 12000 for
  // keystrokes; a file stored under 12104 would not be found.
  const auto it = std::ranges::find(customSounds, eventId, &TCustomSound::eventId);
  if (it != customSounds.end()) it->path = path;
  else customSounds.push_back({path, eventId});
}

void TSoundSettings::RemoveCustomSound(int32_t eventId) { std::erase_if(customSounds, [eventId](const TCustomSound& sound) { return sound.eventId == eventId; }); }

// Compares the exact id: disabling 12000 leaves the line break, 12400, enabled.
bool TSoundSettings::IsDisabled(int32_t eventId) const { return std::ranges::find(disabledEvents, eventId) != disabledEvents.end(); }

void TSoundSettings::SetDisabled(int32_t eventId, bool disabled) {
  // Removing the id first keeps it in the list at most once, however often it is disabled.
  std::erase(disabledEvents, eventId);
  if (disabled) disabledEvents.push_back(eventId);
}
