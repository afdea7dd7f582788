#pragma once
// TGalleryPopup: a drop-down of our own for galleries and multi-column menus. It shows the items
// of a menu (their pictures, captions, check marks and fonts) in columns, an item marked with the
// column-break property starting a new one, under a button and kept on the screen. A click or
// Enter runs the item's action and closes it; Esc or a click elsewhere closes it.

#include <QPointer>
#include <QWidget>

#include <vector>

#include "platform/Geometry.h"

class QAction;
class QMenu;

namespace platform::ui {

// Item property: the item starts a new column.
constexpr const char* kGalleryColumnBreak = "columnBreak";

class TGalleryPopup final : public QWidget {
 public:
  explicit TGalleryPopup(QWidget* owner = nullptr);

  // Shows the menu's visible items under the button (screen pixels), or above it when there is
  // no room below, moved left to stay on the screen.
  void ShowFor(QMenu& menu, const TRect& button);
  // The items' cells (popup pixels), in item order.
  const std::vector<QRect>& Cells() const { return m_cells; }
  int HotIndex() const { return m_hot; }
  // The item's action; null when it went meanwhile.
  QAction* ItemAction(int index) const;
  // Runs the item's action after closing; nothing for a disabled or missing item.
  void Choose(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QSize CellSize(const QAction& action) const;
  int IndexAt(const QPoint& point) const;
  void SetHot(int index);
  // The neighbour in the direction, staying in the column for up and down.
  int Neighbour(int index, int dx, int dy) const;

  std::vector<QPointer<QAction>> m_items;
  std::vector<QRect> m_cells;
  int m_hot = -1;
};

}  // namespace platform::ui
