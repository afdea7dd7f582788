/*
 * Translates a cursor number into either a standard cursor or a named one with its point, and sets
 * it on the control.
 */
#include "controls/ControlCursors.h"

#include "platform/ui/Cursors.h"

void SetControlCursorNumber(QWidget* control, int number) {
  using platform::ui::TStandardCursor;
  switch (number) {
    case kControlCursorLink:
      platform::ui::SetControlCursor(control, TStandardCursor::Hand);
      return;
    case kControlCursorDragText:
      platform::ui::SetControlCursor(control, "DragText", {0, 0});
      return;
    case kControlCursorDrag:
      platform::ui::SetControlCursor(control, TStandardCursor::Drag);
      return;
    case kControlCursorNoDrop:
      platform::ui::SetControlCursor(control, TStandardCursor::No);
      return;
    case kControlCursorShiftHorizontal:
      platform::ui::SetControlCursor(control, "ShiftHor", {15, 15});
      return;
    // The arrow's own number has no case and arrives here too, together with the numbers the
    // switch does not know.
    default:
      platform::ui::SetControlCursor(control, TStandardCursor::Arrow);
  }
}
