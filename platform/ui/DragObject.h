#pragma once
// In-process dragging of the class library: a drag object leaves its source control, the
// controls registered as drag targets are asked while the pointer passes over them whether they
// would take it, and the one under the pointer at the button release gets the drop. The drag
// starts at once or after the pointer moved the drag distance; Esc, the focus moving elsewhere,
// the program's deactivation and cancel mode end it without a drop. The cursor shows whether the
// target under the pointer accepts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Geometry.h"
#include "platform/ui/Cursors.h"

class QWidget;

namespace platform::ui {

enum class TDragState : uint8_t { Enter, Move, Leave };

// The cursor of a drag: a picture of the resources when named, else a standard shape.
struct TDragCursor {
  std::string picture;
  TPoint hotSpot;
  TStandardCursor standard = TStandardCursor::Drag;
};

// What is dragged; controls derive their own objects with the data they carry.
class TDragObject {
 public:
  explicit TDragObject(QWidget* source);
  virtual ~TDragObject();
  TDragObject(const TDragObject&) = delete;
  TDragObject& operator=(const TDragObject&) = delete;

  // The control the drag started from; null when it was freed meanwhile.
  QWidget* Source() const;
  // The cursor over a target that accepts the object, and elsewhere.
  virtual TDragCursor Cursor(bool accepted) const;

  // The drag ended: the target that took the drop and the point in its client pixels, or none
  // when it was cancelled or released where nobody accepts. Tested for being set before it is
  // called.
  std::function<void(TDragObject&, QWidget* target, TPoint point)> OnEndDrag;
  // Once the drag ended: whether it ended without a release of the started drag (Esc, cancel
  // mode, the focus leaving, a click before it started), and the pointer's last screen point.
  // The drag session sets both.
  bool Cancelled() const { return m_cancelled; }
  TPoint EndScreenPoint() const { return m_endScreenPoint; }
  void SetEnd(bool cancelled, TPoint screenPoint) {
    m_cancelled = cancelled;
    m_endScreenPoint = screenPoint;
  }

 private:
  struct TSource;
  std::unique_ptr<TSource> m_source;
  bool m_cancelled = false;
  TPoint m_endScreenPoint;
};

// A control's answers as a drag target, each tested for being set before it is called.
struct TDragTarget {
  // Whether the control would take the object at the point (client pixels).
  std::function<bool(QWidget& target, TDragObject& object, TPoint point, TDragState state)> onDragOver;
  std::function<void(QWidget& target, TDragObject& object, TPoint point)> onDragDrop;
};
// Registers the control as a drag target (an empty target unregisters it); freeing the control
// unregisters it too.
void SetDragTarget(QWidget* control, TDragTarget target);

// Starts the drag of the object with the left button held: at once, or once the pointer moved
// the threshold (-1: the desktop's drag distance) from where it is now; once it starts, the control
// holding the mouse capture loses it. A drag already running is cancelled first.
void BeginDrag(std::unique_ptr<TDragObject> object, bool immediate, int threshold = -1);
// The object being dragged (also while waiting for the threshold); null when none.
TDragObject* DragObject();
// True once the drag started (the threshold passed).
bool Dragging();
// Ends the drag without a drop.
void CancelDrag();

}  // namespace platform::ui
