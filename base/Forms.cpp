#include "base/Forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>
#include <QWhatsThis>

#include "base/DlgButtons.h"
#include "platform/HookSlot.h"
#include "platform/UserPrompt.h"

namespace {

TFormHooks& Hooks() {
  static TFormHooks hooks;
  return hooks;
}
CORVANTA_REGISTER_HOOK_SLOT(Hooks);

// The title-bar help button would enter the system's question-mark mode; the program shows the
// active form's topic at once instead.
class THelpButtonFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::EnterWhatsThisMode) return QObject::eventFilter(watched, event);
    if (auto* form = dynamic_cast<TFormEx*>(QApplication::activeWindow()); form && form->HelpContext() != 0) {
      QTimer::singleShot(0, [] { QWhatsThis::leaveWhatsThisMode(); });
      form->ShowHelp();
    }
    return false;
  }
};

void InstallHelpButtonFilter() {
  static THelpButtonFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new THelpButtonFilter;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

// The row of a form that has a Cancel button, searched from the last.
TDlgButtons* CancelRow(const QWidget& form) {
  // The row class has no meta-object of its own, so it is told apart by its C++ type.
  const QList<QObject*> children = form.findChildren<QObject*>();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (auto* row = dynamic_cast<TDlgButtons*>(*it); row && row->HasButton(TDlgButtonKind::Cancel)) return row;
  }
  return nullptr;
}

}  // namespace

void SetFormHooks(TFormHooks hooks) { Hooks() = std::move(hooks); }

const TFormHooks& CurrentFormHooks() { return Hooks(); }

TFormEx::TFormEx(QWidget* owner) : QDialog(owner) {}

void TFormEx::SetHelpContext(int topic) {
  m_helpContext = topic;
  setWindowFlag(Qt::WindowContextHelpButtonHint, topic != 0);
  if (topic != 0) InstallHelpButtonFilter();
}

void TFormEx::ShowHelp() const {
  if (m_helpContext != 0 && Hooks().showHelpTopic) Hooks().showHelpTopic(m_helpContext);
}

bool TFormEx::ValidateControls() const {
  for (const QWidget* child : findChildren<QWidget*>()) {
    if (const auto* check = dynamic_cast<const TValueCheck*>(child); check && !check->HasValidValue()) return false;
  }
  return true;
}

void TFormEx::reject() {
  TDlgButtons* row = CancelRow(*this);
  // Without a Cancel button, or when Cancel was clicked last (its handler ran), the form closes.
  if (!row || row->LastButton() == static_cast<uint8_t>(TDlgButtonKind::Cancel)) {
    done(kModalCancel);
    return;
  }
  setResult(kModalCancel);
  row->Click(TDlgButtonKind::Cancel);
  if (result() == kModalNone) return;  // the Cancel handling refused
  if (isVisible()) done(kModalCancel);
}

bool TFormEx::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 && m_helpContext != 0) {
    ShowHelp();
    return true;
  }
  return QDialog::event(event);
}

TStdDlgForm::TStdDlgForm(QWidget* owner, uint8_t buttons) : TFormEx(owner), m_buttons(new TDlgButtons(this)) {
  m_buttons->ButtonSet = buttons;
  m_buttons->OnButtonClick = [this](TDlgButton&, TDlgButtonKind kind) { ButtonClicked(kind); };
  m_buttons->ScaleToUIFont();
}

bool TStdDlgForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  if (!button) setResult(kModalOk);
  return button.has_value();
}

void TStdDlgForm::ButtonClicked(TDlgButtonKind button) {
  setResult(DlgButtonModalResult(button));
  DlgButtonClick(button);
  if (result() != kModalNone) done(result());
}

void TStdDlgForm::resizeEvent(QResizeEvent* event) {
  TFormEx::resizeEvent(event);
  m_buttons->PlaceButtons();
}

namespace {

// Keeps a floating form above its owner while the form is no child of it: a tool window inside
// its owner would also answer the owner's menu keys and shortcuts, so that Alt and a letter meant
// for the form could open the main window's menu.
class TOwnerLink final : public QObject {
 public:
  TOwnerLink(QWidget* form, QWidget* owner) : QObject(form), m_owner(owner) { form->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Shown before the window is mapped, so that the desktop learns whose window it is.
    if (event->type() != QEvent::Show || !m_owner) return false;
    QWindow* form = static_cast<QWidget*>(watched)->windowHandle();
    QWindow* owner = m_owner->window()->windowHandle();
    if (form && owner) form->setTransientParent(owner);
    return false;
  }

 private:
  QPointer<QWidget> m_owner;
};

}  // namespace

TFloatingNonModalForm::TFloatingNonModalForm(QWidget* owner, int placementWish)
    : TFormEx(nullptr), m_placementWish(placementWish) {
  setModal(false);
  if (owner) new TOwnerLink(this, owner);
}

void ShowFloatingForm(TFloatingNonModalForm* form, bool show) {
  if (!form || form->isVisible()) return;
  if (!form->PlacedOnce()) {
    if (Hooks().placeFloatingForm) Hooks().placeFloatingForm(form, form->PlacementWish());
    form->MarkPlaced();
  }
  if (show) form->show();
}

TShadowedForm::TShadowedForm(QWidget* owner) : QWidget(owner) { TShadowedForm::SetWindowParams(); }

void TShadowedForm::SetWindowParams() {
  // A frameless tool window: the desktop's compositor draws its shadow.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
}

TPopupStayOnTopForm::TPopupStayOnTopForm(QWidget* owner) : TShadowedForm(owner) {
  TPopupStayOnTopForm::SetWindowParams();
}

void TPopupStayOnTopForm::SetWindowParams() {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

bool TPopupStayOnTopForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowDeactivate) deleteLater();
  const bool handled = TShadowedForm::event(event);
  if (event->type() == QEvent::WindowBlocked) deleteLater();
  return handled;
}

TClipboardRequestEvent::TClipboardRequestEvent(TClipboardRequest request) : QEvent(EventType()), m_request(request) {}

QEvent::Type TClipboardRequestEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

int ClipboardRequestCommand(TClipboardRequest request) {
  switch (request) {
    case TClipboardRequest::Cut: return 3420;
    case TClipboardRequest::Copy: return 3340;
    case TClipboardRequest::Paste: return 3360;
    case TClipboardRequest::Clear: return 3200;
  }
  return 0;
}

TCommandForm::TCommandForm(QWidget* owner) : QWidget(owner) {}

bool TCommandForm::event(QEvent* event) {
  if (event->type() == TClipboardRequestEvent::EventType()) {
    const int command = ClipboardRequestCommand(static_cast<TClipboardRequestEvent*>(event)->Request());
    if (Hooks().executeCommand) Hooks().executeCommand(command);
    return true;
  }
  return QWidget::event(event);
}

bool ExecuteDialogForm(TFormEx& form) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = form.windowTitle().toStdString();
  prompt.choices = {"OK", "Cancel"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&form] {
    platform::TPromptAnswer result;
    result.choice = form.exec() == kModalOk ? 0 : 1;
    return result;
  });
  return answer.choice == 0;
}
