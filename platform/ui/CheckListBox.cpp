/*
 * Adds a check box to each row of a list box and keeps its state in the row's item data, so state
 * moves and disappears with the row. Mouse and Space both go through ToggleItem, which refuses
 * disabled rows, changes the state and then calls the owner; SetState changes the state silently.
 * Drawing and hit testing share DrawingIndent, so the strip that is painted is also the strip that
 * reacts.
 */
#include "platform/ui/CheckListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace platform::ui {
namespace {

constexpr int kStateRole = Qt::UserRole + 1;
// Stored as disabled, not enabled: a row without this data reads as false and can therefore be
// checked. In the same way a missing state reads as 0, Unchecked.
constexpr int kCheckDisabledRole = Qt::UserRole + 2;
constexpr int kBoxGap = 4;

}  // namespace

TCheckListBox::TCheckListBox(QWidget* parent, TListBoxStyle style) : TListBox(parent, style) {}

TCheckState TCheckListBox::State(int index) const {
  const QListWidgetItem* row = item(index);
  // item gives null for an index outside the list, which reads as unchecked here and as not
  // enabled in ItemEnabled.
  return row ? static_cast<TCheckState>(row->data(kStateRole).toInt()) : TCheckState::Unchecked;
}

void TCheckListBox::SetState(int index, TCheckState state) {
  if (QListWidgetItem* row = item(index)) row->setData(kStateRole, static_cast<int>(state));
}

bool TCheckListBox::ItemEnabled(int index) const {
  const QListWidgetItem* row = item(index);
  return row && !row->data(kCheckDisabledRole).toBool();
}

void TCheckListBox::SetItemEnabled(int index, bool enabled) {
  if (QListWidgetItem* row = item(index)) row->setData(kCheckDisabledRole, !enabled);
}

bool TCheckListBox::ToggleItem(int index) {
  if (!isEnabled() || !ItemEnabled(index)) return false;
  // Only Checked turns to Unchecked, so Grayed becomes Checked and a toggle never yields Grayed.
  SetState(index, State(index) == TCheckState::Checked ? TCheckState::Unchecked : TCheckState::Checked);
  // Called after the change, so the owner reads the new state.
  if (OnClickCheck) OnClickCheck(*this, index);
  return true;
}

int TCheckListBox::DrawingIndent() const {
  // The indicator with a gap on both sides: a width of 13 gives 13 + 2 * 4 = 21 pixels.
  return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 2 * kBoxGap;
}

void TCheckListBox::DrawRowDecoration(QPainter& painter, int index, const QRect& rowRect) const {
  QStyleOptionButton box;
  box.initFrom(this);
  const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
  const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
  // Covers the full strip, so the box stands on the plain list colour whatever the row's own
  // background is.
  painter.fillRect(QRect(rowRect.left(), rowRect.top(), DrawingIndent(), rowRect.height()), palette().base());
  // Centred in the row: a height of 20 with an indicator of 13 leaves 3 pixels above.
  box.rect = QRect(rowRect.left() + kBoxGap, rowRect.top() + (rowRect.height() - height) / 2, width, height);
  // Cleared so that exactly one check state is set below, and no focus mark is drawn on the box.
  box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_HasFocus);
  switch (State(index)) {
    case TCheckState::Unchecked: box.state |= QStyle::State_Off; break;
    case TCheckState::Checked: box.state |= QStyle::State_On; break;
    case TCheckState::Grayed: box.state |= QStyle::State_NoChange; break;
  }
  // The same test as in ToggleItem, so a box looks disabled exactly when a click would be refused.
  if (!isEnabled() || !ItemEnabled(index)) box.state &= ~QStyle::State_Enabled;
  style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
}

void TCheckListBox::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Taken before the base class handles the press, so the toggle applies to the row that was under
  // the mouse even if that handling changes the list.
  const int index = ItemAtPos({at.x(), at.y()});
  TListBox::mousePressEvent(event);
  // The whole strip counts, gaps and full row height included, not just the indicator.
  if (event->button() == Qt::LeftButton && index >= 0 && at.x() < DrawingIndent()) ToggleItem(index);
}

void TCheckListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click on a box has toggled it already.
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && ItemAtPos({at.x(), at.y()}) >= 0 && at.x() < DrawingIndent()) return;
  TListBox::mouseDoubleClickEvent(event);
}

void TCheckListBox::keyPressEvent(QKeyEvent* event) {
  // Plain Space is used up even when the row's check is disabled; with a modifier or without a
  // current row it goes to the base class.
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && ItemIndex() >= 0) {
    ToggleItem(ItemIndex());
    return;
  }
  TListBox::keyPressEvent(event);
}

}  // namespace platform::ui
