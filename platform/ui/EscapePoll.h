#pragma once
// Esc during a long job that a command runs on the interface thread: the job polls now and then,
// which lets the events waiting for the program through. Meanwhile the program's windows take no
// input, as if disabled: Esc pressed in any of them is kept for the job, and other keys and
// mouse clicks are dropped, so that nothing can change what the job works on. Only the program's
// own input is watched; nothing is taken from other programs.

#include <memory>

namespace platform::ui {

class TEscapePoll {
 public:
  TEscapePoll();
  ~TEscapePoll();
  TEscapePoll(const TEscapePoll&) = delete;
  TEscapePoll& operator=(const TEscapePoll&) = delete;

  // Lets the waiting events through; true once Esc was pressed.
  [[nodiscard]] bool Poll();

  class TInputFilter;

 private:
  std::unique_ptr<TInputFilter> m_filter;
};

}  // namespace platform::ui
