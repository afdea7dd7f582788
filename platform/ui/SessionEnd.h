#pragma once
// The end of the desktop session: a termination request (SIGTERM, as the session manager sends
// at logout) is served like closing the main window, so the program asks about unsaved work,
// shuts down in order and keeps its settings.

#include <functional>

namespace platform::ui {

// Watches for the request from now on; the handler runs inside the event loop.
void WatchForSessionEnd();
// What a request does; without a handler the event loop ends. Returns the previous handler.
using TSessionEndHandler = std::function<void()>;
TSessionEndHandler SetSessionEndHandler(TSessionEndHandler handler);

}  // namespace platform::ui
