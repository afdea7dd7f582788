#include "base/DlgButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "base/ScreenMeasures.h"

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;
constexpr std::array<const char*, 3> kCaptions = {"OK", "&Apply", "Cancel"};

}  // namespace

TDlgButtons::TDlgButtons(QWidget* parent, unsigned buttons) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(ScaleToUIFont(kButtonGap));
  layout->addStretch();
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (!(buttons & (1u << i))) continue;
    auto* button = new QPushButton(QString::fromUtf8(kCaptions[i]), this);
    button->setFixedSize(ScaleToUIFont(kButtonWidth), ScaleToUIFont(kButtonHeight));
    button->setDefault(i == static_cast<size_t>(TDlgButton::Ok));
    button->setAutoDefault(false);
    const auto which = static_cast<TDlgButton>(i);
    connect(button, &QPushButton::clicked, this, [this, which] { Click(which); });
    layout->addWidget(button);
    m_buttons[i] = button;
  }
}

bool TDlgButtons::HasButton(TDlgButton button) const { return Button(button) != nullptr; }

QPushButton* TDlgButtons::Button(TDlgButton button) const {
  const auto index = static_cast<size_t>(button);
  return index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void TDlgButtons::Click(TDlgButton button) {
  if (!HasButton(button)) return;
  m_lastClicked = button;
  if (m_handler) m_handler(button);
}
