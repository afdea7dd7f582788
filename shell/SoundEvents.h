#pragma once
// Program events by number, and their keywords that sound schemes name their sounds by. Any part
// of the program reports an event with FireEvent; the sound manager, once it exists, plays it.

#include <cstdint>
#include <functional>
#include <string_view>

// The event of a keyword (exact, byte order), or -1.
int32_t FindEventByKeyword(std::string_view keyword);
// The number of keywords in the table.
int EventKeywordCount();

// What plays events; the sound manager implements it.
class TEventPlayer {
 public:
  virtual ~TEventPlayer() = default;
  virtual bool PlayEvent(int32_t eventId) = 0;
  // The repeat guard: while a sound of this event plays, it does not start again.
  virtual void SetRepeatGuard(int32_t eventId) = 0;
  // Whether the event would sound: not disabled in the "Sounds" options, and a sound exists.
  virtual bool HasEventSound(int32_t eventId) const = 0;
  // The keystroke event is not disabled in the "Sounds" options.
  virtual bool IsTypingSoundEnabled() const = 0;
};
// Installs the player (null: none) and returns the previous one.
TEventPlayer* SetEventPlayer(TEventPlayer* player);
// True while the active document window sees a key held down and repeating; the main window
// installs it over its document windows (null: none).
void SetKeyRepeatingQuery(std::function<bool()> query);

// Reports the event; nothing while no player exists or sounds are suspended.
void FireEvent(int32_t eventId);
// What the player answers; false, and nothing guarded, while none exists.
bool HasEventSound(int32_t eventId);
bool IsTypingSoundEnabled();
void SetRepeatGuard(int32_t eventId);
// Silences events while suspended (counted).
void SuspendSounds();
void ResumeSounds();
bool SoundsSuspended();

// Events the start-up and shut-down fire.
constexpr int32_t kEventStart = 200;
constexpr int32_t kEventExit = 220;
