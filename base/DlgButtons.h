#pragma once
// The row of standard dialog buttons (OK, Apply, Cancel) of a standard dialog: remembers the
// button clicked last and hands every click to the dialog's handler.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QPushButton;

enum class TDlgButton : uint8_t { Ok = 0, Apply = 1, Cancel = 2, None = 255 };

class TDlgButtons : public QWidget {
 public:
  // The buttons shown, as bits 1 << TDlgButton.
  static constexpr unsigned kOkCancel = 1u << 0 | 1u << 2;
  static constexpr unsigned kOkApplyCancel = 1u << 0 | 1u << 1 | 1u << 2;

  TDlgButtons(QWidget* parent, unsigned buttons = kOkCancel);

  // Called with the button after every click.
  void SetClickHandler(std::function<void(TDlgButton)> handler) { m_handler = std::move(handler); }
  bool HasButton(TDlgButton button) const;
  QPushButton* Button(TDlgButton button) const;
  TDlgButton LastClicked() const { return m_lastClicked; }
  // Clicks the button as the user would (nothing when the row lacks it).
  void Click(TDlgButton button);

 private:
  std::array<QPushButton*, 3> m_buttons{};
  TDlgButton m_lastClicked = TDlgButton::None;
  std::function<void(TDlgButton)> m_handler;
};
