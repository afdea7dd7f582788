#pragma once
// Mouse capture and cancel mode. The window that holds the capture gets every mouse move and
// the release, also outside itself, until it releases it. Focus moving elsewhere, the program's
// deactivation and Esc end the gesture: the holder's CancelMode runs and the capture is
// released. A cursor clip keeps the positions the holder sees inside a screen rectangle until
// then.

#include <optional>

#include "platform/Geometry.h"

class QWidget;

namespace platform::ui {

// What a window that takes the capture may answer; windows without it are just released.
class TCaptureClient {
 public:
  virtual ~TCaptureClient() = default;
  // Ends the current mouse gesture; the capture is released right after.
  virtual void CancelMode() {}
  // The capture left this window for `newHolder` (none when it was released).
  virtual void CaptureChanged(QWidget* newHolder) { (void)newHolder; }
};

// Gives the window the capture; the previous holder is told.
void SetCapture(QWidget* window);
// Releases the capture, whoever holds it; the holder is told.
void ReleaseCapture();
// The window that holds the capture, or none.
QWidget* CaptureHolder();
// "Does any window hold the capture."
inline bool IsCaptureHeld() { return CaptureHolder() != nullptr; }
// Ends the holder's gesture (its CancelMode), drops the cursor clip and releases the capture.
void CancelMode();
// Clamps the mouse positions that the holder receives to the screen rectangle; none lifts it.
void ClipCursor(const std::optional<TRect>& screenRect);

}  // namespace platform::ui
