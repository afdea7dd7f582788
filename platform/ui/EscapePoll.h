#pragma once
// Esc during a long job run from a command: while a poll lives, Esc pressed in any of the
// program's windows is kept for the job, which asks now and then. Only the program's own input is
// watched: the key is the program's hot key, never the desktop's.

#include "platform/ui/KeyRouting.h"

namespace platform::ui {

// The hot-key id under which a job's Esc is registered.
constexpr int kEscapeHotKeyId = 50;

class TEscapePoll {
 public:
  // Registers Esc for the job and chains in front of the hot-key handler.
  TEscapePoll();
  ~TEscapePoll();
  TEscapePoll(const TEscapePoll&) = delete;
  TEscapePoll& operator=(const TEscapePoll&) = delete;

  // Lets the events waiting for the program through; true once Esc was pressed.
  [[nodiscard]] bool Poll();

 private:
  TSystemHotKeyHandler m_previous;
  bool m_registered = false;
  bool m_pressed = false;
};

}  // namespace platform::ui
