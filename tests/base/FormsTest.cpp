/*
 * Runs dialogs and forms without an event loop, by sending them Qt events directly and reading
 * back visibility, results and hook calls. Small subclasses refuse to close or judge their own
 * value, which exposes when the base classes ask them. Hooks set through SetFormHooks are shared
 * by the forms, so each test that installs some clears them before its locals go away.
 */
#include "base/Forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include "base/DlgButtons.h"
#include "platform/UserPrompt.h"

namespace {

// A dialog whose Apply and Cancel handlers refuse while told to.
class TRefusingDialog : public TStdDlgForm {
 public:
  TRefusingDialog() : TStdDlgForm(nullptr, TDlgButtons::kOkApplyCancel) {}
  bool refuse = true;
  int cancelRuns = 0;
  bool DlgButtonClick(std::optional<TDlgButtonKind> button) override {
    TStdDlgForm::DlgButtonClick(button);
    if (button == TDlgButtonKind::Cancel) ++cancelRuns;
    // Comes after the base call so that kModalNone is the result left standing, which keeps the
    // dialog open. Ok is exempt; an empty button differs from Ok and is refused too.
    if (refuse && button != TDlgButtonKind::Ok) setResult(kModalNone);
    return button.has_value();
  }
};

class TCheckedEdit : public QLineEdit, public TValueCheck {
 public:
  using QLineEdit::QLineEdit;
  bool HasValidValue() const override { return text() == "ok"; }
};

void PressEscape(QWidget& widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
}

}  // namespace

TEST(Forms, EscAndCloseBoxRunTheCancelHandling) {
  TRefusingDialog dialog;
  dialog.show();
  PressEscape(dialog);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.cancelRuns, 1);
  // The close box: the last click was Cancel, so its handler is not run again.
  dialog.close();
  // Closes although refuse is still set, since the handler that would have refused is not asked a
  // second time.
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.cancelRuns, 1);
  EXPECT_EQ(dialog.result(), kModalCancel);

  TRefusingDialog other;
  other.show();
  other.DlgButtons()->Click(TDlgButtonKind::Apply);  // kept open; Cancel was not the last click
  EXPECT_TRUE(other.isVisible());
  other.close();
  // After Apply the close box does run the Cancel handler, which refuses, so the dialog survives
  // close().
  EXPECT_TRUE(other.isVisible());
  EXPECT_EQ(other.cancelRuns, 1);
  other.refuse = false;
  other.DlgButtons()->Click(TDlgButtonKind::Cancel);
  EXPECT_FALSE(other.isVisible());
  EXPECT_EQ(other.cancelRuns, 2);

  TRefusingDialog okDialog;
  okDialog.show();
  okDialog.DlgButtons()->Click(TDlgButtonKind::Ok);
  EXPECT_FALSE(okDialog.isVisible());
  EXPECT_EQ(okDialog.result(), kModalOk);
}

TEST(Forms, HelpTopicValidationAndCommands) {
  std::vector<int> topics;
  std::vector<int> commands;
  TFormHooks hooks;
  hooks.executeCommand = [&](int id) { commands.push_back(id); };
  hooks.showHelpTopic = [&](int id) { topics.push_back(id); };
  // The hooks capture topics and commands by reference, so they have to be cleared before this
  // function returns.
  SetFormHooks(hooks);

  TFormEx form;
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
  form.SetHelpContext(1234);
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(&form, &f1);
  EXPECT_EQ(topics, std::vector<int>{1234});

  // The form owns the edit as its child. Its text starts empty, which is not "ok", so validation
  // fails until the text is set.
  auto* edit = new TCheckedEdit(&form);
  EXPECT_FALSE(form.ValidateControls());
  edit->setText("ok");
  EXPECT_TRUE(form.ValidateControls());

  TCommandForm window;
  for (TClipboardRequest request :
       {TClipboardRequest::Cut, TClipboardRequest::Copy, TClipboardRequest::Paste, TClipboardRequest::Clear}) {
    TClipboardRequestEvent event(request);
    QApplication::sendEvent(&window, &event);
  }
  EXPECT_EQ(commands, (std::vector<int>{3420, 3340, 3360, 3200}));
  SetFormHooks({});
}

TEST(Forms, PopupFreesItselfAndFloatingFormIsPlacedOnce) {
  QPointer<TPopupStayOnTopForm> popup = new TPopupStayOnTopForm;
  popup->show();
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(popup, &deactivate);
  // The popup deletes itself through a deferred delete, which would otherwise wait for an event
  // loop; the QPointer turns null once it has run.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(popup.isNull());

  int placed = 0;
  TFormHooks hooks;
  hooks.placeFloatingForm = [&](QWidget* form, int wish) {
    ++placed;
    form->move(10 * wish, 20);
  };
  SetFormHooks(hooks);
  TFloatingNonModalForm floating(nullptr, 3);
  ShowFloatingForm(&floating, true);
  EXPECT_TRUE(floating.isVisible());
  floating.move(200, 150);  // the user moves it
  const QPoint moved = floating.pos();
  floating.hide();
  ShowFloatingForm(&floating, true);
  // The second show must skip the placing hook, or the position chosen by the user would be lost.
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(floating.pos(), moved);
  SetFormHooks({});

  platform::TScriptedPrompts prompts;
  prompts.PushChoice("OK");
  prompts.PushEscape();
  // The scripted answers are used in order: OK gives true, Escape gives false.
  EXPECT_TRUE(ExecuteDialog<TStdDlgForm>());
  EXPECT_FALSE(ExecuteDialog<TStdDlgForm>());
  EXPECT_EQ(prompts.Asked().front().kind, platform::TPromptKind::Dialog);
}
