/*
 * Keeps the program-wide hooks and flags and ties them to Qt's signals. Installing a hook connects
 * the signals on first need; from then on the event dispatcher starts an idle pass before each
 * wait, and changes of the application state reach the activation hook. Both setters need the
 * application object to exist already. Calls are posted and windows freed through Qt's event
 * queue, so neither happens inside the caller.
 */
#include "platform/ui/Application.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <cassert>
#include <utility>

namespace platform::ui {
namespace {

struct TApplicationState {
  TIdleHook idleHook;
  TActivationHook activationHook;
  bool inIdlePass = false;
  bool terminating = false;
  QMetaObject::Connection idleConnection;
  QMetaObject::Connection activationConnection;
};

TApplicationState& State() {
  static TApplicationState state;
  return state;
}

void RunIdlePass() {
  TApplicationState& state = State();
  // A hook that runs a nested loop (a message box) must not start a second pass inside itself.
  if (state.inIdlePass || !state.idleHook) return;
  state.inIdlePass = true;
  // A hook that leaves the flag alone lets the program go on to wait for input.
  bool done = true;
  const TIdleHook hook = state.idleHook;  // the hook may replace itself meanwhile
  hook(done);
  state.inIdlePass = false;
  if (!done) {
    // The wake-up ends the wait that is about to begin; the loop then comes round, announces its
    // next wait and so runs another pass.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
  }
}

void ConnectApplication() {
  TApplicationState& state = State();
  QCoreApplication* app = QCoreApplication::instance();
  assert(app && "the interface needs the application object");
  // Tested so that replacing a hook does not connect a second time, which would run every pass
  // twice. If no dispatcher was found, the next call tries again.
  if (!state.idleConnection) {
    // The dispatcher announces each wait for input, in the main loop and in every modal loop.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread())) {
      state.idleConnection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, RunIdlePass);
    }
  }
  if (!state.activationConnection) {
    if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
      state.activationConnection =
          QObject::connect(gui, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState appState) {
            // Calls a copy, so the hook may install another one while it runs.
            if (const TActivationHook hook = State().activationHook) hook(appState == Qt::ApplicationActive);
          });
    }
  }
}

}  // namespace

TIdleHook SetIdleHook(TIdleHook hook) {
  ConnectApplication();
  return std::exchange(State().idleHook, std::move(hook));
}

TActivationHook SetActivationHook(TActivationHook hook) {
  ConnectApplication();
  return std::exchange(State().activationHook, std::move(hook));
}

bool IsApplicationActive() {
  // The cast yields null without an application object or with one that has no GUI, and the answer
  // is then false.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
         QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void TerminateApplication() {
  // Set before the loop is told to quit, so code that runs while it winds down already sees the
  // flag. Nothing here clears it again.
  State().terminating = true;
  QCoreApplication::quit();
}

bool IsApplicationTerminating() { return State().terminating; }

void PostCall(std::function<void()> call) { PostCall(QCoreApplication::instance(), std::move(call)); }

// The call runs in the thread the target belongs to, once that thread's event loop gets to it.
void PostCall(QObject* target, std::function<void()> call) {
  // A queued call to a destroyed object is dropped by the event queue.
  QMetaObject::invokeMethod(target, std::move(call), Qt::QueuedConnection);
}

bool IsMainThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  // Before the application object exists, every thread counts as the main one.
  return application == nullptr || QThread::currentThread() == application->thread();
}

void ReleaseWindow(QObject* window) {
  // Deferred, so a window can ask for its own release from one of its event handlers. Null is
  // accepted.
  if (window) window->deleteLater();
}

}  // namespace platform::ui
