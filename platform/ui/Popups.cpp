/*
 * Shows helper windows that leave the focus alone, and closes open menus. TNonActivatingPopup
 * combines window flags, an attribute and the focus policy of its children, because each covers
 * another way of gaining focus. The screen line is one shared window, with its current rectangle
 * kept beside it to tell a repeated call from a new line.
 */
#include "platform/ui/Popups.h"

#include <QApplication>
#include <QChildEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <optional>

namespace platform::ui {
namespace {

// findChildren searches the whole tree, so nested controls are covered as well.
void RefuseFocus(QWidget* widget) {
  widget->setFocusPolicy(Qt::NoFocus);
  for (QWidget* child : widget->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
}

// The helper window of screen-level lines.
class TScreenLineWindow : public QWidget {
 public:
  TScreenLineWindow()
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                             Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
  }

  bool vertical = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int length = vertical ? height() : width();
    for (int along = 0; along < length; ++along) {
      // Dots are two pixels long: 0 and 1 black, 2 and 3 white, 4 and 5 black again.
      const QColor color = (along / 2) % 2 == 0 ? Qt::black : Qt::white;
      painter.fillRect(vertical ? QRect(0, along, width(), 1) : QRect(along, 0, 1, height()), color);
    }
  }
};

struct TScreenLine {
  QPointer<TScreenLineWindow> window;
  std::optional<QRect> shown;
};

TScreenLine& ScreenLine() {
  static TScreenLine line;
  return line;
}

}  // namespace

TNonActivatingPopup::TNonActivatingPopup(QWidget* owner, TLayer layer) : TShadowedForm(owner), m_layer(layer) {
  // The base constructor cannot reach this override, and m_layer is not set until it has finished,
  // so the flags are applied here.
  TNonActivatingPopup::SetWindowParams();
}

void TNonActivatingPopup::SetWindowParams() {
  Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
  if (m_layer == TLayer::StayOnTop) flags |= Qt::WindowStaysOnTopHint;
  // Qt hides a visible window when its flags change, so a pop-up already on screen must be shown
  // again after this.
  setWindowFlags(flags);
  setAttribute(Qt::WA_ShowWithoutActivating);
  RefuseFocus(this);
}

void TNonActivatingPopup::childEvent(QChildEvent* event) {
  // Controls put on the pop-up later must not take the focus on a click either; once polished
  // their own constructors have set their policy.
  if (event->polished() && event->child()->isWidgetType()) RefuseFocus(static_cast<QWidget*>(event->child()));
  TShadowedForm::childEvent(event);
}

TNonActivatingPopup* MakeLabelPopup(QWidget* owner, const QString& labelName, int margin) {
  auto* popup = new TNonActivatingPopup(owner);
  auto* label = new QLabel(popup);
  label->setObjectName(labelName);
  // A label does not fill its background by default; without this the hint colour would not show.
  // The margin belongs to the label and the layout has none, so the colour reaches the pop-up's
  // edges.
  label->setAutoFillBackground(true);
  label->setBackgroundRole(QPalette::ToolTipBase);
  label->setForegroundRole(QPalette::ToolTipText);
  label->setContentsMargins(margin, margin, margin, margin);
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label);
  return popup;
}

void TNonActivatingPopup::ShowAt(TPoint screenPoint) {
  move(screenPoint.x, screenPoint.y);
  show();
}

void ToggleScreenLine(TPoint screenStart, int length, bool vertical) {
  if (length <= 0) return;
  TScreenLine& line = ScreenLine();
  const QRect rect = vertical ? QRect(screenStart.x, screenStart.y, 1, length) : QRect(screenStart.x, screenStart.y, length, 1);
  // Made on first use and then kept, only hidden between lines; the QPointer is null again if the
  // window was deleted, and a new one is made.
  if (!line.window) line.window = new TScreenLineWindow;
  // With nothing shown the optional equals no rectangle. A line at (100, 50) of length 200 is
  // stored as 200 by 1; the same call again hides it, while one from (100, 60) moves it.
  if (line.shown == rect) {
    line.shown.reset();
    line.window->hide();
    return;
  }
  line.shown = rect;
  line.window->vertical = vertical;
  line.window->setGeometry(rect);
  line.window->show();
  line.window->update();
}

bool IsScreenLineShown() { return ScreenLine().shown.has_value(); }

bool CloseOpenMenus() {
  bool closed = false;
  // Each close makes the next outer menu the active pop-up; a menu that refuses ends the walk.
  for (QWidget* menu = QApplication::activePopupWidget(); menu != nullptr; menu = QApplication::activePopupWidget()) {
    if (!menu->close()) break;
    closed = true;
  }
  // Still true when an inner menu closed and an outer one then refused.
  return closed;
}

bool IsMenuOpen() { return QApplication::activePopupWidget() != nullptr; }

}  // namespace platform::ui
