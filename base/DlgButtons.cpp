/*
 * Creates, places and serves a dialog's buttons. RebuildButtons makes one button for each kind in
 * ButtonSet and ties its click to ButtonClick, which records the kind before it calls the handler.
 * A changed set needs a rebuild; a new dialog size needs only PlaceButtons. The buttons are
 * children of the dialog, which frees those no rebuild has replaced.
 */
#include "base/DlgButtons.h"

#include <bit>

#include "base/MessageBox.h"
#include "base/ScreenMeasures.h"

namespace {

constexpr std::array<TDlgButtonKind, 3> kKinds = {TDlgButtonKind::Ok, TDlgButtonKind::Apply, TDlgButtonKind::Cancel};

QString CaptionOf(TDlgButtonKind kind) {
  // OK and Cancel read the message boxes' captions, so a translation changes both alike.
  switch (kind) {
    // The captions are indexed by the flag's bit number: a flag of 8 would read entry 3.
    case TDlgButtonKind::Ok: return QString::fromStdString(MessageButtonCaptions()[std::countr_zero(kMbOk)]);
    case TDlgButtonKind::Apply: return QStringLiteral("Apply");
    case TDlgButtonKind::Cancel: return QString::fromStdString(MessageButtonCaptions()[std::countr_zero(kMbCancel)]);
  }
  return {};
}

}  // namespace

int DlgButtonModalResult(TDlgButtonKind kind) { return kind == TDlgButtonKind::Cancel ? 2 : 1; }

TDlgButton::TDlgButton(QWidget* dialog, TDlgButtonKind kind) : QPushButton(CaptionOf(kind), dialog), m_kind(kind) {
  setDefault(kind == TDlgButtonKind::Ok);
  // With auto-default off, a focused Apply or Cancel does not take over the default role from OK.
  setAutoDefault(false);
}

TDlgButtons::TDlgButtons(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {}

void TDlgButtons::ScaleToUIFont() {
  // The scaled values replace the design ones, so a second call would scale them again.
  for (int* measure : {&ButtonWidth, &ButtonHeight, &RightMargin, &BottomMargin, &ButtonSpacing}) {
    *measure = ::ScaleToUIFont(*measure);
  }
  RebuildButtons();
}

void TDlgButtons::RebuildButtons() {
  for (TDlgButton*& button : m_buttons) {
    if (!button) continue;
    // A handler of the button itself may rebuild the row: the button goes once its click is over.
    button->hide();
    button->disconnect(this);
    button->deleteLater();
    button = nullptr;
  }
  for (TDlgButtonKind kind : kKinds) {
    if (!(ButtonSet & Bit(kind))) continue;
    auto* button = new TDlgButton(m_dialog, kind);
    connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(*button); });
    m_buttons[static_cast<size_t>(kind)] = button;
    // Qt leaves a child hidden when it is added to a parent already shown.
    if (m_dialog->isVisible()) button->show();
  }
  PlaceButtons();
}

void TDlgButtons::PlaceButtons() {
  // Counted from the set, not from the buttons, so the two must agree: rebuild after changing
  // ButtonSet.
  const int count = std::popcount(static_cast<unsigned>(ButtonSet & kOkApplyCancel));
  const QRect client = m_dialog->rect();
  int position = 0;  // counted from 1 among the present kinds
  for (TDlgButton* button : m_buttons) {
    if (!button) continue;
    ++position;
    const int after = count - position;  // buttons right of this one
    // With the default measures and a client width of 300, OK lands at 300 - 148 - 6 - 8 = 138 and
    // Cancel at 300 - 74 - 8 = 218.
    const int left = client.width() - (after + 1) * ButtonWidth - after * ButtonSpacing - RightMargin;
    button->setGeometry(left, client.height() - BottomMargin - ButtonHeight, ButtonWidth, ButtonHeight);
  }
}

void TDlgButtons::Click(TDlgButtonKind kind) {
  if (TDlgButton* button = Button(kind); button && button->isEnabled()) button->click();
}

void TDlgButtons::ButtonClick(TDlgButton& button) {
  m_lastButton = static_cast<uint8_t>(button.Kind());
  if (OnButtonClick) OnButtonClick(button, button.Kind());
}
