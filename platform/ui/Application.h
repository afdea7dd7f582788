#pragma once
// The application object of the interface: the idle pass that runs each time the event queue
// empties (also inside modal loops) with idle hooks that chain, the "active" and "terminating"
// states, calls posted behind the events already waiting, and deferred freeing of windows.

#include <functional>

class QObject;

namespace platform::ui {

// An idle hook; it clears `done` to be called again before the program waits for input.
using TIdleHook = std::function<void(bool& done)>;
// Installs the idle hook and returns the one it replaces; a hook that keeps the returned one and
// calls it chains in front of it, and putting that one back removes the hook again.
TIdleHook SetIdleHook(TIdleHook hook);

// Called when the program becomes active (true) or another program does (false).
using TActivationHook = std::function<void(bool active)>;
TActivationHook SetActivationHook(TActivationHook hook);
// True while one of the program's windows is the desktop's active window.
bool IsApplicationActive();

// Marks the program as ending and leaves the main event loop.
void TerminateApplication();
bool IsApplicationTerminating();

// Runs the call after the events that wait now; with a target, only while the target lives.
void PostCall(std::function<void()> call);
void PostCall(QObject* target, std::function<void()> call);
// The call runs on the thread of the program's event loop.
bool IsMainThread();
// Frees the window after the events that wait for it now (the class library's release).
void ReleaseWindow(QObject* window);

}  // namespace platform::ui
