#pragma once
// The row of standard dialog buttons (OK, Apply, Cancel) of a standard dialog. The row is no
// window of its own: it creates the buttons on the dialog, places them at the bottom right of the
// client area, remembers the kind clicked last and hands every click to the dialog's handler.

#include <QObject>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <functional>

enum class TDlgButtonKind : uint8_t { Ok = 0, Apply = 1, Cancel = 2 };
constexpr uint8_t kNoDlgButton = 255;

// The modal result a button of the kind gives its dialog: Apply closes as OK does.
int DlgButtonModalResult(TDlgButtonKind kind);

// A push button of the row, knowing its kind.
class TDlgButton : public QPushButton {
 public:
  TDlgButton(QWidget* dialog, TDlgButtonKind kind);
  TDlgButtonKind Kind() const { return m_kind; }
  int ModalResult() const { return DlgButtonModalResult(m_kind); }

 private:
  TDlgButtonKind m_kind;
};

class TDlgButtons : public QObject {
 public:
  // Button sets, as bits 1 << kind.
  static constexpr uint8_t kOkCancel = 1u << 0 | 1u << 2;
  static constexpr uint8_t kOkApplyCancel = 1u << 0 | 1u << 1 | 1u << 2;
  static constexpr uint8_t Bit(TDlgButtonKind kind) { return static_cast<uint8_t>(1u << static_cast<uint8_t>(kind)); }

  // The defaults; no buttons until the first rebuild.
  explicit TDlgButtons(QWidget* dialog);

  // Design measures in pixels; a rebuild applies changes.
  int ButtonWidth = 74;
  int ButtonHeight = 22;
  int RightMargin = 8;
  int BottomMargin = 8;
  int ButtonSpacing = 6;
  uint8_t ButtonSet = kOkCancel;
  // Called after every click with the button and its kind; the dialog's result is already set.
  std::function<void(TDlgButton& button, TDlgButtonKind kind)> OnButtonClick;

  // Scales the five measures to the interface font, then rebuilds.
  void ScaleToUIFont();
  // Frees the present buttons and creates those of ButtonSet anew, placed on the dialog.
  void RebuildButtons();
  // Places the present buttons for the dialog's current client size.
  void PlaceButtons();

  // The button of the kind; null where the set lacks it. Read it anew after every rebuild.
  TDlgButton* Button(TDlgButtonKind kind) const { return m_buttons[static_cast<size_t>(kind)]; }
  bool HasButton(TDlgButtonKind kind) const { return Button(kind) != nullptr; }
  // The kind of the button clicked last; kNoDlgButton before any.
  uint8_t LastButton() const { return m_lastButton; }
  // The room the row takes at the bottom of the dialog.
  int ReservedHeight() const { return ButtonHeight + BottomMargin; }
  // Clicks the button as the user would: nothing when it is absent or disabled.
  void Click(TDlgButtonKind kind);

 private:
  void ButtonClick(TDlgButton& button);

  QWidget* m_dialog;
  std::array<TDlgButton*, 3> m_buttons{};
  uint8_t m_lastButton = kNoDlgButton;
};
