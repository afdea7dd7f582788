/*
 * Implements a single-selection list on top of QListWidget, with an integer object stored beside
 * each row's text. Methods that change rows or the selection raise m_silent while they work, so
 * the currentRowChanged connection calls OnClick only for changes from elsewhere, such as mouse
 * and keys. Painting runs through a delegate: first the decoration hook, then either Qt's own
 * drawing or the owner's callback on a shared bitmap. Owner-drawn rows get their height from
 * Measure, once they are in the list.
 */
#include "platform/ui/ListBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <utility>

#include "base/ServiceBitmap.h"
#include "platform/QtBitmap.h"

namespace platform::ui {
namespace {

constexpr int kDefaultItemHeight = 16;
constexpr int kObjectRole = Qt::UserRole;

// Sorted lists order their rows by text without regard to case, as the user reads them.
class TListRow : public QListWidgetItem {
 public:
  using QListWidgetItem::QListWidgetItem;
  bool operator<(const QListWidgetItem& other) const override {
    return text().compare(other.text(), Qt::CaseInsensitive) < 0;
  }
};

// QRect's right() and bottom() name the last pixel inside, while the TRect made here ends one
// beyond: a row 10 pixels wide at 0 has right() 9 and becomes 0 to 10.
TRect ToRect(const QRect& rect) { return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

}  // namespace

class TListBox::TDelegate : public QStyledItemDelegate {
 public:
  explicit TDelegate(TListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    m_list.DrawRowDecoration(*painter, index.row(), option.rect);
    // The decoration got the full row; the content starts after the indent. With an indent of 20,
    // a row from 0 to 200 leaves 20 to 200.
    QRect rest = option.rect.adjusted(m_list.DrawingIndent(), 0, 0, 0);
    if (m_list.m_style == TListBoxStyle::Standard || !m_list.OnDrawItem) {
      QStyleOptionViewItem shifted = option;
      shifted.rect = rest;
      QStyledItemDelegate::paint(painter, shifted, index);
      return;
    }
    // Owner drawing goes through the canvas into the shared off-screen bitmap, at the row's own
    // client position, and that part is copied to the list.
    TServiceBitmap& bitmap = ServiceBitmap();
    // The bitmap is addressed with the row's own coordinates, so whatever lies beyond its size is
    // cut off: with a bitmap 800 wide, a row reaching to 1000 is drawn up to 800.
    rest = rest.intersected(QRect(0, 0, bitmap.Width(), bitmap.Height()));
    if (rest.isEmpty()) return;
    TOwnerDrawState state;
    state.selected = option.state.testFlag(QStyle::State_Selected);
    state.focused = option.state.testFlag(QStyle::State_HasFocus);
    state.disabled = !option.state.testFlag(QStyle::State_Enabled);
    TCanvas& canvas = bitmap.DC();
    // The canvas is shared with other users of the bitmap, so the row's clip must be taken back
    // after the callback.
    canvas.Save();
    canvas.IntersectClip(ToRect(rest));
    m_list.OnDrawItem(m_list, index.row(), canvas, ToRect(rest), state);
    canvas.Restore();
    painter->drawImage(rest.topLeft(), BitmapImageView(bitmap.Dib()), rest);
  }

