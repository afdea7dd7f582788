#pragma once
// Scheduling classes of worker threads: an idle thread runs only when nothing else wants the
// processor; one that others wait for runs as a normal thread again.

#include <thread>

namespace platform {

enum class TThreadPriority { Idle, Normal };

// Best effort: a system that refuses the change leaves the thread as it was.
void SetThreadPriority(std::thread& thread, TThreadPriority priority);

}  // namespace platform
