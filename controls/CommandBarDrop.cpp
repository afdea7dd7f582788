/*
 * Turns a pointer position over a command bar into a place in its command list, applies the
 * resulting move or insertion to that list, and keeps the dragged item marked while the drag runs.
 * The move and insertion functions read the found position through TargetIndex, so the end marker
 * and too large values mean the same to each. The drag object holds its item and bar through
 * guarded pointers, since either may be freed before the drag ends.
 */
#include "controls/CommandBarDrop.h"

#include <algorithm>
#include <cstdlib>

#include <QCursor>

#include "controls/CommandBar.h"
#include "controls/CommandBarButton.h"
#include "controls/CommandBarMetrics.h"

namespace {

bool IsArrowPart(const QWidget* item) {
  const auto* button = dynamic_cast<const TCommandBarButton*>(item);
  return button != nullptr && button->IsArrowPart;
}

bool HasArrowPart(const QWidget* item) {
  const auto* button = dynamic_cast<const TCommandBarButton*>(item);
  return button != nullptr && button->HasArrowPart;
}

// Clamps a position to 0..count, the range in which a vector insertion is valid: with 5 commands,
// 9 and the end marker both give 5.
size_t TargetIndex(int32_t position, size_t count) {
  return position == kDropAtEnd ? count : std::min(static_cast<size_t>(std::max(position, 0)), count);
}

}  // namespace

TDropPosition FindDropPosition(const TCommandBar& bar, int x, int y) {
  TDropPosition drop;
  if (!bar.rect().contains(x, y)) return drop;
  const TCommandBarMetrics& m = CommandBarMetrics();
  const int pitch = m.ButtonSize + m.ButtonGap;
  // A point in the gap above the first row or below the last goes to the nearest row. The inner
  // max keeps the upper bound at 0 for a bar without rows, as clamp needs.
  const int row = std::clamp((y - m.ButtonGap) / pitch, 0, std::max(0, bar.RowCount() - 1));
  const int rowTop = m.ButtonGap + row * pitch;
  drop = {kDropAtEnd, m.ButtonGap, rowTop};
  const std::vector<QWidget*>& items = bar.Items();
  int best = INT_MAX;
  // Going from back to front, with equal distances keeping the earlier find, a point midway
  // between two items marks the left edge of the right one.
  for (size_t i = items.size(); i-- > 0;) {
    const QWidget* item = items[i];
    if (IsArrowPart(item)) continue;
    const int left = item->x();
    const int right = item->x() + item->width() + (HasArrowPart(item) ? m.ArrowWidth : 0);
    const int centre = item->y() + item->height() / 2;
    if (centre < rowTop || centre > rowTop + m.ButtonSize) continue;
    const int distance = x >= left && x <= right ? 0 : std::min(std::abs(x - left), std::abs(x - right));
    if (distance >= best) continue;
    best = distance;
    if (std::abs(x - left) <= std::abs(x - right)) {
      drop.markX = left - m.ButtonGap / 2;
      drop.position = GetItemListIndex(*item);
    } else {
      drop.markX = right + m.ButtonGap / 2;
      // An arrow part directly follows its button in the items, so the item behind the pair is two
      // further on.
      const size_t next = i + (HasArrowPart(item) ? 2 : 1);
      drop.position = next < items.size() ? GetItemListIndex(*items[next]) : kDropAtEnd;
    }
  }
  if (drop.position == kDropAtEnd && bar.HasExtension) {
    if (const TCommandBar* extension = bar.ExtensionBar(); extension != nullptr && !extension->Items().empty())
      drop.position = GetItemListIndex(*extension->Items().front());
  }
  return drop;
}

bool AcceptsMove(int32_t source, int32_t position, size_t count) {
  if (position < 0) return false;
  const auto target = static_cast<int64_t>(TargetIndex(position, count));
  // With source 2, targets 2 and 3 both leave the list as it is. The 64-bit sum keeps source + 1
  // from overflowing when the source is INT_MAX, the default list index.
  return target < source || target > static_cast<int64_t>(source) + 1;
}

