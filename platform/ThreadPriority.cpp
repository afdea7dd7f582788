/*
 * Switches a std::thread between Linux's idle and normal scheduling classes.
 */
#include "platform/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>

namespace platform {

void SetThreadPriority(std::thread& thread, TThreadPriority priority) {
  // A joined or detached thread has no handle to pass on.
  if (!thread.joinable()) return;
  // Both classes require a static priority of 0.
  const sched_param param{};
  (void)pthread_setschedparam(thread.native_handle(), priority == TThreadPriority::Idle ? SCHED_IDLE : SCHED_OTHER,
                              &param);
}

}  // namespace platform
