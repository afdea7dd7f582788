/*
 * Picks the corner at which a pop-up menu opens around a band of the screen, then runs the menu
 * there. ExecMenuOffBand gathers the menu's size and the anchor's screen; MenuPositionOffBand only
 * calculates.
 */
#include "platform/ui/MenuPlacement.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <algorithm>

namespace platform::ui {

QPoint MenuPositionOffBand(QSize menu, QPoint anchor, const TRect& band, const QRect& screen) {
  const int screenRight = screen.x() + screen.width();
  const int screenBottom = screen.y() + screen.height();
  // A menu wider than the screen starts at the left edge; std::clamp needs an upper bound no
  // smaller than the lower.
  const int x = std::clamp(anchor.x(), screen.x(), std::max(screen.x(), screenRight - menu.width()));
  // An anchor inside the band opens below the band.
  int y = anchor.y() >= band.top && anchor.y() < band.bottom ? band.bottom : anchor.y();
  if (y + menu.height() <= screenBottom) return {x, y};
  // With the band at 700 to 720, a menu 200 high and the screen ending at 800, 720 + 200 is too
  // low, so it opens at 500.
  const int above = band.top - menu.height();
  if (above >= screen.y()) return {x, above};
  // Fits neither way: the side with more room, cut at the screen's edge.
  return band.top - screen.y() > screenBottom - band.bottom ? QPoint(x, screen.y())
                                                            : QPoint(x, std::max(screen.y(), screenBottom - menu.height()));
}

QAction* ExecMenuOffBand(QMenu& menu, QPoint anchor, const TRect* band) {
  if (!band) return menu.exec(anchor);
  const QScreen* screen = QGuiApplication::screenAt(anchor);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(anchor, QSize(1, 1));
  menu.ensurePolished();
  return menu.exec(MenuPositionOffBand(menu.sizeHint(), anchor, *band, area));
}

}  // namespace platform::ui
