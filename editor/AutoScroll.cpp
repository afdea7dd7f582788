// Auto-scroll of the document window during a drag. The stored pointer point moves out by the
// step of every tick, so the distance beyond the edge grows by 14/9 a tick and scrolling speeds
// up until the pointer moves again and stores its real position.

#include "editor/AutoScroll.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "editor/DragPainters.h"
#include "platform/TickClock.h"
#include "platform/ui/WindowTimers.h"

namespace {

constexpr int32_t kEdgeBand = 16;
// Internal text drags and shape moves wait that long after a real pointer move, so a drag that
// passes near the edge does not scroll away at once.
constexpr uint32_t kDelayedStartMs = 200;

// How far the point lies beyond each edge of the area shrunk by the band; 0 inside.
struct TBeyondEdges {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

TBeyondEdges BeyondInnerArea(const TDocArea& area, platform::TPoint point) {
  const int32_t innerLeft = area.left + kEdgeBand, innerTop = area.top + kEdgeBand;
  const int32_t innerLastX = area.right - kEdgeBand - 1, innerLastY = area.bottom - kEdgeBand - 1;
  return {std::max(0, innerLeft - point.x), std::max(0, innerTop - point.y), std::max(0, point.x - innerLastX),
          std::max(0, point.y - innerLastY)};
}

}  // namespace

int32_t ScrollStepForDistance(int32_t distance) {
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(distance) * 5.0 / 9.0));
}

void TDocForm::StartDragAutoScroll(platform::TPoint point, bool ctrl) {
  QWidget* window = Widget();
  if (window) platform::ui::KillTimer(window, kAutoScrollTimer);
  if (!CanEdit()) return;
  if (BeyondInnerArea(DocArea, point).Any())
    platform::ui::SetTimer(window, kAutoScrollTimer, 1, [this](int) { AutoScrollStep(); });
  AutoScrollPoint = point;
  AutoScrollStart = platform::TickCount();
  AutoScrollKeys = kAutoScrollLeftButton | (ctrl ? kAutoScrollCtrl : 0);
}

void TDocForm::KeepTableDragRangeInView(::TPoint current, ::TPoint& target) const {
  // The allowed range of the dragged table stays in view, with a margin of 20 pixels across and
  // 50 down; a move and a column border drag only across.
  const platform::TRect& range = ObjectDrags.table.limits;
  target.x = std::clamp(target.x, std::min(current.x, range.left - 20), std::max(current.x, range.right - DocArea.width + 20));
  const bool across = ObjectDrags.table.kind == TTableDragKind::Move ||
                      (ObjectDrags.table.kind == TTableDragKind::Border &&
                       ObjectDrags.table.border != static_cast<uint8_t>(THitCellBorder::Bottom));
  if (across) target.y = current.y;
  else target.y = std::clamp(target.y, std::min(current.y, range.top - 50), std::max(current.y, range.bottom - DocArea.height + 50));
}

void TDocForm::AutoScrollStep() {
  if (!CanEdit()) return;
  const bool delayed = (Flags & (kInternalTextDrag | kShapeMove)) != 0;
  if (delayed && platform::TickDiff(platform::TickCount(), AutoScrollStart) < kDelayedStartMs) return;
  TDocView& view = Doc->View();
  const ::TPoint current = view.ScrollPos();
  ::TPoint target = current;
  platform::TPoint point = AutoScrollPoint;
  const TBeyondEdges beyond = BeyondInnerArea(DocArea, point);
  const int32_t stepLeft = ScrollStepForDistance(beyond.left), stepRight = ScrollStepForDistance(beyond.right);
  const int32_t stepUp = ScrollStepForDistance(beyond.top), stepDown = ScrollStepForDistance(beyond.bottom);
  target.x += stepRight - stepLeft;
  point.x += stepRight - stepLeft;
  target.y += stepDown - stepUp;
  point.y += stepDown - stepUp;
  if (Flags & kTableDragState) KeepTableDragRangeInView(current, target);
  target = view.ClampScrollPos(target);
  // At the document's end the stored point stays where it was rather than drifting outwards.
  if (target == current) return;
  AutoScrollPoint = point;
  EraseDragFeedback();
  view.ScrollTo(target.x, target.y);
  // The drag redraws its feedback at the new position from the move; the move counts as no real
  // pointer move, so the delay of a text drag is not started again.
  const uint32_t start = AutoScrollStart;
  const Qt::KeyboardModifiers modifiers = (AutoScrollKeys & kAutoScrollCtrl) ? Qt::ControlModifier : Qt::NoModifier;
  const QPointF local(point.x, point.y);
  QMouseEvent move(QEvent::MouseMove, local, Widget()->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, modifiers);
  QCoreApplication::sendEvent(Widget(), &move);
  AutoScrollStart = start;
}
