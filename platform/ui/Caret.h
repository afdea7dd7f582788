#pragma once
// The caret service: one caret for the program, owned by the window that made it, drawn by
// exclusive or through the window's overlay. It is made hidden; hides and shows count (two hides
// need two shows); while shown it blinks, on for the blink time and off for as long, starting on.

#include <memory>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

class QWidget;

namespace platform::ui {

// Makes the window's caret from the bitmap (combined with the pixels below by exclusive or), or
// a solid one of that size that inverts them; any earlier caret is destroyed.
void CreateCaret(QWidget* window, std::shared_ptr<const TBitmap> bitmap);
void CreateCaret(QWidget* window, int width, int height);
void DestroyCaret();
// Moves the caret (client pixels of its window); a shown caret starts its blink on again.
void SetCaretPos(TPoint position);
// Count down and up the hides of the caret; nothing unless the window owns the caret.
void ShowCaret(QWidget* window);
void HideCaret(QWidget* window);

QWidget* CaretOwner();
// The caret's cell in its window's client pixels.
TRect CaretRect();
// True while the caret is drawn (shown and in the on half of its blink).
bool IsCaretDrawn();

}  // namespace platform::ui
