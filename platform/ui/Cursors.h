#pragma once
// Mouse cursors of controls: one of the desktop's standard shapes, or a picture of the program's
// resources with its hot spot.

#include <string_view>

#include "platform/Geometry.h"

class QCursor;
class QWidget;

namespace platform::ui {

enum class TStandardCursor {
  Arrow, IBeam, Wait, Cross, UpArrow, SizeNS, SizeWE, SizeNWSE, SizeNESW, No, Hand, AppStarting, Help, Drag
};

QCursor StandardCursor(TStandardCursor cursor);
// The "PNG" resource of that name with its hot spot; the arrow when there is none.
QCursor PictureCursor(std::string_view pictureName, TPoint hotSpot);

void SetControlCursor(QWidget* control, TStandardCursor cursor);
// The picture is the "PNG" resource of that name; the arrow when there is none.
void SetControlCursor(QWidget* control, std::string_view pictureName, TPoint hotSpot);

}  // namespace platform::ui
