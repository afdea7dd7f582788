/*
 * Lays the visible items of a QMenu out as columns of cells in a frameless pop-up and runs the one
 * the user picks. ShowFor fills m_items and m_cells in step, so one index stands for an action,
 * its rectangle and the hot mark in hit testing, arrow keys and painting. Mouse and key events
 * move m_hot, close the pop-up or end in Choose, which hides it first and posts the trigger. The
 * pop-up does not own the actions: QPointer lets one disappear while its cell stays.
 */
#include "platform/ui/GalleryPopup.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

#include "platform/ui/Application.h"

namespace platform::ui {
namespace {

constexpr int kCellPadding = 4;
constexpr int kFrame = 1;

}  // namespace

TGalleryPopup::TGalleryPopup(QWidget* owner) : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("GalleryPopup");
  // Without tracking, moves would arrive only while a button is down and the hot cell would not
  // follow the pointer.
  setMouseTracking(true);
  setAttribute(Qt::WA_DeleteOnClose, false);
}

// Takes any index: the -1 that stands for no cell gives null, and so does an action deleted since
// ShowFor.
QAction* TGalleryPopup::ItemAction(int index) const {
  return index >= 0 && static_cast<size_t>(index) < m_items.size() ? m_items[static_cast<size_t>(index)].data() : nullptr;
}

// The caption sits below the picture, so widths take the larger and heights add up: a 32x32
// picture over a caption 50 wide and 15 high gives 50x47, and 58x55 with the padding on both
// sides.
QSize TGalleryPopup::CellSize(const QAction& action) const {
  const QFontMetrics metrics(action.font());
  QSize size(0, 0);
  // paintEvent draws this same first size; the two must agree or the picture would not fit its
  // cell.
  const QList<QSize> pictures = action.icon().availableSizes();
  if (!pictures.isEmpty()) size = pictures.front();
  if (!action.text().isEmpty()) {
    size.setWidth(std::max(size.width(), metrics.horizontalAdvance(action.text())));
    size.setHeight(size.height() + metrics.height());
  }
  return size + QSize(2 * kCellPadding, 2 * kCellPadding);
}

void TGalleryPopup::ShowFor(QMenu& menu, const TRect& button) {
  m_items.clear();
  m_cells.clear();
  m_hot = -1;
  // Columns side by side, each as wide as its widest cell; every cell of a column as high as the
  // highest cell of the gallery, so rows line up across columns.
  std::vector<std::vector<int>> columns(1);
  int cellHeight = 0;
  for (QAction* action : menu.actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    // A break on the first item shown is ignored, as it would leave an empty column in front.
    if (!m_items.empty() && action->property(kGalleryColumnBreak).toBool()) columns.emplace_back();
    // The index is taken before the item is appended, so it is the place the item is about to get.
    columns.back().push_back(static_cast<int>(m_items.size()));
    m_items.emplace_back(action);
    cellHeight = std::max(cellHeight, CellSize(*action).height());
  }
  m_cells.resize(m_items.size());
  // With columns 60 and 80 wide, holding 3 and 2 cells 20 high, x runs 1, 61, 141 and bottom ends
  // at 61, which makes the pop-up 142x62 with its frame.
  int x = kFrame;
  int bottom = kFrame;
  for (const std::vector<int>& column : columns) {
    int width = 0;
    for (const int index : column) width = std::max(width, CellSize(*m_items[static_cast<size_t>(index)]).width());
    int y = kFrame;
    for (const int index : column) {
      m_cells[static_cast<size_t>(index)] = QRect(x, y, width, cellHeight);
      y += cellHeight;
    }
    bottom = std::max(bottom, y);
    x += width;
  }
  const QSize size(x + kFrame, bottom + kFrame);
  resize(size);

  // No screen is found when the button's corner lies outside all of them, hence the fallbacks.
  const QScreen* screen = QGuiApplication::screenAt(QPoint(button.left, button.top));
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // QRect::right() is the last pixel inside, hence the + 1: on a screen 1920 wide a pop-up of 300
  // for a button at 1800 moves to 1620.
  int left = std::min(button.left, area.right() + 1 - size.width());
  // Done after the right edge, so a pop-up wider than the screen keeps its left side visible.
  left = std::max(left, area.left());
  int top = button.bottom;
  // It goes above only if it fits there whole; with too little room on both sides it stays below.
  if (top + size.height() > area.bottom() + 1 && button.top - size.height() >= area.top()) top = button.top - size.height();
  move(left, top);
  // The checked item starts hot, so arrow keys set out from it; of several checked ones the last
  // wins.
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i]->isChecked()) m_hot = static_cast<int>(i);
  }
  show();
  setFocus();
  update();
}

// The frame and the space under a shorter column belong to no cell.
int TGalleryPopup::IndexAt(const QPoint& point) const {
  for (size_t i = 0; i < m_cells.size(); ++i)
    if (m_cells[i].contains(point)) return static_cast<int>(i);
  return -1;
}

