#include "platform/ui/ComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

namespace platform::ui {
namespace {
int g_droppedDown = 0;
}  // namespace

TComboBox::TComboBox(QWidget* parent, TStyle style) : QComboBox(parent), m_style(style) {
  setInsertPolicy(QComboBox::NoInsert);
  setEditable(style == TStyle::DropDown);
  KeepEditToItself();
  QObject::connect(this, &QComboBox::activated, this, [this](int) {
    if (!m_silent && OnConfirm) OnConfirm(*this);
  });
}

TComboBox::~TComboBox() {
  if (m_droppedDown) --g_droppedDown;
}

void TComboBox::SetStyle(TStyle style) {
  if (style == m_style) return;
  m_style = style;
  const bool silent = std::exchange(m_silent, true);
  setEditable(style == TStyle::DropDown);
  KeepEditToItself();
  m_silent = silent;
}

void TComboBox::KeepEditToItself() {
  // The edit part would choose the item of its text on Enter and again when it loses the focus,
  // confirming a second time, or later, where the user never confirmed. Enter is confirmed once
  // in keyPressEvent, a choice from the list through activated.
  if (QLineEdit* edit = lineEdit()) {
    QObject::disconnect(edit, &QLineEdit::returnPressed, nullptr, nullptr);
    QObject::disconnect(edit, &QLineEdit::editingFinished, nullptr, nullptr);
  }
}

void TComboBox::Clear() {
  const bool silent = std::exchange(m_silent, true);
  clear();
  m_silent = silent;
}

void TComboBox::AddItem(const std::string& text, int64_t object) {
  const bool silent = std::exchange(m_silent, true);
  addItem(QString::fromStdString(text), QVariant::fromValue<qlonglong>(object));
  m_silent = silent;
}

std::string TComboBox::ItemText(int index) const { return itemText(index).toStdString(); }

int64_t TComboBox::ItemObject(int index) const {
  return index >= 0 && index < count() ? itemData(index).toLongLong() : -1;
}

int TComboBox::IndexOfObject(int64_t object) const {
  for (int i = 0; i < count(); ++i)
    if (ItemObject(i) == object) return i;
  return -1;
}

std::string TComboBox::Text() const { return currentText().toStdString(); }

void TComboBox::SetItemIndexSilently(int index) {
  const bool silent = std::exchange(m_silent, true);
  setCurrentIndex(index);
  m_silent = silent;
}

void TComboBox::SetTextSilently(const std::string& text) {
  const bool silent = std::exchange(m_silent, true);
  // An item of that text becomes the selected one; an editable box otherwise shows the text.
  const QString value = QString::fromStdString(text);
  const int index = findText(value);
  if (index >= 0 || !isEditable()) {
    setCurrentIndex(index);
  } else {
    setEditText(value);
  }
  // A text wider than the box shows its start, as the box is read from the left; not while the
  // user types in it.
  if (isEditable() && !lineEdit()->hasFocus()) lineEdit()->setCursorPosition(0);
  m_silent = silent;
}

void TComboBox::DropDown() { showPopup(); }
void TComboBox::CloseUp() { hidePopup(); }

bool TComboBox::AnyDroppedDown() { return g_droppedDown > 0; }

void TComboBox::showPopup() {
  if (OnDropDown) OnDropDown(*this);
  if (m_droppedWidth > 0) view()->setMinimumWidth(m_droppedWidth);
  QComboBox::showPopup();
  if (!m_droppedDown) ++g_droppedDown;
  m_droppedDown = true;
}

void TComboBox::hidePopup() {
  QComboBox::hidePopup();
  if (m_droppedDown) --g_droppedDown;
  m_droppedDown = false;
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
  if (OnKeyPress && OnKeyPress(*this, event->key())) {
    event->accept();
    return;
  }
  if (isEditable() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_droppedDown) {
    if (OnConfirm) OnConfirm(*this);
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void TComboBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  if (OnEnter) OnEnter(*this);
}

void TComboBox::enterEvent(QEnterEvent* event) {
  QComboBox::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TComboBox::leaveEvent(QEvent* event) {
  QComboBox::leaveEvent(event);
  if (OnMouseLeave) OnMouseLeave(*this);
}

}  // namespace platform::ui
