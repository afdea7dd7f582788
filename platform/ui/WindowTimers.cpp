#include "platform/ui/WindowTimers.h"

#include <QBasicTimer>
#include <QObject>
#include <QTimerEvent>
#include <algorithm>
#include <cstdint>
#include <list>
#include <optional>

#include "platform/TickClock.h"

namespace platform::ui {
namespace {

struct TWindowTimer {
  QObject* window = nullptr;
  int id = 0;
  int interval = 1;
  uint32_t due = 0;  // tick of the next firing under an installed tick source
  TTimerHandler handler;
  QBasicTimer timer;
  QMetaObject::Connection destroyed;
};

// Receives the event loop's timer events and keeps every window's timers.
class TTimerHost : public QObject {
 public:
  std::list<TWindowTimer> timers;

  std::list<TWindowTimer>::iterator Find(const QObject* window, int id) {
    return std::find_if(timers.begin(), timers.end(), [&](const TWindowTimer& t) { return t.window == window && t.id == id; });
  }

  void Remove(std::list<TWindowTimer>::iterator it) {
    it->timer.stop();
    QObject::disconnect(it->destroyed);
    timers.erase(it);
  }

 protected:
  void timerEvent(QTimerEvent* event) override {
    const auto it = std::find_if(timers.begin(), timers.end(),
                                 [&](const TWindowTimer& t) { return t.timer.timerId() == event->timerId(); });
    // Installed ticks own the timers: real time must not fire them as well.
    if (it == timers.end() || HasTickSource()) return;
    const TTimerHandler handler = it->handler;  // the handler may kill or reset its own timer
    handler(it->id);
  }
};

TTimerHost& Host() {
  static TTimerHost* host = new TTimerHost;  // lives as long as the process, like the system's timers
  return *host;
}

// Ticks from earlier to later, read as signed so that a due tick in the future is negative.
int32_t TicksPast(uint32_t now, uint32_t due) { return static_cast<int32_t>(TickDiff(now, due)); }

}  // namespace

void SetTimer(QObject* window, int id, int intervalMs, TTimerHandler handler) {
  if (!window) return;
  TTimerHost& host = Host();
  auto it = host.Find(window, id);
  if (it == host.timers.end()) {
    it = host.timers.emplace(host.timers.end());
    it->window = window;
    it->id = id;
    // The window's timers die with it, before any of them could fire again.
    it->destroyed = QObject::connect(window, &QObject::destroyed, &host, [window] {
      TTimerHost& h = Host();
      for (auto t = h.timers.begin(); t != h.timers.end();) {
        const auto next = std::next(t);
        if (t->window == window) h.Remove(t);
        t = next;
      }
    });
  }
  it->interval = std::max(intervalMs, 1);
  it->handler = std::move(handler);
  it->due = TickCount() + static_cast<uint32_t>(it->interval);
  // One millisecond asks for the fastest rate the system has; longer intervals may coalesce.
  it->timer.start(it->interval, it->interval <= 1 ? Qt::PreciseTimer : Qt::CoarseTimer, &host);
}

void KillTimer(QObject* window, int id) {
  TTimerHost& host = Host();
  const auto it = host.Find(window, id);
  if (it != host.timers.end()) host.Remove(it);
}

bool IsTimerSet(const QObject* window, int id) {
  TTimerHost& host = Host();
  return host.Find(window, id) != host.timers.end();
}

void FireDueTimers() {
  TTimerHost& host = Host();
  for (;;) {
    const uint32_t now = TickCount();
    std::list<TWindowTimer>::iterator next = host.timers.end();
    for (auto it = host.timers.begin(); it != host.timers.end(); ++it) {
      if (TicksPast(now, it->due) < 0) continue;
      if (next == host.timers.end() || TicksPast(next->due, it->due) > 0) next = it;
    }
    if (next == host.timers.end()) return;
    next->due += static_cast<uint32_t>(next->interval);
    const TTimerHandler handler = next->handler;
    handler(next->id);
  }
}

}  // namespace platform::ui
