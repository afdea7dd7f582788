/*
 * Builds two tool buttons and passes their clicked signals on to OnClick with the direction. Both
 * are children of the control, which deletes them, and resizeEvent divides the height between
 * them. Click goes through the same signal, so a press by the program reaches the owner like the
 * user's.
 */
#include "platform/ui/UpDown.h"

#include <QApplication>
#include <QStyle>
#include <QToolButton>

namespace platform::ui {
namespace {

constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 50;

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  // A held button emits clicked again after 400 ms and then every 50 ms, so the owner needs no
  // timer.
  button->setAutoRepeat(true);
  button->setAutoRepeatDelay(kRepeatDelayMs);
  button->setAutoRepeatInterval(kRepeatIntervalMs);
  // The field keeps the focus while its arrows are used.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), m_up(MakeArrow(this, Qt::UpArrow)), m_down(MakeArrow(this, Qt::DownArrow)) {
  resize(DefaultWidth(), 22);
  QObject::connect(m_up, &QToolButton::clicked, this, [this] {
    if (OnClick) OnClick(*this, TUpDownButton::Up);
  });
  QObject::connect(m_down, &QToolButton::clicked, this, [this] {
    if (OnClick) OnClick(*this, TUpDownButton::Down);
  });
}

int TUpDown::DefaultWidth() {
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void TUpDown::Click(TUpDownButton button) { Button(button)->click(); }

void TUpDown::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int upper = height() / 2;
  m_up->setGeometry(0, 0, width(), upper);
  // The lower arrow takes the odd pixel: a height of 23 gives 11 and 12.
  m_down->setGeometry(0, upper, width(), height() - upper);
}

}  // namespace platform::ui