void MoveCommand(std::vector<int32_t>& list, int32_t source, int32_t position) {
  if (source < 0 || static_cast<size_t>(source) >= list.size() || !AcceptsMove(source, position, list.size())) return;
  const size_t target = TargetIndex(position, list.size());
  const int32_t command = list[static_cast<size_t>(source)];
  list.erase(list.begin() + source);
  // Erasing shifts the later places down by one: moving A in A B C D from 0 to 2 inserts at 1 and
  // gives B A C D, with A before C as asked.
  const size_t at = static_cast<size_t>(source) < target ? target - 1 : target;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), command);
}

void InsertCommand(std::vector<int32_t>& list, int32_t command, int32_t position) {
  if (position < 0) return;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(TargetIndex(position, list.size())), command);
}

TCommandBarDragControlObject::TCommandBarDragControlObject(QWidget& item, TCommandBar& bar)
    : TDragObject(&item), m_item(&item), m_bar(&bar) {
  ListIndex = GetItemListIndex(item);
  if (auto* button = dynamic_cast<TCommandBarButton*>(&item)) Command = button->Tag;
  if (auto* box = dynamic_cast<TCommandBarComboBox*>(&item)) Command = box->Tag;
  FromList = bar.IsCommandListBar;
}

TCommandBarDragControlObject::~TCommandBarDragControlObject() { RestoreItem(); }

TCommandBar* TCommandBarDragControlObject::Bar() const { return static_cast<TCommandBar*>(m_bar.data()); }

void TCommandBarDragControlObject::MarkItem() {
  // A second call must not get past here, or it would save the highlighted palette as the one to
  // restore.
  if (m_marked || m_item == nullptr) return;
  m_marked = true;
  if (auto* button = dynamic_cast<TCommandBarButton*>(m_item.data())) {
    button->SetState(1);
    if (button->Partner != nullptr) button->Partner->SetState(1);
    return;
  }
  m_palette = m_item->palette();
  QPalette marked = m_palette;
  marked.setColor(QPalette::Base, marked.color(QPalette::Highlight));
  marked.setColor(QPalette::Button, marked.color(QPalette::Highlight));
  marked.setColor(QPalette::Text, marked.color(QPalette::HighlightedText));
  marked.setColor(QPalette::ButtonText, marked.color(QPalette::HighlightedText));
  m_item->setPalette(marked);
}

void TCommandBarDragControlObject::RestoreItem() {
  if (!m_marked || m_item == nullptr) return;
  m_marked = false;
  if (auto* button = dynamic_cast<TCommandBarButton*>(m_item.data())) {
    button->SetState(0);
    if (button->Partner != nullptr) button->Partner->SetState(0);
    return;
  }
  m_item->setPalette(m_palette);
}

platform::ui::TDragCursor TCommandBarDragControlObject::Cursor(bool accepted) const {
  platform::ui::TDragCursor cursor;
  if (accepted) {
    cursor.picture = "DragText";
    return cursor;
  }
  const QPoint pointer = QCursor::pos();
  if (FromList || (Bar() != nullptr && IsOverOwnBars(*Bar(), {pointer.x(), pointer.y()}))) {
    cursor.standard = platform::ui::TStandardCursor::No;
    return cursor;
  }
  cursor.picture = "DragRmv";
  return cursor;
}

bool IsOverOwnBars(const TCommandBar& bar, platform::TPoint screenPoint) {
  const auto over = [screenPoint](const QWidget* widget) {
    // A hidden widget keeps its rectangle, so the visibility test stops a closed extension from
    // counting.
    if (widget == nullptr || !widget->isVisible()) return false;
    return widget->rect().contains(widget->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y)));
  };
  if (over(&bar) || over(bar.ExtensionBar())) return true;
  return bar.IsExtension && over(bar.OwnerBar);
}
