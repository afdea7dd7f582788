/*
 * Gives one window at a time the mouse and ends its gesture when focus, activation or Esc calls
 * for it. A single tracker, made on first use and therefore needing the application object, stores
 * the holder, its former tracking setting and the cursor clip, and filters the application's
 * events. Taking and releasing the capture change that state first and tell the losing window
 * last, so its callback sees the new situation.
 */
#include "platform/ui/Capture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace platform::ui {
namespace {

// Watches the application for what ends a gesture and clamps the holder's positions.
class TCaptureTracker : public QObject {
 public:
  // Becomes null by itself when the window is destroyed, which ends the capture without a
  // callback.
  QPointer<QWidget> holder;
  bool holderTracked = false;  // the holder's own mouse tracking, put back at the release
  std::optional<TRect> clip;

  TCaptureTracker() {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
      if (holder && old != now) CancelMode();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (holder && state != Qt::ApplicationActive) CancelMode();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!holder) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      CancelMode();
      // Esc is used up here, so it does not also reach the focused widget, where it might close a
      // dialog.
      return true;
    }
    const bool move = event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease;
    // The replacement event sent below passes through this filter as well; m_clamping lets it
    // through to the holder.
    if (!clip || m_clamping || !move || watched != holder.data()) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF global = mouse->globalPosition();
    // The right and bottom edges are exclusive: a clip from 0 to 100 lets x reach 99.
    const QPointF clamped(std::clamp<double>(global.x(), clip->left, clip->right - 1),
                          std::clamp<double>(global.y(), clip->top, clip->bottom - 1));
    // A position already inside needs no replacement, so the original event goes on.
    if (clamped == global) return false;
    QMouseEvent inside(event->type(), holder->mapFromGlobal(clamped), holder->mapFromGlobal(clamped), clamped,
                       mouse->button(), mouse->buttons(), mouse->modifiers());
    m_clamping = true;
    QApplication::sendEvent(holder, &inside);
    m_clamping = false;
    return true;
  }

 private:
  bool m_clamping = false;
};

TCaptureTracker& Tracker() {
  static TCaptureTracker* tracker = new TCaptureTracker;
  return *tracker;
}

// The holder sees moves without a button held too, as long as it holds the capture.
void Grab(QWidget* window) {
  TCaptureTracker& tracker = Tracker();
  tracker.holder = window;
  tracker.holderTracked = window->hasMouseTracking();
  window->setMouseTracking(true);
  window->grabMouse();
}

void Ungrab(QWidget* window) {
  window->releaseMouse();
  window->setMouseTracking(Tracker().holderTracked);
}

void TellLoser(QWidget* loser, QWidget* newHolder) {
  // A cross-cast: it succeeds for a widget that also derives from TCaptureClient and gives null
  // for others.
  if (auto* client = dynamic_cast<TCaptureClient*>(loser)) client->CaptureChanged(newHolder);
}

}  // namespace

void SetCapture(QWidget* window) {
  TCaptureTracker& tracker = Tracker();
  QWidget* previous = tracker.holder;
  // Grabbing again would record the tracking switched on by the first grab as the window's own
  // setting.
  if (previous == window) return;
  // Must come before Grab, which overwrites the saved tracking setting that Ungrab puts back.
  if (previous) Ungrab(previous);
  tracker.holder = nullptr;
  if (window) Grab(window);
  if (previous) TellLoser(previous, window);
}

void ReleaseCapture() {
  TCaptureTracker& tracker = Tracker();
  QWidget* previous = tracker.holder;
  if (!previous) return;
  // Cleared before the window is told, so a ReleaseCapture or CancelMode from its callback finds
  // no holder and cannot recurse.
  tracker.holder = nullptr;
  Ungrab(previous);
  TellLoser(previous, nullptr);
}

QWidget* CaptureHolder() { return Tracker().holder; }

void CancelMode() {
  TCaptureTracker& tracker = Tracker();
  tracker.clip.reset();
  if (auto* client = dynamic_cast<TCaptureClient*>(tracker.holder.data())) client->CancelMode();
  // Does nothing if the client's CancelMode has released the capture itself.
  ReleaseCapture();
}

// The clip may be set before the capture is taken; it has an effect only while a window holds it.
void ClipCursor(const std::optional<TRect>& screenRect) { Tracker().clip = screenRect; }

}  // namespace platform::ui
