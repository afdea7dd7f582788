#pragma once
// The base classes of the program's windows: help topics and the title-bar help button, the
// close rule of dialogs with a row of standard buttons, validation of number fields, popups that
// close themselves, clipboard requests turned into commands, and the first placement of
// floating tool windows.

#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "base/DlgButtons.h"
#include "platform/HookRegistry.h"


// Modal results.
constexpr int kModalNone = 0;
constexpr int kModalOk = 1;
constexpr int kModalCancel = 2;

// A control whose value can be checked (number entry fields).
class TValueCheck {
 public:
  virtual ~TValueCheck() = default;
  virtual bool HasValidValue() const = 0;
};

// Hooks of the command manager, the help manager and the main window; they install them.
struct TFormHooks {
  TRequiredHook<void(int)> executeCommand{"TFormHooks.executeCommand"};  // runs a command id
  TRequiredHook<void(int)> showHelpTopic{"TFormHooks.showHelpTopic"};    // shows a help topic
  // the first place of a floating tool window: bottom centre of the main window
  TRequiredHook<void(QWidget*, int)> placeFloatingForm{"TFormHooks.placeFloatingForm"};
};
void SetFormHooks(TFormHooks hooks);
const TFormHooks& CurrentFormHooks();

class TFormEx : public QDialog {
 public:
  explicit TFormEx(QWidget* owner = nullptr);

  int HelpContext() const { return m_helpContext; }
  // A non-zero topic also adds the title-bar help button.
  void SetHelpContext(int topic);
  // Shows the form's help topic (F1, or the title-bar help button).
  void ShowHelp() const;
  // True when every value-checked control of the form holds a valid value.
  virtual bool ValidateControls() const;

  // Esc and the close box: the Cancel handling of the form's button row runs first; a handler
  // that sets the result back to 0 keeps the form open.
  void reject() override;

 protected:
  bool event(QEvent* event) override;

 private:
  int m_helpContext = 0;
};

// A standard dialog with its row of OK, (Apply,) Cancel buttons at the bottom right.
class TStdDlgForm : public TFormEx {
 public:
  // The buttons as bits 1 << kind (TDlgButtons::kOkCancel and the like); 0 shows none.
  explicit TStdDlgForm(QWidget* owner = nullptr, uint8_t buttons = TDlgButtons::kOkCancel);

  TDlgButtons* DlgButtons() const { return m_buttons; }
  // A click of a dialog button (the result is already its result) or of another control
  // (nullopt: the result becomes OK). Dialogs override it, call it first and set the result back
  // to 0 when their checks fail. Answers whether it was a dialog button.
  virtual bool DlgButtonClick(std::optional<TDlgButtonKind> button);
  // Runs the handler for a button of the row and closes the dialog when the result stays set.
  void ButtonClicked(TDlgButtonKind button);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TDlgButtons* m_buttons;
};

// A tool window that is made once, hidden and shown again, and placed by the main window the
// first time it is shown.
class TFloatingNonModalForm : public TFormEx {
 public:
  explicit TFloatingNonModalForm(QWidget* owner = nullptr, int placementWish = 0);
  int PlacementWish() const { return m_placementWish; }
  bool PlacedOnce() const { return m_placedOnce; }
  void MarkPlaced() { m_placedOnce = true; }

 private:
  int m_placementWish;
  bool m_placedOnce = false;
};
// Nothing when the form is visible; the first time it is placed; then shown when asked.
void ShowFloatingForm(TFloatingNonModalForm* form, bool show);

// A pop-up such as the colour palette is showing: the window under it keeps looking active.
inline bool PopupShowing = false;

// A borderless window that casts a shadow (word completion, clip names).
class TShadowedForm : public QWidget {
 public:
  explicit TShadowedForm(QWidget* owner = nullptr);

 protected:
  virtual void SetWindowParams();
};

// A popup that stays on top and frees itself when another window is activated or a modal
// window takes over.
class TPopupStayOnTopForm : public TShadowedForm {
 public:
  explicit TPopupStayOnTopForm(QWidget* owner = nullptr);

 protected:
  bool event(QEvent* event) override;
  void SetWindowParams() override;
};

// The clipboard requests another part may send to a command window (as controls send cut,
// copy, paste and clear).
enum class TClipboardRequest { Cut, Copy, Paste, Clear };
class TClipboardRequestEvent : public QEvent {
 public:
  explicit TClipboardRequestEvent(TClipboardRequest request);
  static QEvent::Type EventType();
  TClipboardRequest Request() const { return m_request; }

 private:
  TClipboardRequest m_request;
};
// The command of a clipboard request: 3420 cut, 3340 copy, 3360 paste, 3200 clear.
int ClipboardRequestCommand(TClipboardRequest request);

// A window whose clipboard requests become commands (the main window, document windows).
class TCommandForm : public QWidget {
 public:
  explicit TCommandForm(QWidget* owner = nullptr);

 protected:
  bool event(QEvent* event) override;
};

// Makes a dialog of the class, runs it modally through the prompt seam and frees it; true when
// it closed with OK.
bool ExecuteDialogForm(TFormEx& form);
template <typename TForm>
bool ExecuteDialog() {
  TForm form;
  return ExecuteDialogForm(form);
}
