#pragma once
// Pop-up menus that must leave a band of the screen free (the text line they are about): they
// open below the anchor when they fit there and above the band otherwise, kept on the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

#include "platform/Geometry.h"

class QAction;
class QMenu;

namespace platform::ui {

// The top-left corner of a menu of the size opened at the anchor, clear of the band, on the
// screen (all in screen pixels).
QPoint MenuPositionOffBand(QSize menu, QPoint anchor, const TRect& band, const QRect& screen);
// Shows the menu modally at the anchor (screen pixels), clear of the band when one is given;
// the chosen item, null when the menu was closed without a choice.
QAction* ExecMenuOffBand(QMenu& menu, QPoint anchor, const TRect* band);

}  // namespace platform::ui
