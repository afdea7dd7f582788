/*
 * Carries SIGTERM from the signal handler into the event loop through a socket pair watched by a
 * QSocketNotifier. WatchForSessionEnd needs the QCoreApplication to exist, as it becomes the
 * notifier's parent.
 */
#include "platform/ui/SessionEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <utility>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/HookSlot.h"
#include "platform/ui/Application.h"

namespace platform::ui {

namespace {

int g_signalPipe[2] = {-1, -1};
TRequiredHook<void()>& Handler() {
  static TRequiredHook<void()> handler{"TSessionEndHandler"};
  return handler;
}
CORVANTA_REGISTER_HOOK_SLOT(Handler);

// Only an async-signal-safe write here; the event loop does the rest.
void OnTerminate(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

}  // namespace

void WatchForSessionEnd() {
  // A second call would add another notifier, so it does nothing.
  if (g_signalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char byte = 0;
    // Takes one byte per activation; the notifier fires again while more are waiting.
    [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
    if (Handler()) {
      // The copy keeps the function alive while it runs, even if it installs another handler.
      const TSessionEndHandler handler = Handler().Function();
      handler();
    } else {
      TerminateApplication();
    }
  });
  // Installed last, so the signal handler never finds the pipe unopened.
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
}

TSessionEndHandler SetSessionEndHandler(TSessionEndHandler handler) { return Handler().Install(std::move(handler)); }

}  // namespace platform::ui