void TGalleryPopup::SetHot(int index) {
  if (index == m_hot) return;
  m_hot = index;
  update();
}

int TGalleryPopup::Neighbour(int index, int dx, int dy) const {
  if (m_cells.empty()) return -1;
  // With nothing hot, whichever arrow key comes first picks the first cell.
  if (index < 0) return 0;
  const QRect from = m_cells[static_cast<size_t>(index)];
  int best = -1;
  int bestDistance = 0;
  for (size_t i = 0; i < m_cells.size(); ++i) {
    const QRect to = m_cells[i];
    const int stepX = to.center().x() - from.center().x();
    const int stepY = to.center().y() - from.center().y();
    const bool ahead = dx != 0 ? stepX * dx > 0 : stepY * dy > 0 && to.left() == from.left();
    if (!ahead) continue;
    // Sideways steps weigh four times as much, so the next column wins over the same row further
    // on: a cell 70 across and 100 up scores 380, one 140 straight across 560.
    const int distance = dx != 0 ? std::abs(stepX) * 4 + std::abs(stepY) : std::abs(stepY);
    if (best < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  // Nothing lies ahead at the edge, so the hot cell stays and does not wrap round.
  return best < 0 ? index : best;
}

void TGalleryPopup::Choose(int index) {
  QAction* action = ItemAction(index);
  hide();
  // The pop-up is hidden by now, so picking a disabled item closes it too.
  if (action == nullptr || !action->isEnabled()) return;
  // The action runs once the pop-up's own event has been handled.
  QPointer<QAction> chosen(action);
  PostCall(this, [chosen] {
    if (chosen != nullptr) chosen->trigger();
  });
}

void TGalleryPopup::mouseMoveEvent(QMouseEvent* event) { SetHot(IndexAt(event->position().toPoint())); }

void TGalleryPopup::leaveEvent(QEvent* /*event*/) { SetHot(-1); }

void TGalleryPopup::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A pop-up window also receives mouse events from outside its rectangle.
  if (!rect().contains(event->position().toPoint())) {
    hide();
    return;
  }
  const int index = IndexAt(event->position().toPoint());
  if (index >= 0) Choose(index);
}

void TGalleryPopup::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape: hide(); return;
    case Qt::Key_Return:
    // With nothing hot this passes -1, and Enter just closes the pop-up.
    case Qt::Key_Enter: Choose(m_hot); return;
    case Qt::Key_Up: SetHot(Neighbour(m_hot, 0, -1)); return;
    case Qt::Key_Down: SetHot(Neighbour(m_hot, 0, 1)); return;
    case Qt::Key_Left: SetHot(Neighbour(m_hot, -1, 0)); return;
    case Qt::Key_Right: SetHot(Neighbour(m_hot, 1, 0)); return;
    default: QWidget::keyPressEvent(event);
  }
}

void TGalleryPopup::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QPalette& colors = palette();
  painter.fillRect(rect(), colors.color(QPalette::Base));
  painter.setPen(colors.color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  for (size_t i = 0; i < m_items.size(); ++i) {
    const QAction* action = m_items[i];
    // The cell of a deleted action stays blank; the others keep their places until the next
    // ShowFor.
    if (action == nullptr) continue;
    const QRect cell = m_cells[i];
    const bool hot = static_cast<int>(i) == m_hot;
    if (hot) painter.fillRect(cell, colors.color(QPalette::Highlight).lighter(170));
    if (action->isChecked() || hot) {
      painter.setPen(colors.color(QPalette::Highlight));
      // drawRect reaches one pixel beyond the rectangle's width and height, so 2 off the right and
      // bottom leaves the same one-pixel gap as on the left and top.
      painter.drawRect(cell.adjusted(1, 1, -2, -2));
    }
    const QRect inner = cell.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);
    int textTop = inner.top();
    const QList<QSize> pictures = action->icon().availableSizes();
    if (!pictures.isEmpty()) {
      const QSize picture = pictures.front();
      const QPixmap pixmap = action->icon().pixmap(picture);
      painter.drawPixmap(inner.left() + (inner.width() - picture.width()) / 2, inner.top(), pixmap);
      textTop += picture.height();
    }
    if (!action->text().isEmpty()) {
      painter.setFont(action->font());
      painter.setPen(action->isEnabled() ? colors.color(QPalette::Text) : colors.color(QPalette::PlaceholderText));
      QString caption = action->text();
      // Menu captions mark the shortcut letter with "&", which drawText would print without its
      // mnemonic flag.
      caption.remove(QLatin1Char('&'));
      const QRect textRect(inner.left(), textTop, inner.width(), inner.bottom() + 1 - textTop);
      painter.drawText(textRect, (pictures.isEmpty() ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, caption);
    }
  }
}

}  // namespace platform::ui
