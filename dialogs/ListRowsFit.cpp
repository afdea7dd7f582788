/*
 * Measures how many pixels the list lacks for its widest row, then climbs from the list to the
 * dialog, moving neighbours aside and widening each enclosing box by that amount.
 */
#include "dialogs/ListRowsFit.h"

#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

void FitListToRows(QListWidget& list, QWidget& dialog) {
  // A 200-pixel row, a frame of 1 and a 16-pixel scroll bar need 200 + 2 + 16 + 4 = 222.
  const int needed = list.sizeHintForColumn(0) + 2 * list.frameWidth() +
                     list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) + 4;
  const int delta = needed - list.width();
  if (delta <= 0) return;
  QWidget* grown = &list;
  while (grown != &dialog && grown->parentWidget() != nullptr) {
    // Read before the resize below, so siblings are compared with the old edge.
    const int right = grown->geometry().right();
    for (QObject* child : grown->parentWidget()->children()) {
      auto* sibling = qobject_cast<QWidget*>(child);
      if (sibling != nullptr && sibling != grown && !sibling->isWindow() && sibling->x() > right)
        sibling->move(sibling->x() + delta, sibling->y());
    }
    grown->resize(grown->width() + delta, grown->height());
    grown = grown->parentWidget();
    if (grown == &dialog) break;
  }
  if (dialog.minimumWidth() == dialog.maximumWidth()) dialog.setFixedWidth(dialog.width() + delta);
  else dialog.resize(dialog.width() + delta, dialog.height());
}