 private:
  TListBox& m_list;
};

TListBox::TListBox(QWidget* parent, TListBoxStyle style)
    : QListWidget(parent), m_style(style), m_itemHeight(kDefaultItemHeight) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // With uniform sizes Qt takes one row's height for the whole list, which would be wrong for
  // variable rows.
  setUniformItemSizes(style != TListBoxStyle::OwnerDrawVariable);
  // setItemDelegate takes no ownership; the delegate is freed as a QObject child of the list.
  setItemDelegate(new TDelegate(*this));
  // Without tracking, Qt sends mouse moves only while a button is held, and OnMouseMove would miss
  // the others.
  setMouseTracking(true);
  // Whole rows scroll, as the class library's list scrolls.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Fires on a change of the current row, so a click on the row that is already current does not
  // call OnClick.
  QObject::connect(this, &QListWidget::currentRowChanged, this, [this](int) {
    if (!m_silent && OnClick) OnClick(*this);
  });
}

TListBox::~TListBox() = default;

// Rows already present are measured again; for variable rows this asks OnMeasureItem once more,
// starting from the new height.
void TListBox::SetItemHeight(int height) {
  m_itemHeight = std::max(1, height);
  for (int i = 0; i < count(); ++i) Measure(item(i));
}

void TListBox::Clear() {
  // The former value is kept and put back, rather than false, so a call made inside another silent
  // section does not end that one early.
  const bool silent = std::exchange(m_silent, true);
  clear();
  m_silent = silent;
}

int TListBox::AddItem(const std::string& text, int64_t object) {
  const bool silent = std::exchange(m_silent, true);
  auto* row = new TListRow(QString::fromStdString(text));
  row->setData(kObjectRole, QVariant::fromValue<qlonglong>(object));
  row->setFlags(RowFlags());
  addItem(row);  // a sorted list places it by its text
  // Must follow addItem, because OnMeasureItem is given the row's index in the list.
  Measure(row);
  m_silent = silent;
  // Asked after the insertion, since sorting may have placed the row anywhere. The qualified name
  // is needed because the local variable hides the member function.
  return QListWidget::row(row);
}

void TListBox::InsertItem(int index, const std::string& text, int64_t object) {
  const bool silent = std::exchange(m_silent, true);
  auto* row = new TListRow(QString::fromStdString(text));
  row->setData(kObjectRole, QVariant::fromValue<qlonglong>(object));
  row->setFlags(RowFlags());
  // With 3 rows, index 10 inserts at 3 and index -5 at 0. A sorted list places the row by its
  // text, whatever the index.
  insertItem(std::clamp(index, 0, count()), row);
  Measure(row);
  m_silent = silent;
}

void TListBox::DeleteItem(int index) {
  if (index < 0 || index >= count()) return;
  const bool silent = std::exchange(m_silent, true);
  // takeItem hands the row over to the caller, so it must be deleted here.
  delete takeItem(index);
  m_silent = silent;
}

std::string TListBox::ItemText(int index) const {
  const QListWidgetItem* row = item(index);
  return row ? row->text().toStdString() : std::string();
}

void TListBox::SetItemText(int index, const std::string& text) {
  if (QListWidgetItem* row = item(index)) row->setText(QString::fromStdString(text));
}

// Gives 0 for an index without a row, the same as for a row whose object is 0.
int64_t TListBox::ItemObject(int index) const {
  const QListWidgetItem* row = item(index);
  return row ? row->data(kObjectRole).toLongLong() : 0;
}

void TListBox::SetItemObject(int index, int64_t object) {
  if (QListWidgetItem* row = item(index)) row->setData(kObjectRole, QVariant::fromValue<qlonglong>(object));
}

int TListBox::IndexOfObject(int64_t object) const {
  for (int i = 0; i < count(); ++i)
    if (ItemObject(i) == object) return i;
  return -1;
}

// Compares whole texts without regard to case: "bonn" finds "Bonn", but "Bon" does not.
int TListBox::IndexOf(const std::string& text) const {
  const QString wanted = QString::fromStdString(text);
  for (int i = 0; i < count(); ++i)
    if (item(i)->text().compare(wanted, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TListBox::SetItemIndex(int index) {
  const bool silent = std::exchange(m_silent, true);
  // An index outside the rows means no selection. Qt keeps the current row and the selection
  // apart, so both are cleared.
  if (index < 0 || index >= count()) {
    setCurrentRow(-1);
    clearSelection();
  } else {
    setCurrentRow(index);
    scrollToItem(item(index));
  }
  m_silent = silent;
}

// Also 0 for an empty list, so the result alone does not prove that a row exists.
int TListBox::TopIndex() const {
  const QModelIndex top = indexAt(QPoint(0, 0));
  return top.isValid() ? top.row() : 0;
}

void TListBox::SetTopIndex(int index) {
  if (QListWidgetItem* row = item(index)) scrollToItem(row, QAbstractItemView::PositionAtTop);
}

TRect TListBox::ItemRect(int index) const {
  const QListWidgetItem* row = item(index);
  return row ? ToRect(visualItemRect(row)) : TRect{};
}

int TListBox::ItemAtPos(TPoint point) const {
  const QModelIndex index = indexAt(QPoint(point.x, point.y));
  return index.isValid() ? index.row() : -1;
}

void TListBox::SetHint(const std::string& hint) { setToolTip(QString::fromStdString(hint)); }

std::string TListBox::Hint() const { return toolTip().toStdString(); }

void TListBox::DrawRowDecoration(QPainter& painter, int index, const QRect& rowRect) const {
  (void)painter;
  (void)index;
  (void)rowRect;
}

// Narrower than the default flags of a QListWidgetItem, which also allow dragging and checking.
Qt::ItemFlags TListBox::RowFlags() const { return Qt::ItemIsSelectable | Qt::ItemIsEnabled; }

void TListBox::mouseMoveEvent(QMouseEvent* event) {
  QListWidget::mouseMoveEvent(event);
  const QPoint at = event->position().toPoint();
  if (OnMouseMove) OnMouseMove(*this, TPoint{at.x(), at.y()});
}

void TListBox::focusInEvent(QFocusEvent* event) {
  // The item view would make its first row current on focus; a list without a selection keeps
  // none until the user picks a row.
  const bool hadRow = currentRow() >= 0;
  // Both the base's choice of a row and its undoing below change the current row, and neither may
  // reach OnClick.
  const bool silent = std::exchange(m_silent, true);
  QListWidget::focusInEvent(event);
  if (!hadRow && currentRow() >= 0) {
    setCurrentRow(-1);
    clearSelection();
  }
  m_silent = silent;
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(*this);
}

void TListBox::Measure(QListWidgetItem* row) {
  // Standard rows get no size hint here, so Qt's delegate determines their height.
  if (m_style == TListBoxStyle::Standard) return;
  int height = m_itemHeight;
  // The callback may leave the height alone, which keeps ItemHeight; a result below 1 becomes 1.
  if (m_style == TListBoxStyle::OwnerDrawVariable && OnMeasureItem) OnMeasureItem(*this, QListWidget::row(row), height);
  row->setSizeHint(QSize(0, std::max(1, height)));
}

}  // namespace platform::ui
