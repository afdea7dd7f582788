/*
 * Answers Qt's tool-tip events for a window through a handler. SetHintHandler hangs a THintFilter
 * on the window; the filter asks the handler on a tool-tip event and, while its hint has a re-show
 * time, again from a timer that pointer moves restart. The shown text is one string shared by all
 * filters, which ShownHintText reads and HideHint clears.
 */
#include "platform/ui/HintManager.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace platform::ui {

namespace {

// The hint shown now; Qt's tip fades out after it is hidden.
std::u16string& ShownText() {
  static std::u16string text;
  return text;
}

// Watches one window's tool-tip, pointer and leave events for its handler.
class THintFilter : public QObject {
 public:
  // The window is the filter's parent, so the filter and its timer go when the window does.
  THintFilter(QWidget* window, THintHandler handler) : QObject(window), m_window(window), m_handler(std::move(handler)) {
    m_reshow.setSingleShot(true);
    connect(&m_reshow, &QTimer::timeout, this, [this] { Ask(m_lastMove); });
    window->setMouseTracking(true);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != m_window) return false;
    switch (event->type()) {
      case QEvent::ToolTip:
        Ask(static_cast<QHelpEvent*>(event)->pos());
        return true;
      case QEvent::MouseMove:
        m_lastMove = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Each move restarts the wait: at 100 ms, moves 30 ms apart lead to one question, 100 ms
        // after the last.
        if (m_shown && m_reshowMs > 0) m_reshow.start(m_reshowMs);
        return false;
      case QEvent::Leave:
      case QEvent::MouseButtonPress:
      case QEvent::Hide:
        Hide();
        return false;
      default:
        return false;
    }
  }

 private:
  void Ask(QPoint point) {
    THintInfo info;
    info.cursor = {point.x(), point.y()};
    if (!m_handler || m_handler(info) == THintAnswer::NoHint || info.text.empty()) {
      Hide();
      return;
    }
    const QString text = QString::fromStdU16String(info.text);
    // Stored before the early return below, so a hint that stays up can still change its re-show
    // time.
    m_reshowMs = info.reshowTimeoutMs;
    // The same thing described again keeps its hint where it is.
    if (m_shown && info.data == m_data && ShownText() == info.text) return;
    m_data = info.data;
    m_shown = true;
    ShownText() = info.text;
    QToolTip::showText(m_window->mapToGlobal(point), text, m_window);
  }

  void Hide() {
    m_reshow.stop();
    // Text and tip are shared, so a filter showing nothing must not clear another window's hint.
    if (!m_shown) return;
    m_shown = false;
    m_data = nullptr;
    HideHint();
  }

  QPointer<QWidget> m_window;
  THintHandler m_handler;
  QTimer m_reshow;
  QPoint m_lastMove;
  bool m_shown = false;
  const void* m_data = nullptr;
  int m_reshowMs = 0;
};

constexpr char kFilterName[] = "corvantaHintFilter";

}  // namespace

void SetHintHandler(QWidget* window, THintHandler handler) {
  if (!window) return;
  // Deleting the old filter also ends its event filtering; the search stays with direct children
  // so that handlers of child widgets survive.
  delete window->findChild<QObject*>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly);
  if (!handler) return;
  auto* filter = new THintFilter(window, std::move(handler));
  filter->setObjectName(QLatin1String(kFilterName));
  window->installEventFilter(filter);
}

std::u16string ShownHintText() { return ShownText(); }

void HideHint() {
  ShownText().clear();
  QToolTip::hideText();
}

}  // namespace platform::ui
