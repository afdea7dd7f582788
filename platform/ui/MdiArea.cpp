/*
 * Keeps child windows in a QMdiArea, each wrapped in a QMdiSubWindow frame that is looked up by
 * its widget. An event filter on the frames records their geometry while they are normal and
 * visible, and a queued call puts it back after a state change. Activation changes, whether from
 * Qt's signal or from a child's removal or destruction, pass through Report, which calls the
 * handler only when the active child differs from the last one reported. Cascading and tiling
 * share one list of frames, ordered from back to front.
 */
#include "platform/ui/MdiArea.h"

#include <QEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <map>

#include "platform/QtBitmap.h"
#include "platform/ui/SystemMetrics.h"

namespace platform::ui {
namespace {

constexpr int kMinimumChildSize = 100;

QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
TRect FromQRect(const QRect& r) { return BoundsRect(r.x(), r.y(), r.width(), r.height()); }

bool IsNormal(const QMdiSubWindow* frame) {
  return !(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

}  // namespace

// A QObject, so that it can filter events and serve as context for connections and queued calls,
// which Qt drops when it is destroyed. The area itself belongs to its Qt parent.
struct TMdiArea::TImpl : public QObject {
  QMdiArea* area = nullptr;
  std::function<void(QWidget*)> activationHandler;
  // Turns null by itself when the child is destroyed, so null alone does not mean that "no child"
  // was reported; reportedNone tells the two apart.
  QPointer<QWidget> reported;
  bool reportedNone = true;
  // Keyed by the frame's address; the entry must go when the frame is destroyed, or a new frame at
  // the same address would inherit the placement.
  std::map<const QObject*, QRect> normalPlacements;

  QMdiSubWindow* FrameOf(const QWidget* child) const {
    for (QMdiSubWindow* frame : area->subWindowList()) {
      if (frame->widget() == child) return frame;
    }
    return nullptr;
  }

  void Report(QMdiSubWindow* frame) {
    if (!frame) {
      // Deactivating the main window also reports no child; only a child that is gone counts.
      const QList<QMdiSubWindow*> frames = area->subWindowList();
      const bool anyLeft = std::any_of(frames.begin(), frames.end(), [](QMdiSubWindow* f) { return f->isVisible(); });
      if (anyLeft) return;
    }
    QWidget* child = frame ? frame->widget() : nullptr;
    // After the reported child is destroyed, reported is null but reportedNone is still false, so
    // a null child counts as a change and is reported once.
    const bool same = child ? child == reported.data() && !reportedNone : reportedNone;
    if (same) return;
    // Stored before the handler runs, so a handler that changes the activation itself is compared
    // with the new state.
    reported = child;
    reportedNone = child == nullptr;
    if (activationHandler) activationHandler(child);
  }

  // May run from a queued call, when the frame is already gone or has changed state again; both
  // cases are left alone, as is a frame with no recorded placement.
  void TakeNormalPlacement(QMdiSubWindow* frame) {
    if (!frame || !IsNormal(frame)) return;
    const auto it = normalPlacements.find(frame);
    if (it != normalPlacements.end()) frame->setGeometry(it->second);
  }

  // The children taking part in an arrangement, from the back of the stack to the front; a
  // maximised one is shown normal first.
  std::vector<QMdiSubWindow*> ArrangedFrames() const {
    std::vector<QMdiSubWindow*> frames;
    // The list is a copy, so restoring a frame inside the loop does not disturb the iteration.
    for (QMdiSubWindow* frame : area->subWindowList(QMdiArea::StackingOrder)) {
      if (!frame->isVisible() || frame->isMinimized()) continue;
      if (frame->isMaximized()) frame->showNormal();
      frames.push_back(frame);
    }
    return frames;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A frame being destroyed is no longer a frame: only its address is used then.
    if (event->type() == QEvent::Destroy) {
      normalPlacements.erase(watched);
      return false;
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(watched);
    if (!frame) return false;
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        // A hidden frame is not recorded, so moves before it is shown do not overwrite a placement
        // given by SetNormalPlacement.
        if (IsNormal(frame) && frame->isVisible()) normalPlacements[frame] = frame->geometry();
        break;
      // Minimising and maximising arrive here too; TakeNormalPlacement then finds the frame not
      // normal and does nothing.
      case QEvent::WindowStateChange:
        // The frame leaves its maximised mode only after this event: a geometry set now would
        // maximise it again.
        QMetaObject::invokeMethod(
            this, [this, frame = QPointer<QMdiSubWindow>(frame)] { TakeNormalPlacement(frame); }, Qt::QueuedConnection);
        break;
      default:
        break;
    }
    // The filter only observes; the frame still handles its events itself.
    return false;
  }
};

TMdiArea::TMdiArea(QWidget* parent) : m_impl(std::make_unique<TImpl>()) {
  m_impl->area = new QMdiArea(parent);
  // With the implementation object as context, the connection ends with it and the captured
  // pointer is not used afterwards.
  QObject::connect(m_impl->area, &QMdiArea::subWindowActivated, m_impl.get(),
                   [impl = m_impl.get()](QMdiSubWindow* frame) { impl->Report(frame); });
}

TMdiArea::~TMdiArea() = default;

QWidget* TMdiArea::Widget() const { return m_impl->area; }

void TMdiArea::AddChild(QWidget* window) {
  // Adding a window a second time is ignored, so it never gets two frames.
  if (!window || m_impl->FrameOf(window)) return;
  auto* frame = new QMdiSubWindow;
  frame->setWidget(window);
  // The window decides about its own end: closing the frame asks it and then only hides.
  frame->setAttribute(Qt::WA_DeleteOnClose, false);
  frame->setMinimumSize(kMinimumChildSize, kMinimumChildSize);
  frame->installEventFilter(m_impl.get());
  // Without this, a window deleted by its owner would leave an empty frame behind in the area.
  QObject::connect(window, &QObject::destroyed, frame, &QObject::deleteLater);
  m_impl->area->addSubWindow(frame);
  frame->hide();
  QObject::connect(window, &QObject::destroyed, m_impl.get(), [impl = m_impl.get()] {
    // The frame hides before it goes, so the next child is activated or none is reported.
    QMetaObject::invokeMethod(impl, [impl] { impl->Report(impl->area->activeSubWindow()); }, Qt::QueuedConnection);
  });
}

void TMdiArea::RemoveChild(QWidget* window) {
  QMdiSubWindow* frame = m_impl->FrameOf(window);
  if (!frame) return;
  QObject::disconnect(window, nullptr, frame, nullptr);
  // The implementation object outlives the frame, so this connection has to be cut by hand;
  // otherwise each further AddChild of the same window would add another one.
  QObject::disconnect(window, &QObject::destroyed, m_impl.get(), nullptr);
  frame->hide();
  m_impl->area->removeSubWindow(frame);
  frame->setWidget(nullptr);
  window->hide();
  // A widget deletes its children, so the window must be out of the frame before the deferred
  // deletion below runs.
  window->setParent(nullptr);
  frame->deleteLater();
  // If Qt's signal has already reported the next child, Report finds no change and stays quiet; if
  // no child is left, this reports none.
  m_impl->Report(m_impl->area->activeSubWindow());
}

std::vector<QWidget*> TMdiArea::Children() const {
  std::vector<QWidget*> children;
  const QList<QMdiSubWindow*> frames = m_impl->area->subWindowList(QMdiArea::StackingOrder);
  // Qt's stacking order runs from back to front, so it is walked in reverse.
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    // A frame has no widget between the destruction of its window and its own deferred deletion.
    if ((*it)->widget()) children.push_back((*it)->widget());
  }
  return children;
}

QWidget* TMdiArea::ActiveChild() const {
  QMdiSubWindow* frame = m_impl->area->activeSubWindow();
  return frame ? frame->widget() : nullptr;
}

void TMdiArea::Activate(QWidget* child) {
  if (QMdiSubWindow* frame = m_impl->FrameOf(child)) m_impl->area->setActiveSubWindow(frame);
}

void TMdiArea::SetActivationHandler(std::function<void(QWidget* child)> handler) { m_impl->activationHandler = std::move(handler); }

// A window that is not a child of the area counts as Normal.
TMdiChildState TMdiArea::State(const QWidget* child) const {
  const QMdiSubWindow* frame = m_impl->FrameOf(child);
  if (frame && frame->isMinimized()) return TMdiChildState::Minimized;
  if (frame && frame->isMaximized()) return TMdiChildState::Maximized;
  return TMdiChildState::Normal;
}

void TMdiArea::SetState(QWidget* child, TMdiChildState state) {
  QMdiSubWindow* frame = m_impl->FrameOf(child);
  if (!frame) return;
  // Minimising or restoring one child activates another, which keeps its own state: the area
  // would otherwise show it maximised while a maximised child is active.
  const bool keepStates = m_impl->area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  m_impl->area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
  const auto restoreOption = qScopeGuard(
      [this, keepStates] { m_impl->area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keepStates); });
  switch (state) {
    case TMdiChildState::Normal:
      frame->showNormal();
      // Places the frame at once, for a caller that reads the geometry next; the filter's queued
      // call repeats it once the state change has settled.
      m_impl->TakeNormalPlacement(frame);
      break;
    case TMdiChildState::Minimized: frame->showMinimized(); break;
    case TMdiChildState::Maximized: frame->showMaximized(); break;
  }
}

TRect TMdiArea::NormalPlacement(const QWidget* child) const {
  const QMdiSubWindow* frame = m_impl->FrameOf(child);
  if (!frame) return {};
  if (IsNormal(frame)) return FromQRect(frame->geometry());
  const auto it = m_impl->normalPlacements.find(frame);
  // A frame that was never recorded while normal falls back to its present geometry.
  return it != m_impl->normalPlacements.end() ? FromQRect(it->second) : FromQRect(frame->geometry());
}

void TMdiArea::SetNormalPlacement(QWidget* child, const TRect& rect) {
  QMdiSubWindow* frame = m_impl->FrameOf(child);
  if (!frame) return;
  QRect placement = ToQRect(rect);
  // Each direction is raised separately: 60 x 200 becomes 100 x 200.
  placement.setSize(placement.size().expandedTo(QSize(kMinimumChildSize, kMinimumChildSize)));
  // Recorded in any state, so a minimised or maximised child takes the placement when it is
  // restored.
  m_impl->normalPlacements[frame] = placement;
  if (IsNormal(frame)) frame->setGeometry(placement);
}

void TMdiArea::SetSmallIcon(QWidget* child, const TBitmap& icon) {
  if (QMdiSubWindow* frame = m_impl->FrameOf(child)) frame->setWindowIcon(QIcon(QPixmap::fromImage(BitmapImageView(icon))));
}

TRect TMdiArea::ClientRect() const { return FromQRect(m_impl->area->viewport()->rect()); }

void TMdiArea::Cascade() {
  const std::vector<QMdiSubWindow*> frames = m_impl->ArrangedFrames();
  if (frames.empty()) return;
  const TRect client = ClientRect();
  // At least 1, because the next calculation divides by it.
  const int step = std::max(1, CaptionHeight() + FrameSize());
  // As many staggered places as keep each child at least half the area in both directions;
  // further children start over at the top left.
  const int places = std::clamp(std::min(client.Width(), client.Height()) / 2 / step + 1, 1, static_cast<int>(frames.size()));
  const int width = std::max(client.Width() - step * (places - 1), kMinimumChildSize);
  const int height = std::max(client.Height() - step * (places - 1), kMinimumChildSize);
  for (size_t i = 0; i < frames.size(); ++i) {
    // The frames come from back to front, so within one run each child lies over the one before it
    // and leaves that one's top and left edge showing.
    const int offset = static_cast<int>(i % static_cast<size_t>(places)) * step;
    frames[i]->setGeometry(offset, offset, width, height);
  }
}

void TMdiArea::TileHorizontal() {
  const std::vector<QMdiSubWindow*> frames = m_impl->ArrangedFrames();
  const TRect client = ClientRect();
  const int n = static_cast<int>(frames.size());
  // The front child takes the first strip.
  for (int i = 0; i < n; ++i) {
    // Both edges are computed from the full height, so rounding leaves no gap: height 100 for 3
    // children gives edges 0, 33, 66 and 100. Without children the loop does not run, so n is
    // never a zero divisor.
    const int top = client.Height() * i / n;
    const int bottom = client.Height() * (i + 1) / n;
    frames[static_cast<size_t>(n - 1 - i)]->setGeometry(0, top, client.Width(), bottom - top);
  }
}

void TMdiArea::TileVertical() {
  const std::vector<QMdiSubWindow*> frames = m_impl->ArrangedFrames();
  const TRect client = ClientRect();
  const int n = static_cast<int>(frames.size());
  for (int i = 0; i < n; ++i) {
    // The front child comes leftmost. Width 500 for 3 children gives edges 0, 166, 333 and 500, so
    // the strips are 166, 167 and 167 wide.
    const int left = client.Width() * i / n;
    const int right = client.Width() * (i + 1) / n;
    frames[static_cast<size_t>(n - 1 - i)]->setGeometry(left, 0, right - left, client.Height());
  }
}

}  // namespace platform::ui
