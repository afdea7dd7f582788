#pragma once
// The end of the desktop session: a termination request (SIGTERM, as the session manager sends
// at logout) ends the event loop like closing the main window, so the program shuts down in
// order and keeps its settings.

namespace platform::ui {

// Watches for the request from now on; the handler runs inside the event loop.
void WatchForSessionEnd();

}  // namespace platform::ui
