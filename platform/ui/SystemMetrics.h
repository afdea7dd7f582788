#pragma once
// The desktop's measures and times that the interface code asks for, read from the style and
// the style hints of the running application.

namespace platform::ui {

// How far the mouse moves from a press before a drag starts. This and the scroll-bar measures are
// the desktop's times the interface scale, as the start-up read them.
int DragDistance();
int DoubleClickTime();
// Lines one wheel notch scrolls; -1 scrolls a page.
int WheelScrollLines();
int VerticalScrollBarWidth();
int HorizontalScrollBarHeight();
// The sizing frame and the caption of a child window.
int FrameSize();
int CaptionHeight();
// How long the caret stays on and off: half the desktop's cursor flash time, 500 ms when the
// desktop gives none.
int CaretBlinkTime();

}  // namespace platform::ui
