#include "platform/ui/DragObject.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

#include "platform/ui/Capture.h"
#include "platform/ui/SystemMetrics.h"

namespace platform::ui {

struct TDragObject::TSource {
  QPointer<QWidget> widget;
};

TDragObject::TDragObject(QWidget* source) : m_source(std::make_unique<TSource>(TSource{source})) {}

TDragObject::~TDragObject() = default;

QWidget* TDragObject::Source() const { return m_source->widget; }

TDragCursor TDragObject::Cursor(bool accepted) const {
  TDragCursor cursor;
  cursor.standard = accepted ? TStandardCursor::Drag : TStandardCursor::No;
  return cursor;
}

namespace {

struct TRegisteredTarget {
  QPointer<QWidget> control;
  TDragTarget target;
};

std::vector<TRegisteredTarget>& Targets() {
  static std::vector<TRegisteredTarget> targets;
  return targets;
}

const TDragTarget* TargetOf(const QWidget* control) {
  for (const TRegisteredTarget& entry : Targets())
    if (entry.control == control) return &entry.target;
  return nullptr;
}

// The registered target under the screen point: the control there or its nearest registered
// parent.
QWidget* TargetAt(const QPoint& global) {
  for (QWidget* control = QApplication::widgetAt(global); control; control = control->parentWidget()) {
    if (TargetOf(control)) return control;
  }
  return nullptr;
}

TPoint Local(const QWidget& control, const QPoint& global) {
  const QPoint local = control.mapFromGlobal(global);
  return {local.x(), local.y()};
}

// One running drag. It watches the whole application: mouse moves and the release go to the
// drag instead of the controls under the pointer once it has started.
class TDragSession : public QObject {
 public:
  TDragSession(std::unique_ptr<TDragObject> object, bool immediate, int threshold)
      : m_object(std::move(object)), m_origin(QCursor::pos()), m_last(m_origin), m_threshold(threshold < 0 ? DragDistance() : threshold) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [](QWidget* old, QWidget* now) {
      if (old != now) CancelDrag();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
      if (state != Qt::ApplicationActive) CancelDrag();
    });
    if (immediate) Start(m_origin);
  }

  // Ends the drag without a drop, or with one where the target under the pointer accepts.
  static void EndDrag(bool drop);

  TDragObject* Object() const { return m_object.get(); }
  bool Started() const { return m_started; }

  // Ends the drag: the target under the pointer gets the drop when it accepts (and a drop is
  // wanted), every other target the pointer is over is left. Returns the object and the drop.
  std::unique_ptr<TDragObject> Finish(bool drop, QPointer<QWidget>& target, TPoint& point) {
    qApp->removeEventFilter(this);
    if (m_started) QGuiApplication::restoreOverrideCursor();
    if (m_target && !(drop && m_accepted)) {
      LeaveTarget();
    }
    if (drop && m_accepted && m_target) {
      target = m_target;
      point = m_point;
    }
    if (m_object) m_object->SetEnd(!drop, {m_last.x(), m_last.y()});
    return std::move(m_object);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    (void)watched;
    if (!m_object) return false;  // finished, waiting to be freed
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        CancelDrag();
        return true;
      case QEvent::MouseMove: {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!m_started) {
          const QPoint moved = global - m_origin;
          if (std::abs(moved.x()) <= m_threshold && std::abs(moved.y()) <= m_threshold) return false;
          Start(global);
          return true;
        }
        Track(global);
        return true;
      }
      case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return m_started;
        const bool started = m_started;
        if (started) Track(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        // A release before the threshold was a click: the drag ends without a drop.
        EndDrag(started);
        return started;
      }
      default: return false;
    }
  }

 private:
  void Start(const QPoint& global) {
    m_started = true;
    // The drag takes the mouse over from the control that held it for a click.
    if (CaptureHolder() != nullptr) ReleaseCapture();
    QGuiApplication::setOverrideCursor(CursorFor(false));
    Track(global);
  }

  void Track(const QPoint& global) {
    m_last = global;
    QWidget* under = TargetAt(global);
    if (under != m_target.data()) {
      if (m_target) LeaveTarget();
      m_target = under;
      if (m_target) m_accepted = Ask(*m_target, Local(*m_target, global), TDragState::Enter);
    } else if (m_target) {
      m_accepted = Ask(*m_target, Local(*m_target, global), TDragState::Move);
    }
    if (!m_target) m_accepted = false;
    if (m_target) m_point = Local(*m_target, global);
    QGuiApplication::changeOverrideCursor(CursorFor(m_accepted));
  }

  void LeaveTarget() {
    QPointer<QWidget> left = std::exchange(m_target, nullptr);
    m_accepted = false;
    if (left) Ask(*left, m_point, TDragState::Leave);
  }

  bool Ask(QWidget& target, TPoint point, TDragState state) {
    const TDragTarget* answers = TargetOf(&target);
    if (!answers || !answers->onDragOver || !m_object) return false;
    return answers->onDragOver(target, *m_object, point, state);
  }

  QCursor CursorFor(bool accepted) const {
    const TDragCursor cursor = m_object ? m_object->Cursor(accepted) : TDragCursor{};
    return cursor.picture.empty() ? StandardCursor(cursor.standard) : PictureCursor(cursor.picture, cursor.hotSpot);
  }

  std::unique_ptr<TDragObject> m_object;
  QPoint m_origin;
  QPoint m_last;
  int m_threshold;
  bool m_started = false;
  QPointer<QWidget> m_target;
  bool m_accepted = false;
  TPoint m_point;
};

std::unique_ptr<TDragSession>& Session() {
  static std::unique_ptr<TDragSession> session;
  return session;
}

void TDragSession::EndDrag(bool drop) {
  if (!Session()) return;
  QPointer<QWidget> target;
  TPoint point;
  std::unique_ptr<TDragObject> object = Session()->Finish(drop, target, point);
  // The session goes before anyone is told, so that a handler may start the next drag.
  Session()->deleteLater();
  static_cast<void>(Session().release());
  if (!object) return;
  if (target) {
    if (const TDragTarget* answers = TargetOf(target); answers && answers->onDragDrop) {
      answers->onDragDrop(*target, *object, point);
    }
  }
  if (object->OnEndDrag) object->OnEndDrag(*object, target, point);
}

}  // namespace

void SetDragTarget(QWidget* control, TDragTarget target) {
  std::vector<TRegisteredTarget>& targets = Targets();
  std::erase_if(targets, [control](const TRegisteredTarget& entry) { return !entry.control || entry.control == control; });
  if (control && (target.onDragOver || target.onDragDrop)) targets.push_back({control, std::move(target)});
}

void BeginDrag(std::unique_ptr<TDragObject> object, bool immediate, int threshold) {
  if (Session()) CancelDrag();
  if (!object) return;
  Session() = std::make_unique<TDragSession>(std::move(object), immediate, threshold);
}

TDragObject* DragObject() { return Session() ? Session()->Object() : nullptr; }

bool Dragging() { return Session() && Session()->Started(); }

void CancelDrag() { TDragSession::EndDrag(false); }

}  // namespace platform::ui
