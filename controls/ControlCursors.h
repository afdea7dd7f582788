#pragma once
// The numbered cursors of the side-panel controls (the numbers of the program's cursor table):
// the arrow, the link hand, the text-drag, the item-drag and the level-shift cursors.

class QWidget;

constexpr int kControlCursorArrow = 1;
constexpr int kControlCursorDragText = 8;
// An item dragged over a place that takes it, and over one that does not.
constexpr int kControlCursorDrag = 12;
constexpr int kControlCursorNoDrop = 13;
constexpr int kControlCursorLink = 20;
constexpr int kControlCursorShiftHorizontal = 41;

// Shows the numbered cursor over the control; numbers the controls do not use show the arrow.
void SetControlCursorNumber(QWidget* control, int number);
