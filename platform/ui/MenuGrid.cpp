/*
 * Shows a menu's choices as a grid of picture cells inside a single widget entry. InstallMenuGrid
 * builds the grid from existing actions and hides their plain entries, while the actions remain
 * the source of the icons, the check marks and the triggering. Mouse and arrow keys move one hot
 * cell; choosing a cell closes the menus and triggers its action through a posted call. The cell
 * positions are worked out once, on construction.
 */
#include "platform/ui/MenuGrid.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/GalleryPopup.h"

namespace platform::ui {
namespace {

// A checked choice is framed in red, whatever the colour scheme.
const QColor kCheckedFrame(0xFF, 0x00, 0x00);
constexpr const char* kEnabledProperty = "gridItemEnabled";

}  // namespace

// Fills columns from top to bottom and starts a new one at an item with the column-break property.
// Five items of 20 x 20 with a break at the fourth give columns of 3 and 2 cells and a size of 40
// x 60.
TMenuGrid::TMenuGrid(std::vector<QAction*> items, QSize cell, QWidget* parent) : QWidget(parent) {
  setObjectName("MenuGrid");
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  int x = 0;
  int y = 0;
  int bottom = 0;
  for (QAction* item : items) {
    // A break on the first item is ignored, as it would leave an empty first column.
    if (!m_items.empty() && item->property(kGalleryColumnBreak).toBool()) {
      x += cell.width();
      y = 0;
    }
    // m_items and m_cells grow together: the same index names an action and its cell.
    m_items.emplace_back(item);
    m_cells.emplace_back(QPoint(x, y), cell);
    y += cell.height();
    bottom = std::max(bottom, y);
  }
  m_size = QSize(items.empty() ? 0 : x + cell.width(), bottom);
  setFixedSize(m_size);
}

QSize TMenuGrid::sizeHint() const { return m_size; }

// Any index outside the items gives null, including the -1 that IndexAt returns, so callers need
// not check first.
QAction* TMenuGrid::ItemAction(int index) const {
  return index >= 0 && static_cast<size_t>(index) < m_items.size() ? m_items[static_cast<size_t>(index)].data() : nullptr;
}

int TMenuGrid::IndexAt(const QPoint& point) const {
  for (size_t i = 0; i < m_cells.size(); ++i)
    if (m_cells[i].contains(point)) return static_cast<int>(i);
  return -1;
}

void TMenuGrid::SetHot(int index) {
  // Mouse moves come in far more often than the cell changes; only a change repaints.
  if (index == m_hot) return;
  m_hot = index;
  update();
}

void TMenuGrid::Choose(int index) {
  QAction* action = ItemAction(index);
  // A disabled choice does nothing, and the menus stay open.
  if (action == nullptr || !MenuGridItemEnabled(*action)) return;
  // Every menu of the chain closes, as after choosing a plain item.
  for (QWidget* menu = parentWidget(); qobject_cast<QMenu*>(menu) != nullptr; menu = menu->parentWidget()) menu->hide();
  // The action may be deleted before the posted call runs; the guarded pointer is then null and
  // nothing is triggered.
  QPointer<QAction> chosen(action);
  PostCall([chosen] {
    if (chosen != nullptr) chosen->trigger();
  });
}

void TMenuGrid::mouseMoveEvent(QMouseEvent* event) { SetHot(IndexAt(event->position().toPoint())); }

void TMenuGrid::leaveEvent(QEvent* /*event*/) { SetHot(-1); }

void TMenuGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The release decides, not the press: after a drag, the cell under the pointer is chosen.
  Choose(IndexAt(event->position().toPoint()));
}

