/*
 * Hosts a colour palette in a pop-up, places it on the screen and closes it when the user turns
 * elsewhere. While the form is visible it filters the whole application's events, from showEvent
 * to hideEvent, because without the focus it would not receive Esc or outside clicks itself.
 */
#include "controls/ColorPalForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

#include "base/Forms.h"
#include "controls/ColorPal.h"

TColorPalForm::TColorPalForm(QWidget* owner, QWidget* comboOwner)
    : TNonActivatingPopup(owner), m_palette(new TColorPal(this)), m_comboOwner(comboOwner) {
  setObjectName(QStringLiteral("ColorPalForm"));
  m_palette->OnSizeChanged = [this] { FitToPalette(); };
  m_palette->OnReturnFocus = [this] { ReturnFocus(); };
}

TColorPalForm::~TColorPalForm() {
  // By the time the base destructor hides the window, this class's hideEvent can no longer run, so
  // a visible form takes its filter off here.
  if (isVisible()) qApp->removeEventFilter(this);
}

void TColorPalForm::FitToPalette() { setFixedSize(m_palette->size()); }

void TColorPalForm::ReturnFocus() {
  if (m_comboOwner) {
    m_comboOwner->activateWindow();
    m_comboOwner->setFocus();
    return;
  }
  if (QWidget* window = QApplication::activeWindow()) window->activateWindow();
}

void TColorPalForm::Popup(platform::TPoint screenPoint, int aboveBy) {
  QPoint at(screenPoint.x, screenPoint.y);
  if (const QScreen* screen = QGuiApplication::screenAt(at)) {
    const QRect room = screen->availableGeometry();
    // Flips above only when the form does not fit below and does fit above. At y = 1000 with a
    // height of 169, aboveBy 24 and a room bottom of 1079, it moves to 1000 - 24 - 169 = 807.
    if (at.y() + height() > room.bottom() && at.y() - aboveBy - height() >= room.top()) at.ry() -= aboveBy + height();
    // The inner max keeps the upper limit from falling below the lower one when the form is wider
    // than the screen; std::clamp requires that order.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
  }
  ShowAt({at.x(), at.y()});
}

void TColorPalForm::showEvent(QShowEvent* event) {
  PopupShowing = true;
  m_modalAtShow = QApplication::activeModalWidget();
  qApp->installEventFilter(this);
  TNonActivatingPopup::showEvent(event);
}

void TColorPalForm::hideEvent(QHideEvent* event) {
  qApp->removeEventFilter(this);
  PopupShowing = false;
  TNonActivatingPopup::hideEvent(event);
}

bool TColorPalForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        // Esc is used up here, so the focused control does not act on it as well.
        return true;
      }
      break;
    case QEvent::MouseButtonPress: {
      // A click outside the pop-up takes the focus elsewhere; a modal dialog the palette opened
      // is its own business.
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget == nullptr || QApplication::activeModalWidget() != m_modalAtShow) break;
      if (widget->window() != this && !geometry().contains(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()))
        hide();
      break;
    }
    case QEvent::ApplicationDeactivate: hide(); break;
    default: break;
  }
  return TNonActivatingPopup::eventFilter(watched, event);
}
