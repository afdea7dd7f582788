#pragma once
// Timers per window and id, the way windows own them: setting an id again changes its interval,
// killing stops it, and a window's timers end with the window. They run on the event loop; while
// a test has installed a tick source (platform/TickClock.h) they follow those ticks instead and
// fire only from FireDueTimers, so nothing waits for real time.

#include <functional>

class QObject;

namespace platform::ui {

using TTimerHandler = std::function<void(int id)>;

// Starts timer `id` of the window, or restarts it with the new interval and handler; the handler
// gets the id every interval milliseconds (at least 1).
void SetTimer(QObject* window, int id, int intervalMs, TTimerHandler handler);
void KillTimer(QObject* window, int id);
bool IsTimerSet(const QObject* window, int id);
// Fires every timer that the installed ticks have made due, in the order they fell due, as often
// as its interval fits into the time that passed.
void FireDueTimers();

}  // namespace platform::ui