void TMenuGrid::keyPressEvent(QKeyEvent* event) {
  const int count = static_cast<int>(m_cells.size());
  if (count == 0) return QWidget::keyPressEvent(event);
  const int from = std::max(m_hot, 0);
  const auto step = [&](int dx, int dy) {
    // The nearest cell in the direction: same column for up and down, same row for left and right.
    const QRect origin = m_cells[static_cast<size_t>(from)];
    int best = -1;
    for (int i = 0; i < count; ++i) {
      const QRect to = m_cells[static_cast<size_t>(i)];
      // Multiplying by the direction turns both cases into a test for above zero: going left from
      // 40 to 20 gives (20 - 40) * -1 = 20, which is ahead.
      const bool ahead = dx != 0 ? to.top() == origin.top() && (to.left() - origin.left()) * dx > 0
                                 : to.left() == origin.left() && (to.top() - origin.top()) * dy > 0;
      if (!ahead) continue;
      const int distance = std::abs(to.left() - origin.left()) + std::abs(to.top() - origin.top());
      if (best < 0 || distance < std::abs(m_cells[static_cast<size_t>(best)].left() - origin.left()) +
                                     std::abs(m_cells[static_cast<size_t>(best)].top() - origin.top()))
        best = i;
    }
    // With no hot cell, the first arrow key only lights cell 0. With no cell in the direction the
    // hot one stays, so movement does not wrap round, nor does it enter a shorter column that
    // lacks the row.
    SetHot(m_hot < 0 ? 0 : (best < 0 ? m_hot : best));
  };
  switch (event->key()) {
    case Qt::Key_Left: step(-1, 0); return;
    case Qt::Key_Right: step(1, 0); return;
    case Qt::Key_Up: step(0, -1); return;
    case Qt::Key_Down: step(0, 1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: Choose(m_hot); return;
    // The base class ignores the key, so it travels on to the menu.
    default: QWidget::keyPressEvent(event);
  }
}

void TMenuGrid::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QPalette& colors = palette();
  painter.fillRect(rect(), colors.color(QPalette::Window));
  for (size_t i = 0; i < m_items.size(); ++i) {
    const QAction* action = m_items[i];
    if (action == nullptr) continue;
    const QRect cell = m_cells[i];
    const bool enabled = MenuGridItemEnabled(*action);
    if (static_cast<int>(i) == m_hot && enabled) {
      painter.fillRect(cell.adjusted(1, 1, -1, -1), colors.color(QPalette::Highlight).lighter(170));
      painter.setPen(colors.color(QPalette::Highlight));
      // drawRect covers one pixel more than the rectangle's size, hence -2 here and -1 for the
      // fill: in a cell of 20, both cover pixels 1 to 18.
      painter.drawRect(cell.adjusted(1, 1, -2, -2));
    }
    // The first available size is drawn centred and unscaled; an action whose icon has no sizes
    // gets no picture.
    const QList<QSize> sizes = action->icon().availableSizes();
    if (!sizes.isEmpty()) {
      const QSize picture = sizes.front();
      const QPixmap pixmap = action->icon().pixmap(picture, enabled ? QIcon::Normal : QIcon::Disabled);
      painter.drawPixmap(cell.left() + (cell.width() - picture.width()) / 2,
                         cell.top() + (cell.height() - picture.height()) / 2, pixmap);
    }
    if (action->isChecked()) {
      painter.setPen(kCheckedFrame);
      // Lies one pixel inside the highlight's border, so a cell that is both hot and checked shows
      // both.
      painter.drawRect(cell.adjusted(2, 2, -3, -3));
    }
  }
}

// Kept apart from QAction's own enabled flag, which the grid does not read.
void SetMenuGridItemEnabled(QAction& item, bool enabled) { item.setProperty(kEnabledProperty, enabled); }

bool MenuGridItemEnabled(const QAction& item) {
  const QVariant enabled = item.property(kEnabledProperty);
  // An item whose property was never set counts as enabled.
  return !enabled.isValid() || enabled.toBool();
}

TMenuGrid* MenuGridOf(const QMenu& menu) {
  for (QAction* item : menu.actions())
    if (auto* entry = qobject_cast<QWidgetAction*>(item))
      if (auto* grid = dynamic_cast<TMenuGrid*>(entry->defaultWidget())) return grid;
  return nullptr;
}

TMenuGrid* InstallMenuGrid(QMenu& menu, const std::vector<QAction*>& items, QSize cell) {
  if (items.empty()) return nullptr;
  // Created without a parent: the widget action takes ownership of it through setDefaultWidget.
  auto* grid = new TMenuGrid(items, cell);
  QWidgetAction* entry = NewMenuWidgetAction(menu, grid);
  // The helper appends the entry at the menu's end, so it is taken out and put back where the
  // first item stands. Removing an action from a menu does not delete it.
  menu.removeAction(entry);
  menu.insertAction(items.front(), entry);
  // Hidden rather than removed, so the actions stay in the menu and keep their places.
  for (QAction* item : items) item->setVisible(false);
  return grid;
}

QWidgetAction* NewMenuWidgetAction(QMenu& menu, QWidget* widget) {
  // The menu is the entry's parent and deletes it, and the entry in turn deletes the widget.
  auto* entry = new QWidgetAction(&menu);
  entry->setDefaultWidget(widget);
  menu.addAction(entry);
  return entry;
}

}  // namespace platform::ui
