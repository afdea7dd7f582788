/*
 * Lets a long job on the interface thread process waiting events while watching for Esc. An
 * application-wide filter swallows keyboard, mouse, wheel, touch and input-method events, but only
 * during Poll; other events, such as paints and timers, pass through.
 */
#include "platform/ui/EscapePoll.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace platform::ui {

// Sees the program's input before any window while the job polls.
class TEscapePoll::TInputFilter : public QObject {
 public:
  // Never reset: after one Esc every later Poll of this object returns true, so each job needs its
  // own.
  bool pressed = false;
  bool polling = false;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!polling) return QObject::eventFilter(watched, event);
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) pressed = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::InputMethod:
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

TEscapePoll::TEscapePoll() : m_filter(std::make_unique<TInputFilter>()) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(m_filter.get());
}

TEscapePoll::~TEscapePoll() = default;  // the filter leaves the application as it is destroyed

bool TEscapePoll::Poll() {
  m_filter->polling = true;
  // Handlers of timers and posted calls may run in here, so the job's data must be consistent
  // before polling.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  m_filter->polling = false;
  return m_filter->pressed;
}

}  // namespace platform::ui
