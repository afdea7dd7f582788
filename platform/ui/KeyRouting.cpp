/*
 * Filters the application's key presses in one object and offers them to two installed hooks. A
 * press that matches a registered hot key goes to the system handler and stops there; otherwise a
 * flagged control gets the event first and the hot-key handler gets what it left. The setters and
 * the registration calls go through Router(), which creates the filter on first use, so the
 * QApplication must exist by then.
 */
#include "platform/ui/KeyRouting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/HookSlot.h"
#include "platform/ui/Application.h"

namespace platform::ui {
namespace {

constexpr const char* kHotKeyFlag = "corvanta_hotkeys";
constexpr int kEnter = 13;
constexpr int kDelete = 46;

struct TRegisteredKey {
  int id;
  uint8_t modifiers;
  int virtualKey;
};

TRequiredHook<bool(const TKeyStroke&, int)>& HotKeyHandler() {
  static TRequiredHook<bool(const TKeyStroke&, int)> handler{"THotKeyHandler"};
  return handler;
}
CORVANTA_REGISTER_HOOK_SLOT(HotKeyHandler);

TRequiredHook<void(int)>& SystemHotKeyHandler() {
  static TRequiredHook<void(int)> handler{"TSystemHotKeyHandler"};
  return handler;
}
CORVANTA_REGISTER_HOOK_SLOT(SystemHotKeyHandler);

class TKeyRouter : public QObject {
 public:
  std::vector<TRegisteredKey> registered;

  TKeyRouter() { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A press that arrives while a control is being handed its key further down is left alone, so
    // no nested delivery is routed again.
    if (event->type() != QEvent::KeyPress || m_delivering || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const TKeyStroke stroke = KeyStrokeOf(*key);
    const int virtualKey = VirtualKeyOf(stroke);
    if (virtualKey == 0) return false;
    // Comes before the flag test, so a registered key is served from unflagged widgets too, and
    // may itself be Enter or Del.
    if (ServeSystemHotKey(stroke, virtualKey)) return true;
    auto* control = static_cast<QWidget*>(watched);
    if (!HotKeyHandler() || !HasHotKeyFlag(control) || virtualKey == kEnter || virtualKey == kDelete) return false;
    // The control handles the key first; what it leaves goes to the handler, and what neither
    // takes travels on to the parents.
    m_delivering = true;
    // Accepted beforehand, so that only an explicit ignore() by the control marks the key as left
    // over.
    key->accept();
    // The cast is needed because event() is public in QObject but protected in QWidget.
    static_cast<QObject*>(control)->event(key);
    m_delivering = false;
    if (key->isAccepted()) return true;
    const THotKeyHandler handler = HotKeyHandler().Function();
    if (handler(stroke, virtualKey)) {
      key->accept();
    } else {
      key->ignore();
    }
    // True in both cases, since the control has had the event already; the accept flag alone tells
    // Qt whether to offer it to the parent.
    return true;
  }

 private:
  bool ServeSystemHotKey(const TKeyStroke& stroke, int virtualKey) {
    if (!SystemHotKeyHandler() || !IsApplicationActive()) return false;
    // Modifiers must be equal, not just contained: a key registered with Ctrl (4) is not served
    // for Ctrl+Shift (5).
    const uint8_t modifiers = ShiftStateOf(stroke);
    const auto it = std::find_if(registered.begin(), registered.end(), [&](const TRegisteredKey& r) {
      return r.virtualKey == virtualKey && r.modifiers == modifiers;
    });
    if (it == registered.end()) return false;
    const TSystemHotKeyHandler handler = SystemHotKeyHandler().Function();
    handler(it->id);
    return true;
  }

  bool m_delivering = false;
};

TKeyRouter& Router() {
  // Allocated and not deleted, so no destructor runs during static teardown.
  static TKeyRouter* router = new TKeyRouter;
  return *router;
}

}  // namespace

THotKeyHandler SetHotKeyHandler(THotKeyHandler handler) {
  Router();
  return HotKeyHandler().Install(std::move(handler));
}

void SetHotKeyFlag(QWidget* control, bool on) {
  Router();
  if (control) control->setProperty(kHotKeyFlag, on);
}

bool HasHotKeyFlag(const QWidget* control) { return control && control->property(kHotKeyFlag).toBool(); }

TSystemHotKeyHandler SetSystemHotKeyHandler(TSystemHotKeyHandler handler) {
  Router();
  return SystemHotKeyHandler().Install(std::move(handler));
}

bool RegisterSystemHotKey(int id, uint8_t modifiers, int virtualKey) {
  TKeyRouter& router = Router();
  // The id gives up its old key first, so registering the same key again succeeds; when another id
  // holds the key, this id is left with none.
  UnregisterSystemHotKey(id);
  const bool taken = std::any_of(router.registered.begin(), router.registered.end(), [&](const TRegisteredKey& r) {
    return r.virtualKey == virtualKey && r.modifiers == modifiers;
  });
  if (taken) return false;
  router.registered.push_back({id, modifiers, virtualKey});
  return true;
}

void UnregisterSystemHotKey(int id) {
  std::erase_if(Router().registered, [id](const TRegisteredKey& r) { return r.id == id; });
}

}  // namespace platform::ui
