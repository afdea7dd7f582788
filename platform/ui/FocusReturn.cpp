#include "platform/ui/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "platform/HookSlot.h"
#include "platform/ui/Application.h"

namespace platform::ui {
namespace {

bool ClosesBackToOwner(const QWidget& widget) {
  if (!widget.isWindow()) return false;
  return widget.isModal() || (widget.windowType() == Qt::Popup && qobject_cast<const QMenu*>(&widget));
}

TRequiredHook<QWidget*()>& Home() {
  static TRequiredHook<QWidget*()> home{"TFocusHome"};
  return home;
}
CORVANTA_REGISTER_HOOK_SLOT(Home);

// Gives the keyboard back once no menu or modal window is open any more.
void ReturnKeyboard(bool mayActivate) {
  const TRequiredHook<QWidget*()>& home = Home();
  if (!home || QApplication::activePopupWidget() || QApplication::activeModalWidget()) return;
  QWidget* target = home();
  if (target == nullptr || !target->isVisible() || IsApplicationTerminating()) return;
  QWidget* window = target->window();
  // Another window of the program that is active keeps the keyboard.
  const QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active != window) return;
  if (active == nullptr) {
    if (!mayActivate) return;
    window->activateWindow();
  }
  const QWidget* focus = window->focusWidget();
  if (focus == nullptr || !focus->isVisible() || qobject_cast<const QMenuBar*>(focus)) target->setFocus(Qt::OtherFocusReason);
}

class TFocusReturn final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Hide || !watched->isWidgetType()) return false;
    auto* closing = static_cast<QWidget*>(watched);
    if (!ClosesBackToOwner(*closing)) return false;
    // The activation comes back only while the program was the one in use, never from another.
    const bool mayActivate = QGuiApplication::applicationState() == Qt::ApplicationActive;
    // After the events of the closing: a command chosen in a menu runs first, and may open a
    // dialog or another document.
    PostCall(this, [mayActivate] { ReturnKeyboard(mayActivate); });
    return false;
  }
};

// The filter lives as long as the application object it watches.
void WatchClosingWindows() {
  static QPointer<TFocusReturn> filter;
  if (filter || !qApp) return;
  filter = new TFocusReturn(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace

TFocusHome SetFocusHome(TFocusHome home) {
  WatchClosingWindows();
  return Home().Install(std::move(home));
}

}  // namespace platform::ui
