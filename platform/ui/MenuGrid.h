#pragma once
// TMenuGrid: picture items of a menu shown as a grid of our own inside that menu (the cell
// alignment and picture position choices). The items stay in the menu, hidden, so their commands,
// states and updating are those of any item; the grid shows their pictures in columns, an item
// marked with the gallery's column-break property starting a new one, frames the checked ones
// and runs the chosen one after closing the menus it lies in.

#include <QPointer>
#include <QWidget>

#include <vector>

class QAction;
class QMenu;
class QWidgetAction;

namespace platform::ui {

class TMenuGrid final : public QWidget {
 public:
  TMenuGrid(std::vector<QAction*> items, QSize cell, QWidget* parent = nullptr);

  // The items' cells (grid pixels), in item order.
  const std::vector<QRect>& Cells() const { return m_cells; }
  QAction* ItemAction(int index) const;
  int HotIndex() const { return m_hot; }
  // Closes the menus the grid lies in, then runs the item's action; nothing for a disabled item.
  void Choose(int index);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int IndexAt(const QPoint& point) const;
  void SetHot(int index);

  std::vector<QPointer<QAction>> m_items;
  std::vector<QRect> m_cells;
  QSize m_size;
  int m_hot = -1;
};

// The state a grid item is given: the grid's items are hidden in their menu, and a hidden item
// always reads as disabled. An item never given one counts as enabled.
void SetMenuGridItemEnabled(QAction& item, bool enabled);
bool MenuGridItemEnabled(const QAction& item);
// The grid of the menu; null when it has none.
TMenuGrid* MenuGridOf(const QMenu& menu);
// Hides the items and puts a grid of them into the menu at the place of the first.
TMenuGrid* InstallMenuGrid(QMenu& menu, const std::vector<QAction*>& items, QSize cell);
// Appends a widget of ours (a grid, a heading band) to the menu; it is no item, and copies of the
// menu leave it out.
QWidgetAction* NewMenuWidgetAction(QMenu& menu, QWidget* widget);

}  // namespace platform::ui
